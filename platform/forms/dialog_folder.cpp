/*
 * Resolves folder text against the current directory; cleanPath drops "." parts and the trailing
 * slash.
 */
#include "dialog_folder.h"

#include <QDir>
#include <QFileInfo>

QString DialogStartFolder(const AnsiString& initialDir) {
    const QFileInfo folder(QDir::current(), AnsiToQString(initialDir).replace('\\', '/'));
    return folder.isDir() ? QDir::cleanPath(folder.absoluteFilePath()) : QDir::currentPath();
}
