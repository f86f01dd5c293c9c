/*
 * Checks controls by reading short form descriptions into a real form and comparing what the
 * controls, and the Qt widgets behind them, then report. ReadForm wraps a test's text in a form,
 * Control finds a component in it by name, and Bounds makes its place one comparable rectangle.
 * Handler names in the text reach the methods of TControlsForm through FindMethod, so a click on a
 * widget ends in a recorded sender or in an error message. The progress bar tests need no form and
 * build their control directly.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QProgressBar>
#include <QTabBar>
#include <memory>
#include <string>
#include <vector>

#include "application.h"
#include "buttons.h"
#include "comctrls.h"
#include "exceptions.h"
#include "form.h"
#include "form_reader.h"
#include "scripted_ui.h"
#include "stdctrls.h"

namespace {

// The form class named in the text that ReadForm builds. One handler keeps its sender, so a test
// can count and identify the calls; the other throws on each call, so a test can follow an error
// out of a handler.
class TControlsForm : public TForm {
public:
    using TForm::TForm;
    const char* ClassName() const override { return "TControlsForm"; }

    // One entry for each run of PageControl1Change, in order; an empty vector shows that OnChange
    // did not run.
    std::vector<TObject*> changes;
    void PageControl1Change(TObject* Sender) { changes.push_back(Sender); }
    void Button1Click(TObject*) { throw EConvertError("'12a' is not a valid integer value"); }

    // Turns a handler name from a description, as in "OnClick = Button1Click", into a call bound
    // to this form. The names are matched as text, so a new handler needs an entry in this table
    // besides its method.
    TNotifyEvent FindMethod(const std::string& name) override {
        return FindMethodIn<TControlsForm>(this,
                                           {{"PageControl1Change", &TControlsForm::PageControl1Change},
                                            {"Button1Click", &TControlsForm::Button1Click}},
                                           name);
    }
};

// The body must hold complete "object ... end" blocks and finish with a newline, because the
// form's own "end" is appended straight after it. The client area of 600 x 400 is what the
// expected numbers of the form-level alignment tests are worked out from.
std::unique_ptr<TControlsForm> ReadForm(const std::string& body) {
    auto form = std::make_unique<TControlsForm>(nullptr);
    const std::string text =
        "object Form1: TControlsForm\n  ClientWidth = 600\n  ClientHeight = 400\n" + body + "end\n";
    FormReader(form.get(), "test.dfm").Read(ParseFormDescription(text, "test.dfm"));
    return form;
}

// The cast gives null both for an unknown name and for a component that is not a TControl.
// EXPECT_NE records the failure without leaving the function, so the caller then receives that
// null pointer.
TControl* Control(TComponent* form, const char* name) {
    auto* control = dynamic_cast<TControl*>(form->FindComponent(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
}

QRect Bounds(TControl* c) { return QRect(c->Left(), c->Top(), c->Width(), c->Height()); }

// ---- Alignment

TEST(Alignment, SidesThenClientInsideThePanelBevels) {
    // Client first and bottom before top: the order of alignment does not follow the description.
    const auto form = ReadForm(
        "  object Panel1: TPanel\n"
        "    Left = 10\n"
        "    Top = 20\n"
        "    Width = 200\n"
        "    Height = 100\n"
        "    BevelInner = bvRaised\n"
        "    BevelOuter = bvLowered\n"
        "    object Client1: TPanel\n"
        "      Align = alClient\n"
        "    end\n"
        "    object Bottom1: TPanel\n"
        "      Align = alBottom\n"
        "      Height = 20\n"
        "    end\n"
        "    object Right1: TPanel\n"
        "      Align = alRight\n"
        "      Width = 40\n"
        "    end\n"
        "    object Left1: TPanel\n"
        "      Align = alLeft\n"
        "      Width = 30\n"
        "    end\n"
        "    object Top1: TPanel\n"
        "      Align = alTop\n"
        "      Height = 10\n"
        "    end\n"
        "  end\n");
    // The two bevels take 2 pixels from each side, which leaves 196 x 96 inside. Top and bottom
    // get the full 196 first; left and right share the height between them, 96 - 10 - 20 = 66; the
    // client gets the remaining width, 196 - 30 - 40 = 126.
    TControl* panel = Control(form.get(), "Panel1");
    EXPECT_EQ(Bounds(panel), QRect(10, 20, 200, 100));
    EXPECT_EQ(Bounds(Control(form.get(), "Top1")), QRect(2, 2, 196, 10));
    EXPECT_EQ(Bounds(Control(form.get(), "Bottom1")), QRect(2, 78, 196, 20));
    EXPECT_EQ(Bounds(Control(form.get(), "Left1")), QRect(2, 12, 30, 66));
    EXPECT_EQ(Bounds(Control(form.get(), "Right1")), QRect(158, 12, 40, 66));
    EXPECT_EQ(Bounds(Control(form.get(), "Client1")), QRect(32, 12, 126, 66));

    // A new size of the panel places its children again.
    panel->SetBounds(10, 20, 300, 150);
    // Now 296 x 146 lies inside the bevels. The side panels keep their own thickness and only
    // stretch or move with their edge (Bottom1 to 150 - 2 - 20 = 128), while the client takes up
    // the growth: 296 - 70 = 226 wide and 146 - 30 = 116 high.
    EXPECT_EQ(Bounds(Control(form.get(), "Top1")), QRect(2, 2, 296, 10));
    EXPECT_EQ(Bounds(Control(form.get(), "Bottom1")), QRect(2, 128, 296, 20));
    EXPECT_EQ(Bounds(Control(form.get(), "Right1")), QRect(258, 12, 40, 116));
    EXPECT_EQ(Bounds(Control(form.get(), "Client1")), QRect(32, 12, 226, 116));
}

TEST(Alignment, FormClientAreaAndNestedAlignment) {
    const auto form = ReadForm(
        "  object Status: TPanel\n"
        "    Align = alBottom\n"
        "    Height = 19\n"
        "  end\n"
        "  object Side: TPanel\n"
        "    Align = alRight\n"
        "    Width = 227\n"
        "    BevelOuter = bvNone\n"
        "    object Inner: TPanel\n"
        "      Align = alClient\n"
        "    end\n"
        "  end\n");
    // The bottom panel takes the full width at 400 - 19 = 381, so the right one is only 381 high
    // and starts at 600 - 227 = 373.
    EXPECT_EQ(Bounds(Control(form.get(), "Status")), QRect(0, 381, 600, 19));
    EXPECT_EQ(Bounds(Control(form.get(), "Side")), QRect(373, 0, 227, 381));
    // Positions count from the parent, so Inner starts at 0, 0 although Side is at 373. Without an
    // outer bevel it fills Side completely.
    EXPECT_EQ(Bounds(Control(form.get(), "Inner")), QRect(0, 0, 227, 381));
}

TEST(Alignment, ControlsOfOneSideKeepTheirOrderByPosition) {
    struct Case {
        const char* align;
        const char* position;  // Top or Left
        const char* size;      // Height or Width
        QRect near, far;       // "near" has the smaller position in the description
    };
    // In a 100 x 100 panel without bevels; near is at 50, far at 60, both 10 in size.
    const Case cases[] = {
        {"alTop", "Top", "Height", QRect(0, 0, 100, 10), QRect(0, 10, 100, 10)},
        {"alBottom", "Top", "Height", QRect(0, 80, 100, 10), QRect(0, 90, 100, 10)},
        {"alLeft", "Left", "Width", QRect(0, 0, 10, 100), QRect(10, 0, 10, 100)},
        {"alRight", "Left", "Width", QRect(80, 0, 10, 100), QRect(90, 0, 10, 100)},
    };
    for (const Case& c : cases) {
        // Both description orders must give the same layout, which shows that position decides and
        // not the order of reading.
        for (bool farFirst : {false, true}) {
            SCOPED_TRACE(std::string(c.align) +
                         (farFirst ? ", far one described first" : ", near one first"));
            // Builds one child panel; for alTop, child("Near", 50) gives Top = 50, Height = 10 and
            // Align = alTop.
            auto child = [&](const char* name, int position) {
                return std::string("    object ") + name + ": TPanel\n      " + c.position + " = " +
                       std::to_string(position) + "\n      " + c.size + " = 10\n      Align = " + c.align +
                       "\n    end\n";
            };
            const std::string nearText = child("Near", 50), farText = child("Far", 60);
            const auto form = ReadForm(
                "  object Panel1: TPanel\n    Width = 100\n    Height = 100\n"
                "    BevelOuter = bvNone\n" +
                (farFirst ? farText + nearText : nearText + farText) + "  end\n");
            // For alBottom and alRight the control with the larger position has to lie against the
            // edge: Far takes 90 to 100 and Near 80 to 90. Handing out the edge by rising position
            // would swap the two.
            EXPECT_EQ(Bounds(Control(form.get(), "Near")), c.near);
            EXPECT_EQ(Bounds(Control(form.get(), "Far")), c.far);
        }
    }
}

// ---- Labels

TEST(Label, SizesItselfToItsCaption) {
    const auto form = ReadForm(
        "  object Label1: TLabel\n"
        "    Left = 8\n"
        "    Width = 500\n"
        "    Height = 3\n"
        "    Caption = 'ab'\n"
        "  end\n"
        "  object Label2: TLabel\n"
        "    Width = 77\n"
        "    AutoSize = False\n"
        "    Caption = 'a much longer caption than that'\n"
        "  end\n");
    // The description gives Width = 500 and Height = 3, both wrong for the text 'ab', so the
    // checks below show that the measured size replaces them. The exact size depends on the font,
    // hence only comparisons.
    auto* label = static_cast<TLabel*>(Control(form.get(), "Label1"));
    const int shortWidth = label->Width();
    EXPECT_GT(shortWidth, 0);
    EXPECT_LT(shortWidth, 500);
    EXPECT_GT(label->Height(), 3);

    // Six times the text plus the spaces must be more than three times as wide; the margin leaves
    // room for font differences. The left edge stays where it was.
    label->SetCaption("ab ab ab ab ab ab");
    EXPECT_GT(label->Width(), 3 * shortWidth);
    EXPECT_EQ(label->Left(), 8);
    label->SetCaption("ab");
    EXPECT_EQ(label->Width(), shortWidth);

    const int height = label->Height();
    // A change inside the font object must reach the label and measure it again, with no new
    // caption being set.
    label->Font()->SetHeight(-40);
    EXPECT_GT(label->Height(), height);
    EXPECT_GT(label->Width(), shortWidth);

    // AutoSize = False keeps the described width, however long the caption is.
    EXPECT_EQ(Control(form.get(), "Label2")->Width(), 77);
}

// ---- Event dispatch

class DispatchEventTest : public ::testing::Test {
protected:
    // Application is shared by the whole test program, so its title is saved here and put back in
    // TearDown. The error boxes are expected to carry this title as their caption.
    void SetUp() override {
        oldTitle_ = Application->Title();
        Application->SetTitle("Quorvel Test");
    }
    void TearDown() override { Application->SetTitle(oldTitle_); }

private:
    AnsiString oldTitle_;
};

TEST_F(DispatchEventTest, HandlerErrorShowsOneMessageBoxAndGoesNoFurther) {
    // Collects message boxes in ui->messages, so it has to be in place before the first dispatch.
    ScopedScriptedUi ui;
    bool after = false;
    DispatchEvent([&] {
        throw EInOutError(2, "File not found");
        after = true;
    });
    EXPECT_FALSE(after);
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->messages[0].text, "File not found");
    EXPECT_EQ(ui->messages[0].caption, "Quorvel Test");
    EXPECT_EQ(ui->messages[0].icon, MessageIcon::Error);

    // An earlier error must not affect later events: the next handler runs and adds no message.
    bool ran = false;
    DispatchEvent([&] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_EQ(ui->messages.size(), 1u);

    DispatchEvent([] { throw 42; });  // not a library exception: still one error box
    ASSERT_EQ(ui->messages.size(), 2u);
    EXPECT_EQ(ui->messages[1].icon, MessageIcon::Error);
    EXPECT_EQ(ui->messages[1].caption, "Quorvel Test");
}

TEST_F(DispatchEventTest, ButtonHandlerErrorFromAWidgetClick) {
    ScopedScriptedUi ui;
    const auto form = ReadForm("  object Button1: TBitBtn\n    OnClick = Button1Click\n  end\n");
    // click() goes through Qt's own signal, so the exception has to be caught before it passes
    // back into Qt. The text comes from Button1Click, which shows that the handler was found by
    // its name.
    static_cast<QAbstractButton*>(Control(form.get(), "Button1")->Widget())->click();
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->messages[0].text, "'12a' is not a valid integer value");
    EXPECT_EQ(ui->messages[0].caption, "Quorvel Test");
    EXPECT_EQ(ui->messages[0].icon, MessageIcon::Error);
}

// ---- Progress bar

QProgressBar* BarWidget(TProgressBar& bar) { return static_cast<QProgressBar*>(bar.Widget()); }

TEST(ProgressBar, RangeErrorsKeepTheRange) {
    TProgressBar bar(nullptr);
    bar.SetMax(100);
    bar.SetMin(10);
    // Each refused change must raise EInvalidOperation and leave both ends as they were; another
    // exception type would pass through and fail the test.
    const auto expectOutOfRange = [&](const std::function<void()>& change) {
        try {
            change();
            ADD_FAILURE() << "no error";
        } catch (const EInvalidOperation& e) {
            EXPECT_EQ(e.Message(), "TProgressBar property out of range");
        }
        EXPECT_EQ(bar.Min(), 10);
        EXPECT_EQ(bar.Max(), 100);
    };
    expectOutOfRange([&] { bar.SetMax(9); });
    expectOutOfRange([&] { bar.SetMax(-1); });
    expectOutOfRange([&] { bar.SetMin(101); });
    bar.SetMax(10);  // Max = Min is allowed
    EXPECT_EQ(bar.Max(), 10);
}

TEST(ProgressBar, PositionIsClampedToTheRange) {
    TProgressBar bar(nullptr);
    bar.SetMin(10);
    bar.SetMax(20);
    // The last two pairs are the smallest and largest int, where a clamp that subtracts first
    // would overflow. The smallest is written as -2147483647 - 1 because 2147483648 does not fit
    // an int.
    for (auto [set, shown] :
         {std::pair{5, 10}, {15, 15}, {25, 20}, {-2147483647 - 1, 10}, {2147483647, 20}}) {
        bar.SetPosition(set);
        EXPECT_EQ(bar.Position(), shown) << set;
    }
    // The position stands at 20 from the last round of the loop.
    bar.SetMax(12);  // a smaller Max pulls the position down
    EXPECT_EQ(bar.Position(), 12);
    bar.SetMin(12);
    EXPECT_EQ(bar.Position(), 12);
}

TEST(ProgressBar, WidgetChangesOnlyWhenTheDrawnLengthChanges) {
    TProgressBar bar(nullptr);
    bar.SetBounds(0, 0, 519, 16);
    bar.SetMax(100000);
    QProgressBar* widget = BarWidget(bar);
    int changes = 0;
    // Qt emits valueChanged only when the value really differs, so this counts the updates that
    // reach the widget. With 100000 positions over 519 pixels, about 193 positions share one pixel
    // and should cause one change.
    QObject::connect(widget, &QProgressBar::valueChanged, widget, [&] { ++changes; });
    for (int i = 1; i <= 100000; ++i) bar.SetPosition(i);
    EXPECT_LE(changes, 520);
    EXPECT_GE(changes, 500);  // and it does follow every pixel
    EXPECT_EQ(widget->value(), widget->maximum());
    EXPECT_LT(widget->minimum(), widget->maximum());

    bar.SetWidth(300);  // still full at another width
    EXPECT_EQ(widget->value(), widget->maximum());

    bar.SetPosition(50000);
    EXPECT_GT(widget->value(), widget->minimum());
    EXPECT_LT(widget->value(), widget->maximum());

    bar.SetPosition(0);
    EXPECT_EQ(widget->value(), widget->minimum());
}

TEST(ProgressBar, EmptyRangeShowsAnEmptyBarNotABusyOne) {
    TProgressBar bar(nullptr);
    bar.SetBounds(0, 0, 200, 16);
    bar.SetPosition(60);
    bar.SetMax(0);
    QProgressBar* widget = BarWidget(bar);
    EXPECT_EQ(bar.Position(), 0);
    EXPECT_LT(widget->minimum(), widget->maximum());  // min == max would be Qt's busy indicator
    EXPECT_EQ(widget->value(), widget->minimum());

    // Max has to be raised first, since a Min of 50 above a Max of 0 would be refused. The
    // position now equals both ends of an empty range away from zero, and the bar must still be
    // drawn empty.
    bar.SetMax(50);
    bar.SetMin(50);
    bar.SetPosition(50);
    EXPECT_LT(widget->minimum(), widget->maximum());
    EXPECT_EQ(widget->value(), widget->minimum());
}

// ---- Page control

void ClickTab(QTabBar* tabBar, int index) {
    // Sends a press and a release to the middle of the tab. sendEvent delivers at once, so any
    // OnChange has run when this returns. The release passes NoButton because that argument holds
    // the buttons still down after the event.
    const QPointF at = tabBar->tabRect(index).center();
    const QPointF global = tabBar->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(tabBar, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(tabBar, &release);
}

class PageControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        // ActivePage names TabSheet3 before that sheet is described, so the reference can only be
        // settled once the sheets exist. The middle sheet has a hidden tab, to check that page and
        // tab indexes still agree.
        form = ReadForm(
            "  object PageControl1: TPageControl\n"
            "    Width = 400\n"
            "    Height = 300\n"
            "    ActivePage = TabSheet3\n"
            "    OnChange = PageControl1Change\n"
            "    object TabSheet1: TTabSheet\n"
            "      Caption = 'Jogos'\n"
            "    end\n"
            "    object TabSheet2: TTabSheet\n"
            "      Caption = 'Oculta'\n"
            "      TabVisible = False\n"
            "    end\n"
            "    object TabSheet3: TTabSheet\n"
            "      Caption = 'Resultado'\n"
            "    end\n"
            "  end\n");
        pages = static_cast<TPageControl*>(Control(form.get(), "PageControl1"));
        form->Widget()->show();
    }

    // Which sheets' widgets show inside the page control.
    std::vector<bool> Shown() const {
        // isVisibleTo asks about visibility relative to the page control, so the result does not
        // depend on the form's own state on screen. The entries follow the page index and include
        // the sheet with the hidden tab.
        std::vector<bool> shown;
        for (int i = 0; i < pages->PageCount(); ++i)
            shown.push_back(pages->Pages(i)->Widget()->isVisibleTo(pages->Widget()));
        return shown;
    }

    std::unique_ptr<TControlsForm> form;
    // Points into the form, which must outlive it; the fixture does not delete it.
    TPageControl* pages = nullptr;
};

TEST_F(PageControlTest, DescriptionSelectsItsActivePageAndHidesTheHiddenTab) {
    ASSERT_EQ(pages->PageCount(), 3);
    EXPECT_EQ(pages->ActivePage(), pages->Pages(2));
    // The hidden tab keeps its place in the tab bar; if it were taken out, TabSheet3 would be at
    // index 1.
    EXPECT_EQ(pages->TabBar()->currentIndex(), 2);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(pages->TabBar()->tabText(0), "Jogos");
    EXPECT_TRUE(pages->TabBar()->isTabVisible(0));
    EXPECT_FALSE(pages->TabBar()->isTabVisible(1));
    EXPECT_TRUE(pages->TabBar()->isTabVisible(2));
    EXPECT_TRUE(form->changes.empty());  // reading the description is no change by the user
}

TEST_F(PageControlTest, SelectingFromCodeDoesNotRunOnChange) {
    // QTabBar reports a changed index for calls from code as well as for clicks, so the page
    // control has to tell the two apart for OnChange to stay silent here.
    pages->SetActivePage(pages->Pages(0));
    EXPECT_EQ(pages->ActivePage(), pages->Pages(0));
    EXPECT_EQ(pages->TabBar()->currentIndex(), 0);
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false}));
    pages->SetActivePage(pages->Pages(2));
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, true}));
    EXPECT_TRUE(form->changes.empty());
}

TEST_F(PageControlTest, ClickOnATabRunsOnChangeOnce) {
    // An empty rectangle would make ClickTab miss the tab, and the checks below would then fail
    // for a misleading reason.
    ASSERT_FALSE(pages->TabBar()->tabRect(0).isEmpty());
    ClickTab(pages->TabBar(), 0);
    // Compares the number of calls and the sender together: one call, made by the page control
    // itself and not by a sheet.
    EXPECT_EQ(form->changes, (std::vector<TObject*>{pages}));
    EXPECT_EQ(pages->ActivePage(), pages->Pages(0));
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false}));

    ClickTab(pages->TabBar(), 0);  // the tab already shown: no change
    EXPECT_EQ(form->changes.size(), 1u);

    ClickTab(pages->TabBar(), 2);
    EXPECT_EQ(form->changes.size(), 2u);
    EXPECT_EQ(pages->ActivePage(), pages->Pages(2));
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, true}));
}

}  // namespace
