/*
 * Checks that FormReader builds working controls from a parsed description: ownership, parents,
 * properties, event handlers and errors. ReadForm parses a text and applies the resulting tree to
 * a new TReaderForm, and the tests then look up the components by name with Find. TReaderForm
 * supplies the handlers that a description can name and records the clicks it receives. Each test
 * reads its own form, so nothing carries over between them.
 */
#include "form_reader.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <memory>
#include <string>
#include <vector>

#include "buttons.h"
#include "comctrls.h"
#include "exceptions.h"
#include "form.h"
#include "stdctrls.h"
#include "test_text.h"

namespace {

class TReaderForm : public TForm {
public:
    using TForm::TForm;
    // The root object's class in a description has to agree with this name; the last check of this
    // file reads a TForm1 description and expects an error.
    const char* ClassName() const override { return "TReaderForm"; }

    // Senders in the order of their clicks, one entry per call. The pointers are only compared,
    // never owned.
    std::vector<TObject*> clicks;
    void Button1Click(TObject* Sender) { clicks.push_back(Sender); }
    // Empty because the test needs only a method that OnShow can be bound to.
    void FormShow(TObject*) {}

    // Maps a handler name from the description to a method bound to this form. A handler must be
    // in this table to be found; a name outside it, such as NoSuchClick, ends in an EReadError.
    TNotifyEvent FindMethod(const std::string& name) override {
        return FindMethodIn<TReaderForm>(
            this, {{"Button1Click", &TReaderForm::Button1Click}, {"FormShow", &TReaderForm::FormShow}}, name);
    }
};

std::unique_ptr<TReaderForm> ReadForm(const std::string& text) {
    auto form = std::make_unique<TReaderForm>(nullptr);
    // The parser and the reader get the same source name, so errors from either begin alike. If
    // one throws, the unique_ptr destroys the partly built form.
    FormReader(form.get(), "test.dfm").Read(ParseFormDescription(text, "test.dfm"));
    return form;
}

template <class T>
T* Find(TComponent* owner, const char* name) {
    // The cast yields null for a component of another class as well as for a missing one, so this
    // one check covers both. The component still belongs to its owner.
    T* component = dynamic_cast<T*>(owner->FindComponent(name));
    EXPECT_NE(component, nullptr) << name;
    return component;
}

TEST(FormReader, OwnsComponentsInDescriptionOrderDepthFirstAndPlacesThemInTheirParents) {
    // Ownership is flat while parents are nested. Panel2 sits between two labels, so a reader that
    // created all children of a panel before going deeper would put Label2 ahead of Edit1 and fail
    // the order check.
    const auto form = ReadForm(
        "object Form1: TReaderForm\n"
        "  object Panel1: TPanel\n"
        "    object Label1: TLabel\n"
        "    end\n"
        "    object Panel2: TPanel\n"
        "      object Edit1: TEdit\n"
        "      end\n"
        "      object TLabel\n"
        "      end\n"
        "    end\n"
        "    object Label2: TLabel\n"
        "    end\n"
        "  end\n"
        "  object PageControl1: TPageControl\n"
        "    object TabSheet1: TTabSheet\n"
        "      object Label3: TLabel\n"
        "      end\n"
        "    end\n"
        "  end\n"
        "  object Label4: TLabel\n"
        "  end\n"
        "end\n");
    EXPECT_EQ(form->Name(), "Form1");
    std::vector<std::string> order;
    for (int i = 0; i < form->ComponentCount(); ++i) {
        // The form owns even the components inside panels and tab sheets; the container is only
        // their Parent.
        EXPECT_EQ(form->Components(i)->Owner(), form.get());
        order.push_back(form->Components(i)->Name());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"Panel1", "Label1", "Panel2", "Edit1", "", "Label2",
                                               "PageControl1", "TabSheet1", "Label3", "Label4"}));
    // The unnamed label can be reached only by position: Panel1, Label1, Panel2 and Edit1 take
    // indexes 0 to 3, so it is at 4.
    EXPECT_STREQ(form->Components(4)->ClassName(), "TLabel");

    auto parentOf = [&](const char* name) { return Find<TControl>(form.get(), name)->Parent(); };
    TPanel* panel1 = Find<TPanel>(form.get(), "Panel1");
    TPanel* panel2 = Find<TPanel>(form.get(), "Panel2");
    EXPECT_EQ(parentOf("Panel1"), form.get());
    EXPECT_EQ(parentOf("Label1"), panel1);
    EXPECT_EQ(parentOf("Panel2"), panel1);
    EXPECT_EQ(parentOf("Edit1"), panel2);
    EXPECT_EQ(static_cast<TControl*>(form->Components(4))->Parent(), panel2);
    EXPECT_EQ(parentOf("Label2"), panel1);
    EXPECT_EQ(parentOf("TabSheet1"), Find<TPageControl>(form.get(), "PageControl1"));
    EXPECT_EQ(parentOf("Label3"), Find<TTabSheet>(form.get(), "TabSheet1"));
    EXPECT_EQ(parentOf("Label4"), form.get());

    // The widgets follow: a child control's widget lives in its parent's widget.
    EXPECT_EQ(Find<TEdit>(form.get(), "Edit1")->Widget()->parentWidget(), panel2->Widget());
    // Only direct children count: Label1, Panel2 and Label2 make 3, while Edit1 is counted in
    // Panel2.
    EXPECT_EQ(panel1->ControlCount(), 3);
    EXPECT_EQ(panel1->Controls(1), panel2);
}

TEST(FormReader, SetsPropertiesByName) {
    // Covers properties of the form itself, negative numbers and both spellings of accented text.
    // In the caption #225 is á, #227 is ã and #39 a quote, which gives Olá 'não'; the edit's text
    // holds UTF-8 bytes directly.
    const auto form = ReadForm(
        "object Form1: TReaderForm\n"
        "  Tag = 7\n"
        "  object Label1: TLabel\n"
        "    Left = 12\n"
        "    Top = -3\n"
        "    Caption = 'Ol'#225' '#39'n'#227'o'#39\n"
        "    Tag = 42\n"
        "  end\n"
        "  object Edit1: TEdit\n"
        "    Text = 'configura\xC3\xA7\xC3\xA3o'\n"
        "  end\n"
        "  object Button1: TSpeedButton\n"
        "    Tag = -5\n"
        "  end\n"
        "end\n");
    EXPECT_EQ(form->Tag(), 7);
    TLabel* label = Find<TLabel>(form.get(), "Label1");
    EXPECT_EQ(label->Tag(), 42);
    EXPECT_EQ(label->Left(), 12);
    EXPECT_EQ(label->Top(), -3);
    EXPECT_EQ(label->Caption(), Cp("Olá 'não'"));
    EXPECT_EQ(Find<TEdit>(form.get(), "Edit1")->Text(), Cp("configuração"));
    EXPECT_EQ(Find<TSpeedButton>(form.get(), "Button1")->Tag(), -5);
}

TEST(FormReader, InvisibleControlIsHidden) {
    const auto form = ReadForm(
        "object Form1: TReaderForm\n"
        "  object Label1: TLabel\n"
        "    Caption = 'x'\n"
        "    Visible = False\n"
        "  end\n"
        "  object Label2: TLabel\n"
        "    Caption = 'y'\n"
        "  end\n"
        "end\n");
    TLabel* hidden = Find<TLabel>(form.get(), "Label1");
    EXPECT_FALSE(hidden->Visible());
    // isVisibleTo tells whether the widget would show if the form did, so the check works although
    // the form is never shown. Label2 proves that the result comes from Visible and not from the
    // hidden form.
    EXPECT_FALSE(hidden->Widget()->isVisibleTo(form->Widget()));
    EXPECT_TRUE(Find<TLabel>(form.get(), "Label2")->Widget()->isVisibleTo(form->Widget()));
}

TEST(FormReader, HandlerBoundByNameRunsOnClick) {
    const auto form = ReadForm(
        "object Form1: TReaderForm\n"
        "  OnShow = FormShow\n"
        "  object Button1: TBitBtn\n"
        "    OnClick = Button1Click\n"
        "  end\n"
        "  object Label1: TLabel\n"
        "    OnClick = Button1Click\n"
        "  end\n"
        "  object Label2: TLabel\n"
        "  end\n"
        "end\n");
    TBitBtn* button = Find<TBitBtn>(form.get(), "Button1");
    TLabel* label = Find<TLabel>(form.get(), "Label1");
    // Tests only that the handler was bound; it isn't run here.
    EXPECT_TRUE(form->OnShow);

    // The control's own Click and the Qt widget's click are two routes to the same handler. Each
    // must add exactly one entry, so the button is expected twice and an event fired double would
    // show up as an extra one.
    button->Click();
    static_cast<QAbstractButton*>(button->Widget())->click();  // the widget's own click signal
    label->Click();
    Find<TLabel>(form.get(), "Label2")->Click();  // no handler: nothing happens
    EXPECT_EQ(form->clicks, (std::vector<TObject*>{button, button, label}));
}

TEST(FormReader, ErrorsNameTheSourceAndLine) {
    struct Case {
        const char* what;
        const char* text;
        int line;
        const char* mentions;
    };
    const Case cases[] = {
        {"unknown class",
         "object Form1: TReaderForm\n  object Panel1: TPanel\n    object X1: TNoSuchClass\n    end\n  "
         "end\nend\n",
         3, "TNoSuchClass"},
        {"unknown property",
         "object Form1: TReaderForm\n  object Label1: TLabel\n    Left = 1\n    Colour = 5\n  end\nend\n", 4,
         "Colour"},
        {"unknown property of the form", "object Form1: TReaderForm\n  Bogus = 1\nend\n", 2, "Bogus"},
        {"unknown handler",
         "object Form1: TReaderForm\n  object B: TBitBtn\n\n    OnClick = NoSuchClick\n  end\nend\n", 4,
         "NoSuchClick"},
        {"wrong value type",
         "object Form1: TReaderForm\n  object Label1: TLabel\n    Left = 'x'\n  end\nend\n", 3, "Label1"},
        {"unknown enumeration value",
         "object Form1: TReaderForm\n  object P: TPanel\n    Align = alMiddle\n  end\nend\n", 3, "alMiddle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            ReadForm(c.text);
            ADD_FAILURE() << "no error";
        } catch (const EReadError& e) {
            const std::string& message = e.Message();
            EXPECT_EQ(message.rfind("test.dfm(" + std::to_string(c.line) + "): ", 0), 0u) << message;
            EXPECT_NE(message.find(c.mentions), std::string::npos) << message;
        }
    }
    // The object name is the usual Form1, so only the class differs and causes the error.
    EXPECT_THROW(ReadForm("object Form1: TForm1\nend\n"), EReadError);  // a description of another form
}

}  // namespace
