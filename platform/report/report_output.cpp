// Print jobs of a report page: to the default printer through Qt's print support (CUPS), or where the
// test switch says.
#include "report_output.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressBar>
#include <QVBoxLayout>
#include <QWidget>

#include "application.h"
#include "exceptions.h"
#include "quick_rep.h"
#include "report_paint.h"

namespace {

ReportOutputSwitch& Output() {
    static ReportOutputSwitch output;
    return output;
}
int nextJob = 1;

// The job as the report says: its paper and orientation, its copies and sides, coordinates from the
// paper's corner so that the printer's unprintable border moves nothing. Paper and orientation are set
// one by one: a whole page layout with no margins is refused by a printer whose driver has an
// unprintable border, and the job would then go out on the driver's own paper.
void Configure(QPrinter& printer, const TQuickRep* report) {
    const TQRPage& page = *report->Page();
    const TQRPrinterSettings& settings = *report->PrinterSettings();
    printer.setDocName(Application ? QString::fromStdString(Application->Title()) : QString("report"));
    printer.setPageSize(QPageSize(QPageSize::Letter));
    printer.setPageOrientation(page.Orientation() == poLandscape ? QPageLayout::Landscape
                                                                 : QPageLayout::Portrait);
    printer.setFullPage(true);
    printer.setCopyCount(std::max(1, settings.Copies()));
    printer.setDuplex(settings.Duplex() ? QPrinter::DuplexAuto : QPrinter::DuplexNone);
}

void PaintJob(QPrinter& printer, const TQuickRep* report) {
    QPainter painter;
    if (!painter.begin(&printer)) throw EPrinter("Printer selected is not valid");
    PaintReportPage(report, painter);
    if (!painter.end()) throw EPrinter("Printer selected is not valid");
}

// Ends the job in the progress window on every way out.
class Job {
public:
    explicit Job(ReportProgressWindow& progress) : progress_(progress) { progress_.BeginJob(); }
    ~Job() { progress_.EndJob(); }
    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;

private:
    ReportProgressWindow& progress_;
};

}  // namespace

ReportProgressWindow::ReportProgressWindow()
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle("Imprimindo");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Gerando a página...", this));
    bar_ = new QProgressBar(this);
    bar_->setRange(0, 1);
    bar_->setMinimumWidth(260);
    layout->addWidget(bar_);
    hideTimer_.setSingleShot(true);
    hideTimer_.setInterval(0);
    connect(&hideTimer_, &QTimer::timeout, this, &QWidget::hide);
}

void ReportProgressWindow::BeginJob() {
    hideTimer_.stop();
    if (!isVisible()) {
        bar_->setValue(0);  // a visible bar repaints at once on every change: only when it is new
        show();
        // Once, so the window is drawn before the page is rendered; no user input is taken meanwhile.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

void ReportProgressWindow::EndJob() {
    bar_->setValue(1);
    hideTimer_.start();
}

void SetReportOutput(const ReportOutputSwitch& output) {
    Output() = output;
    nextJob = 1;
}

const ReportOutputSwitch& ReportOutput() { return Output(); }

void PrintReport(const TQuickRep* report, ReportProgressWindow& progress) {
    const ReportOutputSwitch& output = Output();
    switch (output.target) {
        case ReportOutputSwitch::Target::Printer: {
            const QPrinterInfo info = QPrinterInfo::defaultPrinter();
            if (info.isNull()) throw EPrinter("There is no default printer currently selected");
            Job job(progress);
            QPrinter printer(info, QPrinter::HighResolution);
            Configure(printer, report);
            PaintJob(printer, report);
            break;
        }
        case ReportOutputSwitch::Target::PdfFolder: {
            Job job(progress);
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(
                QDir(output.folder).filePath(QString("job-%1.pdf").arg(nextJob++, 5, 10, QChar('0'))));
            Configure(printer, report);
            PaintJob(printer, report);
            break;
        }
        case ReportOutputSwitch::Target::Image: {
            Job job(progress);
            const QImage page = RenderReportPage(report, output.dotsPerInch);
            ++nextJob;
            if (output.onPage) output.onPage(page);
            break;
        }
    }
}
