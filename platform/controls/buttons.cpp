/*
 * Adapts Qt buttons to the form's control model: Qt's clicked signal is passed on to Click, and
 * captions are converted between the two string types. ReadProperty only collects the glyph strip
 * and its image count. Loaded builds the icon from them afterwards, so the two properties may come
 * in either order.
 */
#include "buttons.h"

#include <QIcon>

#include "form_reader.h"
#include "picture_loader.h"

TButtonControl::TButtonControl(TComponent* owner, QAbstractButton* button) : TControl(owner, button) {
    // The button is also the context object, so the connection ends when the button is destroyed.
    QObject::connect(button, &QAbstractButton::clicked, button, [this] { Click(); });
}

AnsiString TButtonControl::Caption() const { return QStringToAnsi(Button()->text()); }
void TButtonControl::SetCaption(const AnsiString& caption) { Button()->setText(AnsiToQString(caption)); }

bool TButtonControl::ReadProperty(const std::string& name, const FormValue& value, FormReader& reader) {
    if (name == "Glyph.FileName")
        glyph_ = reader.Picture(value);
    else if (name == "NumGlyphs")
        numGlyphs_ = static_cast<int>(reader.Int(value));
    else
        return TControl::ReadProperty(name, value, reader);
    return true;
}

void TButtonControl::Loaded() {
    if (glyph_.isNull()) return;
    QIcon icon;
    icon.addPixmap(GlyphPixmap(glyph_, numGlyphs_, 0), QIcon::Normal);
    if (numGlyphs_ > 1) icon.addPixmap(GlyphPixmap(glyph_, numGlyphs_, 1), QIcon::Disabled);
    Button()->setIcon(icon);
    // One image's share of the strip: 32 pixels with two images give a 16-pixel icon. The lower
    // limit of 1 keeps a count of zero from dividing.
    Button()->setIconSize(QSize(glyph_.width() / std::max(1, numGlyphs_), glyph_.height()));
}

TSpeedButton::TSpeedButton(TComponent* owner) : TButtonControl(owner, new QToolButton) {
    auto* button = static_cast<QToolButton*>(Button());
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
}

TBitBtn::TBitBtn(TComponent* owner) : TButtonControl(owner, new QPushButton) {}
