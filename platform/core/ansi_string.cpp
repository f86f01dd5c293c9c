// Windows-1252 <-> UTF-16 for the widgets' edge.
#include "ansi_string.h"

#include <QString>

#include "cp1252.h"

namespace {

// In this range Windows-1252 and Latin-1 differ: byte 0x80 is the euro sign U+20AC in the former
// and a control character in the latter.
bool IsHighHalf(unsigned char b) { return b >= 0x80 && b <= 0x9F; }

}  // namespace

QString AnsiToQString(const AnsiString& s) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(s.data());
    const size_t n = s.size();
    size_t i = 0;
    while (i < n && !IsHighHalf(bytes[i])) ++i;
    // Without such bytes both encodings agree, so Qt's direct Latin-1 conversion gives the same
    // result; empty text also leaves here.
    if (i == n) return QString::fromLatin1(s.data(), static_cast<qsizetype>(n));

    QString out(static_cast<qsizetype>(n), Qt::Uninitialized);
    auto* dst = reinterpret_cast<char16_t*>(out.data());
    for (size_t j = 0; j < n; ++j) {
        const unsigned char b = bytes[j];
        dst[j] = Cp1252ToUnicode(b);
    }
    return out;
}

AnsiString QStringToAnsi(const QString& s) {
    const auto* src = reinterpret_cast<const char16_t*>(s.constData());
    const qsizetype n = s.size();
    // One byte per UTF-16 unit is the upper limit. A letter followed by a surrogate pair has three
    // units but fills two bytes, and the resize at the end drops the rest.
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
            // Unpaired surrogates also get here, as the branch above takes complete pairs only.
            const int byte = UnicodeToCp1252(c);
            out[used++] = byte < 0 ? '?' : static_cast<char>(byte);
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
