// The report page, created from forms/Unit2.dfm.
#include "Unit2.h"

#include "exceptions.h"
#include "form_reader.h"

TForm2* Form2 = nullptr;

TForm2::TForm2(TComponent* owner) : TForm(owner) {
    // The static initialiser runs on the first construction only, and comes before the description
    // is read.
    static const bool registered = (RegisterReportComponents(), true);  // once per process
    (void)registered;
    ReadDescription(":/forms/Unit2.dfm");
    // Runs after reading, when the components can be found by name. A component that is missing or
    // of another type casts to null, and both cases throw.
    auto bind = [this](auto*& field, const char* name) {
        field = dynamic_cast<std::remove_reference_t<decltype(field)>>(FindComponent(name));
        if (!field) throw EReadError(std::string("Componente ausente na descrição do formulário: ") + name);
    };
    bind(QuickRep1, "QuickRep1");
    bind(DetailBand1, "DetailBand1");
    bind(dezenas04, "dezenas04");
    bind(dezenas03, "dezenas03");
    bind(dezenas02, "dezenas02");
    bind(dezenas01, "dezenas01");
}

// Only Scaled is kept here; other names go to TForm.
bool TForm2::ReadProperty(const std::string& name, const FormValue& value, FormReader& reader) {
    if (name != "Scaled") return TForm::ReadProperty(name, value, reader);
    scaled_ = reader.Bool(value);
    return true;
}
