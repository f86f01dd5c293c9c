#include "web_browser.h"

#include <QLabel>

TWebBrowser::TWebBrowser(TComponent* owner) : TControl(owner, new QLabel) {
    static_cast<QLabel*>(Widget())->setAlignment(Qt::AlignCenter);
    static_cast<QLabel*>(Widget())->setTextInteractionFlags(Qt::TextSelectableByMouse);
}

void TWebBrowser::Navigate(const QString& url) {
    location_ = url;
    ++navigations_;
    static_cast<QLabel*>(Widget())->setText(url);
}
