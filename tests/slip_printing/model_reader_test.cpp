// The model reading over small model files built record by record: what lands in the tables, on the
// page and in the margin boxes, what is ignored, and how it fails.
#include "model_reader.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Unit2.h"
#include "exceptions.h"
#include "model_file_builder.h"
#include "model_tables.h"
#include "process_helpers.h"
#include "stdctrls.h"

namespace {

// The records follow one another with no header or separator, so record n, counted from 0, starts
// at byte 112 * n.
std::string Records(const std::vector<Element>& elements) {
    std::string bytes;
    for (const Element& e : elements) bytes += Record(e);
    return bytes;
}

// True when this process holds a descriptor open on the given path.
bool HoldsOpen(const std::string& path) {
    // The links under /proc/self/fd hold resolved paths, so the given path is resolved too before
    // the comparison. A path that does not exist gives false.
    char real[PATH_MAX];
    if (!realpath(path.c_str(), real)) return false;
    bool found = false;
    if (DIR* fds = opendir("/proc/self/fd")) {
        while (dirent* entry = readdir(fds)) {
            char target[PATH_MAX];
            const std::string link = std::string("/proc/self/fd/") + entry->d_name;
            // readlink writes no terminating zero, which is why the string below is built from n.
            // For "." and ".." it fails with -1, and the n > 0 test skips them.
            const ssize_t n = readlink(link.c_str(), target, sizeof target - 1);
            if (n > 0 && std::string(target, n) == real) found = true;
        }
        // The listing itself uses a descriptor, so it is closed here to keep the check from
        // leaving one open.
        closedir(fds);
    }
    return found;
}

// Goes through the whole table, including the places for number 0 and game 0 that no valid element
// fills, so a cell stored under a wrong index is noticed as well.
bool AllCellsEmpty() {
    for (const auto& slip : MarkTable)
        for (const MarkCell& cell : slip) {
            for (int g = 0; g <= 3; ++g)
                if (cell.X[g] != 0 || cell.Y[g] != 0) return false;
            if (cell.Height != 0 || cell.Width != 0) return false;
        }
    return true;
}

// Gives each test its own page, check box, margin boxes and temporary folder. The tables and
// counters the reader fills are globals that outlive a test, so SetUp resets the ones the printing
// run prepares, while emptying the tables is left to the reading itself.
class ModelReading : public ::testing::Test {
protected:
    // Some tests call this again between their cases. The margins 12 and 13 differ from each other
    // so that a mix-up of left and top shows, and the boxes hold the same numbers as text. The
    // check box is not touched here.
    void SetUp() override {
        // What the printing run has done before it reads the model.
        SlipUsed[0] = SlipUsed[1] = SlipUsed[2] = SlipUsed[3] = 0;
        GamesPerSlip = 0;
        page->QuickRep1->Page()->SetLeftMargin(12);
        page->QuickRep1->Page()->SetTopMargin(13);
        direita->SetText("12");
        topo->SetText("13");
    }

    // Writes the bytes into the temporary folder and returns the path. Without a name, a second
    // call overwrites the first model; a test that needs two files side by side has to name them.
    std::string Model(const std::string& bytes, const std::string& name = "model.lmx") {
        const std::string path = dir.file(name);
        WriteFile(path, bytes);
        return path;
    }

    // The single way into the code under test. Exceptions pass through, so a test can catch them
    // with ErrorOf or EXPECT_THROW.
    void Read(const std::string& path) {
        ReadPrintModel(path, page.get(), tipomargem.get(), direita.get(), topo.get());
    }
    void ReadModel(const std::vector<Element>& elements) { Read(Model(Records(elements))); }

    // The message of the exception of type E that reading raises, or "no error".
    template <class E>
    std::string ErrorOf(const std::string& path) {
        // Catches E and types derived from it; anything else escapes and fails the test. The
        // template argument therefore checks the type of the error and the returned text its
        // message.
        try {
            Read(path);
        } catch (const E& e) {
            return e.Message();
        }
        return "no error";
    }

    double LeftMargin() { return page->QuickRep1->Page()->LeftMargin(); }
    double TopMargin() { return page->QuickRep1->Page()->TopMargin(); }

    TempDir dir;
    std::unique_ptr<TForm2> page = std::make_unique<TForm2>(nullptr);
    std::unique_ptr<TCheckBox> tipomargem = std::make_unique<TCheckBox>(nullptr);
    std::unique_ptr<TEdit> direita = std::make_unique<TEdit>(nullptr);
    std::unique_ptr<TEdit> topo = std::make_unique<TEdit>(nullptr);
};

// A file is read in steps of 112 bytes, and a shorter rest at the end is dropped without an error.
TEST_F(ModelReading, OnlyWholeRecordsAreRead) {
    const std::string rect = Record({.kind = "R", .left = 1});
    const std::string three = Records({{.kind = "R"}, {.kind = "N"}, {.kind = "T", .text = "x"}});
    // The sizes lie around the record length: 0, 111 and 112 bytes, and 3 * 112 + 50 = 386.
    struct Case {
        const char* name;
        std::string bytes;
        int rects, numbers, texts;
    } cases[] = {
        {"empty file", "", 0, 0, 0},
        {"one byte short of a record", rect.substr(0, 111), 0, 0, 0},
        {"one record", rect, 1, 0, 0},
        // The tail is the start of a rectangle record, kind included: it must not become a fourth element.
        {"three records and 50 bytes", three + rect.substr(0, 50), 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ErrorOf<Exception>(Model(c.bytes)), "no error");
        EXPECT_EQ(RectCount, c.rects);
        EXPECT_EQ(NumberItemCount, c.numbers);
        EXPECT_EQ(TextItemCount, c.texts);
    }
    // Reads an empty model right after one with three elements, so that the remaining counters are
    // also seen at zero.
    Read(Model(""));
    EXPECT_EQ(ExtraTextItemCount, 0);
    EXPECT_EQ(BlockNumber, 0);
    EXPECT_EQ(GamesPerSlip, 0);
    EXPECT_EQ((std::vector<int32_t>(SlipUsed, SlipUsed + 4)), (std::vector<int32_t>{0, 0, 0, 0}));
}

TEST_F(ModelReading, KindNamesAnElementOnlyAsAWholeOneLetterString) {
    // Needed for the margin checks below: unchecked, the record's 3 and 4 would not be applied.
    tipomargem->SetChecked(true);
    // The strings are built with explicit lengths because one of them starts with a zero byte, at
    // which a plain literal would end.
    struct Case {
        const char* name;
        std::string kindBytes;  // length byte and characters, as they stand at offset 8
        int rects;
    } cases[] = {
        {"R", std::string("\x01R", 2), 1},
        {"R followed by characters past its length", std::string("\x01RX", 3), 1},
        {"lower case r", std::string("\x01r", 2), 0},
        {"RR", std::string("\x02RR", 3), 0},
        {"empty", std::string("\x00R", 2), 0},
        {"length 200 over seven R", std::string("\xC8RRRRRRR", 8), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string record = Record({.marginLeft = 3, .marginTop = 4});
        // Overwrites the length byte and characters of the kind in place. The longest case has 8
        // bytes and fills offsets 8 to 15, ending just before the left position at 16.
        record.replace(8, c.kindBytes.size(), c.kindBytes);
        // Puts the boxes back, so that "3" and "4" must have been written by this case and cannot
        // be left over from the one before.
        direita->SetText("12");
        topo->SetText("13");
        Read(Model(record));
        EXPECT_EQ(RectCount, c.rects);
        // Whatever the kind, the record's margins apply.
        EXPECT_EQ(LeftMargin(), 3);
        EXPECT_EQ(TopMargin(), 4);
        EXPECT_EQ(direita->Text(), "3");
        EXPECT_EQ(topo->Text(), "4");
    }
}

// With the box checked, the last record decides the margins even when its kind is unknown: 10 and
// 20 are replaced by the 5 and 7 of the "x" record. Unchecked, page and boxes keep 12 and 13.
// Negative and zero margins are taken as they stand.
TEST_F(ModelReading, MarginsOfTheLastRecordUnderTipomargem) {
    struct Case {
        bool checked;
        std::vector<Element> model;
        double left, top;
        const char *direitaText, *topoText;
    } cases[] = {
        {true,
         {{.kind = "R", .marginLeft = 10, .marginTop = 20}, {.kind = "x", .marginLeft = 5, .marginTop = 7}},
         5,
         7,
         "5",
         "7"},
        {false,
         {{.kind = "R", .marginLeft = 10, .marginTop = 20}, {.kind = "x", .marginLeft = 5, .marginTop = 7}},
         12,
         13,
         "12",
         "13"},
        {true, {{.kind = "T", .marginLeft = -3, .marginTop = 0}}, -3, 0, "-3", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.checked ? "checked" : "not checked");
        // Restores 12 and 13; otherwise the unchecked case would find the 5 and 7 of the case
        // before it.
        SetUp();
        tipomargem->SetChecked(c.checked);
        ReadModel(c.model);
        EXPECT_EQ(LeftMargin(), c.left);
        EXPECT_EQ(TopMargin(), c.top);
        EXPECT_EQ(direita->Text(), c.direitaText);
        EXPECT_EQ(topo->Text(), c.topoText);
    }
    // A record carries a left and a top margin and nothing for the other two sides, so these keep
    // the page's own value.
    EXPECT_EQ(page->QuickRep1->Page()->BottomMargin(), 10);
    EXPECT_EQ(page->QuickRep1->Page()->RightMargin(), 10);
}

TEST_F(ModelReading, EveryRecordMarksTheSlipOfTheLetterAtByte96) {
    // Leaves the D at byte 96 in place and clears just the length byte before it.
    std::string noLength = Record({.kind = "R", .slip = "D"});
    noLength[95] = 0;  // the letter counts whatever the length byte says
    Read(Model(Records({{.kind = "D", .left = 1, .number = "1", .slip = "A", .game = "1"},
                        {.kind = "T", .text = "volante", .slip = "C"},
                        {.kind = "R", .slip = "b"}}) +
               noLength));
    // A, C and D are marked by a cell, a text and a rectangle, which shows that the kind does not
    // matter. The lower case b marks nothing.
    EXPECT_EQ((std::vector<int32_t>(SlipUsed, SlipUsed + 4)), (std::vector<int32_t>{1, 0, 1, 1}));
}

TEST_F(ModelReading, NumberCellKeepsAPositionPerGameAndTheLastSize) {
    // Number 7 of slip A comes twice, for games 1 and 2, with different positions and sizes.
    ReadModel({{.kind = "D",
                .left = 10,
                .top = 20,
                .height = 3,
                .width = 4,
                .number = "7",
                .slip = "A",
                .game = "1"},
               {.kind = "D",
                .left = 11,
                .top = 25,
                .height = 5,
                .width = 6,
                .number = "7",
                .slip = "A",
                .game = "2"},
               {.kind = "D",
                .left = 30,
                .top = 40,
                .height = 1,
                .width = 2,
                .number = "100",
                .slip = "C",
                .game = "1"}});
    // The first index is the slip, with A as 0, and the second is the number itself. X and Y are
    // indexed by game from 1.
    const MarkCell& cell = MarkTable[0][7];
    EXPECT_EQ(cell.X[1], 10);
    EXPECT_EQ(cell.Y[1], 20);
    EXPECT_EQ(cell.X[2], 11);
    EXPECT_EQ(cell.Y[2], 25);
    // There is one size per cell and not one per game, so the second element's 5 by 6 has replaced
    // the first one's 3 by 4.
    EXPECT_EQ(cell.Height, 5);
    EXPECT_EQ(cell.Width, 6);
    EXPECT_EQ(GamesPerSlip, 2);
    // "100" is the grid's number "00", the last cell of its slip.
    EXPECT_EQ(MarkTable[2][100].X[1], 30);
    EXPECT_EQ(MarkTable[2][100].Width, 2);
}

TEST_F(ModelReading, GamesPerSlipIsTheHighestGameNotTheCount) {
    ReadModel({{.kind = "D", .left = 1, .number = "5", .slip = "B", .game = "1"},
               {.kind = "D", .left = 3, .top = 9, .number = "5", .slip = "B", .game = "3"}});
    // Two elements, but game 3 is the highest. Game 2 has no element, and its position below stays
    // at 0, 0.
    EXPECT_EQ(GamesPerSlip, 3);
    EXPECT_EQ(MarkTable[1][5].X[3], 3);
    EXPECT_EQ(MarkTable[1][5].Y[3], 9);
    EXPECT_EQ(MarkTable[1][5].X[2], 0);
    EXPECT_EQ(MarkTable[1][5].Y[2], 0);
}

TEST_F(ModelReading, NumberCellUsesTheLetterAtByte96) {
    std::string record = Record({.kind = "D", .left = 8, .number = "9", .slip = "D", .game = "1"});
    // Same rule as for marking the slip: with the length byte at 0, the D at byte 96 still selects
    // row 3 of the table.
    record[95] = 0;
    Read(Model(record));
    EXPECT_EQ(MarkTable[3][9].X[1], 8);
}

// Valid are numbers 1 to 100, games 1 to 3 and the letters A to D. The last case has an empty
// number beside the game "7a" and must raise no error, so empty fields have to be ruled out before
// anything is converted.
TEST_F(ModelReading, NumberCellOutsideTheTableOrWithAnEmptyFieldIsIgnored) {
    struct Case {
        const char *number, *game, *slip;
    } cases[] = {
        {"0", "1", "A"}, {"101", "1", "A"}, {"-7", "1", "A"}, {"7", "0", "A"}, {"7", "4", "A"},
        {"7", "1", "E"}, {"7", "1", "a"},   {"", "1", "A"},   {"7", "", "A"},  {"", "7a", "A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.number) + "/" + c.game + "/" + c.slip);
        // SetUp does not run between the cases, so the counter is cleared by hand.
        GamesPerSlip = 0;
        // Position and size are all 1, so a cell stored by mistake cannot pass for an empty one.
        EXPECT_EQ(ErrorOf<Exception>(Model(Record({.kind = "D",
                                                   .left = 1,
                                                   .top = 1,
                                                   .height = 1,
                                                   .width = 1,
                                                   .number = c.number,
                                                   .slip = c.slip,
                                                   .game = c.game}))),
                  "no error");
        EXPECT_TRUE(AllCellsEmpty());
        EXPECT_EQ(GamesPerSlip, 0);
    }
}

// Unlike a number out of range, text that is no integer raises EConvertError and stops the reading
// there. Nothing is rolled back: the elements before it stay in the tables.
TEST_F(ModelReading, NonIntegerNumberOrGameEndsTheReadingKeepingWhatCameBefore) {
    tipomargem->SetChecked(true);
    struct Case {
        const char *number, *game, *message;
    } cases[] = {
        {"7a", "1", "'7a' is not a valid integer value"},
        {"7", "x", "'x' is not a valid integer value"},
        {"7a", "x", "'x' is not a valid integer value"},  // Game is converted first
        {" ", "1", "' ' is not a valid integer value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Clears the slip marks and margins, so the state checked after the error was made by this
        // case alone.
        SetUp();
        // A good record, the failing one and one that must not be reached. Each has its own slip
        // and left margin, so the result tells how far the reading got.
        const std::string path = Model(Records(
            {{.kind = "R", .left = 4, .slip = "A", .marginLeft = 1},
             {.kind = "D", .number = c.number, .slip = "B", .game = c.game, .marginLeft = 9, .marginTop = 8},
             {.kind = "T", .text = "after", .slip = "C", .marginLeft = 2}}));
        EXPECT_EQ(ErrorOf<EConvertError>(path), c.message);
        EXPECT_EQ(RectCount, 1);
        // The element tables count from 1, so the first rectangle is Rects[1].
        EXPECT_EQ(Rects[1].Left, 4);
        EXPECT_EQ(TextItemCount, 0);
        // The failing record's margins and slip marking stand; nothing after it was read.
        EXPECT_EQ((std::vector<int32_t>(SlipUsed, SlipUsed + 4)), (std::vector<int32_t>{1, 1, 0, 0}));
        // 9 comes from the failing record, not 1 from the one before or 2 from the one after: its
        // margins were applied before the conversion failed.
        EXPECT_EQ(LeftMargin(), 9);
        EXPECT_EQ(direita->Text(), "9");
        EXPECT_EQ(topo->Text(), "8");
        EXPECT_FALSE(HoldsOpen(path));
    }
}

// The tables hold 250 rectangles, 4 numberings, 16 texts and 4 extra texts. What comes later is
// dropped without an error, and the reading goes on.
TEST_F(ModelReading, ElementsBeyondATablesCapacityAreIgnored) {
    tipomargem->SetChecked(true);
    std::vector<Element> model;
    // Left carries the running index, so the last place shows which element it got: Rects[250]
    // must hold i = 249, an odd index and therefore filled with "S". Had later elements
    // overwritten it, Left would be larger.
    for (int i = 0; i < 300; ++i) model.push_back({.kind = "R", .left = double(i), .fill = i % 2 ? "S" : ""});
    for (int i = 0; i < 5; ++i) model.push_back({.kind = "N", .left = double(i)});
    for (int i = 0; i < 17; ++i) model.push_back({.kind = "T", .text = "t" + std::to_string(i)});
    for (int i = 0; i < 5; ++i) model.push_back({.kind = "J", .text = "j" + std::to_string(i)});
    // An element past its table's end still marks its slip and sets the margins.
    model.push_back({.kind = "R", .slip = "D", .marginLeft = 6, .marginTop = 2});
    ReadModel(model);
    EXPECT_EQ(RectCount, 250);
    EXPECT_EQ(Rects[250].Left, 249);
    EXPECT_EQ(Rects[250].Fill, "S");
    EXPECT_EQ(NumberItemCount, 4);
    EXPECT_EQ(NumberItems[4].Left, 3);
    EXPECT_EQ(TextItemCount, 16);
    // Places count from 1 and the texts from 0, so place 16 holds "t15", and "t16" was dropped.
    EXPECT_EQ(TextItems[16].Text, "t15");
    EXPECT_EQ(ExtraTextItemCount, 4);
    EXPECT_EQ(ExtraTextItems[4].Text, "j3");
    EXPECT_EQ(SlipUsed[3], 1);
    EXPECT_EQ(direita->Text(), "6");
}

// The letter and not the order in the file decides the place: C comes second but goes to place 3.
// BlockNumber is thus the place of the element read last, here B, and not how many were read.
TEST_F(ModelReading, GameBlocksOfTheSlipsNamed) {
    ReadModel({{.kind = "V", .left = 10, .top = 20, .slip = "A"},
               {.kind = "V", .left = 30, .top = 40, .slip = "C"},
               {.kind = "V", .left = 1, .top = 2, .slip = "B"},
               {.kind = "V", .left = 5, .top = 6, .slip = "B"}});
    EXPECT_EQ(BlockNumber, 2);  // the last one read
    EXPECT_EQ(BlockItems[1].Block, page->dezenas01);
    EXPECT_EQ(BlockItems[2].Block, page->dezenas02);
    EXPECT_EQ(BlockItems[3].Block, page->dezenas03);
    // D is not named in this model, so its place stays without a block.
    EXPECT_EQ(BlockItems[4].Block, nullptr);
    EXPECT_EQ(BlockItems[1].Left, 10);
    EXPECT_EQ(BlockItems[1].Top, 20);
    EXPECT_EQ(BlockItems[3].Left, 30);
    EXPECT_EQ(BlockItems[3].Top, 40);
    EXPECT_EQ(BlockItems[2].Left, 5);  // the later element for B wins
    EXPECT_EQ(BlockItems[2].Top, 6);
    // A named block prints black on white; the others keep the page's own colours.
    EXPECT_EQ(page->dezenas01->Color(), clWhite);
    EXPECT_EQ(page->dezenas01->Font()->Color(), clBlack);
    EXPECT_EQ(page->dezenas04->Font()->Color(), clWindowText);
}

// A game block is stricter than a number cell: the letter must be one of A to D, and the length
// byte has to count it. A B at byte 96 with length 0 names no block.
TEST_F(ModelReading, GameBlockNamingNoSlipIsIgnored) {
    std::string lengthZero = Record({.kind = "V", .left = 70, .top = 80, .slip = "B"});
    lengthZero[95] = 0;
    const std::string bad = Records({{.kind = "V", .left = 50, .top = 60, .slip = "b"},
                                     {.kind = "V", .left = 50, .top = 60, .slip = ""},
                                     {.kind = "V", .left = 50, .top = 60, .slip = "E"}}) +
                            lengthZero;
    Read(Model(bad));
    EXPECT_EQ(BlockNumber, 0);
    for (int b = 1; b <= 4; ++b) EXPECT_EQ(BlockItems[b].Block, nullptr) << b;

    // After a valid element, they neither move its block nor take one of their own.
    Read(Model(Record({.kind = "V", .left = 10, .top = 20, .slip = "A"}) + bad));
    // Still the 1 of the valid element, although four ignored ones followed it.
    EXPECT_EQ(BlockNumber, 1);
    EXPECT_EQ(BlockItems[1].Left, 10);
    EXPECT_EQ(BlockItems[1].Top, 20);
    for (int b = 2; b <= 4; ++b) EXPECT_EQ(BlockItems[b].Block, nullptr) << b;
}

// A length byte may claim more characters than its field has room for. The reader then takes the
// field's full size: 40 for the text, 1 for the fill and 3 for the number.
TEST_F(ModelReading, LengthBytesAboveCapacityReadAsTheCapacity) {
    const std::string forty = "0123456789012345678901234567890123456789";
    std::string text = Record({.kind = "T", .text = forty, .slip = "A"});
    text[54] = '\xC8';  // 200: the characters would run into Slip and beyond
    std::string rect = Record({.kind = "R", .fill = "S", .number = "123"});
    // The number's length byte and "123" follow the fill directly, so a reader that went past the
    // fill's one character would return more than "S".
    rect[48] = '\xC8';
    std::string cell = Record({.kind = "D", .left = 2, .number = "100", .slip = "A", .game = "1"});
    cell[50] = '\xC8';
    Read(Model(text + rect + cell));
    EXPECT_EQ(TextItems[1].Text, forty);
    EXPECT_EQ(Rects[1].Fill, "S");
    EXPECT_EQ(MarkTable[0][100].X[1], 2);
}

// Fills each table with the first model and then reads one with a single rectangle, since the
// tables are shared by all readings in the process.
TEST_F(ModelReading, SecondModelLeavesNoTraceOfTheFirst) {
    ReadModel(
        {{.kind = "R", .left = 1, .top = 2, .height = 3, .width = 4, .fill = "S"},
         {.kind = "R", .left = 5, .fill = "S"},
         {.kind = "N", .left = 6, .top = 7},
         {.kind = "V", .left = 8, .top = 9, .slip = "A"},
         {.kind = "V", .left = 8, .top = 9, .slip = "D"},
         {.kind = "D", .left = 1, .top = 1, .height = 1, .width = 1, .number = "7", .slip = "A", .game = "3"},
         {.kind = "T", .left = 1, .text = "first"},
         {.kind = "J", .left = 1, .text = "first"}});
    // Without these two assertions the zeros checked below would also hold if the first model had
    // never been read.
    ASSERT_EQ(RectCount, 2);
    ASSERT_EQ(BlockNumber, 4);

    ReadModel({{.kind = "R", .left = 11, .top = 12}});
    EXPECT_EQ(RectCount, 1);
    EXPECT_EQ(Rects[1].Left, 11);
    // The second rectangle sets just left and top, so a height or fill seen here would come from
    // the first model's rectangle.
    EXPECT_EQ(Rects[1].Height, 0);
    EXPECT_EQ(Rects[1].Fill, "");
    // Place 2 lies beyond the new count and must be cleared as well, not merely left out of it.
    EXPECT_EQ(Rects[2].Left, 0);
    EXPECT_EQ(Rects[2].Fill, "");
    EXPECT_EQ(NumberItemCount, 0);
    EXPECT_EQ(NumberItems[1].Left, 0);
    EXPECT_EQ(NumberItems[1].Top, 0);
    EXPECT_EQ(BlockNumber, 0);
    for (int b = 1; b <= 4; ++b) {
        EXPECT_EQ(BlockItems[b].Block, nullptr) << b;
        EXPECT_EQ(BlockItems[b].Left, 0) << b;
    }
    EXPECT_TRUE(AllCellsEmpty());
    EXPECT_EQ(TextItemCount, 0);
    EXPECT_EQ(TextItems[1].Text, "");
    EXPECT_EQ(TextItems[1].Left, 0);
    EXPECT_EQ(ExtraTextItemCount, 0);
    EXPECT_EQ(ExtraTextItems[1].Text, "");
}

TEST_F(ModelReading, OpenFailuresNameTheirCause) {
    // Puts one rectangle into the table, so that the count of 0 after the failed open means
    // something.
    ReadModel({{.kind = "R"}});
    EXPECT_EQ(ErrorOf<EInOutError>(dir.file("missing.lmx")), "File not found");
    EXPECT_EQ(RectCount, 0);  // the tables were emptied before the open
    // A folder given as the model is reported like a file without read permission.
    EXPECT_EQ(ErrorOf<EInOutError>(dir.path()), "File access denied");

    const std::string path = Model(Records({{.kind = "R"}}));
    ASSERT_EQ(chmod(path.c_str(), 0), 0);
    // Lets the child without privileges pass through the temporary folder, so the refusal comes
    // from the file's own mode 0.
    ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
    // Root reads any file: a user who may not read it is played by a child without privileges.
    const ChildResult result = RunInChild(
        [&] {
            // In the child a mismatch is thrown as an exception; the parent learns of it through
            // result.ok and result.message.
            const std::string error = ErrorOf<EInOutError>(path);
            if (error != "File access denied") throw std::runtime_error(error);
        },
        {.dropPrivileges = true});
    EXPECT_TRUE(result.ok) << result.message;
}

// A pipe chosen as the model holds no records: it reads as an empty model, without waiting for a writer
// (the alarm ends a child that hangs) and without an error.
TEST_F(ModelReading, PipeInPlaceOfTheModelReadsAsAnEmptyModel) {
    // Gives the tables a rectangle, so that the check for RectCount in the child can fail if they
    // are not emptied.
    ReadModel({{.kind = "R"}});
    const std::string path = dir.file("pipe.lmx");
    ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
    const ChildResult result = RunInChild([&] {
        // Opening a pipe for reading normally blocks until someone opens it for writing, and
        // nobody does here. After 2 seconds the signal ends the child.
        alarm(2);
        const std::string error = ErrorOf<Exception>(path);
        if (error != "no error") throw std::runtime_error(error);
        if (RectCount != 0) throw std::runtime_error("the tables were not emptied");
    });
    EXPECT_TRUE(result.ok) << result.message;
}

TEST_F(ModelReading, ReadOnlyModelFileReadsLikeAnyOther) {
    const std::string path = Model(Records({{.kind = "R", .left = 3}, {.kind = "T", .text = "x"}}));
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    // The child must be able to pass through the folder, or the reading would fail for a reason
    // other than the file's mode.
    ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
    // Run as a user who may only read the file, so opening it for writing as well would fail.
    const ChildResult result = RunInChild(
        [&] {
            Read(path);
            if (RectCount != 1 || Rects[1].Left != 3 || TextItemCount != 1)
                throw std::runtime_error("the model was not read");
        },
        {.dropPrivileges = true});
    EXPECT_TRUE(result.ok) << result.message;
}

// Covers both ways out of the reading: the normal end, and the exception raised by the number "7a"
// while the file is open.
TEST_F(ModelReading, FileIsNeverHeldOpenAfterwards) {
    // The two models get names of their own, so that both files exist and each path can be checked
    // separately.
    const std::string good = Model(Records({{.kind = "R"}, {.kind = "N"}}), "good.lmx");
    const std::string bad = Model(Record({.kind = "D", .number = "7a", .slip = "A", .game = "1"}), "bad.lmx");
    Read(good);
    EXPECT_FALSE(HoldsOpen(good));
    EXPECT_THROW(Read(bad), EConvertError);
    EXPECT_FALSE(HoldsOpen(bad));
}

}  // namespace
