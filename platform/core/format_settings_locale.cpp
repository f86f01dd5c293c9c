// FormatSettings from the user's locale. Kept apart from the conversions so that those build without Qt
// (the fuzz targets compile them in directly).
#include <QLocale>
#include <QString>

#include "sysutils.h"

namespace {

// One cp1252 byte for a locale separator, or the fallback when it has none.
char SeparatorByte(const QString& text, char fallback) {
    if (text.size() != 1) return fallback;
    const char16_t c = text.at(0).unicode();
    if (c == 0x00A0 || c == 0x202F) return '\xA0';
    const AnsiString bytes = QStringToAnsi(text);
    if (bytes.size() != 1 || (bytes[0] == '?' && c != u'?')) return fallback;
    return bytes[0];
}

}  // namespace

void LoadFormatSettingsFromLocale() {
    const QLocale locale = QLocale::system();
    FormatSettings.DecimalSeparator = SeparatorByte(locale.decimalPoint(), '.');
    FormatSettings.ThousandSeparator = SeparatorByte(locale.groupSeparator(), ',');
}
