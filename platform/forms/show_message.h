// The library's ShowMessage: a message box with the application's title, no icon and one OK button.
#pragma once

#include "ansi_string.h"

void ShowMessage(const AnsiString& text);
