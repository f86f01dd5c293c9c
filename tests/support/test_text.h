// Test sources are UTF-8; the program's 8-bit text is cp1252.
#pragma once

#include <QString>

#include "ansi_string.h"

inline AnsiString Cp(const char* utf8) { return QStringToAnsi(QString::fromUtf8(utf8)); }
