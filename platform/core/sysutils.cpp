// Text and number routines of the run-time library. Conversions never depend on the process's C locale
// (Qt sets it from the environment at start); separators come from FormatSettings only.
#include "sysutils.h"

#include <locale.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "exceptions.h"

TFormatSettings FormatSettings;

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

locale_t CLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return c;
}

[[noreturn]] void RaiseConvert(const char* pattern, const AnsiString& s) {
    throw EConvertError(FormatStr(pattern, s));
}

constexpr const char* kInvalidInteger = "'%s' is not a valid integer value";
constexpr const char* kInvalidFloat = "'%s' is not a valid floating point value";

using NumberPattern = TNumberFormat;

// Integer pattern digits of at most this many zeros go through the direct integer formatter.
constexpr int kMaxDirectDigits = 24;

// Writes the digits of value so that they end at `end` and returns where they start: zero-padded to the
// pattern's width (at most kMaxDirectDigits), a separator between groups of three. At most kWholeRoom
// characters.
char* WriteIntegral(char* end, int64_t value, const NumberPattern& p) {
    char* at = end;
    uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    if (p.grouping) {
        for (int count = 0; magnitude != 0 || count < p.minIntDigits; ++count) {
            if (count > 0 && count % 3 == 0) *--at = FormatSettings.ThousandSeparator;
            *--at = static_cast<char>('0' + magnitude % 10);
            magnitude /= 10;
        }
    } else {
        // The checking run's line numbers and points, millions of times: two digits per division.
        static constexpr char kPairs[] =
            "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
            "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
            "8081828384858687888990919293949596979899";
        auto digits = [&at](auto rest) {
            for (; rest >= 10; rest /= 100) {
                at -= 2;
                std::memcpy(at, kPairs + 2 * (rest % 100), 2);
            }
            if (rest != 0) *--at = static_cast<char>('0' + rest);
        };
        // Zeros under the digits for the padding, in one fixed-size copy.
        std::memcpy(end - kMaxDirectDigits, "000000000000000000000000", kMaxDirectDigits);
        // Arithmetic on 32 bits where the value allows it is cheaper.
        if (magnitude <= UINT32_MAX)
            digits(static_cast<uint32_t>(magnitude));
        else
            digits(magnitude);
        at = std::min(at, end - p.minIntDigits);
    }
    if (value < 0) *--at = '-';
    return at;
}

void AppendIntegral(AnsiString& out, int64_t value, const NumberPattern& p) {
    char buffer[TNumberFormat::kWholeRoom];
    char* const end = buffer + sizeof(buffer);
    const char* const start = WriteIntegral(end, value, p);
    out.append(start, static_cast<size_t>(end - start));
}

AnsiString FormatGeneral(long double value, const NumberPattern& p) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    const bool negative = std::signbit(value);

    // 18 significant digits and the decimal exponent. The radix character depends on the C locale, so
    // only digits are picked up before the 'e'.
    char sci[64];
    std::snprintf(sci, sizeof(sci), "%.17Le", std::fabs(value));
    std::string digits;
    digits.reserve(24);
    const char* c = sci;
    for (; *c && *c != 'e'; ++c)
        if (IsDigit(*c)) digits.push_back(*c);
    int exponent = *c == 'e' ? std::atoi(c + 1) : 0;

    // Keep the digits down to the last decimal place and round half away from zero on the next one.
    long kept = static_cast<long>(exponent) + 1 + p.decimals;
    std::string scaled;  // |value| * 10^decimals, rounded, as decimal digits
    if (kept >= 0) {
        const size_t available = digits.size();
        if (static_cast<size_t>(kept) < available) {
            const bool roundUp = digits[kept] >= '5';
            scaled.assign(digits, 0, static_cast<size_t>(kept));
            if (roundUp) {
                long i = kept - 1;
                for (; i >= 0 && scaled[i] == '9'; --i) scaled[i] = '0';
                if (i >= 0)
                    ++scaled[i];
                else
                    scaled.insert(scaled.begin(), '1');
            }
        } else {
            scaled = digits;
            scaled.append(static_cast<size_t>(kept) - available, '0');
        }
    }
    const bool isZero = scaled.find_first_not_of('0') == std::string::npos;

    // Split into integer and fraction digits.
    const size_t decimals = static_cast<size_t>(p.decimals);
    if (scaled.size() < decimals) scaled.insert(0, decimals - scaled.size(), '0');
    std::string integer = scaled.substr(0, scaled.size() - decimals);
    const size_t firstNonZero = integer.find_first_not_of('0');
    integer.erase(0, firstNonZero == std::string::npos ? integer.size() : firstNonZero);
    if (integer.size() < static_cast<size_t>(p.minIntDigits))
        integer.insert(0, static_cast<size_t>(p.minIntDigits) - integer.size(), '0');

    AnsiString out;
    out.reserve(integer.size() * 4 / 3 + decimals + 3);
    if (negative && !isZero) out.push_back('-');
    for (size_t i = 0; i < integer.size(); ++i) {
        if (p.grouping && i > 0 && (integer.size() - i) % 3 == 0)
            out.push_back(FormatSettings.ThousandSeparator);
        out.push_back(integer[i]);
    }
    if (decimals > 0) {
        out.push_back(FormatSettings.DecimalSeparator);
        out.append(scaled, scaled.size() - decimals, decimals);
    }
    return out;
}

}  // namespace

int32_t StrToInt(const AnsiString& s) {
    size_t i = 0;
    const size_t n = s.size();
    while (i < n && s[i] == ' ') ++i;
    bool negative = false;
    if (i < n && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    if (i == n) RaiseConvert(kInvalidInteger, s);

    constexpr int64_t kLimit = int64_t{INT32_MAX} + 1;
    int64_t magnitude = 0;
    for (; i < n; ++i) {
        if (!IsDigit(s[i])) RaiseConvert(kInvalidInteger, s);
        magnitude = magnitude * 10 + (s[i] - '0');
        if (magnitude > kLimit) RaiseConvert(kInvalidInteger, s);
    }
    if (!negative && magnitude == kLimit) RaiseConvert(kInvalidInteger, s);
    return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

long double StrToFloat(const AnsiString& s) {
    const size_t n = s.size();
    const char decimal = FormatSettings.DecimalSeparator;
    std::string normal;  // the same number in C syntax
    normal.reserve(n + 2);

    size_t i = 0;
    while (i < n && s[i] == ' ') ++i;
    if (i < n && (s[i] == '+' || s[i] == '-')) normal.push_back(s[i++]);
    int mantissaDigits = 0;
    bool seenDecimal = false;
    for (; i < n; ++i) {
        if (IsDigit(s[i])) {
            normal.push_back(s[i]);
            ++mantissaDigits;
        } else if (s[i] == decimal && !seenDecimal) {
            normal.push_back('.');
            seenDecimal = true;
        } else {
            break;
        }
    }
    if (mantissaDigits == 0) RaiseConvert(kInvalidFloat, s);
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        normal.push_back('e');
        ++i;
        if (i < n && (s[i] == '+' || s[i] == '-')) normal.push_back(s[i++]);
        int exponentDigits = 0;
        for (; i < n && IsDigit(s[i]); ++i, ++exponentDigits) normal.push_back(s[i]);
        if (exponentDigits == 0) RaiseConvert(kInvalidFloat, s);
    }
    while (i < n && s[i] == ' ') ++i;
    if (i != n) RaiseConvert(kInvalidFloat, s);

    const long double value = strtold_l(normal.c_str(), nullptr, CLocale());
    if (std::isinf(value)) RaiseConvert(kInvalidFloat, s);  // out of range
    return value;
}

double ToDouble(long double value) {
    const double stored = static_cast<double>(value);
    if (std::isinf(stored) && !std::isinf(value)) throw EOverflow();
    return stored;
}

TNumberFormat::TNumberFormat(std::string_view pattern) {
    bool inFraction = false;
    for (char c : pattern) {
        if (c == '.') {
            inFraction = true;
        } else if (c == '0') {
            ++(inFraction ? decimals : minIntDigits);
        } else if (c == ',' && !inFraction) {
            grouping = true;
        }
    }
}

void TNumberFormat::AppendTo(AnsiString& out, long double value) const {
    // Whole numbers below 10^18 are exact in 18 significant digits, so printing them directly gives the
    // same text as the general path without the round trip through snprintf.
    if (decimals == 0 && minIntDigits <= kMaxDirectDigits && value > -1e18L && value < 1e18L) {
        const auto whole = static_cast<int64_t>(value);
        if (static_cast<long double>(whole) == value) return AppendIntegral(out, whole, *this);
    }
    out += FormatGeneral(value, *this);
}

bool TNumberFormat::Direct(int64_t value) const {
    return decimals == 0 && minIntDigits <= kMaxDirectDigits && value > -1000000000000000000 &&
           value < 1000000000000000000;
}

void TNumberFormat::AppendTo(AnsiString& out, int64_t value) const {
    if (Direct(value))
        AppendIntegral(out, value, *this);
    else
        AppendTo(out, static_cast<long double>(value));
}

char* TNumberFormat::WriteWhole(char* end, int64_t value) const {
    if (Direct(value)) return WriteIntegral(end, value, *this);
    // Never more than the room, whatever the pattern.
    const AnsiString text = FormatGeneral(static_cast<long double>(value), *this);
    const size_t size = std::min(text.size(), kWholeRoom);
    std::memcpy(end - size, text.data() + text.size() - size, size);
    return end - size;
}

AnsiString TNumberFormat::Format(long double value) const {
    AnsiString out;
    AppendTo(out, value);
    return out;
}

AnsiString FormatFloat(std::string_view pattern, long double value) {
    return TNumberFormat(pattern).Format(value);
}

AnsiString IntToStr(int64_t value) {
    AnsiString out;
    TNumberFormat plain("0");
    AppendIntegral(out, value, plain);
    return out;
}

std::string_view TrimRightView(std::string_view s) {
    size_t n = s.size();
    while (n > 0 && static_cast<unsigned char>(s[n - 1]) <= 32) --n;
    return s.substr(0, n);
}

AnsiString TrimRight(std::string_view s) { return AnsiString(TrimRightView(s)); }

int Pos(std::string_view sub, std::string_view s) {
    if (sub.empty() || sub.size() > s.size()) return 0;
    if (sub.size() == 2) {
        // The checking run's case, millions of times: a number text in the drawn result.
        const char* begin = s.data();
        const char* last = begin + s.size() - 1;
        for (const char* p = begin; p < last; ++p) {
            p = static_cast<const char*>(std::memchr(p, sub[0], static_cast<size_t>(last - p)));
            if (!p) return 0;
            if (p[1] == sub[1]) return static_cast<int>(p - begin) + 1;
        }
        return 0;
    }
    const size_t at = s.find(sub);
    return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

AnsiString RightStr(const AnsiString& s, size_t count) {
    return count >= s.size() ? s : s.substr(s.size() - count);
}

AnsiString FormatStr(std::string_view pattern, std::string_view arg) {
    AnsiString out;
    out.reserve(pattern.size() + arg.size());
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size()) {
            if (pattern[i + 1] == 's') {
                out.append(arg);
                ++i;
                continue;
            }
            if (pattern[i + 1] == '%') {
                out.push_back('%');
                ++i;
                continue;
            }
        }
        out.push_back(pattern[i]);
    }
    return out;
}
