// Run-time library text and number routines, with the library's error texts.
#pragma once

#include <cstdint>
#include <string_view>

#include "ansi_string.h"

// Separators used by formatting and conversion; read once at start from the user's locale.
struct TFormatSettings {
    char DecimalSeparator = '.';
    char ThousandSeparator = ',';
};
extern TFormatSettings FormatSettings;

// Fills FormatSettings from QLocale::system() (LANG / LC_NUMERIC).
void LoadFormatSettingsFromLocale();

// Leading blanks, optional sign, decimal digits, signed 32-bit range; anything else raises
// EConvertError "'%s' is not a valid integer value".
int32_t StrToInt(const AnsiString& s);

// Blanks before and after, optional sign, digits with at most one decimal separator (the locale's),
// optional exponent; the thousands separator is refused. Raises "'%s' is not a valid floating point value".
long double StrToFloat(const AnsiString& s);

// Stores an extended value as a 64-bit one; a value outside the 64-bit range raises EOverflow.
double ToDouble(long double value);

// Patterns of the form [#,##]0...0[.0...0]: "0000", "00", "00000", "#,##0.00". Rounds half away from
// zero on the decimal digits of the value (18 significant digits, as extended precision holds).
AnsiString FormatFloat(std::string_view pattern, long double value);

// A FormatFloat pattern read once, for formatting many values with it.
class TNumberFormat {
public:
    explicit TNumberFormat(std::string_view pattern);
    // Appends FormatFloat(pattern, value).
    void AppendTo(AnsiString& out, long double value) const;
    void AppendTo(AnsiString& out, int64_t value) const;
    void AppendTo(AnsiString& out, int32_t value) const { AppendTo(out, static_cast<int64_t>(value)); }
    AnsiString Format(long double value) const;

    // Room for the text of any 64-bit whole number in a pattern without decimals of at most 24 digits.
    static constexpr size_t kWholeRoom = 48;
    // For such a pattern: writes the text AppendTo would append so that it ends just before `end`, in the
    // kWholeRoom characters before it, and returns where it starts.
    char* WriteWhole(char* end, int64_t value) const;

    int minIntDigits = 0;
    int decimals = 0;
    bool grouping = false;

private:
    // Whether value is printed by the direct integer formatter.
    bool Direct(int64_t value) const;
};

AnsiString IntToStr(int64_t value);

// Removes every trailing character of code 0 to 32.
AnsiString TrimRight(std::string_view s);
std::string_view TrimRightView(std::string_view s);

// 1-based position of the first occurrence of sub in s; 0 when absent or when sub is empty.
int Pos(std::string_view sub, std::string_view s);

// The last count characters of s (all of s when shorter).
AnsiString RightStr(const AnsiString& s, size_t count);

// "%s" in the pattern replaced by arg (the library's Format for one string argument).
AnsiString FormatStr(std::string_view pattern, std::string_view arg);
