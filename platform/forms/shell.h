// Hands an address to the desktop's URL opener (the user's web browser for a web address). Never goes
// through a shell command line; the outcome is not reported.
#pragma once

#include "ansi_string.h"

void ShellOpen(const AnsiString& address);
