// Reading and conversions of the report pack's value types.
#include "report_types.h"

#include <cmath>

#include "form_reader.h"

// Rounds to the nearest whole pixel, halves away from zero: 25.4 mm gives 96, and the 215.9 mm
// width of Letter gives 816.
int PixelsFromMm(double mm) {
    return static_cast<int>(std::lround(mm * kReportPixelsPerInch / kMillimetresPerInch));
}

// Stores the value for a name it knows; false means the name is none of these four and no field
// was changed.
bool TQRPrintableSize::ReadProperty(const std::string& name, const FormValue& value, FormReader& reader) {
    if (name == "Size.Left")
        left_ = reader.Float(value);
    else if (name == "Size.Top")
        top_ = reader.Float(value);
    else if (name == "Size.Height")
        height_ = reader.Float(value);
    else if (name == "Size.Width")
        width_ = reader.Float(value);
    else
        return false;
    return true;
}

// Frame.Style is read and its result dropped, since no field holds a line style; the name still
// counts as handled.
bool TQRFrame::ReadProperty(const std::string& name, const FormValue& value, FormReader& reader) {
    if (name == "Frame.Color")
        color_ = reader.Color(value);
    else if (name == "Frame.Width")
        width_ = static_cast<int>(reader.Int(value));
    else if (name == "Frame.DrawTop")
        top_ = reader.Bool(value);
    else if (name == "Frame.DrawBottom")
        bottom_ = reader.Bool(value);
    else if (name == "Frame.DrawLeft")
        left_ = reader.Bool(value);
    else if (name == "Frame.DrawRight")
        right_ = reader.Bool(value);
    else if (name == "Frame.Style")
        reader.Enum(value, {"psSolid"});  // the only line style the pack draws
    else
        return false;
    return true;
}

// Name, height and style all go into the cached QFont, so each of their setters must clear
// fontValid_ or PaintFont would keep returning the old face. Colour is not part of a QFont and
// needs no such step.
void TQRFont::SetName(const QString& name) {
    name_ = name;
    fontValid_ = false;
}

void TQRFont::SetHeight(int height) {
    height_ = height;
    fontValid_ = false;
}

void TQRFont::SetStyle(bool bold, bool italic, bool underline) {
    bold_ = bold;
    italic_ = italic;
    underline_ = underline;
    fontValid_ = false;
}

// Stored as a negative height in whole pixels, so the point size may shift a little: 8 points is
// 10.67 pixels, kept as -11, which PaintFont turns into 8.25 points; 12 points is exactly -16.
void TQRFont::SetSize(int points) {
    SetHeight(-static_cast<int>(std::lround(points * kReportPixelsPerInch / 72.0)));
}

// Built on first use after a change and kept in mutable members. The reference is to that member,
// so a later rebuild changes what it refers to.
const QFont& TQRFont::PaintFont() const {
    if (!fontValid_) {
        const bool sans = name_.compare("Arial", Qt::CaseInsensitive) == 0 ||
                          name_.compare("MS Sans Serif", Qt::CaseInsensitive) == 0;
        // Starts from a fresh QFont, so size and style must be set again after it. A height of 0
        // is taken as 1 below, because Qt needs a point size above zero.
        font_ = QFont(sans ? QStringLiteral("Liberation Sans") : name_);
        // A negative height is the character height, a positive one the cell height; both are taken as
        // the em size, in points so that every device scales it to its own resolution.
        font_.setPointSizeF(std::max(1, std::abs(height_)) * 72.0 / kReportPixelsPerInch);
        font_.setBold(bold_);
        font_.setItalic(italic_);
        font_.setUnderline(underline_);
        font_.setHintingPreference(QFont::PreferNoHinting);
        fontValid_ = true;
    }
    return font_;
}

// Size and Height both end in height_, so whichever is read last wins.
bool TQRFont::ReadProperty(const std::string& name, const FormValue& value, FormReader& reader) {
    if (name == "Name")
        SetName(reader.QStr(value));
    else if (name == "Height")
        SetHeight(static_cast<int>(reader.Int(value)));
    else if (name == "Size")
        SetSize(static_cast<int>(reader.Int(value)));
    else if (name == "Color")
        color_ = reader.Color(value);
    else if (name == "Charset")
        reader.Enum(value, {"DEFAULT_CHARSET", "ANSI_CHARSET"});  // the text is always Windows-1252
    else if (name == "Style") {
        const FormReader::FontStyle style = reader.FontStyles(value);
        SetStyle(style.bold, style.italic, style.underline);
    } else
        return false;
    return true;
}

// A top byte of 0xFF marks a system colour, whose index is the low byte.
QColor ReportColor(TColor color) {
    if ((static_cast<uint32_t>(color) & 0xFF000000u) == 0xFF000000u) {
        switch (color & 0xFF) {
            case 0x05:  // clWindow
                return Qt::white;
            case 0x08:  // clWindowText
            case 0x12:  // clBtnText
                return Qt::black;
            default:  // clBtnFace and the other face colours
                return QColor(0xF0, 0xF0, 0xF0);
        }
    }
    // Red is in the lowest byte: 0x00FF8000 gives red 0, green 128, blue 255.
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

// The identifiers must stay in the order of TAlignment, as the result is cast straight to it.
TAlignment ReadAlignment(const FormValue& value, FormReader& reader) {
    return static_cast<TAlignment>(reader.Enum(value, {"taLeftJustify", "taRightJustify", "taCenter"}));
}
