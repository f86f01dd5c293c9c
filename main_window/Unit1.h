// The main window: every control of its form description under its own name, and its event handlers.
#pragma once

#include <cstdint>

#include "buttons.h"
#include "comctrls.h"
#include "dialogs.h"
#include "extctrls.h"
#include "form.h"
#include "rich_edit.h"
#include "stdctrls.h"
#include "web_browser.h"

// The named controls, in the order of the form description (the number buttons SpeedButton1 to
// SpeedButton100 are reached through the form's components).
// clang-format off
#define TFORM1_FIELDS(F) \
    F(TLabel, Label9) F(TLabel, Label10) F(TPanel, Panel11) F(TImage, Image3) F(TImage, Image4) \
    F(TLabel, Label28) F(TLabel, Label3) F(TPanel, Panel4) F(TImage, Image2) F(TStatusBar, StatusBar1) \
    F(TPanel, Panel2) F(TLabel, Label1) F(TEdit, Edit1) F(TPanel, Panel3) F(TLabel, Label5) \
    F(TLabel, Label22) F(TLabel, Label16) F(TPanel, Panel5) F(TLabel, Label4) F(TLabel, Label2) \
    F(TEdit, Edit2) F(TLabel, Label18) F(TRadioGroup, tipoconf) F(TPageControl, PageControl1) \
    F(TTabSheet, TabSheet3) F(TPanel, Panel12) F(TImage, Image1) F(TTabSheet, TabSheet1) \
    F(TRichEdit, texto) F(TLabel, Label23) F(TLabel, Label24) F(TLabel, Label25) F(TLabel, Label26) \
    F(TLabel, Label27) F(TPanel, Panel1) F(TBitBtn, BitBtn1) F(TBitBtn, BitBtn2) F(TBitBtn, gravar) \
    F(TTabSheet, TabSheet2) F(TRichEdit, resultado) F(TPanel, Panel8) F(TLabel, Label15) \
    F(TLabel, Label7) F(TLabel, Label8) F(TLabel, Label11) F(TLabel, Label12) F(TLabel, Label13) \
    F(TLabel, Label14) F(TEdit, Edit4) F(TEdit, Edit6) F(TEdit, Edit5) F(TEdit, Edit7) F(TEdit, Edit8) \
    F(TEdit, Edit9) F(TEdit, Edit10) F(TEdit, Edit11) F(TEdit, Edit12) F(TEdit, Edit13) \
    F(TEdit, Edit14) F(TEdit, Edit15) F(TPanel, Panel7) F(TBitBtn, BitBtn4) F(TProgressBar, barra) \
    F(TTabSheet, TabSheet4) F(TPanel, Panel9) F(TWebBrowser, WebBrowser1) F(TPanel, Panel10) \
    F(TLabel, Label33) F(TEdit, inicio) F(TEdit, termino) F(TCheckBox, tempre) F(TCheckBox, tipomargem) \
    F(TLabel, Label19) F(TEdit, topo) F(TLabel, Label20) F(TEdit, direita) F(TLabel, Label6) \
    F(TEdit, edit3) F(TPanel, Panel6) F(TSpeedButton, SpeedButton101) F(TBitBtn, BitBtn8) \
    F(TOpenDialog, OpenDialog1) F(TOpenDialog, OpenDialog2) F(TSaveDialog, SaveDialog1) \
    F(TXPManifest, XPManifest1)
// clang-format on

class TForm1 : public TForm {
public:
    // Throws EReadError when a control listed in TFORM1_FIELDS is absent from the description or
    // has another class there.
    explicit TForm1(TComponent* owner);
    const char* ClassName() const override { return "TForm1"; }

// Turns each list entry into a public pointer. The constructor expands the same list to bind them,
// so a new entry is declared and looked up without further code. The pointers are still null while
// the description is being read.
#define TFORM1_DECLARE_FIELD(type, name) type* name = nullptr;
    TFORM1_FIELDS(TFORM1_DECLARE_FIELD)
#undef TFORM1_DECLARE_FIELD

    void BitBtn1Click(TObject* Sender);
    // Converts all prize tiers before it clears the report, so a tier text that is not a number
    // leaves the former report standing.
    void BitBtn2Click(TObject* Sender);
    // Serves speed buttons, not a check box: a Tag of 1 marks a number as selected, and a Sender
    // of another class is ignored.
    void CheckBox1Click(TObject* Sender);
    void FormShow(TObject* Sender);
    // TPageControl raises OnChange for the user's tab changes only; a switch through SetActivePage
    // does not load the page.
    void PageControl1Change(TObject* Sender);
    void BitBtn7Click(TObject* Sender);
    void gravarClick(TObject* Sender);
    void Image2Click(TObject* Sender);
    // Label18 also displays the selected count. An empty answer to either prompt leaves the
    // settings file untouched.
    void Label18Click(TObject* Sender);
    void SpeedButton101Click(TObject* Sender);
    void BitBtn8Click(TObject* Sender);

    // Both accessors return references to the members, so the text seen through them changes when
    // FormShow runs again; before its first run it is empty.
    const AnsiString& CurrentHeaderLink() const { return HeaderLink; }
    const AnsiString& CurrentMuralLink() const { return MuralLink; }

    TNotifyEvent FindMethod(const std::string& name) override;

private:
    // Both links are set by FormShow; those taken from the settings file have at most
    // kLinkCapacity characters.
    AnsiString HeaderLink;
    AnsiString MuralLink;
};

extern TForm1* Form1;
// How many grid numbers are selected.
extern int32_t SelectedCount;
