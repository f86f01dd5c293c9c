// The number grid: toggling, the drawn-result text in grid order, and the count label.
#include "main_window_fixture.h"

// Clicks number buttons on a shown window and checks that the drawn-result text, SelectedCount and
// the count label stay in step. Each click flips one button's Tag, and the text is compared by
// grid position, not by click order. The base fixture has to create the form before Start can show
// it, so SetUp calls the base first.
class NumberGridTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        Start();
    }
    void ClickNumber(int k) { NumberButton(k)->Click(); }
};

TEST_F(NumberGridTest, TwoClicksRestoreEverythingButTheColour) {
    EXPECT_EQ(NumberButton(7)->Font()->Color(), clWindowText);
    ClickNumber(7);
    EXPECT_EQ(NumberButton(7)->Tag(), 1);
    EXPECT_EQ(NumberButton(7)->Font()->Color(), clRed);
    EXPECT_EQ(form->Edit1->Text(), "07 ");
    EXPECT_EQ(form->Label18->Caption(), "01");
    ClickNumber(7);
    EXPECT_EQ(NumberButton(7)->Tag(), 0);
    // The second click leaves clBlack, not the clWindowText the button began with.
    EXPECT_EQ(NumberButton(7)->Font()->Color(), clBlack);
    EXPECT_EQ(form->Edit1->Text(), "");
    EXPECT_EQ(SelectedCount, 0);
    EXPECT_EQ(form->Label18->Caption(), "00");
}

TEST_F(NumberGridTest, TextFollowsGridOrderWhateverTheClickOrder) {
    struct Case {
        std::vector<int> clicks;
        AnsiString text;
        const char* label;
    } cases[] = {
        {{23, 5, 100}, "05 23 00 ", "03"},
        {{100, 1}, "01 00 ", "02"},
        {{7, 6, 5, 3, 2, 1}, "01 02 03 05 06 07 ", "06"},
    };
    for (const Case& c : cases) {
        // Number 100 is written "00" and still comes last, as its place in the grid is last:
        // clicks 23, 5, 100 give "05 23 00 ".
        SCOPED_TRACE(c.text);
        for (int k : c.clicks) ClickNumber(k);
        EXPECT_EQ(form->Edit1->Text(), c.text);
        EXPECT_EQ(SelectedCount, static_cast<int>(c.clicks.size()));
        EXPECT_EQ(form->Label18->Caption(), c.label);
        for (int k : c.clicks) ClickNumber(k);  // back to nothing selected
        EXPECT_EQ(form->Edit1->Text(), "");
    }
}

TEST_F(NumberGridTest, AllHundredSelected) {
    for (int k = 100; k >= 1; --k) ClickNumber(k);
    const AnsiString text = form->Edit1->Text();
    // Each number takes two digits and a space, so 100 numbers make 300 characters and the last
    // starts at 297.
    EXPECT_EQ(text.size(), 300u);
    EXPECT_EQ(text.substr(0, 6), "01 02 ");
    EXPECT_EQ(text.substr(297), "00 ");
    EXPECT_EQ(SelectedCount, 100);
    EXPECT_EQ(form->Label18->Caption(), "100");
}

TEST_F(NumberGridTest, ModelosButtonIsNotANumber) {
    ClickNumber(12);
    ui->fileAnswers = {std::nullopt};  // "Modelos" opens the model dialog; cancelled
    form->SpeedButton101->Click();
    EXPECT_EQ(form->Edit1->Text(), "12 ");
    EXPECT_EQ(SelectedCount, 1);
    EXPECT_EQ(form->SpeedButton101->Tag(), 0);
}
