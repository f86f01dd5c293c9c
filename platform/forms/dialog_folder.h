// Where a file dialog opens: its InitialDir as this system reads it.
#pragma once

#include <QString>

#include "ansi_string.h"

// Backslashes separate folders, as in the folder texts the forms and handlers give (".\modelos\"); a
// relative folder is taken from the current directory; a folder that does not exist here (such as
// "c:\velmar\modelos\") gives the current directory.
QString DialogStartFolder(const AnsiString& initialDir);
