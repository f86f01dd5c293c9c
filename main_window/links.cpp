// The maker's web links: the banner, the embedded lottery page, and the hidden link configuration that
// rewrites the settings file.
#include "Unit1.h"
#include "build_settings.h"
#include "link_settings.h"
#include "modal_ui.h"
#include "shell.h"
#include "sysutils.h"

void TForm1::Image2Click(TObject*) { ShellOpen(HeaderLink); }

void TForm1::PageControl1Change(TObject*) {
    if (PageControl1->ActivePage() == TabSheet4) WebBrowser1->Navigate(AnsiToWide(LotteryPageAddress()));
}

// Opens only while the drawn result is exactly the access sequence. The new links take effect at the
// next start; the ones in memory stay.
void TForm1::Label18Click(TObject*) {
    if (TrimRight(Edit1->Text()) != QUORVEL_ACCESS_SEQUENCE) return;
    const AnsiString mural = InputBox("Informe", "Site para mural:", DefaultMuralLink());
    const AnsiString header = InputBox("Informe",
                                       "Site para cabe\xE7"
                                       "alho:",
                                       DefaultHeaderLink());
    if (mural.empty() || header.empty()) return;
    TLinkSettings settings{};
    StoreCountedString(mural, settings.MuralLinkLength, settings.MuralLinkChars);
    StoreCountedString(header, settings.HeaderLinkLength, settings.HeaderLinkChars);
    WriteLinkSettings(kSettingsFileName, settings);
}
