// Page set-up: which printable serves which slot, how the pageSlots are blanked, and where the model's fixed
// elements land.
#include "model_reader.h"
#include "print_fixture.h"

using namespace printtest;

// These tests call the model reader and the page set-up directly, without running the page loop,
// and then look at the slot tables and the controls they point to.
class PageSetUpTest : public PrintTest {
protected:
    void TearDown() override {
        // The release has to come before the page is destroyed, since the slot tables hold plain
        // pointers to its controls.
        ReleaseSlots(PageSlots{0, 1});  // no entry is left pointing into the freed page
        page.reset();
        PrintTest::TearDown();
    }
    // A fresh report page with the model read into the tables, then set up.
    PageSlots SetUpWith(const ModelFile& model) {
        page = std::make_unique<TForm2>(form);
        model.Write(dir.file("modelo.lmx"));
        // The games per slip and the slips in use are globals that outlive a page. Without this
        // reset, a test that sets up several models would carry values from one into the next.
        GamesPerSlip = 0;
        for (int32_t& used : SlipUsed) used = 0;
        ReadPrintModel(dir.file("modelo.lmx"), page.get(), form->tipomargem, form->direita, form->topo);
        return SetUpPage(page.get());
    }
    // Owns the controls the slot tables point to. Each call of SetUpWith replaces it, so pointers
    // taken from the earlier page must not be used afterwards.
    std::unique_ptr<TForm2> page;
};

// Slots do not follow the numbers in the control names: QRShape41 to 50 come before QRShape21 to
// 40, so slot 21 is QRShape41 and slot 31 is QRShape21. Among the texts, labels 13 to 20 come
// before 9 to 12.
TEST_F(PageSetUpTest, SlotsFollowTheComponentOrderAndStartBlank) {
    const PageSlots pageSlots = SetUpWith(ModelFile().Text(3, 4, "x"));
    EXPECT_EQ(pageSlots.ShapeCount, 300);
    // The entry after the last shape is null, which marks the end of the table.
    EXPECT_EQ(Shapes[301], nullptr);

    const std::pair<int, const char*> shapes[] = {
        {1, "QRShape1"},   {20, "QRShape20"}, {21, "QRShape41"},   {30, "QRShape50"},   {31, "QRShape21"},
        {50, "QRShape40"}, {51, "QRShape51"}, {200, "QRShape200"}, {201, "QRShape201"}, {300, "QRShape300"}};
    for (const auto& [slot, name] : shapes) EXPECT_EQ(Shapes[slot]->Name(), name) << "slot " << slot;
    const std::pair<int, const char*> texts[] = {{1, "QRLabel5"},   {4, "QRLabel8"},  {5, "QRLabel13"},
                                                 {12, "QRLabel20"}, {13, "QRLabel9"}, {16, "QRLabel12"}};
    for (const auto& [slot, name] : texts) EXPECT_EQ(TextLabels[slot]->Name(), name) << "text label " << slot;
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(NumberLabels[n]->Name(), "QRLabel" + std::to_string(n));

    for (int k = 1; k <= 300; ++k) {
        TQRShape* s = Shapes[k];
        EXPECT_TRUE(s->Tag() == 1 && s->Width() == 0 && s->Height() == 0 && s->Left() == 0 && s->Top() == 0 &&
                    s->Brush()->Style() == bsClear && s->Brush()->Color() == clWhite)
            << "slot " << k << " is not blank";
    }
    // Starts at 2 because the model's single text has already filled label 1.
    for (int t = 2; t <= 16; ++t) {
        TQRLabel* l = TextLabels[t];
        EXPECT_TRUE(l->Caption().empty() && l->Size()->Left() == 0 && l->Size()->Top() == 0 &&
                    l->Width() == 250)
            << "text label " << t;
    }
}

// Rectangles get at most 250 slots, which keeps 50 of the 300 for marks. With 300 rectangles in
// the model, the last 50 are not placed and marks still start at slot 251.
TEST_F(PageSetUpTest, RectanglesTakeTheFirstSlotsAndMarksStartAfterThem) {
    struct Case {
        int rects;
        int firstMarkSlot;
    } cases[] = {{0, 1}, {1, 2}, {250, 251}, {300, 251}};
    for (const Case& c : cases) {
        ModelFile model;
        for (int r = 1; r <= c.rects; ++r) model.Rect(r * 0.5, r * 0.25 + 1, 3, 4, r % 2 ? "S" : "");
        const PageSlots pageSlots = SetUpWith(model);
        EXPECT_EQ(pageSlots.FirstMarkSlot, c.firstMarkSlot) << c.rects << " rectangles";
        const int placed = c.firstMarkSlot - 1;
        for (int r = 1; r <= placed; ++r) {
            // Steps of 0.5 and 0.25 are exact in binary, so the positions can be compared without
            // a tolerance.
            const TQRPrintableSize* size = Shapes[r]->Size();
            ASSERT_TRUE(size->Left() == r * 0.5 && size->Top() == r * 0.25 + 1 && size->Height() == 3 &&
                        size->Width() == 4 && Shapes[r]->Visible())
                << "rectangle " << r;
        }
        if (placed < 300) {
            // The slot after the last rectangle must still be blank; in the case of 300 rectangles
            // this shows that the 251st did not spill into the mark slots.
            EXPECT_EQ(Shapes[placed + 1]->Width(), 0);
        }
    }
}

// The code is case-sensitive: "s", like any other code tried here, leaves the box clear with a
// white brush, just as a blank slot has it.
TEST_F(PageSetUpTest, OnlyTheFillCodeSGivesASolidBlackBox) {
    const std::pair<const char*, bool> fills[] = {{"S", true}, {"s", false}, {"X", false}, {"", false}};
    ModelFile model;
    for (const auto& [code, solid] : fills) model.Rect(10, 10, 5, 5, code);
    SetUpWith(model);
    int r = 1;
    for (const auto& [code, solid] : fills) {
        TBrush* brush = Shapes[r++]->Brush();
        EXPECT_EQ(brush->Style(), solid ? bsSolid : bsClear) << "fill \"" << code << "\"";
        EXPECT_EQ(brush->Color(), solid ? clBlack : clWhite) << "fill \"" << code << "\"";
    }
}

// Captions are taken over unchanged: the two blanks after "Loteria" stay and the text of 40
// letters is not cut. Label 4, the first one without a text, remains empty at 0, 0.
TEST_F(PageSetUpTest, TextsGoOnTheFirstFixedTextLabelsAsStored) {
    SetUpWith(
        ModelFile().Text(5, 6, "Loteria  ").Text(7.5, 8.25, "Cartela").Text(100, 200, std::string(40, 'W')));
    const std::tuple<double, double, AnsiString> expected[] = {
        {5, 6, "Loteria  "}, {7.5, 8.25, "Cartela"}, {100, 200, std::string(40, 'W')}};
    for (int t = 1; t <= 3; ++t) {
        const auto& [left, top, caption] = expected[t - 1];
        EXPECT_EQ(TextLabels[t]->Size()->Left(), left) << t;
        EXPECT_EQ(TextLabels[t]->Size()->Top(), top) << t;
        EXPECT_EQ(TextLabels[t]->Caption(), caption) << t;
    }
    EXPECT_EQ(TextLabels[4]->Caption(), "");
    EXPECT_EQ(TextLabels[4]->Size()->Left(), 0);
}

// The nth numbering element places label n, so with four elements label 4 stands at 80, 12.
// Captions stay empty here because set-up gives positions only; the slip numbers come later, page
// by page.
TEST_F(PageSetUpTest, NumberLabelsStandAtTheirNumberingPositionsOrAtTheBandCorner) {
    struct Case {
        int elements;
    } cases[] = {{0}, {1}, {4}};
    for (const Case& c : cases) {
        ModelFile model;
        for (int n = 1; n <= c.elements; ++n) model.Numbering(20 * n, 3 * n);
        SetUpWith(model);
        for (int n = 1; n <= 4; ++n) {
            const bool placed = n <= c.elements;
            EXPECT_EQ(NumberLabels[n]->Size()->Left(), placed ? 20 * n : 0)
                << c.elements << " elements, label " << n;
            EXPECT_EQ(NumberLabels[n]->Size()->Top(), placed ? 3 * n : 0)
                << c.elements << " elements, label " << n;
            EXPECT_EQ(NumberLabels[n]->Caption(), "");
        }
    }
}

// A block element alone is enough to bring a slip into use, as A and B have no cells. Slip C is
// the opposite case: its cells bring it into use, but without a block element its table entry
// stays null.
TEST_F(PageSetUpTest, GameBlocksOnlyForUsedSlipsTheModelGivesABlock) {
    ModelFile model;
    model.Block('A', 120, 30).Block('B', 125.5, 90);
    AddCells(model, 'C', 1, 3);
    SetUpWith(model);
    EXPECT_EQ(SlipBlocks[1].Block, page->dezenas01);
    EXPECT_EQ(SlipBlocks[2].Block, page->dezenas02);
    EXPECT_EQ(SlipBlocks[3].Block, nullptr);
    EXPECT_EQ(page->dezenas01->Size()->Left(), 120);
    EXPECT_EQ(page->dezenas01->Size()->Top(), 30);
    EXPECT_EQ(page->dezenas02->Size()->Left(), 125.5);
    EXPECT_EQ(page->dezenas02->Size()->Top(), 90);
    // Slip C's block is not attached and keeps its place in the form.
    EXPECT_NEAR(page->dezenas03->Size()->Left(), 111.125, 1e-3);
    EXPECT_NEAR(page->dezenas03->Size()->Top(), 92.604, 1e-3);
}

TEST_F(PageSetUpTest, WithoutGameBlockElementsTheBlocksStayWhereTheFormPutsThem) {
    ModelFile model;
    AddCells(model, 'A', 1, 3);
    AddCells(model, 'B', 1, 3);
    SetUpWith(model);
    // All four blocks are checked, those of slips A and B, which have cells, and those of C and D,
    // which the model does not use. Their tops are 280, 320, 350 and 380 pixels at 96 dots per
    // inch, and set-up must leave them without lines.
    const std::pair<TQRRichText*, double> blocks[] = {{page->dezenas01, 74.083},
                                                      {page->dezenas02, 84.667},
                                                      {page->dezenas03, 92.604},
                                                      {page->dezenas04, 100.542}};
    for (const auto& [block, top] : blocks) {
        EXPECT_NEAR(block->Size()->Left(), 111.125, 1e-3) << block->Name();
        EXPECT_NEAR(block->Size()->Top(), top, 1e-3) << block->Name();
        EXPECT_EQ(block->Lines()->Count(), 0) << block->Name();
    }
}
