/*
 * Backs each classic control with one Qt widget, created in the constructor and handed to the base
 * class, so captions, edit text and check marks live in the widget. Text is converted between
 * 8-bit strings and QString on the way in and out. ReadProperty handles the names a control knows
 * and passes the rest to its base class. State kept beside the widget, such as the cached edit
 * text or the radio group's index, must follow the widget's signals or be applied again after a
 * rebuild.
 */
#include "stdctrls.h"

#include <QButtonGroup>
#include <QPainter>
#include <QRadioButton>
#include <QVBoxLayout>

#include "form_reader.h"

// ---- TLabel

TLabel::TLabel(TComponent* owner) : TControl(owner, new QLabel) {
    Label()->setTextFormat(Qt::PlainText);
    Label()->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label()->setContentsMargins(0, 0, 0, 0);
    // QLabel has no clicked signal to connect to Click, as the check box and radio buttons do.
    EnableClickFromMouse();
}

AnsiString TLabel::Caption() const { return QStringToAnsi(Label()->text()); }

void TLabel::SetCaption(const AnsiString& caption) {
    Label()->setText(AnsiToQString(caption));
    AdjustSize();
}

void TLabel::AdjustSize() {
    if (!autoSize_) return;
    const QSize size = Label()->fontMetrics().size(Qt::TextSingleLine, Label()->text());
    // Left and Top stay as they are, so the label grows or shrinks at its right and bottom edges.
    TControl::SetBounds(Left(), Top(), size.width(), size.height());
}

bool TLabel::ReadProperty(const std::string& name, const FormValue& value, FormReader& reader) {
    if (name == "AutoSize") {
        autoSize_ = reader.Bool(value);
        AdjustSize();
    } else if (name == "Transparent") {
        Label()->setAutoFillBackground(!reader.Bool(value));
    } else {
        return TControl::ReadProperty(name, value, reader);
    }
    return true;
}

// ---- TEdit

TEdit::TEdit(TComponent* owner) : TControl(owner, new QLineEdit) {
    // textChanged fires for typing and for setText alike, so SetText need not touch the cache.
    // Only the flag is cleared here; the conversion waits for the next Text call.
    QObject::connect(Edit(), &QLineEdit::textChanged, Edit(), [this] { textValid_ = false; });
}

// The reference points at the cached copy, which the first call after a change overwrites; a
// caller that needs the old text must copy it.
const AnsiString& TEdit::Text() const {
    if (!textValid_) {
        text_ = QStringToAnsi(Edit()->text());
        textValid_ = true;
    }
    return text_;
}

void TEdit::SetText(const AnsiString& text) { Edit()->setText(AnsiToQString(text)); }

bool TEdit::ReadProperty(const std::string& name, const FormValue& value, FormReader& reader) {
    if (name == "MaxLength")
        Edit()->setMaxLength(static_cast<int>(reader.Int(value)));
    else if (name == "ReadOnly")
        Edit()->setReadOnly(reader.Bool(value));
    else
        return TControl::ReadProperty(name, value, reader);
    return true;
}

// ---- TCheckBox

TCheckBox::TCheckBox(TComponent* owner) : TControl(owner, new QCheckBox) {
    // clicked comes from the user's clicks and not from setChecked, so SetChecked does not run
    // Click.
    QObject::connect(Box(), &QCheckBox::clicked, Box(), [this] { Click(); });
}

bool TCheckBox::Checked() const { return Box()->isChecked(); }
void TCheckBox::SetChecked(bool checked) { Box()->setChecked(checked); }
AnsiString TCheckBox::Caption() const { return QStringToAnsi(Box()->text()); }
void TCheckBox::SetCaption(const AnsiString& caption) { Box()->setText(AnsiToQString(caption)); }

bool TCheckBox::ReadProperty(const std::string& name, const FormValue& value, FormReader& reader) {
    if (name == "Checked")
        SetChecked(reader.Bool(value));
    else
        return TControl::ReadProperty(name, value, reader);
    return true;
}

// ---- TPanel

class PanelWidget : public QWidget {
public:
    explicit PanelWidget(TPanel* panel) : panel_(panel) { setAutoFillBackground(true); }

protected:
    // Draws the outer bevel, then the inner one inside what is left, shrinking rect by a pixel per
    // ring. With BevelWidth 2 and both bevels set, the outer takes insets 0 and 1, the inner 2 and
    // 3.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QRect rect = this->rect();
        const QColor light = palette().color(QPalette::Light);
        const QColor dark = palette().color(QPalette::Dark);
        auto bevel = [&](TBevelCut cut) {
            if (cut == bvNone) return;
            for (int i = 0; i < panel_->BevelWidth(); ++i) {
                if (cut != bvSpace) {
                    const QColor topLeft = cut == bvRaised ? light : dark;
                    const QColor bottomRight = cut == bvRaised ? dark : light;
                    painter.setPen(topLeft);
                    painter.drawLine(rect.topLeft(), rect.topRight());
                    painter.drawLine(rect.topLeft(), rect.bottomLeft());
                    // Drawn second, so this colour wins the two corner pixels shared with the top
                    // and left lines.
                    painter.setPen(bottomRight);
                    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
                    painter.drawLine(rect.topRight(), rect.bottomRight());
                }
                rect.adjust(1, 1, -1, -1);
            }
        };
        bevel(panel_->BevelOuter());
        bevel(panel_->BevelInner());
    }

private:
    TPanel* panel_;
};

// The panel's own fields are not yet initialized when this is passed on, so PanelWidget's
// constructor may store the pointer but not read the bevels.
TPanel::TPanel(TComponent* owner) : TWinControl(owner, new PanelWidget(this)) {}

// Must take off the same border that paintEvent draws: a 100 by 50 panel with both bevels set and
// BevelWidth 2 leaves 92 by 42 at (4, 4).
QRect TPanel::ClientRect() const {
    int border = 0;
    if (bevelOuter_ != bvNone) border += bevelWidth_;
    if (bevelInner_ != bvNone) border += bevelWidth_;
    return QRect(0, 0, Width(), Height()).adjusted(border, border, -border, -border);
}

bool TPanel::ReadProperty(const std::string& name, const FormValue& value, FormReader& reader) {
    auto cut = [&] {
        // The names stand in the order of TBevelCut, because the result is cast straight to it.
        return static_cast<TBevelCut>(reader.Enum(value, {"bvNone", "bvLowered", "bvRaised", "bvSpace"}));
    };
    if (name == "BevelInner")
        bevelInner_ = cut();
    else if (name == "BevelOuter")
        bevelOuter_ = cut();
    else if (name == "BevelWidth")
        bevelWidth_ = static_cast<int>(reader.Int(value));
    else
        return TWinControl::ReadProperty(name, value, reader);
    Widget()->update();
    return true;
}

// ---- TRadioGroup

TRadioGroup::TRadioGroup(TComponent* owner) : TControl(owner, new QGroupBox) {
    new QVBoxLayout(Box());
    Box()->layout()->setContentsMargins(8, 2, 4, 4);
    Box()->layout()->setSpacing(0);
    // Each change to the items rebuilds all buttons, so one Assign is cheaper than many Add calls.
    items_.OnChange = [this] { RebuildButtons(); };
}

AnsiString TRadioGroup::Caption() const { return QStringToAnsi(Box()->title()); }
void TRadioGroup::SetCaption(const AnsiString& caption) { Box()->setTitle(AnsiToQString(caption)); }

void TRadioGroup::SetItemIndex(int index) {
    // With three items, 3 or -2 becomes -1, which leaves every button unchecked.
    if (index < -1 || index >= items_.Count()) index = -1;
    itemIndex_ = index;
    const auto buttons = Box()->findChildren<QRadioButton*>(QString(), Qt::FindDirectChildrenOnly);
    for (int i = 0; i < buttons.size(); ++i) {
        // An auto-exclusive group refuses to uncheck its checked button, so exclusivity is lifted
        // while the state is set; otherwise index -1 could not clear the selection.
        buttons[i]->setAutoExclusive(false);
        buttons[i]->setChecked(i == index);
        buttons[i]->setAutoExclusive(true);
    }
}

void TRadioGroup::RebuildButtons() {
    // Deleted at once rather than later, so that SetItemIndex below finds just the new buttons, in
    // item order.
    for (QRadioButton* old : Box()->findChildren<QRadioButton*>(QString(), Qt::FindDirectChildrenOnly))
        delete old;
    for (int i = 0; i < items_.Count(); ++i) {
        auto* button = new QRadioButton(AnsiToQString(items_.Strings(i)), Box());
        Box()->layout()->addWidget(button);
        QObject::connect(button, &QRadioButton::clicked, button, [this, i] {
            // Stored before Click, so a handler that reads ItemIndex sees the new choice.
            itemIndex_ = i;
            Click();
        });
    }
    // The selection survives by position, not by text; index 2 falls back to -1 when just two
    // items remain.
    SetItemIndex(itemIndex_);
}

bool TRadioGroup::ReadProperty(const std::string& name, const FormValue& value, FormReader& reader) {
    if (name == "Items.Strings")
        items_.Assign(reader.Strings(value));
    else if (name == "ItemIndex")
        itemIndex_ = static_cast<int>(reader.Int(value));  // items may follow
    else if (name == "Columns") {
        if (reader.Int(value) != 1) reader.Fail(value, "só uma coluna é suportada");
    } else
        return TControl::ReadProperty(name, value, reader);
    return true;
}

// An ItemIndex read after the items was merely stored; this checks its range and marks the button.
void TRadioGroup::Loaded() { SetItemIndex(itemIndex_); }
