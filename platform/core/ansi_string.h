// 8-bit text of the program: Windows-1252 bytes in a std::string, turned into QString only at a widget's
// edge.
#pragma once

#include <string>
#include <string_view>

class QString;

using AnsiString = std::string;
// 16-bit text, for the few places that take UTF-16 (the embedded browser's address).
using WideString = std::u16string;

QString AnsiToQString(const AnsiString& s);
AnsiString QStringToAnsi(const QString& s);  // characters outside cp1252 become '?'
AnsiString Utf8ToAnsi(std::string_view utf8);
WideString AnsiToWide(const AnsiString& s);
