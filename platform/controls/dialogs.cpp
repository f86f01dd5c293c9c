/*
 * Runs a file dialog by copying the component's properties into a request and handing it to the
 * application's user interface object, which decides how to ask.
 */
#include "dialogs.h"

#include "application.h"
#include "form_reader.h"

bool TOpenDialog::Execute() {
    FileDialogRequest request;
    request.save = IsSave();
    request.title = title_;
    request.initialDir = initialDir_;
    request.defaultExt = defaultExt_;
    request.filter = filter_;
    request.fileName = fileName_;
    // The request carries the name both ways; on cancel the function returns before copying it
    // back, so the earlier FileName stays.
    if (!Application->Ui().ExecuteFileDialog(request)) return false;
    fileName_ = request.fileName;
    return true;
}

bool TOpenDialog::ReadProperty(const std::string& name, const FormValue& value, FormReader& reader) {
    if (name == "InitialDir")
        initialDir_ = reader.Str(value);
    else if (name == "DefaultExt")
        defaultExt_ = reader.Str(value);
    else if (name == "Filter")
        filter_ = reader.Str(value);
    else if (name == "FileName")
        fileName_ = reader.Str(value);
    else if (name == "Title")
        title_ = reader.Str(value);
    else
        return TComponent::ReadProperty(name, value, reader);
    return true;
}
