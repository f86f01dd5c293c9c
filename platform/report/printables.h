// Printables of a report band: shapes, labels and rich-text blocks. They are plain components holding
// their own values (a report page is never shown), placed in millimetres from the band's corner.
#pragma once

#include <memory>

#include "classes.h"
#include "component.h"
#include "report_types.h"

class QRectF;
class TQRBand;
struct ReportPaintContext;

class TQRPrintable : public TComponent {
public:
    explicit TQRPrintable(TComponent* owner);
    ~TQRPrintable() override;
    const char* ClassName() const override { return "TQRPrintable"; }

    TQRPrintableSize* Size() { return &size_; }
    const TQRPrintableSize* Size() const { return &size_; }
    // Pixel view of the same geometry at 96 pixels per inch; setting either view updates the other.
    int Left() const { return PixelsFromMm(size_.Left()); }
    int Top() const { return PixelsFromMm(size_.Top()); }
    int Width() const { return PixelsFromMm(size_.Width()); }
    int Height() const { return PixelsFromMm(size_.Height()); }
    void SetLeft(int px) { size_.SetLeft(MmFromPixels(px)); }
    void SetTop(int px) { size_.SetTop(MmFromPixels(px)); }
    void SetWidth(int px) { size_.SetWidth(MmFromPixels(px)); }
    void SetHeight(int px) { size_.SetHeight(MmFromPixels(px)); }

    bool Visible() const { return visible_; }
    void SetVisible(bool visible) { visible_ = visible; }
    TQRFrame* Frame() { return &frame_; }

    // The band it prints on: the object it is nested in in the description. Setting it moves the
    // printable to the end of the new band's print order.
    TQRBand* Band() const { return band_; }
    void SetBand(TQRBand* band);

    bool SetParentComponent(TComponent* parent) override;
    bool ReadProperty(const std::string& name, const FormValue& value, FormReader& reader) override;

    // Paints it on the page (report_paint.cpp); a printable of zero size paints nothing.
    virtual void Paint(const ReportPaintContext& context) const = 0;

protected:
    // The frame's lines along the edges of `area`, inside it.
    void PaintFrame(const ReportPaintContext& context, const QRectF& area) const;

private:
    friend class TQRBand;
    TQRPrintableSize size_;
    TQRFrame frame_;
    bool visible_ = true;
    TQRBand* band_ = nullptr;
};

class TQRShape : public TQRPrintable {
public:
    using TQRPrintable::TQRPrintable;
    const char* ClassName() const override { return "TQRShape"; }

    TShapeType Shape() const { return shape_; }
    TBrush* Brush() { return &brush_; }
    const TBrush* Brush() const { return &brush_; }
    TPen* Pen() { return &pen_; }

    bool ReadProperty(const std::string& name, const FormValue& value, FormReader& reader) override;
    void Paint(const ReportPaintContext& context) const override;

private:
    TShapeType shape_ = qrsRectangle;
    TBrush brush_;
    TPen pen_;
};

// Text on the page: a label's caption, a rich-text block's lines. A text printable with ParentFont
// prints in the report's font.
class TQRTextPrintable : public TQRPrintable {
public:
    using TQRPrintable::TQRPrintable;

    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment alignment) { alignment_ = alignment; }
    bool AutoStretch() const { return autoStretch_; }
    TColor Color() const { return color_; }
    void SetColor(TColor color) { color_ = color; }
    TQRFont* Font() { return &font_; }
    bool ParentFont() const { return parentFont_; }

    bool ReadProperty(const std::string& name, const FormValue& value, FormReader& reader) override;

protected:
    const TQRFont& PrintFont(const ReportPaintContext& context) const;

private:
    TAlignment alignment_ = taLeftJustify;
    bool autoStretch_ = false;
    TColor color_ = clWhite;
    TQRFont font_;
    bool parentFont_ = false;
};

class TQRLabel : public TQRTextPrintable {
public:
    using TQRTextPrintable::TQRTextPrintable;
    const char* ClassName() const override { return "TQRLabel"; }

    AnsiString Caption() const { return caption_; }  // cp1252 bytes
    void SetCaption(const AnsiString& caption) { caption_ = caption; }
    // AutoSize: the label is as high as its text, and as wide as its text unless it wraps; either way its
    // background covers its text only. WordWrap: the caption breaks into lines within the label's width.
    bool AutoSize() const { return autoSize_; }
    bool WordWrap() const { return wordWrap_; }
    // The alignment then applies across the whole band.
    bool AlignToBand() const { return alignToBand_; }
    bool Transparent() const { return transparent_; }

    bool ReadProperty(const std::string& name, const FormValue& value, FormReader& reader) override;
    void Paint(const ReportPaintContext& context) const override;

private:
    AnsiString caption_;
    bool autoSize_ = true;
    bool wordWrap_ = false;
    bool alignToBand_ = false;
    bool transparent_ = false;
};

// A block of lines, top down, each broken within the block's width; with AutoStretch the block grows
// down with its lines, otherwise they are cut at its height.
class TQRRichText : public TQRTextPrintable {
public:
    using TQRTextPrintable::TQRTextPrintable;
    const char* ClassName() const override { return "TQRRichText"; }

    TStrings* Lines() { return &lines_; }
    const TStringList* Lines() const { return &lines_; }
    // The page is painted whenever it is output, so there is nothing to refresh.
    void Repaint() {}

    bool ReadProperty(const std::string& name, const FormValue& value, FormReader& reader) override;
    void Paint(const ReportPaintContext& context) const override;

private:
    TStringList lines_;
};
