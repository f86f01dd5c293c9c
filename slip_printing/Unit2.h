// The report page: a form that is never shown, holding the report of one bet-slip page. Everything it is
// lies in its form description; other units reach its shapes and labels through its components.
#pragma once

#include "form.h"
#include "quick_rep.h"

class TForm2 : public TForm {
public:
    explicit TForm2(TComponent* owner);  // reads its form description
    const char* ClassName() const override { return "TForm2"; }

    TQuickRep* QuickRep1 = nullptr;
    TQRBand* DetailBand1 = nullptr;
    TQRRichText* dezenas04 = nullptr;
    TQRRichText* dezenas03 = nullptr;
    TQRRichText* dezenas02 = nullptr;
    TQRRichText* dezenas01 = nullptr;

    bool Scaled() const { return scaled_; }

    bool ReadProperty(const std::string& name, const FormValue& value, FormReader& reader) override;

private:
    bool scaled_ = true;
};

// The page of the printing run in progress; nullptr outside a run.
extern TForm2* Form2;
