#include "shell.h"

#include <QDesktopServices>
#include <QUrl>

void ShellOpen(const AnsiString& address) {
    if (address.empty()) return;
    QDesktopServices::openUrl(QUrl(AnsiToQString(address), QUrl::TolerantMode));
}
