// The report page as its form description makes it: the components in the order the page set-up walks
// them, with their roles in Tag, the stored values of page, band and printables, and nothing of a freed
// page left behind.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Unit2.h"
#include "class_registry.h"
#include "form.h"

namespace {

// Creates the report page directly, without a printing run, and compares it with a hand-written
// list of components and stored values. The order of that list matters as much as its content,
// because the page set-up meets the components in this order and tells their roles by Tag. The
// ReportPage tests each get a fresh page without an owner. The lifetime test instead swaps
// counting classes into the component registry, creates and frees pages, and puts the usual
// classes back at the end.
struct Expected {
    std::string name;
    std::string className;
    int tag;  // -1: the tag plays no part
};

// The page's components as the page set-up must meet them.
std::vector<Expected> ExpectedComponents() {
    // The list comes to 326 entries: report, band, 4 game blocks, 300 shapes and 20 labels. The
    // blocks run backwards, from dezenas04 to dezenas01.
    std::vector<Expected> list = {{"QuickRep1", "TQuickRep", 0}, {"DetailBand1", "TQRBand", 0}};
    for (const char* block : {"dezenas04", "dezenas03", "dezenas02", "dezenas01"})
        list.push_back({block, "TQRRichText", -1});
    auto add = [&](const char* prefix, const char* className, int first, int last, int tag) {
        for (int i = first; i <= last; ++i) list.push_back({prefix + std::to_string(i), className, tag});
    };
    // The shapes are not in numeric order: QRShape41 to 50 come before 21 to 40, so the 21st shape
    // is QRShape41. The last hundred follow the labels. Sorting these calls by name would break
    // the comparison.
    add("QRShape", "TQRShape", 1, 20, 1);
    add("QRShape", "TQRShape", 41, 50, 1);
    add("QRShape", "TQRShape", 21, 40, 1);
    add("QRShape", "TQRShape", 51, 200, 1);
    add("QRLabel", "TQRLabel", 1, 4, 3);
    add("QRLabel", "TQRLabel", 5, 8, 2);
    add("QRLabel", "TQRLabel", 13, 20, 2);
    add("QRLabel", "TQRLabel", 9, 12, 2);
    add("QRShape", "TQRShape", 201, 300, 1);
    return list;
}

class ReportPage : public ::testing::Test {
protected:
    // Built anew for each test, as the fixture is; with no owner, the unique_ptr is what frees it.
    std::unique_ptr<TForm2> page = std::make_unique<TForm2>(nullptr);
};

TEST_F(ReportPage, ComponentsInWalkOrderWithTheirTags) {
    const std::vector<Expected> expected = ExpectedComponents();
    // Stops the test on a mismatch, since the loop indexes expected by component number.
    ASSERT_EQ(page->ComponentCount(), static_cast<int>(expected.size()));
    int shapes = 0, fixedTexts = 0, slipNumbers = 0;
    for (int i = 0; i < page->ComponentCount(); ++i) {
        TComponent* c = page->Components(i);
        SCOPED_TRACE(i);
        EXPECT_EQ(c->Name(), expected[i].name);
        EXPECT_STREQ(c->ClassName(), expected[i].className.c_str());
        if (expected[i].tag >= 0) {
            EXPECT_EQ(c->Tag(), expected[i].tag) << c->Name();
        }
        // Adds 1 when both tag and class fit. The class test matters because the tags of the game
        // blocks are left unchecked and could equal one of these.
        shapes += c->Tag() == 1 && As<TQRShape>(c);
        fixedTexts += c->Tag() == 2 && As<TQRLabel>(c);
        slipNumbers += c->Tag() == 3 && As<TQRLabel>(c);
    }
    EXPECT_EQ(shapes, 300);
    EXPECT_EQ(fixedTexts, 16);
    EXPECT_EQ(slipNumbers, 4);

    // Every printable stands on the one band, which prints them in the same order.
    ASSERT_EQ(page->QuickRep1->BandCount(), 1);
    EXPECT_EQ(page->QuickRep1->Bands(0), page->DetailBand1);
    // The report and the band come first and are not printables themselves, which leaves 324. The
    // same offset of 2 pairs each printable with its component below.
    ASSERT_EQ(page->DetailBand1->PrintableCount(), page->ComponentCount() - 2);
    for (int i = 2; i < page->ComponentCount(); ++i) {
        EXPECT_EQ(page->DetailBand1->Printables(i - 2), page->Components(i)) << i;
        EXPECT_EQ(static_cast<TQRPrintable*>(page->Components(i))->Band(), page->DetailBand1) << i;
    }
    EXPECT_EQ(page->dezenas01, page->FindComponent("dezenas01"));
    EXPECT_EQ(page->dezenas04, page->FindComponent("dezenas04"));
}

// These are the values before a run changes the page, such as the margins of 10. Letter is 8.5 x
// 11 inches, hence 215.9 x 279.4 mm.
TEST_F(ReportPage, PageAndBandAsStored) {
    EXPECT_FALSE(page->Scaled());
    const TQuickRep* report = page->QuickRep1;
    const TQRPage* paper = report->Page();
    EXPECT_EQ(paper->PaperSize(), Letter);
    EXPECT_EQ(paper->Orientation(), poPortrait);
    EXPECT_EQ(paper->Columns(), 1);
    EXPECT_DOUBLE_EQ(paper->PaperWidth(), 215.9);
    EXPECT_DOUBLE_EQ(paper->PaperLength(), 279.4);
    EXPECT_EQ(paper->LeftMargin(), 10);
    EXPECT_EQ(paper->TopMargin(), 10);
    EXPECT_EQ(paper->BottomMargin(), 10);
    EXPECT_EQ(paper->RightMargin(), 10);
    EXPECT_EQ(paper->ColumnSpace(), 0);
    EXPECT_EQ(report->Units(), MM);
    EXPECT_EQ(report->Zoom(), 100);
    EXPECT_TRUE(report->PrintIfEmpty());
    EXPECT_EQ(report->PrinterSettings()->Copies(), 1);
    EXPECT_FALSE(report->PrinterSettings()->Duplex());
    EXPECT_EQ(report->PrinterSettings()->FirstPage(), 0);
    EXPECT_EQ(report->PrinterSettings()->LastPage(), 0);
    EXPECT_EQ(report->Font()->Name(), "Arial");
    EXPECT_EQ(report->Font()->Height(), -13);

    const TQRBand* band = page->DetailBand1;
    EXPECT_EQ(band->BandType(), rbDetail);
    EXPECT_EQ(band->Color(), clWhite);
    EXPECT_FALSE(band->ForceNewPage());
    // Size is in millimetres, while Height and Width below are in pixels at 96 to the inch: 555 *
    // 25.4 / 96 = 146.84375, and 740 gives 195.7917.
    EXPECT_EQ(band->Size()->Height(), 146.84375);
    EXPECT_EQ(band->Size()->Width(), 195.7917);
    EXPECT_EQ(band->Height(), 555);
    EXPECT_EQ(band->Width(), 740);
}

// The places are millimetres rounded to three decimals, compared exactly: a top of 280 pixels at
// 96 to the inch is stored as 74.083. Only the first block has a height of its own, 8.268.
TEST_F(ReportPage, FreshGameBlocksAreEmptyAtTheirStoredPlaces) {
    struct Case {
        TQRRichText* block;
        double top, height;
    } cases[] = {
        {page->dezenas01, 74.083, 8.268},
        {page->dezenas02, 84.667, 5.622},
        {page->dezenas03, 92.604, 5.622},
        {page->dezenas04, 100.542, 5.622},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block->Name());
        // Any line stored with the form would already stand in the block before a game is added.
        EXPECT_EQ(c.block->Lines()->Count(), 0);
        EXPECT_EQ(c.block->Size()->Left(), 111.125);
        EXPECT_EQ(c.block->Size()->Top(), c.top);
        EXPECT_EQ(c.block->Size()->Width(), 70);
        EXPECT_EQ(c.block->Size()->Height(), c.height);
        EXPECT_TRUE(c.block->AutoStretch());
        EXPECT_EQ(c.block->Alignment(), taLeftJustify);
        EXPECT_EQ(c.block->Color(), clWhite);
        EXPECT_EQ(c.block->Font()->Name(), "Arial");
        EXPECT_EQ(c.block->Font()->Height(), -11);
        EXPECT_EQ(c.block->Font()->Color(), clWindowText);
        EXPECT_FALSE(c.block->ParentFont());
        EXPECT_FALSE(c.block->Frame()->AnyLine());
        EXPECT_TRUE(c.block->Visible());
    }
}

// Picks components by class, so the report, the band and the game blocks match neither branch and
// are passed over.
TEST_F(ReportPage, ShapesAndLabelsAsStored) {
    for (int i = 0; i < page->ComponentCount(); ++i) {
        if (auto* shape = As<TQRShape>(page->Components(i))) {
            SCOPED_TRACE(shape->Name());
            EXPECT_EQ(shape->Shape(), qrsRectangle);
            EXPECT_FALSE(shape->Frame()->AnyLine());
            // No brush is stored: the default one.
            EXPECT_EQ(shape->Brush()->Style(), bsSolid);
            EXPECT_EQ(shape->Brush()->Color(), clWhite);
            EXPECT_TRUE(shape->Visible());
        } else if (auto* label = As<TQRLabel>(page->Components(i))) {
            SCOPED_TRACE(label->Name());
            EXPECT_TRUE(label->AutoSize());
            EXPECT_TRUE(label->WordWrap());
            EXPECT_FALSE(label->AutoStretch());
            EXPECT_FALSE(label->AlignToBand());
            EXPECT_EQ(label->Alignment(), taLeftJustify);
            EXPECT_EQ(label->Color(), clWhite);
            EXPECT_FALSE(label->Transparent());
            EXPECT_FALSE(label->ParentFont());
            EXPECT_EQ(label->Font()->Name(), "MS Sans Serif");
            EXPECT_EQ(label->Font()->Height(), -13);
            EXPECT_EQ(label->Font()->Color(), clWindowText);
            EXPECT_FALSE(label->Frame()->AnyLine());
            EXPECT_EQ(label->Width(), 62);
            EXPECT_EQ(label->Height(), 18);
        }
    }
}

// A printable class that counts its live instances, put in place of the pack's own for one test.
template <class Base>
class Counted : public Base {
public:
    explicit Counted(TComponent* owner) : Base(owner) { ++live; }
    ~Counted() override { --live; }
    // Each instantiation has its own counter, so shapes, labels and game blocks are counted apart
    // and LivePrintables must add up all three.
    static inline int live = 0;
};

int LivePrintables() {
    return Counted<TQRShape>::live + Counted<TQRLabel>::live + Counted<TQRRichText>::live;
}

TEST(ReportPageLifetime, FreeingAPageFreesEveryPrintable) {
    // This has to come before the registrations below: a first creation after them would register
    // the usual classes over the counting ones, and the counts would stay at 0.
    delete new TForm2(nullptr);  // the page registers the report classes once, on its first creation
    RegisterComponentClass<Counted<TQRShape>>("TQRShape");
    RegisterComponentClass<Counted<TQRLabel>>("TQRLabel");
    RegisterComponentClass<Counted<TQRRichText>>("TQRRichText");

    TForm owner(nullptr);  // the main window's place in the printing run
    for (int run = 0; run < 50; ++run) {
        auto* page = new TForm2(&owner);
        // 300 shapes, 20 labels and 4 game blocks. Checking in each round shows a leak in the
        // round where it happens instead of as a sum at the end.
        ASSERT_EQ(LivePrintables(), 324) << "run " << run;
        ASSERT_EQ(owner.ComponentCount(), 1);
        delete page;
        ASSERT_EQ(LivePrintables(), 0) << "run " << run;
        // The freed page must also leave its owner's list, or the owner would free it a second
        // time on its own destruction.
        ASSERT_EQ(owner.ComponentCount(), 0);
    }
    {
        // A page its owner frees goes the same way.
        TForm other(nullptr);
        // The pointer is dropped on purpose: the owner frees the page at the end of this block,
        // and the count after it must be 0.
        new TForm2(&other);
        EXPECT_EQ(LivePrintables(), 324);
    }
    EXPECT_EQ(LivePrintables(), 0);

    // The registry outlives this test, so pages created later in the same process would otherwise
    // still be built from the counting classes.
    RegisterReportComponents();  // the pack's own classes again
}

}  // namespace
