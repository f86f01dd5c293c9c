// TForm: a top-level window built from its form description, with its handlers bound by name.
#pragma once

#include <string>

#include "control.h"

enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum TPosition { poDesigned, poDefault, poScreenCenter, poMainFormCenter };

class TForm : public TWinControl {
public:
    explicit TForm(TComponent* owner);
    const char* ClassName() const override { return "TForm"; }

    AnsiString Caption() const override;
    void SetCaption(const AnsiString& caption) override;
    int ClientWidth() const { return Width(); }
    int ClientHeight() const { return Height(); }
    TFormBorderStyle BorderStyle() const { return borderStyle_; }

    // Runs OnShow, then places the window as Position says and displays it.
    void Show();
    void Close();

    // The handler of that name, for the form reader; an empty function when the form has none.
    virtual TNotifyEvent FindMethod(const std::string& name);

    TNotifyEvent OnShow;

    bool ReadProperty(const std::string& name, const FormValue& value, FormReader& reader) override;
    void Loaded() override;

protected:
    // Creates the components of the description (a Qt resource) in this form.
    void ReadDescription(const QString& fileName);

private:
    TFormBorderStyle borderStyle_ = bsSizeable;
    TPosition position_ = poDesigned;
};

// Name-to-method table of a form class: {"BitBtn2Click", &TForm1::BitBtn2Click}, ...
template <class F>
TNotifyEvent FindMethodIn(F* form, std::initializer_list<std::pair<const char*, void (F::*)(TObject*)>> table,
                          const std::string& name) {
    // A plain loop variable: clang before version 16 cannot capture a structured binding.
    for (const auto& entry : table)
        if (name == entry.first)
            return [form, method = entry.second](TObject* sender) { (form->*method)(sender); };
    return {};
}
