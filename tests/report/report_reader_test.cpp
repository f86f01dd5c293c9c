// Reports, bands and printables as form descriptions give them.
#include <gtest/gtest.h>

#include "exceptions.h"
#include "report_fixture.h"

namespace {

// Every kind of setting a report page carries, as its description stores it.
const char* kPage = R"(object PageForm: TPageForm
  object QuickRep1: TQuickRep
    Left = 8
    Top = 8
    Width = 816
    Height = 1056
    Frame.Color = clBlack
    Frame.DrawTop = False
    Frame.DrawBottom = False
    Frame.DrawLeft = False
    Frame.DrawRight = False
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = -13
    Font.Name = 'Arial'
    Font.Style = []
    Options = [FirstPageHeader, LastPageFooter]
    Page.Columns = 1
    Page.Orientation = poPortrait
    Page.PaperSize = Letter
    Page.Values = (
      100.0
      2794.0
      120.0
      2159.0
      155.5
      100.0
      0.0)
    PrinterSettings.Copies = 1
    PrinterSettings.Duplex = False
    PrinterSettings.FirstPage = 0
    PrinterSettings.LastPage = 0
    PrinterSettings.OutputBin = Auto
    PrintIfEmpty = True
    Units = MM
    Zoom = 100
    object DetailBand1: TQRBand
      Left = 38
      Top = 38
      Width = 740
      Height = 555
      Frame.DrawTop = False
      Color = clWhite
      ForceNewPage = False
      Size.Height = 146.84375
      Size.Width = 195.7917
      BandType = rbDetail
      object dezenas01: TQRRichText
        Left = 420
        Top = 280
        Width = 265
        Height = 31
        Frame.Color = clBlack
        Frame.DrawTop = False
        Size.Height = 8.268
        Size.Left = 111.125
        Size.Top = 74.083
        Size.Width = 70
        Alignment = taLeftJustify
        AutoStretch = True
        Color = clWhite
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clWindowText
        Font.Height = -11
        Font.Name = 'Arial'
        Font.Style = []
        ParentFont = False
      end
      object QRShape1: TQRShape
        Tag = 1
        Left = 10
        Top = 12
        Width = 65
        Height = 65
        Frame.DrawBottom = False
        Frame.DrawLeft = False
        Frame.DrawRight = False
        Size.Height = 17.197916666666670000
        Size.Left = 2.645833333333333000
        Size.Top = 3.175000000000000000
        Size.Width = 17.197916666666670000
        Shape = qrsRectangle
      end
      object QRLabel1: TQRLabel
        Tag = 3
        Left = 4
        Top = 4
        Width = 62
        Height = 18
        Frame.Color = clBlack
        Frame.DrawTop = False
        Alignment = taLeftJustify
        AlignToBand = False
        AutoSize = True
        AutoStretch = False
        Caption = 'QRLabel1'
        Color = clWhite
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clWindowText
        Font.Height = -13
        Font.Name = 'MS Sans Serif'
        Font.Style = []
        ParentFont = False
        Transparent = False
        WordWrap = True
        FontSize = 10
      end
    end
  end
end
)";

// The pointers that Get returns point into form, so form has to stay alive until the last check.
// They are also kept for the identity checks further down, where bands and printables must be
// these same objects and not equal copies.
TEST(ReportReader, ReadsEveryStoredSettingOfAReportPage) {
    const auto form = ReadPageForm(kPage);
    auto* report = Get<TQuickRep>(form.get(), "QuickRep1");
    const TQRPage& page = *report->Page();
    EXPECT_EQ(page.PaperSize(), Letter);
    EXPECT_EQ(page.Orientation(), poPortrait);
    EXPECT_EQ(page.Columns(), 1);
    // Page.Values holds tenths of a millimetre and the page answers in millimetres, so 2159.0
    // reads as 215.9 and the left margin's 155.5 as 15.55. Width and length are stored in the
    // opposite order to these two checks.
    EXPECT_DOUBLE_EQ(page.PaperWidth(), 215.9);
    EXPECT_DOUBLE_EQ(page.PaperLength(), 279.4);
    // Page.Values: bottom margin, length, top margin, width, left margin, right margin, column space.
    EXPECT_DOUBLE_EQ(page.BottomMargin(), 10);
    EXPECT_DOUBLE_EQ(page.TopMargin(), 12);
    EXPECT_DOUBLE_EQ(page.LeftMargin(), 15.55);
    EXPECT_DOUBLE_EQ(page.RightMargin(), 10);
    EXPECT_EQ(report->Units(), MM);
    EXPECT_EQ(report->Zoom(), 100);
    EXPECT_TRUE(report->PrintIfEmpty());
    EXPECT_EQ(report->PrinterSettings()->Copies(), 1);
    EXPECT_FALSE(report->PrinterSettings()->Duplex());
    EXPECT_EQ(report->Font()->Name(), "Arial");
    // A negative font height is a character height in pixels, a positive one a cell height, so the
    // sign has to survive the reading.
    EXPECT_EQ(report->Font()->Height(), -13);

    auto* band = Get<TQRBand>(form.get(), "DetailBand1");
    EXPECT_EQ(band->BandType(), rbDetail);
    EXPECT_EQ(band->Color(), clWhite);
    EXPECT_FALSE(band->ForceNewPage());
    EXPECT_DOUBLE_EQ(band->Size()->Height(), 146.84375);
    // The stored millimetres stand as written and are not worked out again from the pixels: 740
    // pixels would give 740 * 25.4 / 96 = 195.79166..., which EXPECT_DOUBLE_EQ tells apart from
    // 195.7917.
    EXPECT_DOUBLE_EQ(band->Size()->Width(), 195.7917);
    // An assertion and not an expectation, because Bands(0) on the next line needs a band to be
    // there.
    ASSERT_EQ(report->BandCount(), 1);
    EXPECT_EQ(report->Bands(0), band);

    auto* block = Get<TQRRichText>(form.get(), "dezenas01");
    EXPECT_DOUBLE_EQ(block->Size()->Left(), 111.125);
    EXPECT_DOUBLE_EQ(block->Size()->Top(), 74.083);
    // Here the two stored views differ visibly: 265 pixels are about 70.11 mm, but Size.Width = 70
    // comes after Width in the description and is the value kept.
    EXPECT_DOUBLE_EQ(block->Size()->Width(), 70);
    EXPECT_DOUBLE_EQ(block->Size()->Height(), 8.268);
    EXPECT_TRUE(block->AutoStretch());
    EXPECT_EQ(block->Alignment(), taLeftJustify);
    EXPECT_EQ(block->Color(), clWhite);
    EXPECT_EQ(block->Font()->Height(), -11);
    EXPECT_EQ(block->Font()->Color(), clWindowText);
    // The description stores no lines, and the block must then offer an empty list that can still
    // be asked for its count.
    EXPECT_EQ(block->Lines()->Count(), 0);

    auto* shape = Get<TQRShape>(form.get(), "QRShape1");
    EXPECT_EQ(shape->Tag(), 1);
    EXPECT_EQ(shape->Shape(), qrsRectangle);
    EXPECT_DOUBLE_EQ(shape->Size()->Left(), 2.645833333333333);
    // Neither brush nor pen stored: the default brush, and a solid black pen 1 pixel wide.
    EXPECT_EQ(shape->Brush()->Style(), bsSolid);
    EXPECT_EQ(shape->Brush()->Color(), clWhite);
    EXPECT_EQ(shape->Pen()->Color(), clBlack);
    EXPECT_EQ(shape->Pen()->Width(), 1);

    auto* label = Get<TQRLabel>(form.get(), "QRLabel1");
    EXPECT_EQ(label->Tag(), 3);
    EXPECT_EQ(label->Caption(), "QRLabel1");
    EXPECT_TRUE(label->AutoSize());
    EXPECT_TRUE(label->WordWrap());
    EXPECT_FALSE(label->AutoStretch());
    EXPECT_FALSE(label->AlignToBand());
    EXPECT_FALSE(label->Transparent());
    // Differs from the report's Arial, so it shows that the label's own stored font was read and
    // not the report's.
    EXPECT_EQ(label->Font()->Name(), "MS Sans Serif");
    EXPECT_EQ(label->Font()->Height(), -13);
    // AutoSize is on, yet the stored 62 by 18 pixels must come through unchanged: reading does not
    // fit the label to its caption.
    EXPECT_EQ(label->Width(), 62);
    EXPECT_EQ(label->Height(), 18);

    // The printables belong to the band they are nested in, in description order.
    ASSERT_EQ(band->PrintableCount(), 3);
    EXPECT_EQ(band->Printables(0), block);
    EXPECT_EQ(band->Printables(1), shape);
    EXPECT_EQ(band->Printables(2), label);
    // The links upwards are checked as well: from printable to band, and from band to report.
    EXPECT_EQ(shape->Band(), band);
    EXPECT_EQ(band->Report(), report);
}

// Runs malformed descriptions through the reader; each must raise EReadError with a message
// containing the text given beside it.
TEST(ReportReader, RefusesWhatItCannotPrint) {
    // Puts inner directly inside QuickRep1 and adds the closing lines. Inner must end with a line
    // break, or the report's "end" would be joined to its last line.
    const auto wrap = [](const std::string& inner) {
        return "object PageForm: TPageForm\n  object QuickRep1: TQuickRep\n" + inner + "  end\nend\n";
    };
    // Goes one level deeper by handing the whole band to wrap, so inner here stands for what lies
    // inside DetailBand1.
    const auto band = [&](const std::string& inner) {
        return wrap("    object DetailBand1: TQRBand\n" + inner + "    end\n");
    };
    // Two unknown sub-properties, an unknown enumeration value, six numbers where Page.Values
    // needs seven, a shape directly in the report, and a band directly in the form.
    const struct {
        std::string description;
        const char* message;
    } cases[] = {
        {band("      object QRShape1: TQRShape\n        Brush.Pattern = 3\n      end\n"),
         "QRShape1 não tem a propriedade Brush.Pattern"},
        {band("      object QRLabel1: TQRLabel\n        Font.Weight = 3\n      end\n"),
         "QRLabel1 não tem a propriedade Font.Weight"},
        {wrap("    Units = Inches\n"), "valor desconhecido: Inches"},
        {wrap("    Page.Values = (100 2794 100 2159 100 100)\n"), "Page.Values: esperados 7 números"},
        {wrap("    object QRShape1: TQRShape\n    end\n"), "TQRShape não pode ficar dentro de TQuickRep"},
        {"object PageForm: TPageForm\n  object DetailBand1: TQRBand\n  end\nend\n",
         "TQRBand não pode ficar dentro de TPageForm"},
    };
    for (const auto& c : cases) {
        try {
            ReadPageForm(c.description);
            // Reached when no exception came. ADD_FAILURE records the failure without leaving the
            // loop, so the remaining cases still run; an exception of another type would escape
            // and end the test.
            ADD_FAILURE() << "read without error:\n" << c.description;
        } catch (const EReadError& error) {
            // Looks for the text inside the message, so the reader is free to put more words
            // around it.
            EXPECT_NE(error.Message().find(c.message), std::string::npos) << error.Message();
        }
    }
}

// Sets some bounds in pixels and others in millimetres, then reads them from the other side. The
// scale is 96 pixels to 25.4 mm, so 48 pixels are 12.7 mm.
TEST(ReportGeometry, PixelBoundsAndMillimetresAreTwoViewsOfOneGeometry) {
    TQRShape shape(nullptr);
    shape.SetLeft(96);  // one inch
    shape.SetTop(48);
    shape.SetWidth(0);
    shape.Size()->SetHeight(10.0);
    EXPECT_DOUBLE_EQ(shape.Size()->Left(), 25.4);
    EXPECT_DOUBLE_EQ(shape.Size()->Top(), 12.7);
    EXPECT_DOUBLE_EQ(shape.Size()->Width(), 0);
    // Rounded to the nearest pixel: 10 * 96 / 25.4 = 37.795..., which cutting off the fraction
    // would turn into 37.
    EXPECT_EQ(shape.Height(), 38);  // 37.8 pixels
    // Replaces the 96 pixels set above: 111.125 * 96 / 25.4 is exactly 420.
    shape.Size()->SetLeft(111.125);
    EXPECT_EQ(shape.Left(), 420);
}

// Deletes objects by hand while the form they were read into is still alive, then checks that
// neither side of the band link keeps a pointer to what is gone.
TEST(ReportGeometry, APrintableFreedLeavesItsBandAndABandFreedLeavesItsPrintables) {
    const auto form = ReadPageForm(kPage);
    auto* band = Get<TQRBand>(form.get(), "DetailBand1");
    delete Get<TQRShape>(form.get(), "QRShape1");
    // With the shape gone the label moves from index 2 to index 1, where the next line looks for
    // it.
    ASSERT_EQ(band->PrintableCount(), 2);
    EXPECT_EQ(band->Printables(1)->Name(), "QRLabel1");

    auto* label = Get<TQRLabel>(form.get(), "QRLabel1");
    // From here on band dangles, so the checks go through the label, which must outlive its band,
    // and through the report.
    delete band;
    EXPECT_EQ(label->Band(), nullptr);
    EXPECT_EQ(Get<TQuickRep>(form.get(), "QuickRep1")->BandCount(), 0);
}

}  // namespace
