/*
 * Shows an address in a centred label with mouse-selectable text; Navigate stores it, counts the
 * call and replaces the text, loading no page.
 */
#include "web_browser.h"

#include <QLabel>

TWebBrowser::TWebBrowser(TComponent* owner) : TControl(owner, new QLabel) {
    static_cast<QLabel*>(Widget())->setAlignment(Qt::AlignCenter);
    static_cast<QLabel*>(Widget())->setTextInteractionFlags(Qt::TextSelectableByMouse);
}

void TWebBrowser::Navigate(const WideString& url) {
    location_ = url;
    ++navigations_;
    static_cast<QLabel*>(Widget())->setText(
        QString::fromUtf16(url.data(), static_cast<qsizetype>(url.size())));
}
