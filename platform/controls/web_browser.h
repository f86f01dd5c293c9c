// The embedded web page: a small control that keeps and shows the address it was sent to.
#pragma once

#include "control.h"

class TWebBrowser : public TControl {
public:
    explicit TWebBrowser(TComponent* owner);
    const char* ClassName() const override { return "TWebBrowser"; }
    void Navigate(const WideString& url);
    const WideString& LocationURL() const { return location_; }
    int NavigationCount() const { return navigations_; }

private:
    WideString location_;
    int navigations_ = 0;
};

// Carries no settings: the look of the controls comes from the Qt style.
class TXPManifest : public TComponent {
public:
    explicit TXPManifest(TComponent* owner) : TComponent(owner) {}
    const char* ClassName() const override { return "TXPManifest"; }
};
