// Page composition and output: slip numbers, game blocks and marks of every page, where printing starts
// and ends, and the game lines that stop it.
#include "print_fixture.h"
#include "report_fixture.h"

using namespace printtest;

namespace {

// Seven games: with two slips of three games a page takes six, so the seventh opens a second page
// and leaves its slip A partly filled.
const std::vector<std::string> kWorkedLines = {"01 02 03 04 05 06", "07 08 09 10 11 12", "13 14 15 16 17 18",
                                               "19 20 21 22 23 24", "25 01 03 05 07 09", "02 04 06 08 10 12",
                                               "11 13 15 17 19 21"};

// 10 rectangles, slips A and B with cells for games 1 to 3, two numbering elements, a game block each.
ModelFile WorkedModel() {
    // Each of the ten rectangles uses up one shape slot, so the first mark of a page lands in slot
    // 11. Changing this count shifts the slot numbers expected by the tests that use this model.
    // The arguments are left, top, height and width.
    ModelFile model;
    for (int r = 1; r <= 10; ++r) model.Rect(5 + (r - 1) * 19, 170, 8, 15, r % 2 ? "S" : "");
    AddCells(model, 'A', 3);
    AddCells(model, 'B', 3);
    model.Numbering(150, 10).Numbering(150, 65).Block('A', 130, 30).Block('B', 130, 85);
    return model;
}

// The closing "#" line ends the list. It takes a line in a game block but makes no mark, which is
// why the second page of the worked example lists it after the seventh game.
std::string WorkedList() {
    std::string text;
    for (const std::string& line : kWorkedLines) text += line + "\n";
    return text + "#\n";
}

// The parts must be passed in slot order, because the result is compared element by element with
// the marks of the page.
std::vector<Mark> Concat(std::initializer_list<std::vector<Mark>> parts) {
    std::vector<Mark> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// The defaults give two slips of two games, so four games fill a page. Slips with cells and slips
// with a block are chosen separately, so that a test can leave out one of them.
struct SmallModelOptions {
    std::string slips = "AB";   // slips with number cells
    std::string blocks = "AB";  // slips with a game block
    int games = 2;              // games per slip
    int numberings = 2;
};

// No rectangles: marks start at slot 1.
ModelFile SmallModel(const SmallModelOptions& o = {}) {
    ModelFile model;
    for (char slip : o.slips) AddCells(model, slip, o.games);
    // Tops follow the letter: slip A's block stands at 30, B's at 50 and C's at 70.
    for (char slip : o.blocks) model.Block(slip, 130, 30 + 20 * (slip - 'A'));
    for (int n = 1; n <= o.numberings; ++n) model.Numbering(150, 10 + 55 * (n - 1));
    return model;
}

}  // namespace

class PageLoopTest : public PrintTest {};

// Six games of six numbers put 36 marks on page 1, in slots 11 to 46: slip A's games start at 11,
// 17 and 23, slip B's at 29, 35 and 41. Page 2 starts again at slot 11 and has six marks, so the
// remaining 30 slots must have been emptied in between.
TEST_F(PageLoopTest, WorkedExampleTwoPages) {
    UseModel(WorkedModel());
    Games(WorkedList());
    ui->firstMarkSlot = 11;
    const std::vector<Page> pages = Print();
    ASSERT_EQ(pages.size(), 2u);

    const auto& L = kWorkedLines;
    // There are four captions because the page has four number labels; the two without a numbering
    // element in this model stay empty.
    EXPECT_EQ(pages[0].captions, (std::vector<AnsiString>{"[00001]", "[00002]", "", ""}));
    EXPECT_EQ(pages[0].blocks,
              (std::vector<std::vector<AnsiString>>{{L[0], L[1], L[2]}, {L[3], L[4], L[5]}, {}, {}}));
    EXPECT_EQ(pages[0].marks,
              Concat({MarksOf(L[0], 'A', 1, 11), MarksOf(L[1], 'A', 2, 17), MarksOf(L[2], 'A', 3, 23),
                      MarksOf(L[3], 'B', 1, 29), MarksOf(L[4], 'B', 2, 35), MarksOf(L[5], 'B', 3, 41)}));

    EXPECT_EQ(pages[1].captions, (std::vector<AnsiString>{"[00003]", "", "", ""}));
    EXPECT_EQ(pages[1].blocks, (std::vector<std::vector<AnsiString>>{{L[6], "#"}, {}, {}, {}}));
    EXPECT_EQ(pages[1].marks, MarksOf(L[6], 'A', 1, 11));
    for (const Page& p : pages) {
        EXPECT_FALSE(p.printed);
        EXPECT_TRUE(p.marksSolidBlack);
        EXPECT_TRUE(p.othersFree) << "a mark of page 1 is left on page 2";
    }
    // The global page pointer must be null again once the run is over, so that nothing can reach a
    // freed page through it.
    EXPECT_EQ(Form2, nullptr);
    EXPECT_TRUE(ui->messages.empty());
}

TEST_F(PageLoopTest, WorkedExampleOverThePrintInterval) {
    UseModel(WorkedModel());
    Games(WorkedList());
    // The two bounds count different things: the first is a slip number, the second a game number.
    // Slip 2 starts after one slip of three games, at game 4, and printing ends with game 5, so
    // L[3] and L[4] come out. The games fill the page from slip A on, though the caption keeps the
    // slip's own number, 00002.
    Interval("2", "5");
    const std::vector<Page> pages = Print();
    ASSERT_EQ(pages.size(), 1u);
    const auto& L = kWorkedLines;
    EXPECT_EQ(pages[0].captions, (std::vector<AnsiString>{"[00002]", "", "", ""}));
    EXPECT_EQ(pages[0].blocks, (std::vector<std::vector<AnsiString>>{{L[3], L[4]}, {}, {}, {}}));
    EXPECT_EQ(pages[0].marks, Concat({MarksOf(L[3], 'A', 1, 11), MarksOf(L[4], 'A', 2, 17)}));
}

// With two games per slip, first slip s starts at line index (s - 1) * 2. Slip 2 up to game 4
// gives indexes 2 and 3. Slip -1 starts at index -4, so a page of four blank games comes before
// the list. If either bound is 0 the whole list is printed. An end at or below the start still
// lets one game through, as "3" and "2" show.
TEST_F(PageLoopTest, WhereThePagesStartAndEnd) {
    const std::string five = "01 02\n03 04\n05 06\n07 08\n09 10\n#\n";
    // A summary holds the four captions, with "-" for an empty one, then the four game blocks
    // between bars, their lines joined by "/", and last the number of marks. Two bars with nothing
    // between them are an empty block.
    const std::vector<std::string> wholeFive = {"[00001] [00002] - - | 01 02/03 04 | 05 06/07 08 ||| 8 marks",
                                                "[00003] - - - | 09 10/# |||| 2 marks"};
    struct Case {
        const char* name;
        SmallModelOptions model;
        std::string games;
        const char *inicio, *termino;
        std::vector<std::string> pages;
    } cases[] = {
        {"whole list", {}, five, "0", "0", wholeFive},
        {"only inicio", {}, five, "2", "0", wholeFive},
        {"only termino", {}, five, "0", "3", wholeFive},
        {"interval ends inside a slip", {}, five, "2", "4", {"[00002] - - - | 05 06/07 08 |||| 4 marks"}},
        {"termino at or below the start", {}, five, "3", "2", {"[00003] - - - | 09 10 |||| 2 marks"}},
        {"start at the end of the list", {}, five, "4", "9", {}},
        {"start past the end of the list", {}, five, "10", "30", {}},
        {"negative inicio reads nothing before the list",
         {},
         five,
         "-1",
         "3",
         {"[-00001] [00000] - - | / | / ||| 0 marks",
          "[00001] [00002] - - | 01 02/03 04 | 05 06 ||| 6 marks"}},
        {"no terminator line",
         {},
         "01 02\n03 04\n05 06",
         "0",
         "0",
         {"[00001] [00002] - - | 01 02/03 04 | 05 06 ||| 6 marks"}},
        {"last page full just before the terminator",
         {},
         "01 02\n03 04\n05 06\n07 08\n#\n",
         "0",
         "0",
         {"[00001] [00002] - - | 01 02/03 04 | 05 06/07 08 ||| 8 marks", "[00003] - - - | # |||| 0 marks"}},
        {"terminator with a trailing blank is a game",
         {},
         "01 02\n# \n03 04\n#\n",
         "0",
         "0",
         {"[00001] [00002] - - | 01 02/#  | 03 04/# ||| 4 marks"}},
        {"empty line is a game without numbers",
         {},
         "01 02\n\n03 04\n#\n",
         "0",
         "0",
         {"[00001] [00002] - - | 01 02/ | 03 04/# ||| 4 marks"}},
        {"single digit after the pairs is ignored",
         {},
         "01 02 3\n#\n",
         "0",
         "0",
         {"[00001] - - - | 01 02 3/# |||| 2 marks"}},
        {"no numbering elements",
         {.numberings = 0},
         five,
         "0",
         "0",
         {"- - - - | 01 02/03 04 | 05 06/07 08 ||| 8 marks", "- - - - | 09 10/# |||| 2 marks"}},
        {"slips A and C: C numbered on label 2",
         {.slips = "AC", .blocks = "AC"},
         five,
         "0",
         "0",
         {"[00001] [00002] - - | 01 02/03 04 || 05 06/07 08 || 8 marks",
          "[00003] - - - | 09 10/# |||| 2 marks"}},
        {"a slip without a game block lists its games nowhere",
         {.blocks = "A"},
         five,
         "0",
         "0",
         {"[00001] [00002] - - | 01 02/03 04 |||| 8 marks", "[00003] - - - | 09 10/# |||| 2 marks"}},
        {"no number cells: one page without games",
         {.slips = "", .blocks = "AB"},
         five,
         "0",
         "0",
         {"[00001] [00002] - - ||||| 0 marks"}},
        {"no slip in use: one page", {.slips = "", .blocks = ""}, five, "0", "0", {"- - - - ||||| 0 marks"}},
    };
    // Number labels are handed out in the order of the slips in use, while blocks stay with their
    // letter: with slips A and C, C's number is on label 2 but its games are in the third block.
    // Marks need cells, not a block, so slip B without a block still adds its four marks to the
    // eight of page 1.
    for (const Case& c : cases) {
        UseModel(SmallModel(c.model));
        Games(c.games);
        Interval(c.inicio, c.termino);
        const std::vector<Page> pages = Print();
        EXPECT_EQ(Summaries(pages), c.pages) << c.name;
        for (const Page& p : pages) EXPECT_TRUE(p.othersFree && p.marksSolidBlack) << c.name;
        EXPECT_TRUE(ui->messages.empty()) << c.name;
        // Messages pile up in the shared fixture object, so they are cleared here to keep one
        // failing case from failing the ones after it.
        ui->messages.clear();
    }
}

TEST_F(PageLoopTest, MarksTakeTheCellOfTheirNumberAndGame) {
    ModelFile model;
    AddCells(model, 'A', 1, 10);
    // The cell for number 7 in game 2 raises the slip to two games, so the second line of the list
    // is game 2 of slip A and not a game of another slip.
    model.Cell('A', 100, 1, 50, 60, 3, 3.5).Cell('A', 7, 2, 80, 90, 2, 2);
    UseModel(model);
    Games("00 30 01\n07 08\n");
    const std::vector<Page> pages = Print();
    ASSERT_EQ(pages.size(), 1u);
    // The expected fields are slot, left, top, height and width. Position depends on number and
    // game, but size on the number alone: 08 has no cell in game 2 and so stands at 0, 0, yet
    // keeps the cell size it has from game 1.
    const std::vector<Mark> expected = {
        {1, 50, 60, 3, 3.5},  // "00" is the hundredth number
        {2, 0, 0, 0, 0},      // no cell for 30: a mark of no size, still taking its slot
        {3, CellLeft(0, 1, 1), CellTop(0, 1), kCellHeight, kCellWidth},
        {4, 80, 90, 2, 2},
        {5, 0, 0, kCellHeight, kCellWidth},  // 08 has a cell for game 1 only: at the band's corner
    };
    EXPECT_EQ(pages[0].marks, expected);
}

// Lines are read as two characters at every third position, so "01 5 03" yields "01" and then "5
// ". The pairs " 0" and "-5" are refused with the same message as text that is no number, whereas
// "00" is accepted as 100.
TEST_F(PageLoopTest, APairThatIsNoNumberFrom1To100StopsTheRun) {
    const std::pair<const char*, const char*> cases[] = {
        {"01 5 03", "'5 ' is not a valid integer value"},
        {"ab 01", "'ab' is not a valid integer value"},
        {"01  0", "' 0' is not a valid integer value"},
        {"-5 01", "'-5' is not a valid integer value"},
    };
    UseModel(SmallModel());
    for (const auto& [line, message] : cases) {
        ui->messages.clear();
        ui->pageFreedAtMessage.clear();
        // Four good games fill page 1, so the bad line is the first game of page 2 and the error
        // comes after one page is already out.
        Games("01 02\n03 04\n05 06\n07 08\n" + std::string(line) + "\n#\n");
        EXPECT_EQ(Print().size(), 1u) << line << ": the page before stays output, the failing page is not";
        EXPECT_EQ(ui->MessageTexts(), std::vector<AnsiString>{message});
        // The page must already be freed when the message appears, not just by the end of the run.
        EXPECT_EQ(ui->pageFreedAtMessage, std::vector<bool>{true}) << line;
    }
}

// With slots 251 to 300 left, four games of 12 numbers need 48 marks and fit, ending in slot 298.
// Four games of 13 need 52, so page 2 is refused as a whole instead of being output with marks
// left out.
TEST_F(PageLoopTest, APageNeedingMoreMarksThanSlotsIsNeverOutput) {
    ModelFile model = SmallModel();
    for (int r = 1; r <= 250; ++r) model.Rect(1, 1, 1, 1);  // 50 slots left for marks
    UseModel(model);
    auto line = [](int numbers) {
        std::string s;
        for (int n = 1; n <= numbers; ++n) {
            if (n > 1) s += ' ';
            // Numbers are written with two digits, since a single digit would shift the pairs that
            // follow it.
            s += static_cast<char>('0' + n / 10);
            s += static_cast<char>('0' + n % 10);
        }
        return s + "\n";
    };
    ui->firstMarkSlot = 251;
    Games(line(12) + line(12) + line(12) + line(12) + line(13) + line(13) + line(13) + line(13) + "#\n");
    const std::vector<Page> pages = Print();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].marks.size(), 48u);
    EXPECT_EQ(pages[0].marks.front().slot, 251);
    EXPECT_EQ(pages[0].marks.back().slot, 298);
    EXPECT_EQ(ui->MessageTexts(), std::vector<AnsiString>{Utf8ToAnsi(
                                      "Impressão interrompida na página 2: ela precisa de 52 marcas e o "
                                      "modelo só deixa 50 lugares para marcas.")});
    EXPECT_EQ(Form2, nullptr);
}

TEST_F(PageLoopTest, WithoutPreviewEveryPageIsAPrintJobOfItsOwn) {
    UseModel(WorkedModel());
    Games(WorkedList());
    form->tempre->SetChecked(false);
    ReportOutputSwitch output;
    output.target = ReportOutputSwitch::Target::Image;
    output.dotsPerInch = 20;
    // The page is recorded from its controls while it is being output, and the image itself is
    // ignored, so a coarse 20 dots per inch will do.
    output.onPage = [this](const QImage&) { ui->pages.push_back(ui->Shoot(true)); };
    ScopedReportOutput scoped(output);
    const std::vector<Page> pages = Print();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_TRUE(pages[0].printed && pages[1].printed);
    EXPECT_EQ(pages[0].captions[1], "[00002]");
    EXPECT_EQ(pages[1].captions[0], "[00003]");
}

// Page 1 has used up four games, so page 2 goes on at the fifth line of whatever text the box then
// holds: 11 12, 13 14 and 15 16 take the place of 09 10. The position in the list is kept between
// pages, but its text is not.
TEST_F(PageLoopTest, PreviewOrPrintAndTheGameListAreReadAnewForEveryPage) {
    UseModel(SmallModel());
    Games("01 02\n03 04\n05 06\n07 08\n09 10\n#\n");
    ReportOutputSwitch output;
    output.target = ReportOutputSwitch::Target::Image;
    output.dotsPerInch = 20;
    output.onPage = [this](const QImage&) { ui->pages.push_back(ui->Shoot(true)); };
    ScopedReportOutput scoped(output);
    // While page 1 is in the preview the user edits the list's fifth line and unchecks the preview box.
    ui->duringPreview = [this](int) {
        form->texto->SetText("01 02\n03 04\n05 06\n07 08\n11 12\n13 14\n15 16\n#\n");
        form->tempre->SetChecked(false);
    };
    const std::vector<Page> pages = Print();
    EXPECT_EQ(Summaries(pages),
              (std::vector<std::string>{"[00001] [00002] - - | 01 02/03 04 | 05 06/07 08 ||| 8 marks",
                                        "[00003] [00004] - - | 11 12/13 14 | 15 16/# ||| 6 marks"}));
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_FALSE(pages[0].printed);
    EXPECT_TRUE(pages[1].printed);
}

TEST_F(PageLoopTest, AFixedTextHidesNothingBesideItsText) {
    // On the row of a fixed text, to its right: a mark, a black box and the slip number. The text's
    // label is 250 pixels (66 mm) wide and painted after them.
    ModelFile model;
    model.Text(10, 10, "CARTELA A").Cell('A', 1, 1, 40, 10, 4, 4).Rect(50, 9, 6, 6, "S").Numbering(60, 10);
    UseModel(model);
    Games("01\n");
    form->direita->SetText("12");
    form->topo->SetText("15");
    form->tempre->SetChecked(false);
    std::vector<QImage> images;
    // At 254 dots per inch one millimetre is ten dots, fine enough to measure the elements on the
    // image.
    ScopedReportOutput output(ReportOutputSwitch::Images(254, [&](const QImage& i) { images.push_back(i); }));
    Print();
    ASSERT_EQ(images.size(), 1u);
    const Paper paper(images[0], 254);
    auto at = [](double left, double top, double width, double height) {
        // The margins typed above, 12 from the left and 15 from the top, shift everything on the
        // paper, so model positions are moved by them before looking at the image.
        return QRectF(12 + left, 15 + top, width, height);
    };
    // The area is drawn in by 0.3 mm on each side, so that blurred edges of the 4 mm mark do not
    // count.
    EXPECT_TRUE(paper.AllDark(at(40.3, 10.3, 3.4, 3.4))) << "the mark of number 01";
    EXPECT_TRUE(paper.AllDark(at(50.3, 9.3, 5.4, 5.4))) << "the black box";
    const QRectF number = paper.DarkBounds(at(59, 9, 20, 6));
    EXPECT_NEAR(number.left(), 12 + 60, 0.6) << "the slip number";
    EXPECT_GT(number.height(), 2.5) << "the slip number, whole";
    EXPECT_GT(paper.DarkShare(at(10, 10, 25, 4)), 0.05) << "the fixed text itself";
}
