// The checking run: the worked report, its stop conditions, its failures and its edge cases.
#include <Qsci/qsciscintilla.h>

#include <QScrollBar>

#include "build_settings.h"
#include "main_window_fixture.h"

namespace {

// Drives the checking run through the main window's controls: a test selects drawn numbers, loads
// game lines, sets the comparison, the target and the prize tiers, presses the button and compares
// the report pane with the expected lines. The helpers build that expectation in the order of the
// report: header, listed lines, summary. The form keeps its state within a test, so tests that run
// several cases set again whatever the previous case may have changed. Messages shown by a run
// collect in the ui object and are checked there.
const AnsiString kTitle = Cp("MODULO DE CONFERÊNCIA DE JOGOS");
const AnsiString kMaker = Utf8ToAnsi(QUORVEL_MAKER_NAME " - " QUORVEL_MAKER_HOST);

// Three lines, so the first listed line of a report stands at index 3; the fixed indexes in the
// tests count from there.
std::vector<AnsiString> Header() { return {kTitle, kMaker, ""}; }

// The first list is taken by value and extended, so calls can be nested without changing the lists
// passed in.
std::vector<AnsiString> Concat(std::vector<AnsiString> a, const std::vector<AnsiString>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The report's tail after the listed lines.
std::vector<AnsiString> Summary(int listed, const std::vector<AnsiString>& tiers, const char* total) {
    // Here listed is the number of game lines printed, while tiers holds one line per hit count
    // that occurred, printed or not. Five lines come before the tiers and two after, so a summary
    // with one tier has 8 lines.
    std::vector<AnsiString> lines = {"", "Total de cartelas: " + std::to_string(listed), "",
                                     Cp("Resumo de premiação:"), ""};
    lines.insert(lines.end(), tiers.begin(), tiers.end());
    lines.push_back("");
    lines.push_back(std::string("Total pago em premios: ") + total);
    return lines;
}

}  // namespace

// Start runs before every test body, so the helpers can write straight to the form's controls.
// They change just what they name: a test that sets no tier runs with the form's own tier texts.
class CheckingRunTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        Start();
    }

    void SetTier(int tier, const char* points, const char* prize) {
        // Rows are tiers 1 to 6, each with its points box and its prize box. The box numbers do
        // not follow the tier number: tier 3 is Edit8 and Edit9. A tier outside 1 to 6 would index
        // outside the array.
        TEdit* boxes[][2] = {{form->Edit4, form->Edit6},   {form->Edit5, form->Edit7},
                             {form->Edit8, form->Edit9},   {form->Edit10, form->Edit11},
                             {form->Edit12, form->Edit13}, {form->Edit14, form->Edit15}};
        boxes[tier - 1][0]->SetText(points);
        boxes[tier - 1][1]->SetText(prize);
    }
    void Games(const AnsiString& text) { form->texto->SetText(text); }
    // Index 0 lists the lines with exactly n hits, 1 those with at least n and 2 those with at
    // most n. Any other index used here lists nothing.
    void Mode(int index, const char* n) {
        form->tipoconf->SetItemIndex(index);
        form->Edit2->SetText(n);
    }
    // Copies the lines out of the pane, so a report kept from one run can be compared with what
    // the pane holds after the next.
    std::vector<AnsiString> Report() {
        std::vector<AnsiString> lines;
        TStrings* report = form->resultado->Lines();
        for (int i = 0; i < report->Count(); ++i) lines.push_back(report->Strings(i));
        return lines;
    }
    // Returns the pane's text even when the run ended in an error, which lets the failure tests
    // check how much had been written by then.
    std::vector<AnsiString> Run() {
        form->BitBtn2->Click();  // through the event dispatch, as a click would
        return Report();
    }

    // The three lines have 6, 1 and 3 hits, so "at least 3" lists the first and the third. Select
    // presses toggle buttons: a second call in the same test takes the selection away again.
    void WorkedExample() {
        Select({5, 10, 15, 20, 25, 30});
        Games("05 10 15 20 25 30\n01 02 03 04 05 06\n10 20 30 40 50 60\n#\n");
        Mode(1, "3");
        SetTier(1, "06", "1000,00");
        SetTier(2, "05", "50,00");
        SetTier(3, "04", "5,00");
        SetTier(4, "03", "2,50");
    }
};

TEST_F(CheckingRunTest, WorkedReport) {
    WorkedExample();
    // The line with 1 hit is not listed, yet it has its own summary line with a prize of 0,00. The
    // total is 1.000,00 + 2,50 = 1.002,50.
    EXPECT_EQ(Run(), Concat(Header(), Concat({"0001=> 05 10 15 20 25 30 - 06 pontos",
                                              "0003=> 10 20 30 40 50 60 - 03 pontos"},
                                             Summary(2,
                                                     {"Com 01 pontos: 0001 -            0,00",
                                                      "Com 03 pontos: 0001 -            2,50",
                                                      "Com 06 pontos: 0001 -        1.000,00"},
                                                     "1.002,50"))));
    // A completed run switches to TabSheet2 and puts the bar back to 0. The bar's maximum stays at
    // the line count less one: four lines, with # included, give 3.
    EXPECT_EQ(form->PageControl1->ActivePage(), form->TabSheet2);
    EXPECT_EQ(form->barra->Position(), 0);
    EXPECT_EQ(form->barra->Max(), 3);
}

TEST_F(CheckingRunTest, BothButtonsGiveTheSameReport) {
    WorkedExample();
    form->BitBtn2->Click();
    const std::vector<AnsiString> first = Report();
    // Emptying the pane first makes sure that the second report was written by the other button
    // and is not the first one still standing there.
    form->resultado->SetText("");
    form->BitBtn4->Click();
    EXPECT_EQ(Report(), first);
    // Two reports holding just the header would also be equal; the size shows that a full report
    // was compared.
    EXPECT_GT(first.size(), 10u);
    EXPECT_TRUE(ui->messages.empty());
}

TEST_F(CheckingRunTest, ExampleLines) {
    Select({1, 2, 3, 4, 5, 6});
    Games("01 02 03 04 05 06\n01 02 03 04 07 08\n01 02 03 04 09 10\n01 02 03 04 11 12\n#");
    // Lists the line with 6 hits alone, while the three lines with 4 hits still pay: 3 x 12,50 =
    // 37,50.
    Mode(0, "6");
    SetTier(1, "04", "12,50");
    const auto report = Run();
    ASSERT_GE(report.size(), 4u);
    EXPECT_EQ(report[3], "0001=> 01 02 03 04 05 06 - 06 pontos");
    EXPECT_NE(std::find(report.begin(), report.end(), "Com 04 pontos: 0003 -           37,50"), report.end());
    EXPECT_EQ(report.back(), "Total pago em premios: 37,50");
}

TEST_F(CheckingRunTest, StopsAfterTheHeader) {
    struct Case {
        const char* name;
        bool select;
        const char* games;
    } cases[] = {
        {"only the terminator", true, "#"},
        {"one game line", true, "05 10"},
        {"one game line with a line break", true, "05 10\n"},
        {"no number selected", false, "05 10\n01 02\n#\n"},
    };
    // A list of one line, or an empty selection, ends the run after the header without a message.
    // The bar's maximum is already set by then, to the line count less one, which is 0 for a
    // single line.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Pressing 5 toggles it, so these two lines reach the wanted selection from either state
        // the previous case can leave.
        if (c.select && SelectedCount == 0) Select({5});
        if (!c.select && SelectedCount > 0) Select({5});
        Games(c.games);
        EXPECT_EQ(Run(), Header());
        EXPECT_EQ(form->PageControl1->ActivePage(), form->TabSheet3);
        EXPECT_EQ(form->barra->Position(), 0);
        EXPECT_EQ(form->barra->Max(), form->texto->Lines()->Count() - 1);
        EXPECT_TRUE(ui->messages.empty());
    }
}

TEST_F(CheckingRunTest, EmptyEditorEndsWithTheBarsRangeError) {
    Select({5});
    Games("");
    // With no lines the maximum would be 0 - 1 = -1, which the bar refuses. The header is already
    // written at that point, and the old maximum has to survive.
    const int previousMax = form->barra->Max();
    EXPECT_EQ(Run(), Header());
    EXPECT_EQ(ui->MessageTexts(), std::vector<AnsiString>{"TProgressBar property out of range"});
    EXPECT_EQ(form->barra->Max(), previousMax);
    EXPECT_EQ(form->PageControl1->ActivePage(), form->TabSheet3);
}

TEST_F(CheckingRunTest, GameLineCases) {
    // The pairs of a line start at characters 0, 3, 6 and so on, and each is searched as text in
    // the drawn result. That is why "01  02" scores 2 with 1 and 5 selected: its second pair is a
    // blank and a 0, which is found before the 5. In "05 0" the last digit forms no pair.
    struct Case {
        const char* name;
        std::vector<int> selected;
        const char* games;
        int mode;
        const char* n;
        std::vector<AnsiString> listed;
        std::vector<AnsiString> tiers;  // summary lines
    } cases[] = {
        {"first line is the terminator", {5}, "#\n05\n", 1, "0", {}, {}},
        {"terminator with trailing blanks",
         {5},
         "05\n#   \n05\n",
         1,
         "0",
         {"0001=> 05 - 01 pontos"},
         {"Com 01 pontos: 0001 -            0,00"}},
        {"terminator with a tab",
         {5},
         "05\n#\t\n05\n",
         1,
         "0",
         {"0001=> 05 - 01 pontos"},
         {"Com 01 pontos: 0001 -            0,00"}},
        {"blank before # and ## are game lines",
         {5},
         " #\n##\n#\n",
         1,
         "0",
         {"0001=>  # - 00 pontos", "0002=> ## - 00 pontos"},
         {"Com 00 pontos: 0002 -            0,00"}},
        {"lines after the terminator are not read",
         {5},
         "05\n#\n05\n05\n",
         1,
         "0",
         {"0001=> 05 - 01 pontos"},
         {"Com 01 pontos: 0001 -            0,00"}},
        {"no terminator: read to the end",
         {5},
         "05\n10\n",
         1,
         "0",
         {"0001=> 05 - 01 pontos", "0002=> 10 - 00 pontos"},
         {"Com 00 pontos: 0001 -            0,00", "Com 01 pontos: 0001 -            0,00"}},
        {"blank lines are game lines with 0 hits",
         {5},
         "\n   \n05\n#\n",
         2,
         "0",
         {"0001=>  - 00 pontos", "0002=>  - 00 pontos"},
         {"Com 00 pontos: 0002 -            0,00", "Com 01 pontos: 0001 -            0,00"}},
        {"a repeated number counts per occurrence",
         {5},
         "05 05 05\n#\n",
         0,
         "3",
         {"0001=> 05 05 05 - 03 pontos"},
         {"Com 03 pontos: 0001 -            0,00"}},
        {"malformed line found through the blank",
         {1, 5},
         "01  02\n#\n",
         0,
         "2",
         {"0001=> 01  02 - 02 pontos"},
         {"Com 02 pontos: 0001 -            0,00"}},
        {"a lone digit is ignored",
         {5},
         "05 0\n#\n",
         0,
         "1",
         {"0001=> 05 0 - 01 pontos"},
         {"Com 01 pontos: 0001 -            0,00"}},
        {"line numbers count blank lines",
         {5},
         "10\n\n05\n#\n",
         0,
         "1",
         {"0003=> 05 - 01 pontos"},
         {"Com 00 pontos: 0002 -            0,00", "Com 01 pontos: 0001 -            0,00"}},
        {"mode index outside 0 to 2 lists nothing",
         {5},
         "05\n10\n#\n",
         -1,
         "x",
         {},
         {"Com 00 pontos: 0001 -            0,00", "Com 01 pontos: 0001 -            0,00"}},
        {"CR LF lines are trimmed",
         {5},
         "05 10\r\n01\r\n#\r\n",
         1,
         "0",
         {"0001=> 05 10 - 01 pontos", "0002=> 01 - 00 pontos"},
         {"Com 00 pontos: 0001 -            0,00", "Com 01 pontos: 0001 -            0,00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A press toggles a number, so only the buttons whose state differs from the case's
        // selection are pressed.
        for (int k = 1; k <= 100; ++k)
            if ((NumberButton(k)->Tag() == 1) !=
                (std::find(c.selected.begin(), c.selected.end(), k) != c.selected.end()))
                NumberButton(k)->Click();
        Games(c.games);
        Mode(c.mode, c.n);
        // Starting from another page makes the later check for TabSheet2 show that this run did
        // the switch.
        form->PageControl1->SetActivePage(form->TabSheet1);
        const int listedCount = static_cast<int>(c.listed.size());
        EXPECT_EQ(Run(), Concat(Header(), Concat(c.listed, Summary(listedCount, c.tiers, "0,00"))));
        EXPECT_EQ(form->PageControl1->ActivePage(), form->TabSheet2);
        EXPECT_TRUE(ui->messages.empty());
    }
}

TEST_F(CheckingRunTest, ModesCompareEveryLineWithTheSameTarget) {
    WorkedExample();  // hits per line: 6, 1, 3
    // The blank before 3 is accepted by the conversion. With index 3 the target text is not
    // converted at all: a conversion error would cut the report before its total line.
    struct Case {
        int mode;
        const char* n;
        std::vector<AnsiString> listed;
    } cases[] = {
        {0, "6", {"0001=> 05 10 15 20 25 30 - 06 pontos"}},
        {0, " 3", {"0003=> 10 20 30 40 50 60 - 03 pontos"}},
        {1,
         "0",
         {"0001=> 05 10 15 20 25 30 - 06 pontos", "0002=> 01 02 03 04 05 06 - 01 pontos",
          "0003=> 10 20 30 40 50 60 - 03 pontos"}},
        {2, "0", {}},
        {2, "3", {"0002=> 01 02 03 04 05 06 - 01 pontos", "0003=> 10 20 30 40 50 60 - 03 pontos"}},
        {3, "not a number", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + c.n);
        Mode(c.mode, c.n);
        const auto report = Run();
        EXPECT_EQ(std::vector<AnsiString>(report.begin() + 3, report.begin() + 3 + c.listed.size()),
                  c.listed);
        // The total stands right after the expected lines and one blank, so an extra listed line
        // would shift it and fail here.
        EXPECT_EQ(report[3 + c.listed.size() + 1], "Total de cartelas: " + std::to_string(c.listed.size()));
        EXPECT_EQ(report.back(), "Total pago em premios: 1.002,50");  // the summary counts unlisted lines too
    }
}

TEST_F(CheckingRunTest, LineNumbersPast9999) {
    Select({5});
    AnsiString games;
    for (int i = 0; i < 10000; ++i) games += "10\n";
    games += "05\n#\n";
    Games(games);
    Mode(0, "1");
    const auto report = Run();
    EXPECT_EQ(report[3], "10001=> 05 - 01 pontos");
    EXPECT_EQ(report[9], "Com 00 pontos: 10000 -            0,00");
}

TEST_F(CheckingRunTest, TiersAndAmounts) {
    Select({1, 2, 3, 4, 5, 6});
    Games("01 02 03 04 05 06\n#\n");
    Mode(0, "6");
    struct Case {
        const char* name;
        std::vector<std::array<const char*, 3>> tiers;  // tier, points, prize
        const char* summary;
        const char* total;
    } cases[] = {
        {"the later tier wins",
         {{"1", "06", "1,00"}, {"6", "06", "9,00"}},
         "Com 06 pontos: 0001 -            9,00",
         "9,00"},
        {"points with leading blank", {{"2", " 6", "2,50"}}, "Com 06 pontos: 0001 -            2,50", "2,50"},
        {"amount longer than 15 characters is cut",
         {{"3", "6", "1234567890,12"}},
         "Com 06 pontos: 0001 - .234.567.890,12",
         "1.234.567.890,12"},
        {"points outside the table store nothing",
         {{"1", "21", "5,00"}, {"2", "-1", "7,00"}},
         "Com 06 pontos: 0001 -            0,00",
         "0,00"},
        {"exponent form", {{"4", "06", "1,5E2"}}, "Com 06 pontos: 0001 -          150,00", "150,00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears all six tiers, since a prize left by the previous case would pay in this one.
        for (int t = 1; t <= 6; ++t) SetTier(t, "00", "0,00");
        for (const auto& tier : c.tiers) SetTier(std::stoi(tier[0]), tier[1], tier[2]);
        const auto report = Run();
        // Three header lines, one listed line, five summary lines, one tier, a blank and the total
        // make 12. That puts the tier at index 9 and the total at index 11.
        ASSERT_EQ(report.size(), 12u);
        EXPECT_EQ(report[9], c.summary);
        EXPECT_EQ(report[11], std::string("Total pago em premios: ") + c.total);
        EXPECT_TRUE(ui->messages.empty());
    }
}

TEST_F(CheckingRunTest, TierFailuresLeaveThePreviousReport) {
    WorkedExample();
    const auto good = Run();
    // All tiers are converted before the pane is touched, so a bad box leaves the old report and
    // the active page alone. Thousand separators and a trailing blank are refused. The prize of
    // tier 4 is converted even though 99 points lie outside the table.
    struct Case {
        int tier;
        const char* points;
        const char* prize;
        AnsiString message;
    } cases[] = {
        {1, "06", "1.000,00", "'1.000,00' is not a valid floating point value"},
        {2, "6 ", "50,00", "'6 ' is not a valid integer value"},
        {3, "", "5,00", "'' is not a valid integer value"},
        {4, "99", "abc", "'abc' is not a valid floating point value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        WorkedExample();  // toggles the selection off again; put it back
        if (SelectedCount == 0) Select({5, 10, 15, 20, 25, 30});
        SetTier(c.tier, c.points, c.prize);
        SetTier(5, "zz", "zz");  // a later broken tier is never read
        form->PageControl1->SetActivePage(form->TabSheet1);
        form->barra->SetPosition(0);
        ui->messages.clear();
        EXPECT_EQ(Run(), good);
        EXPECT_EQ(ui->MessageTexts(), std::vector<AnsiString>{c.message});
        EXPECT_EQ(form->PageControl1->ActivePage(), form->TabSheet1);
        SetTier(5, "00", "0,00");
    }
}

TEST_F(CheckingRunTest, PointDecimalsRefuseTheFormsCommaAmounts) {
    // The form's own prize text is 0,00, and with a point as decimal separator the comma no longer
    // converts. The run therefore fails at a prize box that this test never set.
    FormatSettings.DecimalSeparator = '.';
    FormatSettings.ThousandSeparator = ',';
    Select({5});
    Games("05\n#\n");
    Run();
    EXPECT_EQ(ui->MessageTexts(), std::vector<AnsiString>{"'0,00' is not a valid floating point value"});
}

TEST_F(CheckingRunTest, TargetPointsFailOnTheFirstComparedLine) {
    Select({5});
    Games("05\n10\n#\n");
    Mode(0, "abc");
    EXPECT_EQ(Run(), Header());
    EXPECT_EQ(ui->MessageTexts(), std::vector<AnsiString>{"'abc' is not a valid integer value"});
    // The error comes with the first line in hand: the bar has moved to 1 and is not put back to 0
    // as after a completed run, and the page does not change.
    EXPECT_EQ(form->barra->Position(), 1);
    EXPECT_EQ(form->barra->Max(), 2);
    EXPECT_EQ(form->PageControl1->ActivePage(), form->TabSheet3);
    // Not read when no line is compared.
    ui->messages.clear();
    Games("#\n05\n");
    Run();
    EXPECT_TRUE(ui->messages.empty());
}

TEST_F(CheckingRunTest, MoreThanTwentyHitsIsListedButNotTallied) {
    for (int k = 1; k <= 21; ++k) NumberButton(k)->Click();
    AnsiString line;
    for (int k = 1; k <= 21; ++k) line += (k > 1 ? " " : "") + FormatFloat("00", k);
    Games(line + "\n05 06\n#\n");
    Mode(1, "2");
    // Points of 20 are the nearest tier to 21 hits; the total of 0,00 shows that the long line is
    // not counted under it.
    SetTier(1, "20", "1,00");
    const auto report = Run();
    EXPECT_EQ(report[3], "0001=> " + line + " - 21 pontos");
    EXPECT_EQ(report[4], "0002=> 05 06 - 02 pontos");
    // Three header lines, two listed lines and five summary lines come before index 10. The blank
    // straight after the 02 tier shows that 21 hits got no summary line.
    EXPECT_EQ(std::vector<AnsiString>(report.begin() + 10, report.end()),
              (std::vector<AnsiString>{"Com 02 pontos: 0001 -            0,00", "",
                                       "Total pago em premios: 0,00"}));
}

// The hit count goes through a table of the drawn result's character pairs; for lines and drawn results
// that are not plain number texts it must still count what Pos finds.
TEST_F(CheckingRunTest, HitCountsEqualPosForOddLinesAndDrawnResults) {
    const std::vector<AnsiString> games = {
        "01 02 03 04 05 0", "01  02", "ab cd ef", "01 5  02", "00 01 00",         "   ",
        "01\t02 03",        " 01 02", "5 05",     "0 1 0",    "01 02 03 04 05 06"};
    const std::vector<AnsiString> drawnTexts = {"01  02 ", "01 02 0", "ab 01 ", "05 10 15 20 25 30 ",
                                                "00 ",     "1 0",     "",       "\t02 5 "};
    Select({1});  // any selection: the drawn result is then set directly
    AnsiString list;
    for (const AnsiString& g : games) list += g + "\n";
    Games(list + "#\n");
    Mode(1, "0");
    for (const AnsiString& drawn : drawnTexts) {
        SCOPED_TRACE("drawn result \"" + drawn + "\"");
        form->Edit1->SetText(drawn);
        const auto report = Run();
        ASSERT_GE(report.size(), 3 + games.size());
        for (size_t g = 0; g < games.size(); ++g) {
            // The report prints lines without their trailing blanks, so the line of three blanks
            // becomes empty, has no pairs and is expected with 00 points.
            const AnsiString t = TrimRight(games[g]);
            int expected = 0;
            // The number of pairs is (length + 1) / 3 rounded down: "01 02 03 04 05 0" has 16
            // characters, 17 / 3 gives 5, and the single 0 at the end is not searched.
            for (size_t j = 0; j < (t.size() + 1) / 3; ++j)
                if (Pos(std::string_view(t).substr(3 * j, 2), drawn) > 0) ++expected;
            EXPECT_EQ(report[3 + g], FormatFloat("0000", static_cast<long double>(g + 1)) + "=> " + t +
                                         " - " + FormatFloat("00", expected) + " pontos");
        }
    }
}

// Nothing read once per run may carry over into the next one.
TEST_F(CheckingRunTest, TargetPointsAndDrawnResultReadAnewEachRun) {
    WorkedExample();  // hits per line: 6, 1, 3
    struct Case {
        const char* n;
        std::vector<AnsiString> listed;
        std::vector<AnsiString> messages;
    } cases[] = {
        {"6", {"0001=> 05 10 15 20 25 30 - 06 pontos"}, {}},
        {"3", {"0003=> 10 20 30 40 50 60 - 03 pontos"}, {}},
        {"x", {}, {"'x' is not a valid integer value"}},
        {"1", {"0002=> 01 02 03 04 05 06 - 01 pontos"}, {}},
    };
    Mode(0, "0");
    // The failing target x stands between good ones, so the run after it also shows that a failed
    // conversion leaves nothing behind. For x the report ends with the header, and the slice
    // compared below is empty.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        ui->messages.clear();
        form->Edit2->SetText(c.n);
        const auto report = Run();
        EXPECT_EQ(ui->MessageTexts(), c.messages);
        EXPECT_EQ(std::vector<AnsiString>(report.begin() + 3, report.begin() + 3 + c.listed.size()),
                  c.listed);
    }
    NumberButton(30)->Click();  // the first line now has 5 hits
    Mode(0, "5");
    EXPECT_EQ(Run()[3], "0001=> 05 10 15 20 25 30 - 05 pontos");
}

TEST_F(CheckingRunTest, TwentyHitsAreTalliedUnderTwentyPoints) {
    AnsiString line;
    for (int k = 1; k <= 20; ++k) {
        NumberButton(k)->Click();
        line += (k > 1 ? " " : "") + FormatFloat("00", k);
    }
    Games(line + "\n#\n");
    Mode(0, "20");
    // Twenty is the highest hit count that gets a summary line, so here the tier pays; the test
    // with 21 hits covers the other side of that limit.
    SetTier(1, "20", "1,00");
    EXPECT_EQ(Run(), Concat(Header(), Concat({"0001=> " + line + " - 20 pontos"},
                                             Summary(1, {"Com 20 pontos: 0001 -            1,00"}, "1,00"))));
}

// Each amount is formed in extended precision; the total is stored as a 64-bit value after each
// addition. At 3 x 100000000000000,03 the prize is stored as ...,03125 and the amount stays ...,09375,
// which a 64-bit value would hold as ...,125; the total stored after the one addition is ...,125.
// A later 0,0625 added to that stored total gives ...,1875, where a sum kept in extended precision to
// the end would give ...,15625 and be stored as ...,125.
TEST_F(CheckingRunTest, AmountsInExtendedPrecisionTotalStoredAfterEachAddition) {
    Select({1, 2, 3, 4, 5, 6, 7});
    Games("01 02 03 04 05 06\n01 02 03 04 05 06\n01 02 03 04 05 06\n01 02 03 04 05 06 07\n#\n");
    // No line has 9 hits, so nothing is listed. The summary starts right after the header, with
    // the tier for 6 hits at index 8 and the one for 7 at index 9.
    Mode(0, "9");
    struct Case {
        const char* sevenPrize;
        const char* total;
    } cases[] = {{"0,00", "300.000.000.000.000,13"}, {"0,0625", "300.000.000.000.000,19"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sevenPrize);
        SetTier(1, "06", "100000000000000,03");
        SetTier(2, "07", c.sevenPrize);
        const auto report = Run();
        ASSERT_EQ(report.size(), 12u);
        // The full amount 300.000.000.000.000,09 has 22 characters, of which the field keeps the
        // last 15. Its ,09 comes from ...,09375, whereas the totals below come from the stored
        // ...,125 and ...,1875 and print as ,13 and ,19.
        EXPECT_EQ(report[8], "Com 06 pontos: 0003 - .000.000.000,09");
        EXPECT_EQ(report[11], std::string("Total pago em premios: ") + c.total);
        EXPECT_TRUE(ui->messages.empty());
    }
}

TEST_F(CheckingRunTest, PrizeTooLargeForSixtyFourBitsIsAnOverflow) {
    WorkedExample();
    const auto good = Run();
    // The largest 64-bit value is about 1,797E308, and these lie beyond it with either sign; 2e308
    // is just past it. The failure comes while the tiers are read, so the previous report stays.
    for (const char* prize : {"1e400", "-1E400", "2e308"}) {
        SCOPED_TRACE(prize);
        ui->messages.clear();
        form->PageControl1->SetActivePage(form->TabSheet1);
        SetTier(3, "04", prize);
        EXPECT_EQ(Run(), good);
        EXPECT_EQ(ui->MessageTexts(), std::vector<AnsiString>{"Floating point overflow"});
        EXPECT_EQ(form->PageControl1->ActivePage(), form->TabSheet1);
    }
    // The largest 64-bit value is still a prize.
    ui->messages.clear();
    // No line of the worked example has 4 hits, so this prize is stored but never added to the
    // total.
    SetTier(3, "04", "1,7E308");
    Run();
    EXPECT_TRUE(ui->messages.empty());
}

// Two amounts that each fit 64 bits, whose sum does not: the run stops at the second addition, with the
// summary lines written so far in the report.
TEST_F(CheckingRunTest, TotalPastSixtyFourBitsStopsWhereItIsFormed) {
    Select({5, 10});
    Games("05\n05 10\n#\n");
    // Both lines are listed, and each hit count occurs once. The first addition gives 1,5E308, and
    // the second would give 3E308, beyond the 64-bit range.
    Mode(1, "0");
    SetTier(1, "01", "1,5E308");
    SetTier(2, "02", "1,5E308");
    form->PageControl1->SetActivePage(form->TabSheet1);
    const auto report = Run();
    EXPECT_EQ(ui->MessageTexts(), std::vector<AnsiString>{"Floating point overflow"});
    // Three header lines, two listed lines, five summary lines and both tier lines make 12. The
    // second tier's line is written before its amount is added, and the blank and the total never
    // follow.
    ASSERT_EQ(report.size(), 12u);
    EXPECT_EQ(std::vector<AnsiString>(report.begin(), report.begin() + 10),
              Concat(Header(), {"0001=> 05 - 01 pontos", "0002=> 05 10 - 02 pontos", "",
                                "Total de cartelas: 2", "", Cp("Resumo de premiação:"), ""}));
    // The first 22 characters end just before the amount field, whose digits are not what this
    // test is about.
    EXPECT_EQ(report[10].substr(0, 22), "Com 01 pontos: 0001 - ");
    EXPECT_EQ(report[11].substr(0, 22), "Com 02 pontos: 0001 - ");
    // The bar goes back to 0 before the summary is formed, while the switch to TabSheet2 comes
    // after it and is not reached.
    EXPECT_EQ(form->barra->Position(), 0);
    EXPECT_EQ(form->PageControl1->ActivePage(), form->TabSheet1);
}

// Lines that end in CR alone (as old Mac editors write them) are lines like any other, also in a list
// long enough that a search for LF to the end of the text at every line would not finish.
TEST_F(CheckingRunTest, ListWithCrLineEndsIsCheckedAndSavedLineByLine) {
    Select({5});
    AnsiString list;
    // Each round adds a line with a hit and one without, 200000 in all. The hits are on the odd
    // lines, so the last one listed is number 199999.
    for (int i = 0; i < 100000; ++i) list += "05 10\r01 02\r";
    Games(list + "#\r");
    Mode(0, "1");
    const auto report = Run();
    // The 9 lines after the listed ones are the five summary lines, two tiers, a blank and the
    // total.
    ASSERT_EQ(report.size(), 3 + 100000 + 9u);
    EXPECT_EQ(report[3], "0001=> 05 10 - 01 pontos");
    EXPECT_EQ(report[3 + 99999], "199999=> 05 10 - 01 pontos");
    EXPECT_EQ(report[3 + 100001], "Total de cartelas: 100000");
    EXPECT_EQ(report[3 + 100005], "Com 00 pontos: 100000 -            0,00");

    // The answer to the file dialog has to be queued before the click that opens the dialog.
    ui->fileAnswers.push_back(AnsiString(dir.file("copia.txt")));
    form->gravar->Click();
    AnsiString expected;
    // Saving ends every line with CR LF, whichever line ends the text was loaded with.
    for (int i = 0; i < 100000; ++i) expected += "05 10\r\n01 02\r\n";
    EXPECT_EQ(ReadFile("copia.txt"), expected + "#\r\n");
    EXPECT_TRUE(ui->messages.empty());
}

// The report pane shows its vertical bar always, as its form says: after start and after reports that
// switch the pane's wrapping on (a line wider than the pane) and off again.
TEST_F(CheckingRunTest, ReportPaneKeepsItsVerticalBar) {
    // Qt reports a widget as visible only while its parents are shown too, so the page holding the
    // pane has to be the active one.
    form->PageControl1->SetActivePage(form->TabSheet2);
    QsciScintilla* pane = form->resultado->Editor();
    auto barShown = [&] {
        // Lets pending layout and paint events run first, so the answer reflects the report just
        // written.
        QApplication::processEvents();
        return pane->verticalScrollBar()->isVisible();
    };
    EXPECT_TRUE(barShown()) << "after start";
    Select({5});
    AnsiString wide = "05";
    for (int k = 1; k < 50; ++k) wide += " 05";
    // The wide list comes first, so the second run has to switch the wrapping off again.
    for (const AnsiString& games : {wide, AnsiString("05")}) {
        SCOPED_TRACE(games);
        Games(games + "\n#\n");
        Mode(1, "0");
        Run();
        // The texts have 149 and 2 characters; 100 merely tells the two apart and is not the width
        // of the pane.
        EXPECT_EQ(form->resultado->Wrapping(), games.size() > 100);
        EXPECT_TRUE(barShown());
    }
}
