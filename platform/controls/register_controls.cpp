// The component classes that form descriptions may name.
#include "buttons.h"
#include "class_registry.h"
#include "comctrls.h"
#include "dialogs.h"
#include "extctrls.h"
#include "rich_edit.h"
#include "stdctrls.h"
#include "web_browser.h"

// Pairs each class with the string it is registered under. The two are written separately, so the
// compiler does not notice a mismatch; for classes such as TTabSheet and TImage the string equals
// what ClassName returns. Another class that forms should be able to name needs a line here and
// its header above.
void RegisterStandardComponents() {
    RegisterComponentClass<TLabel>("TLabel");
    RegisterComponentClass<TEdit>("TEdit");
    RegisterComponentClass<TCheckBox>("TCheckBox");
    RegisterComponentClass<TPanel>("TPanel");
    RegisterComponentClass<TRadioGroup>("TRadioGroup");
    RegisterComponentClass<TSpeedButton>("TSpeedButton");
    RegisterComponentClass<TBitBtn>("TBitBtn");
    RegisterComponentClass<TPageControl>("TPageControl");
    RegisterComponentClass<TTabSheet>("TTabSheet");
    RegisterComponentClass<TProgressBar>("TProgressBar");
    RegisterComponentClass<TStatusBar>("TStatusBar");
    RegisterComponentClass<TImage>("TImage");
    RegisterComponentClass<TRichEdit>("TRichEdit");
    RegisterComponentClass<TOpenDialog>("TOpenDialog");
    RegisterComponentClass<TSaveDialog>("TSaveDialog");
    RegisterComponentClass<TWebBrowser>("TWebBrowser");
    RegisterComponentClass<TXPManifest>("TXPManifest");
}
