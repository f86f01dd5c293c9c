// Push buttons with an optional glyph: speed buttons (never take focus) and bitmap buttons.
#pragma once

#include <QImage>
#include <QPushButton>
#include <QToolButton>

#include "control.h"

// Glyph handling shared by both button kinds: a strip of NumGlyphs images (normal, disabled, ...).
class TButtonControl : public TControl {
public:
    TButtonControl(TComponent* owner, QAbstractButton* button);
    AnsiString Caption() const override;
    void SetCaption(const AnsiString& caption) override;
    QPalette::ColorRole TextRole() const override { return QPalette::ButtonText; }
    bool HasGlyph() const { return !glyph_.isNull(); }
    bool ReadProperty(const std::string& name, const FormValue& value, FormReader& reader) override;
    void Loaded() override;

protected:
    QAbstractButton* Button() const { return static_cast<QAbstractButton*>(Widget()); }

private:
    QImage glyph_;
    int numGlyphs_ = 1;
};

class TSpeedButton : public TButtonControl {
public:
    explicit TSpeedButton(TComponent* owner);
    const char* ClassName() const override { return "TSpeedButton"; }
};

class TBitBtn : public TButtonControl {
public:
    explicit TBitBtn(TComponent* owner);
    const char* ClassName() const override { return "TBitBtn"; }
};
