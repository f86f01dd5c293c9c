// Value types of the report pack: units and enumerations, a printable's size in millimetres, brush, pen,
// frame and font of a printable (no widget behind any of them).
#pragma once

#include <QFont>
#include <QString>
#include <string>

#include "graphics_types.h"

struct FormValue;
class FormReader;

enum TQRUnit { MM };           // the only unit the program uses
enum TQRPaperSize { Letter };  // 215.9 x 279.4 mm
enum TPrinterOrientation { poPortrait, poLandscape };
enum TQRBandType { rbDetail };
enum TBrushStyle { bsSolid, bsClear };
enum TShapeType { qrsRectangle };
enum TAlignment { taLeftJustify, taRightJustify, taCenter };

// Pixel bounds of the pack are at 96 pixels per inch.
constexpr double kReportPixelsPerInch = 96.0;
constexpr double kMillimetresPerInch = 25.4;
inline double MmFromPixels(int px) { return px * kMillimetresPerInch / kReportPixelsPerInch; }
int PixelsFromMm(double mm);

// Position and size in millimetres from the band's top-left corner.
class TQRPrintableSize {
public:
    double Left() const { return left_; }
    void SetLeft(double mm) { left_ = mm; }
    double Top() const { return top_; }
    void SetTop(double mm) { top_ = mm; }
    double Height() const { return height_; }
    void SetHeight(double mm) { height_ = mm; }
    double Width() const { return width_; }
    void SetWidth(double mm) { width_ = mm; }

    // "Size.Left" and its kin (millimetres) from a form description.
    bool ReadProperty(const std::string& name, const FormValue& value, FormReader& reader);

private:
    double left_ = 0, top_ = 0, height_ = 0, width_ = 0;
};

// The fill of a shape; the classic default is solid white.
class TBrush {
public:
    TBrushStyle Style() const { return style_; }
    void SetStyle(TBrushStyle style) { style_ = style; }
    TColor Color() const { return color_; }
    void SetColor(TColor color) { color_ = color; }

private:
    TBrushStyle style_ = bsSolid;
    TColor color_ = clWhite;
};

// The outline of a shape: solid black, 1 pixel wide, that is 1/96 inch on paper.
class TPen {
public:
    TColor Color() const { return clBlack; }
    int Width() const { return 1; }
};

// Lines drawn along a printable's edges, Width pixels (1/96 inch) thick.
class TQRFrame {
public:
    TColor Color() const { return color_; }
    int Width() const { return width_; }
    bool DrawTop() const { return top_; }
    bool DrawBottom() const { return bottom_; }
    bool DrawLeft() const { return left_; }
    bool DrawRight() const { return right_; }
    bool AnyLine() const { return top_ || bottom_ || left_ || right_; }

    // "Frame.DrawTop" and its kin.
    bool ReadProperty(const std::string& name, const FormValue& value, FormReader& reader);

private:
    TColor color_ = clBlack;
    int width_ = 1;
    bool top_ = false, bottom_ = false, left_ = false, right_ = false;
};

// A printable's font: face, height (negative: character height in pixels at 96 per inch), colour, style.
class TQRFont {
public:
    QString Name() const { return name_; }
    void SetName(const QString& name);
    int Height() const { return height_; }
    void SetHeight(int height);
    TColor Color() const { return color_; }
    void SetColor(TColor color) { color_ = color; }
    bool Bold() const { return bold_; }
    bool Italic() const { return italic_; }
    bool Underline() const { return underline_; }
    void SetStyle(bool bold, bool italic, bool underline);
    // Size in points, the other view of Height.
    void SetSize(int points);

    // The face to paint with, device independent (sized in points, no hinting), so that a line breaks
    // at the same word on the screen and on paper. "Arial" and "MS Sans Serif" are Liberation Sans.
    const QFont& PaintFont() const;

    // "Font.Name" and its kin (the part after "Font.").
    bool ReadProperty(const std::string& name, const FormValue& value, FormReader& reader);

private:
    QString name_ = "MS Sans Serif";
    int height_ = -11;
    TColor color_ = clWindowText;
    bool bold_ = false, italic_ = false, underline_ = false;
    mutable QFont font_;
    mutable bool fontValid_ = false;
};

// Colours on paper: system colours are their classic light-theme values (window text black, window
// white), whatever the desktop's theme.
QColor ReportColor(TColor color);

// Reads an alignment identifier.
TAlignment ReadAlignment(const FormValue& value, FormReader& reader);
