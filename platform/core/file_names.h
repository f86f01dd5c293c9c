// File names between the program and the operating system. The program keeps a name as Windows-1252
// bytes like all its 8-bit text; the file system names files in its own encoding (UTF-8). Every name
// handed to the system goes through SystemFileName, and every name coming back through AnsiFileName.
#pragma once

#include <string>

#include "ansi_string.h"

class QString;

// The bytes the system knows the file by.
std::string SystemFileName(const AnsiString& name);

// A name the user chose (a file dialog's answer) as the program's 8-bit text. A name with a character
// that Windows-1252 cannot hold raises EInOutError 3 naming the file: replacing the character would
// name a different file.
AnsiString AnsiFileName(const QString& name);

// A name the system gave (the current folder, a resolved path), for the program's messages: characters
// that Windows-1252 lacks become '?'.
AnsiString AnsiFileNameForMessage(const std::string& systemName);
