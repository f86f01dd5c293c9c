/*
 * Converts names by way of QString in both directions; only AnsiFileName checks for loss before it
 * converts.
 */
#include "file_names.h"

#include <QFile>
#include <QString>

#include "cp1252.h"
#include "exceptions.h"

std::string SystemFileName(const AnsiString& name) {
    return QFile::encodeName(AnsiToQString(name)).toStdString();
}

AnsiString AnsiFileName(const QString& name) {
    for (const QChar c : name) {
        // A character beyond U+FFFF comes as two surrogates, neither of which has a byte, so it
        // raises too.
        if (UnicodeToCp1252(c.unicode()) < 0)
            throw EInOutError(3, "Invalid filename \"" + QStringToAnsi(name) +
                                     "\": it holds characters outside the Windows-1252 character set");
    }
    return QStringToAnsi(name);
}

AnsiString AnsiFileNameForMessage(const std::string& systemName) {
    return QStringToAnsi(QFile::decodeName(QByteArray::fromStdString(systemName)));
}
