// Builds a form from its parsed description: creates registered classes by name in description order
// (which becomes the form's ownership order), places controls in their parents, sets properties by name
// and binds event handlers by name through the form's method table.
#pragma once

#include <QImage>
#include <QString>
#include <string>
#include <vector>

#include "ansi_string.h"
#include "component.h"
#include "form_parser.h"
#include "graphics_types.h"

class TForm;

class FormReader {
public:
    explicit FormReader(TForm* root, std::string sourceName);

    // Reads a description from a file (usually a Qt resource) into the root form.
    void ReadFile(const QString& fileName);
    void Read(const FormObject& tree);

    [[noreturn]] void Fail(const FormValue& value, const std::string& problem) const;

    int64_t Int(const FormValue& v) const;
    double Float(const FormValue& v) const;
    bool Bool(const FormValue& v) const;
    AnsiString Str(const FormValue& v) const;  // as cp1252
    QString QStr(const FormValue& v) const;
    const std::string& Ident(const FormValue& v) const;
    std::vector<std::string> SetItems(const FormValue& v) const;
    std::vector<AnsiString> Strings(const FormValue& v) const;  // a list of strings
    TColor Color(const FormValue& v) const;
    TCursor Cursor(const FormValue& v) const;
    TAlign Align(const FormValue& v) const;
    QImage Picture(const FormValue& v) const;  // a picture file next to the description
    TNotifyEvent Event(const FormValue& v) const;
    // A font's style set ([fsBold, fsItalic, fsUnderline]); any other item is an error.
    struct FontStyle {
        bool bold = false, italic = false, underline = false;
    };
    FontStyle FontStyles(const FormValue& v) const;
    // Maps an identifier to one of the names given, in order (0, 1, ...).
    int Enum(const FormValue& v, std::initializer_list<const char*> names) const;

private:
    void ReadProperties(TComponent* component, const FormObject& object);

    TForm* root_;
    std::string source_;
    std::string currentObject_;
};
