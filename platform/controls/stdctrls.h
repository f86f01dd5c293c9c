// Standard controls: labels, edit boxes, check boxes, panels, radio groups.
#pragma once

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "classes.h"
#include "control.h"

// A text label that by default fits its size to the caption; changes of caption, font or AutoSize
// all end in AdjustSize.
class TLabel : public TControl {
public:
    explicit TLabel(TComponent* owner);
    const char* ClassName() const override { return "TLabel"; }
    AnsiString Caption() const override;
    void SetCaption(const AnsiString& caption) override;
    bool AutoSize() const { return autoSize_; }
    bool ReadProperty(const std::string& name, const FormValue& value, FormReader& reader) override;
    void FontChanged() override { AdjustSize(); }

private:
    // The cast holds because the constructor gives the base class a QLabel; the two must change
    // together.
    QLabel* Label() const { return static_cast<QLabel*>(Widget()); }
    void AdjustSize();
    bool autoSize_ = true;
};

// A one-line edit box whose caption and text are the same thing.
class TEdit : public TControl {
public:
    explicit TEdit(TComponent* owner);
    const char* ClassName() const override { return "TEdit"; }
    // The text as 8-bit characters; kept converted until the widget's text changes.
    const AnsiString& Text() const;
    void SetText(const AnsiString& text);
    AnsiString Caption() const override { return Text(); }
    void SetCaption(const AnsiString& text) override { SetText(text); }
    QPalette::ColorRole TextRole() const override { return QPalette::Text; }
    bool ReadProperty(const std::string& name, const FormValue& value, FormReader& reader) override;

private:
    QLineEdit* Edit() const { return static_cast<QLineEdit*>(Widget()); }
    // Mutable so that the const Text can fill it on demand; it is current only while textValid_ is
    // true.
    mutable AnsiString text_;
    mutable bool textValid_ = false;
};

class TCheckBox : public TControl {
public:
    explicit TCheckBox(TComponent* owner);
    const char* ClassName() const override { return "TCheckBox"; }
    bool Checked() const;
    void SetChecked(bool checked);
    AnsiString Caption() const override;
    void SetCaption(const AnsiString& caption) override;
    bool ReadProperty(const std::string& name, const FormValue& value, FormReader& reader) override;

private:
    QCheckBox* Box() const { return static_cast<QCheckBox*>(Widget()); }
};

// bvSpace takes up the bevel's width without drawing lines, while bvNone takes no room at all.
enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };

class TPanel : public TWinControl {
public:
    explicit TPanel(TComponent* owner);
    const char* ClassName() const override { return "TPanel"; }
    TBevelCut BevelInner() const { return bevelInner_; }
    TBevelCut BevelOuter() const { return bevelOuter_; }
    int BevelWidth() const { return bevelWidth_; }
    QRect ClientRect() const override;
    bool ReadProperty(const std::string& name, const FormValue& value, FormReader& reader) override;

private:
    friend class PanelWidget;
    TBevelCut bevelInner_ = bvNone;
    TBevelCut bevelOuter_ = bvRaised;
    // Pixels for each bevel, counted separately for the inner and the outer one.
    int bevelWidth_ = 1;
};

// A box of radio buttons generated from items_; the buttons are thrown away and made again
// whenever the list changes, so pointers to them must not be kept.
class TRadioGroup : public TControl {
public:
    explicit TRadioGroup(TComponent* owner);
    const char* ClassName() const override { return "TRadioGroup"; }
    AnsiString Caption() const override;
    void SetCaption(const AnsiString& caption) override;
    // The list belongs to the group, and editing it through this pointer rebuilds the buttons.
    TStrings* Items() { return &items_; }
    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int index);
    void Loaded() override;
    bool ReadProperty(const std::string& name, const FormValue& value, FormReader& reader) override;

private:
    QGroupBox* Box() const { return static_cast<QGroupBox*>(Widget()); }
    void RebuildButtons();
    TStringList items_;
    // -1 means no selection. While a form is being read it may lie outside the list, until Loaded
    // or a rebuild checks it.
    int itemIndex_ = -1;
};
