// Windows-1252 <-> UTF-16. Bytes outside 0x80..0x9F are Latin-1; the five bytes cp1252 leaves undefined
// stand for the C1 control of the same value, so every byte survives a round trip.
#include "ansi_string.h"

#include <QString>

namespace {

constexpr char16_t kHighHalf[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 0x98
};

bool IsHighHalf(unsigned char b) { return b >= 0x80 && b <= 0x9F; }

char EncodeSpecial(char16_t c) {
    for (int i = 0; i < 32; ++i)
        if (kHighHalf[i] == c) return static_cast<char>(0x80 + i);
    return '?';
}

}  // namespace

QString AnsiToQString(const AnsiString& s) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(s.data());
    const size_t n = s.size();
    size_t i = 0;
    while (i < n && !IsHighHalf(bytes[i])) ++i;
    if (i == n) return QString::fromLatin1(s.data(), static_cast<qsizetype>(n));

    QString out(static_cast<qsizetype>(n), Qt::Uninitialized);
    auto* dst = reinterpret_cast<char16_t*>(out.data());
    for (size_t j = 0; j < n; ++j) {
        const unsigned char b = bytes[j];
        dst[j] = IsHighHalf(b) ? kHighHalf[b - 0x80] : char16_t(b);
    }
    return out;
}

AnsiString QStringToAnsi(const QString& s) {
    const auto* src = reinterpret_cast<const char16_t*>(s.constData());
    const qsizetype n = s.size();
    AnsiString out(static_cast<size_t>(n), '\0');
    size_t used = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = src[i];
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            out[used++] = static_cast<char>(c);
        } else if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && src[i + 1] >= 0xDC00 && src[i + 1] <= 0xDFFF) {
            out[used++] = '?';  // one character outside the BMP, one replacement
            ++i;
        } else {
            out[used++] = EncodeSpecial(c);
        }
    }
    out.resize(used);
    return out;
}

AnsiString Utf8ToAnsi(std::string_view utf8) {
    return QStringToAnsi(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

WideString AnsiToWide(const AnsiString& s) {
    const QString text = AnsiToQString(s);
    return WideString(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size()));
}
