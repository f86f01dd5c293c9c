// Preview() and Print() as the program uses them: the preview window and its event loop, the print
// queue of a real (private) CUPS service, and the printer error.
#include "report_output.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QPrinterInfo>
#include <QTimer>
#include <fstream>

#include "application.h"
#include "cups_queue.h"
#include "exceptions.h"
#include "report_fixture.h"
#include "scripted_ui.h"

namespace {

// One black mark 20 x 10 mm at (30, 40) on a band at margins 10, 10.
const char* kOneMark = R"(object PageForm: TPageForm
  object QuickRep1: TQuickRep
    Page.Values = (100 2794 100 2159 100 100 0)
    object DetailBand1: TQRBand
      Size.Height = 146.84375
      Size.Width = 195.7917
      object Mark: TQRShape
        Size.Left = 30
        Size.Top = 40
        Size.Width = 20
        Size.Height = 10
        Brush.Color = clBlack
      end
    end
  end
end
)";

QRectF MarkInside(double left, double top) { return QRectF(10 + left + 0.2, 10 + top + 0.2, 19.6, 9.6); }

QWidget* PreviewWindow() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->windowTitle() == QString::fromUtf8("Visualização da impressão"))
            return window;
    return nullptr;
}

QAbstractButton* Button(QWidget* window, const char* text) {
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
        if (button->text() == QString::fromUtf8(text)) return button;
    return nullptr;
}

TEST(ReportPreview, TheScriptedStandInKeepsEveryPreviewedPageAndActsWhileItIsOpen) {
    ScopedScriptedUi ui;
    const auto form = ReadPageForm(kOneMark);
    auto* report = Get<TQuickRep>(form.get(), "QuickRep1");
    auto* mark = Get<TQRShape>(form.get(), "Mark");
    std::vector<int> open;
    ui->whilePreviewOpen = [&](PreviewPage&, int index) {
        open.push_back(index);
        mark->Size()->SetTop(100);  // takes effect on the next page
    };
    report->Preview();
    report->Preview();
    ASSERT_EQ(ui->previews.size(), 2u);
    EXPECT_EQ(open, (std::vector<int>{0, 1}));
    EXPECT_TRUE(Paper(ui->previews[0], 254).AllDark(MarkInside(30, 40)));
    EXPECT_TRUE(Paper(ui->previews[1], 254).AllWhite(MarkInside(30, 40)));
    EXPECT_TRUE(Paper(ui->previews[1], 254).AllDark(MarkInside(30, 100)));
}

TEST(ReportPreview, TheWindowShowsThePagePrintsItAndReturnsWhenClosed) {
    ScopedScriptedUi ui;
    ui->showPreviewWindows = true;
    const auto form = ReadPageForm(kOneMark);
    std::vector<QImage> printed;
    ScopedReportOutput output(
        ReportOutputSwitch::Images(254, [&](const QImage& page) { printed.push_back(page); }));
    QStringList buttons;
    bool timerRan = false;
    QTimer::singleShot(0, [&] {
        timerRan = true;  // other events go on while the preview waits
        QWidget* window = PreviewWindow();
        if (!window) return;
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) buttons << button->text();
        for (const char* zoom : {"Página inteira", "Largura da página", "100 %"})
            if (QAbstractButton* button = Button(window, zoom)) button->click();
        if (QAbstractButton* print = Button(window, "Imprimir")) print->click();
        if (QAbstractButton* close = Button(window, "Fechar")) close->click();
    });
    Get<TQuickRep>(form.get(), "QuickRep1")->Preview();  // returns only once the window is closed
    EXPECT_TRUE(timerRan);
    EXPECT_EQ(buttons, QStringList({"Página inteira", "100 %", "Largura da página", "Imprimir", "Fechar"}));
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_TRUE(Paper(printed[0], 254).AllDark(MarkInside(30, 40)));
    EXPECT_EQ(PreviewWindow(), nullptr);
    EXPECT_TRUE(ui->messages.empty());
}

// What closing the main window does while a preview is open: the application quits, the preview closes,
// Preview() raises the silent EAbort through the handler, and the main loop ends with status 0.
TEST(ReportPreview, QuittingTheApplicationClosesThePreviewAndAbortsTheHandlerSilently) {
    ScopedScriptedUi ui;
    ui->showPreviewWindows = true;
    const auto form = ReadPageForm(kOneMark);
    bool returned = false, aborted = false, previewWasOpen = false;
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(0, [&] {
            previewWasOpen = PreviewWindow() != nullptr;
            QCoreApplication::quit();
        });
        DispatchEvent([&] {
            try {
                Get<TQuickRep>(form.get(), "QuickRep1")->Preview();
                returned = true;
            } catch (const EAbort&) {
                aborted = true;
                throw;
            }
        });
    });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_TRUE(previewWasOpen);
    EXPECT_TRUE(aborted);
    EXPECT_FALSE(returned);
    EXPECT_EQ(PreviewWindow(), nullptr);
    EXPECT_TRUE(ui->messages.empty());  // the default handler shows nothing for EAbort
}

TEST(ReportPrint, TwoPagesArriveAtTheDefaultPrinterAsTwoPdfJobsWithTheirMarksInPlace) {
    CupsQueue queue;
    const auto form = ReadPageForm(kOneMark);
    auto* report = Get<TQuickRep>(form.get(), "QuickRep1");
    report->Print();
    Get<TQRShape>(form.get(), "Mark")->Size()->SetLeft(120);
    report->Print();
    const std::vector<std::string> jobs = queue.WaitForJobs(2);
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(queue.SubmittedJobs(), 2);
    for (const std::string& job : jobs) {
        std::ifstream in(job, std::ios::binary);
        char head[5] = {};
        in.read(head, 4);
        EXPECT_STREQ(head, "%PDF") << job;
    }
    const Paper first = Paper::FromPdf(jobs[0], queue.Folder());
    const Paper second = Paper::FromPdf(jobs[1], queue.Folder());
    EXPECT_NEAR(first.WidthMm(), 215.9, 0.1);
    EXPECT_NEAR(first.LengthMm(), 279.4, 0.1);
    EXPECT_TRUE(first.AllDark(MarkInside(30, 40)));
    EXPECT_TRUE(first.AllWhite(MarkInside(120, 40)));
    EXPECT_TRUE(second.AllDark(MarkInside(120, 40)));
    EXPECT_TRUE(second.AllWhite(MarkInside(30, 40)));
}

// A real printer's driver has paper of its own (A4 here) and a border it cannot print on: the job is
// still Letter, drawn from the paper's corner, and a mark inside the border stands where it was placed.
TEST(ReportPrint, APrinterWithItsOwnPaperAndABorderGetsLetterWithTheMarksFromThePapersCorner) {
    CupsQueue queue(/*makeDefault=*/true, CupsQueue::Driver::A4WithBorder);
    const auto form = ReadPageForm(kOneMark);
    auto* mark = Get<TQRShape>(form.get(), "Mark");
    mark->Size()->SetLeft(-5);  // 5 mm from the paper's edges, within the 6.35 and 12.7 mm border
    mark->Size()->SetTop(-5);
    Get<TQuickRep>(form.get(), "QuickRep1")->Print();
    const std::vector<std::string> jobs = queue.WaitForJobs(1);
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_NE(queue.JobOptions(jobs[0]).find("media=Letter"), std::string::npos) << queue.JobOptions(jobs[0]);
    const Paper paper = Paper::FromPdf(jobs[0], queue.Folder());
    EXPECT_NEAR(paper.WidthMm(), 215.9, 0.1);
    EXPECT_NEAR(paper.LengthMm(), 279.4, 0.1);
    EXPECT_TRUE(paper.AllDark(MarkInside(-5, -5)));
    EXPECT_TRUE(paper.AllWhite(QRectF(5, 15.5, 30, 15)));  // where the border would have pushed it
}

TEST(ReportPrint, WithoutADefaultPrinterPrintRaisesThePrinterErrorAndNothingIsPrinted) {
    CupsQueue queue(/*makeDefault=*/false);  // a printer exists, but none is the default
    ASSERT_TRUE(QPrinterInfo::availablePrinterNames().contains(QString::fromStdString(queue.QueueName())));
    const auto form = ReadPageForm(kOneMark);
    try {
        Get<TQuickRep>(form.get(), "QuickRep1")->Print();
        ADD_FAILURE() << "Print() raised nothing";
    } catch (const EPrinter& error) {
        EXPECT_EQ(error.Message(), "There is no default printer currently selected");
    }
    EXPECT_EQ(queue.SubmittedJobs(), 0);
    EXPECT_TRUE(queue.ReceivedJobs().empty());
}

}  // namespace
