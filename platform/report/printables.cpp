// Printables: their band membership and their properties as form descriptions give them.
#include "printables.h"

#include "form_reader.h"
#include "quick_rep.h"

TQRPrintable::TQRPrintable(TComponent* owner) : TComponent(owner) {}

// Leaves the band, so that it keeps no pointer to a destroyed printable.
TQRPrintable::~TQRPrintable() { SetBand(nullptr); }

// Detaches from the old band before attaching to the new one, so a printable is never in two
// bands. Null just takes it out.
void TQRPrintable::SetBand(TQRBand* band) {
    if (band_) band_->Detach(this);
    band_ = band;
    if (band_) band_->Attach(this);
}

// The form reader calls this for an object nested in another. False, as for a printable placed
// directly on the form, makes the reader raise its error.
bool TQRPrintable::SetParentComponent(TComponent* parent) {
    auto* band = dynamic_cast<TQRBand*>(parent);
    if (!band) return false;
    SetBand(band);
    return true;
}

// Returns true when the name is known and false when nobody knows it, which the reader reports; a
// bad value raises from the converter instead. Names not handled here are offered to size_, frame_
// and the base class in turn, and the first to accept ends the search.
bool TQRPrintable::ReadProperty(const std::string& name, const FormValue& value, FormReader& reader) {
    if (name == "Left")
        SetLeft(static_cast<int>(reader.Int(value)));
    else if (name == "Top")
        SetTop(static_cast<int>(reader.Int(value)));
    else if (name == "Width")
        SetWidth(static_cast<int>(reader.Int(value)));
    else if (name == "Height")
        SetHeight(static_cast<int>(reader.Int(value)));
    else if (name == "Visible")
        visible_ = reader.Bool(value);
    else
        return size_.ReadProperty(name, value, reader) || frame_.ReadProperty(name, value, reader) ||
               TComponent::ReadProperty(name, value, reader);
    return true;
}

// The enum indexes are cast, so both lists must keep the order of their types: "bsClear" gives 1.
// A shape other than the one listed raises.
bool TQRShape::ReadProperty(const std::string& name, const FormValue& value, FormReader& reader) {
    if (name == "Shape")
        shape_ = static_cast<TShapeType>(reader.Enum(value, {"qrsRectangle"}));
    else if (name == "Brush.Style")
        brush_.SetStyle(static_cast<TBrushStyle>(reader.Enum(value, {"bsSolid", "bsClear"})));
    else if (name == "Brush.Color")
        brush_.SetColor(reader.Color(value));
    else
        return TQRPrintable::ReadProperty(name, value, reader);
    return true;
}

// The prefix is cut off before font_ sees the name: "Font.Color" arrives as "Color". "FontSize"
// has no dot and needs its own branch.
bool TQRTextPrintable::ReadProperty(const std::string& name, const FormValue& value, FormReader& reader) {
    if (name == "Alignment")
        alignment_ = ReadAlignment(value, reader);
    else if (name == "AutoStretch")
        autoStretch_ = reader.Bool(value);
    else if (name == "Color")
        color_ = reader.Color(value);
    else if (name == "ParentFont")
        parentFont_ = reader.Bool(value);
    else if (name == "FontSize")
        font_.SetSize(static_cast<int>(reader.Int(value)));
    else if (name.rfind("Font.", 0) == 0)
        return font_.ReadProperty(name.substr(5), value, reader);
    else
        return TQRPrintable::ReadProperty(name, value, reader);
    return true;
}

// Own names are tried first and the rest climbs through TQRTextPrintable to TQRPrintable, so a
// name handled here never reaches them.
bool TQRLabel::ReadProperty(const std::string& name, const FormValue& value, FormReader& reader) {
    if (name == "Caption")
        caption_ = reader.Str(value);
    else if (name == "AutoSize")
        autoSize_ = reader.Bool(value);
    else if (name == "WordWrap")
        wordWrap_ = reader.Bool(value);
    else if (name == "AlignToBand")
        alignToBand_ = reader.Bool(value);
    else if (name == "Transparent")
        transparent_ = reader.Bool(value);
    else
        return TQRTextPrintable::ReadProperty(name, value, reader);
    return true;
}

// The dotted name is matched whole, and a list item that is not a string raises before lines_ is
// changed.
bool TQRRichText::ReadProperty(const std::string& name, const FormValue& value, FormReader& reader) {
    if (name == "Lines.Strings")
        lines_.Assign(reader.Strings(value));
    else
        return TQRTextPrintable::ReadProperty(name, value, reader);
    return true;
}
