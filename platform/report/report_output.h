// Where print jobs go. The program always prints to the system's default printer; tests and benchmarks
// switch every job to a PDF file in a folder or to an image handed to a callback.
#pragma once

#include <QImage>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>

class QProgressBar;
class TQuickRep;

struct ReportOutputSwitch {
    enum class Target {
        Printer,    // the system's default printer (the program's only setting)
        PdfFolder,  // each job a new file folder/job-00001.pdf, job-00002.pdf, ... in job order
        Image,      // each job's page painted onto an image of the paper at dotsPerInch, given to onPage
    };
    Target target = Target::Printer;
    QString folder;
    double dotsPerInch = 254;  // 254: 10 pixels per millimetre
    std::function<void(const QImage& page)> onPage;

    static ReportOutputSwitch Pdf(const QString& folder) { return {Target::PdfFolder, folder, 254, {}}; }
    static ReportOutputSwitch Images(double dotsPerInch, std::function<void(const QImage&)> onPage) {
        return {Target::Image, QString(), dotsPerInch, std::move(onPage)};
    }
};

// Sets where the following jobs go; the job numbering starts again at 1.
void SetReportOutput(const ReportOutputSwitch& output);
const ReportOutputSwitch& ReportOutput();

// Sets the switch for the life of the object, then sends jobs to the printer again.
class ScopedReportOutput {
public:
    explicit ScopedReportOutput(const ReportOutputSwitch& output) { SetReportOutput(output); }
    ~ScopedReportOutput() { SetReportOutput({}); }
    ScopedReportOutput(const ScopedReportOutput&) = delete;
    ScopedReportOutput& operator=(const ScopedReportOutput&) = delete;
};

// The small window shown while jobs are rendered. A report keeps one for job after job, so that a run of
// pages shows one window rather than a flicker of them; it hides once the program is back in its event
// loop.
class ReportProgressWindow : public QWidget {
public:
    ReportProgressWindow();
    void BeginJob();  // shown, and drawn at once if it was hidden
    void EndJob();

private:
    QProgressBar* bar_;
    QTimer hideTimer_;
};

// One print job of the report's page, where the switch says, with the progress window meanwhile.
// Raises EPrinter "There is no default printer currently selected" when the system has none, and
// "Printer selected is not valid" when the job cannot be started.
void PrintReport(const TQuickRep* report, ReportProgressWindow& progress);
