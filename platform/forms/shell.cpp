#include "shell.h"

#include <QDesktopServices>
#include <QUrl>

void ShellOpen(const AnsiString& address) {
    // The link is handed over as a zero-terminated string: a NUL inside it ends it.
    const AnsiString link = address.substr(0, address.find('\0'));
    // Read as the desktop reads an address the user types: blanks around it dropped, a "www." address
    // without a scheme taken as a web address.
    const QUrl url = QUrl::fromUserInput(AnsiToQString(link));
    if (!url.isValid()) return;
    QDesktopServices::openUrl(url);
}
