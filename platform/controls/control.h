// TControl and TWinControl: a component that owns one Qt widget, placed by left/top/width/height and
// aligned inside its parent the classic way (top, bottom, left, right, then client).
#pragma once

#include <QPalette>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <vector>

#include "component.h"
#include "graphics_types.h"

class TControl;
class TWinControl;

// A control's font. Face, size and style live in the widget's QFont; the symbolic colour (clWindowText
// is not black) is kept here and applied to the widget's palette.
class TFont {
public:
    explicit TFont(TControl* control) : control_(control) {}
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    QString Name() const;
    void SetName(const QString& name);
    int Height() const;  // negative: character height in pixels
    void SetHeight(int height);
    bool Bold() const;
    void SetBold(bool bold);
    void SetStyle(bool bold, bool italic, bool underline);

private:
    TControl* control_;
    TColor color_ = clWindowText;
};

class TControl : public TComponent {
public:
    TControl(TComponent* owner, QWidget* widget);
    ~TControl() override;
    const char* ClassName() const override { return "TControl"; }

    QWidget* Widget() const { return widget_; }
    TWinControl* Parent() const { return parent_; }
    virtual void SetParent(TWinControl* parent);

    int Left() const { return widget_->x(); }
    int Top() const { return widget_->y(); }
    int Width() const { return widget_->width(); }
    int Height() const { return widget_->height(); }
    void SetLeft(int v) { SetBounds(v, Top(), Width(), Height()); }
    void SetTop(int v) { SetBounds(Left(), v, Width(), Height()); }
    void SetWidth(int v) { SetBounds(Left(), Top(), v, Height()); }
    void SetHeight(int v) { SetBounds(Left(), Top(), Width(), v); }
    virtual void SetBounds(int left, int top, int width, int height);

    TAlign Align() const { return align_; }
    void SetAlign(TAlign align);
    bool Visible() const { return visible_; }
    virtual void SetVisible(bool visible);
    bool Enabled() const { return widget_->isEnabled(); }
    void SetEnabled(bool enabled) { widget_->setEnabled(enabled); }
    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor cursor);
    AnsiString Hint() const;
    void SetHint(const AnsiString& hint);
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    TFont* Font() { return &font_; }

    virtual AnsiString Caption() const { return AnsiString(); }
    virtual void SetCaption(const AnsiString&) {}

    TNotifyEvent OnClick;
    // Runs OnClick through the application's event dispatch.
    void Click();

    bool ReadProperty(const std::string& name, const FormValue& value, FormReader& reader) override;

    // Palette role that the font colour paints.
    virtual QPalette::ColorRole TextRole() const { return QPalette::WindowText; }
    // Called after the font's face, size, style or colour changed.
    virtual void FontChanged() {}

protected:
    // Lets plain widgets (labels, pictures) report clicks.
    void EnableClickFromMouse();

private:
    friend class TWinControl;
    QPointer<QWidget> widget_;
    TWinControl* parent_ = nullptr;
    TAlign align_ = alNone;
    bool visible_ = true;
    TCursor cursor_ = crDefault;
    TColor color_ = clBtnFace;
    TFont font_{this};
    QString hint_;
    bool showHint_ = false;
};

class TWinControl : public TControl {
public:
    using TControl::TControl;
    ~TWinControl() override;
    const char* ClassName() const override { return "TWinControl"; }

    int ControlCount() const { return static_cast<int>(controls_.size()); }
    TControl* Controls(int index) const { return controls_.at(index); }
    void SetBounds(int left, int top, int width, int height) override;

    // Area that aligned children share: the widget's rectangle less any border.
    virtual QRect ClientRect() const { return QRect(0, 0, Width(), Height()); }
    // Places the aligned children; runs again for any child whose size changes.
    void AlignControls();

    // The widget that holds this control's children (the widget itself unless a subclass says otherwise).
    virtual QWidget* ChildHost() const { return Widget(); }

private:
    friend class TControl;
    std::vector<TControl*> controls_;
};
