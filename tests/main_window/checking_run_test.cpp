// The checking run: the worked report, its stop conditions, its failures and its edge cases.
#include "build_settings.h"
#include "main_window_fixture.h"

namespace {

const AnsiString kTitle = Cp("MODULO DE CONFERÊNCIA DE JOGOS");
const AnsiString kMaker = Utf8ToAnsi(QUORVEL_MAKER_NAME " - " QUORVEL_MAKER_HOST);

std::vector<AnsiString> Header() { return {kTitle, kMaker, ""}; }

std::vector<AnsiString> Concat(std::vector<AnsiString> a, const std::vector<AnsiString>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The report's tail after the listed lines.
std::vector<AnsiString> Summary(int listed, const std::vector<AnsiString>& tiers, const char* total) {
    std::vector<AnsiString> lines = {"", "Total de cartelas: " + std::to_string(listed), "",
                                     Cp("Resumo de premiação:"), ""};
    lines.insert(lines.end(), tiers.begin(), tiers.end());
    lines.push_back("");
    lines.push_back(std::string("Total pago em premios: ") + total);
    return lines;
}

}  // namespace

class CheckingRunTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        Start();
    }

    void SetTier(int tier, const char* points, const char* prize) {
        TEdit* boxes[][2] = {{form->Edit4, form->Edit6},   {form->Edit5, form->Edit7},
                             {form->Edit8, form->Edit9},   {form->Edit10, form->Edit11},
                             {form->Edit12, form->Edit13}, {form->Edit14, form->Edit15}};
        boxes[tier - 1][0]->SetText(points);
        boxes[tier - 1][1]->SetText(prize);
    }
    void Games(const AnsiString& text) { form->texto->SetText(text); }
    void Mode(int index, const char* n) {
        form->tipoconf->SetItemIndex(index);
        form->Edit2->SetText(n);
    }
    std::vector<AnsiString> Report() {
        std::vector<AnsiString> lines;
        TStrings* report = form->resultado->Lines();
        for (int i = 0; i < report->Count(); ++i) lines.push_back(report->Strings(i));
        return lines;
    }
    std::vector<AnsiString> Run() {
        form->BitBtn2->Click();  // through the event dispatch, as a click would
        return Report();
    }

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
    EXPECT_EQ(Run(), Concat(Header(), Concat({"0001=> 05 10 15 20 25 30 - 06 pontos",
                                              "0003=> 10 20 30 40 50 60 - 03 pontos"},
                                             Summary(2,
                                                     {"Com 01 pontos: 0001 -            0,00",
                                                      "Com 03 pontos: 0001 -            2,50",
                                                      "Com 06 pontos: 0001 -        1.000,00"},
                                                     "1.002,50"))));
    EXPECT_EQ(form->PageControl1->ActivePage(), form->TabSheet2);
    EXPECT_EQ(form->barra->Position(), 0);
    EXPECT_EQ(form->barra->Max(), 3);
}

TEST_F(CheckingRunTest, BothButtonsGiveTheSameReport) {
    WorkedExample();
    form->BitBtn2->Click();
    const std::vector<AnsiString> first = Report();
    form->resultado->SetText("");
    form->BitBtn4->Click();
    EXPECT_EQ(Report(), first);
    EXPECT_GT(first.size(), 10u);
    EXPECT_TRUE(ui->messages.empty());
}

TEST_F(CheckingRunTest, ExampleLines) {
    Select({1, 2, 3, 4, 5, 6});
    Games("01 02 03 04 05 06\n01 02 03 04 07 08\n01 02 03 04 09 10\n01 02 03 04 11 12\n#");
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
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
    const int previousMax = form->barra->Max();
    EXPECT_EQ(Run(), Header());
    EXPECT_EQ(ui->MessageTexts(), std::vector<AnsiString>{"TProgressBar property out of range"});
    EXPECT_EQ(form->barra->Max(), previousMax);
    EXPECT_EQ(form->PageControl1->ActivePage(), form->TabSheet3);
}

TEST_F(CheckingRunTest, GameLineCases) {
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
        for (int k = 1; k <= 100; ++k)
            if ((NumberButton(k)->Tag() == 1) !=
                (std::find(c.selected.begin(), c.selected.end(), k) != c.selected.end()))
                NumberButton(k)->Click();
        Games(c.games);
        Mode(c.mode, c.n);
        form->PageControl1->SetActivePage(form->TabSheet1);
        const int listedCount = static_cast<int>(c.listed.size());
        EXPECT_EQ(Run(), Concat(Header(), Concat(c.listed, Summary(listedCount, c.tiers, "0,00"))));
        EXPECT_EQ(form->PageControl1->ActivePage(), form->TabSheet2);
        EXPECT_TRUE(ui->messages.empty());
    }
}

TEST_F(CheckingRunTest, ModesCompareEveryLineWithTheSameTarget) {
    WorkedExample();  // hits per line: 6, 1, 3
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
        for (int t = 1; t <= 6; ++t) SetTier(t, "00", "0,00");
        for (const auto& tier : c.tiers) SetTier(std::stoi(tier[0]), tier[1], tier[2]);
        const auto report = Run();
        ASSERT_EQ(report.size(), 12u);
        EXPECT_EQ(report[9], c.summary);
        EXPECT_EQ(report[11], std::string("Total pago em premios: ") + c.total);
        EXPECT_TRUE(ui->messages.empty());
    }
}

TEST_F(CheckingRunTest, TierFailuresLeaveThePreviousReport) {
    WorkedExample();
    const auto good = Run();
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
    SetTier(1, "20", "1,00");
    const auto report = Run();
    EXPECT_EQ(report[3], "0001=> " + line + " - 21 pontos");
    EXPECT_EQ(report[4], "0002=> 05 06 - 02 pontos");
    EXPECT_EQ(std::vector<AnsiString>(report.begin() + 10, report.end()),
              (std::vector<AnsiString>{"Com 02 pontos: 0001 -            0,00", "",
                                       "Total pago em premios: 0,00"}));
}
