// Report pages painted onto images and into PDF files, read back as paper.
#include "report_paint.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <cmath>

#include "process_helpers.h"
#include "report_fixture.h"
#include "report_output.h"

namespace {

// Margins: left 20 mm, top 15 mm; the band is 195.79 x 146.84 mm.
const char* kMarks = R"(object PageForm: TPageForm
  object QuickRep1: TQuickRep
    Page.Values = (100 2794 150 2159 200 100 0)
    object DetailBand1: TQRBand
      Size.Height = 146.84375
      Size.Width = 195.7917
      object Solid: TQRShape
        Size.Left = 10
        Size.Top = 20
        Size.Width = 30
        Size.Height = 12
        Brush.Color = clBlack
      end
      object Clear: TQRShape
        Size.Left = 50
        Size.Top = 20
        Size.Width = 30
        Size.Height = 12
        Brush.Style = bsClear
        Brush.Color = clWhite
      end
      object Blank: TQRShape
        Size.Left = 90
        Size.Top = 20
        Size.Width = 6
        Size.Height = 6
        Brush.Color = clBlack
      end
      object BelowBand: TQRShape
        Size.Left = 100
        Size.Top = 150
        Size.Width = 10
        Size.Height = 8
        Brush.Color = clBlack
      end
      object Caption: TQRLabel
        Size.Left = 10
        Size.Top = 60
        AutoSize = True
        WordWrap = True
        Width = 250
        Caption = 'HHHH'
        Font.Name = 'MS Sans Serif'
        Font.Height = -13
      end
      object Wrapped: TQRLabel
        Size.Left = 100
        Size.Top = 60
        AutoSize = True
        WordWrap = True
        Width = 250
        Caption = 'Aposta conferida e impressa em papel comum para cada jogo da lista inteira'
        Font.Name = 'MS Sans Serif'
        Font.Height = -13
      end
      object Block: TQRRichText
        Size.Left = 10
        Size.Top = 100
        Size.Width = 70
        Size.Height = 5.622
        AutoStretch = True
        Font.Name = 'Arial'
        Font.Height = -11
        Lines.Strings = (
          '01 02 03 04 05 06'
          '07 08 09 10 11 12'
          '13 14 15 16 17 18')
      end
    end
  end
end
)";

constexpr double kLeft = 20, kTop = 15;  // the band's corner on the paper

QRectF OnPaper(double left, double top, double width, double height) {
    return QRectF(kLeft + left, kTop + top, width, height);
}

// The marks of kMarks, checked on any paper.
void ExpectMarks(const Paper& paper) {
    // Solid: black inside, white just outside.
    EXPECT_TRUE(paper.AllDark(OnPaper(10.1, 20.1, 29.8, 11.8)));
    EXPECT_TRUE(paper.AllWhite(OnPaper(9.4, 19.4, 31.2, 0.5)));
    EXPECT_TRUE(paper.AllWhite(OnPaper(9.4, 32.0, 31.2, 0.5)));
    EXPECT_TRUE(paper.AllWhite(OnPaper(9.4, 19.4, 0.5, 13.2)));
    EXPECT_TRUE(paper.AllWhite(OnPaper(40.0, 19.4, 0.5, 13.2)));
    // Clear: an outline 1/96 inch (0.26 mm) wide along each edge, white inside.
    EXPECT_TRUE(paper.AllWhite(OnPaper(50.6, 20.6, 28.8, 10.8)));
    EXPECT_GT(paper.DarkShare(OnPaper(50.05, 22, 0.15, 8)), 0.9);
    EXPECT_GT(paper.DarkShare(OnPaper(79.8, 22, 0.15, 8)), 0.9);
    EXPECT_GT(paper.DarkShare(OnPaper(52, 20.05, 26, 0.15)), 0.9);
    EXPECT_GT(paper.DarkShare(OnPaper(52, 31.8, 26, 0.15)), 0.9);
    EXPECT_TRUE(paper.AllWhite(OnPaper(49.3, 19.3, 31.4, 0.5)));
    EXPECT_TRUE(paper.AllWhite(OnPaper(80.2, 19.3, 0.5, 13.4)));
    // Below the band's bottom edge, not cut off.
    EXPECT_TRUE(paper.AllDark(OnPaper(100.1, 150.1, 9.8, 7.8)));
    // The caption starts at its position: cap height about 2.5 mm below the label's top.
    const QRectF caption = paper.DarkBounds(OnPaper(5, 55, 60, 15));
    EXPECT_NEAR(caption.left(), kLeft + 10, 0.6);
    EXPECT_GE(caption.top(), kTop + 60);
    EXPECT_LT(caption.top(), kTop + 61.5);
    EXPECT_NEAR(caption.height(), 2.5, 0.5);
    // A 250-pixel label breaks its caption into lines within 66.1 mm.
    const QRectF wrapped = paper.DarkBounds(OnPaper(95, 55, 110, 40));
    EXPECT_NEAR(wrapped.left(), kLeft + 100, 0.6);
    EXPECT_LE(wrapped.right(), kLeft + 100 + 66.15);
    EXPECT_GT(wrapped.height(), 7.0);  // at least two lines of 3.4 mm
    // The game block: three lines top down from its position, growing past its stored 5.6 mm.
    const QRectF block = paper.DarkBounds(OnPaper(5, 95, 90, 30));
    EXPECT_NEAR(block.left(), kLeft + 10, 0.6);
    EXPECT_GE(block.top(), kTop + 100);
    EXPECT_GT(block.bottom(), kTop + 100 + 8);  // the third line, 2 x 3.7 mm down
    EXPECT_LT(block.bottom(), kTop + 100 + 12);
}

TEST(ReportPaint, MarksLandAtTheirMillimetresPlusTheMarginsOnAnImage) {
    const auto form = ReadPageForm(kMarks);
    const Paper paper(RenderReportPage(Get<TQuickRep>(form.get(), "QuickRep1"), 300), 300);
    EXPECT_NEAR(paper.WidthMm(), 215.9, 0.1);
    EXPECT_NEAR(paper.LengthMm(), 279.4, 0.1);
    ExpectMarks(paper);
    // The blank shape, 6 x 6 mm of black, is the only thing that could mark this corner.
    EXPECT_GT(paper.DarkShare(OnPaper(90, 20, 6, 6)), 0.99);
}

TEST(ReportPaint, AtAnyResolutionThePaperIsWhiteToItsEdgesAndTheMarksKeepTheirPlace) {
    const auto form = ReadPageForm(kMarks);
    for (double dpi : {72.4, 101.6, 150.0}) {
        const QImage image = RenderReportPage(Get<TQuickRep>(form.get(), "QuickRep1"), dpi);
        const Paper paper(image, std::round(dpi));
        EXPECT_TRUE(paper.AllWhite(QRectF(paper.WidthMm() - 1, 0, 1, paper.LengthMm()))) << dpi;
        EXPECT_TRUE(paper.AllWhite(QRectF(0, paper.LengthMm() - 1, paper.WidthMm(), 1))) << dpi;
        EXPECT_TRUE(paper.AllDark(OnPaper(10.5, 20.5, 29, 11))) << dpi;
        EXPECT_TRUE(paper.AllWhite(OnPaper(9, 18.5, 32, 1))) << dpi;
    }
}

TEST(ReportPaint, AShapeBlankedThroughItsPixelBoundsPaintsNothingNotEvenADot) {
    const auto form = ReadPageForm(kMarks);
    auto* blank = Get<TQRShape>(form.get(), "Blank");
    blank->SetTop(0);
    blank->SetLeft(0);
    blank->SetHeight(0);
    blank->SetWidth(0);
    // Moved back where it was, now of zero size.
    blank->Size()->SetLeft(90);
    blank->Size()->SetTop(20);
    const Paper paper(RenderReportPage(Get<TQuickRep>(form.get(), "QuickRep1"), 300), 300);
    EXPECT_TRUE(paper.AllWhite(OnPaper(85, 15, 10, 10)));
    // Nor at the band's corner, where the pixel bounds put it for a moment.
    EXPECT_TRUE(paper.AllWhite(QRectF(kLeft - 2, kTop - 2, 6, 6)));
}

TEST(ReportPaint, AGameBlockWithoutAutoStretchIsCutAtItsHeight) {
    const auto form = ReadPageForm(kMarks);
    auto* block = Get<TQRRichText>(form.get(), "Block");
    TQRRichText fixed(form.get());  // the same block, not growing
    fixed.SetBand(block->Band());
    fixed.Size()->SetLeft(120);
    fixed.Size()->SetTop(100);
    fixed.Size()->SetWidth(70);
    fixed.Size()->SetHeight(5.622);
    for (int i = 0; i < block->Lines()->Count(); ++i) fixed.Lines()->Add(block->Lines()->Strings(i));
    const Paper paper(RenderReportPage(Get<TQuickRep>(form.get(), "QuickRep1"), 300), 300);
    EXPECT_GT(paper.DarkShare(OnPaper(120, 100, 70, 5.6)), 0.01);
    EXPECT_TRUE(paper.AllWhite(OnPaper(120, 100 + 5.7, 70, 10)));
}

TEST(ReportPaint, FrameLinesAndAlignmentsPlaceTheirInk) {
    const auto form = ReadPageForm(R"(object PageForm: TPageForm
  object QuickRep1: TQuickRep
    Page.Values = (100 2794 150 2159 200 100 0)
    object DetailBand1: TQRBand
      Size.Height = 146.84375
      Size.Width = 195.7917
      object Framed: TQRRichText
        Size.Left = 10
        Size.Top = 10
        Size.Width = 40
        Size.Height = 10
        Frame.DrawTop = True
        Frame.DrawRight = True
        Frame.Width = 2
      end
      object Right: TQRRichText
        Size.Left = 10
        Size.Top = 30
        Size.Width = 60
        Size.Height = 6
        Alignment = taRightJustify
        Lines.Strings = ('HHHH')
      end
      object Centred: TQRLabel
        Size.Left = 5
        Size.Top = 50
        Width = 40
        AlignToBand = True
        Alignment = taCenter
        Caption = 'HHHH'
      end
    end
  end
end
)");
    const Paper paper(RenderReportPage(Get<TQuickRep>(form.get(), "QuickRep1"), 300), 300);
    // Two lines of 2/96 inch (0.53 mm): along the top and the right edge, none at the left and bottom.
    EXPECT_TRUE(paper.AllDark(OnPaper(12, 10.05, 30, 0.4)));
    EXPECT_TRUE(paper.AllDark(OnPaper(49.55, 12, 0.4, 6)));
    EXPECT_TRUE(paper.AllWhite(OnPaper(10, 10.7, 1, 9.3)));
    EXPECT_TRUE(paper.AllWhite(OnPaper(12, 19, 30, 1)));
    // Right-justified text ends at the block's right edge.
    const QRectF right = paper.DarkBounds(OnPaper(5, 28, 80, 10));
    EXPECT_NEAR(right.right(), kLeft + 70, 0.6);
    EXPECT_GT(right.left(), kLeft + 50);
    // Centred across the whole band, whatever the label's own place.
    const QRectF centred = paper.DarkBounds(OnPaper(0, 48, 195, 10));
    EXPECT_NEAR(centred.center().x(), kLeft + 195.7917 / 2, 0.6);
}

TEST(ReportPaint, ThePdfSwitchWritesOneFilePerJobInJobOrder) {
    TempDir dir;
    const auto form = ReadPageForm(kMarks);
    auto* report = Get<TQuickRep>(form.get(), "QuickRep1");
    auto* solid = Get<TQRShape>(form.get(), "Solid");
    {
        ScopedReportOutput output(ReportOutputSwitch::Pdf(QString::fromStdString(dir.path())));
        report->Print();
        solid->Size()->SetTop(120);  // the second job has it lower
        report->Print();
    }
    const Paper first = Paper::FromPdf(dir.file("job-00001.pdf"), dir.path());
    const Paper second = Paper::FromPdf(dir.file("job-00002.pdf"), dir.path());
    // Letter, portrait, from the paper's corner: 2159 x 2794 pixels at 254 dots per inch.
    EXPECT_NEAR(first.WidthMm(), 215.9, 0.1);
    EXPECT_NEAR(first.LengthMm(), 279.4, 0.1);
    ExpectMarks(first);
    EXPECT_TRUE(second.AllDark(OnPaper(10.1, 120.1, 29.8, 11.8)));
    EXPECT_TRUE(second.AllWhite(OnPaper(10.1, 20.1, 29.8, 11.8)));
}

TEST(ReportPaint, TheImageSwitchHandsEachJobsPageToItsCallbackWhileTheProgressWindowShows) {
    const auto form = ReadPageForm(kMarks);
    std::vector<QImage> pages;
    bool progressShown = false;
    ScopedReportOutput output(ReportOutputSwitch::Images(254, [&](const QImage& page) {
        pages.push_back(page);
        for (QWidget* window : QApplication::topLevelWidgets())
            progressShown |= window->isVisible() && window->windowTitle() == "Imprimindo";
    }));
    Get<TQuickRep>(form.get(), "QuickRep1")->Print();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].size(), QSize(2159, 2794));
    ExpectMarks(Paper(pages[0], 254));
    EXPECT_TRUE(progressShown);
    QCoreApplication::processEvents();  // back in the event loop, the window goes
    for (QWidget* window : QApplication::topLevelWidgets())
        EXPECT_FALSE(window->isVisible() && window->windowTitle() == "Imprimindo");
}

TEST(ReportPaint, TheFormsFacesPrintInLiberationSans) {
    for (const char* face : {"Arial", "MS Sans Serif"}) {
        TQRFont font;
        font.SetName(face);
        font.SetHeight(-13);
        EXPECT_EQ(QFontInfo(font.PaintFont()).family(), "Liberation Sans") << face;
        EXPECT_DOUBLE_EQ(font.PaintFont().pointSizeF(), 9.75) << face;  // 13 pixels at 96 per inch
    }
}

}  // namespace
