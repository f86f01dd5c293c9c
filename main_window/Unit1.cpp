// The main window: creation from its form description, the handler table, and the start-up handler.
#include "Unit1.h"

#include "exceptions.h"
#include "link_settings.h"

// The constructor does not assign it; that is left to the code that creates the form.
TForm1* Form1 = nullptr;
// Shared between units: CheckBox1Click recounts it from the grid, FormShow resets it, and
// BitBtn2Click stops after the report's heading lines when it is zero.
int32_t SelectedCount = 0;

TForm1::TForm1(TComponent* owner) : TForm(owner) {
    // Has to run before the binding, which looks up by name the components that the description
    // creates.
    ReadDescription(":/forms/Unit1.dfm");
    // The cast to the field's own pointer type gives null for an absent name and for a component
    // of another class alike, so either one throws here instead of leaving a null pointer for a
    // handler.
    auto bind = [this](auto*& field, const char* name) {
        field = dynamic_cast<std::remove_reference_t<decltype(field)>>(FindComponent(name));
        if (!field) throw EReadError(std::string("Componente ausente na descrição do formulário: ") + name);
    };
#define TFORM1_BIND_FIELD(type, name) bind(name, #name);
    TFORM1_FIELDS(TFORM1_BIND_FIELD)
#undef TFORM1_BIND_FIELD
}

TNotifyEvent TForm1::FindMethod(const std::string& name) {
    return FindMethodIn<TForm1>(this,
                                {
                                    {"BitBtn1Click", &TForm1::BitBtn1Click},
                                    {"BitBtn2Click", &TForm1::BitBtn2Click},
                                    {"CheckBox1Click", &TForm1::CheckBox1Click},
                                    {"FormShow", &TForm1::FormShow},
                                    {"PageControl1Change", &TForm1::PageControl1Change},
                                    {"BitBtn7Click", &TForm1::BitBtn7Click},
                                    {"gravarClick", &TForm1::gravarClick},
                                    {"Image2Click", &TForm1::Image2Click},
                                    {"Label18Click", &TForm1::Label18Click},
                                    {"SpeedButton101Click", &TForm1::SpeedButton101Click},
                                    {"BitBtn8Click", &TForm1::BitBtn8Click},
                                },
                                name);
}

void TForm1::FormShow(TObject*) {
    SelectedCount = 0;
    PageControl1->SetActivePage(TabSheet3);
    // The defaults go in first: they stay when there is no settings file, and also when reading it
    // throws, because both links are replaced only after the whole record is in.
    MuralLink = DefaultMuralLink();
    HeaderLink = DefaultHeaderLink();
    if (FileExists(kSettingsFileName)) {
        const TLinkSettings settings = ReadLinkSettings(kSettingsFileName);
        MuralLink = CountedString(settings.MuralLinkLength, settings.MuralLinkChars);
        HeaderLink = CountedString(settings.HeaderLinkLength, settings.HeaderLinkChars);
    }
}

// Does nothing, but the handler table takes its address, so it needs a definition.
void TForm1::BitBtn7Click(TObject*) {}
