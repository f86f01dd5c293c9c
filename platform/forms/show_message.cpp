/*
 * Shows a plain message through the application's installed modal interface.
 */
#include "show_message.h"

#include "application.h"

void ShowMessage(const AnsiString& text) {
    Application->Ui().ShowMessageBox(text, Application->Title(), MessageIcon::None);
}
