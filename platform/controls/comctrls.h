// Common controls: page control with tab sheets, progress bar, status bar.
#pragma once

#include <QProgressBar>
#include <QTabBar>
#include <vector>

#include "control.h"

class TPageControl;

enum TTabStyle { tsTabs, tsButtons, tsFlatButtons };

class TTabSheet : public TWinControl {
public:
    explicit TTabSheet(TComponent* owner);
    const char* ClassName() const override { return "TTabSheet"; }
    AnsiString Caption() const override { return caption_; }
    void SetCaption(const AnsiString& caption) override;
    bool TabVisible() const { return tabVisible_; }
    void SetTabVisible(bool visible);
    TPageControl* PageControl() const { return pageControl_; }
    int PageIndex() const;
    void SetParent(TWinControl* parent) override;
    bool ReadProperty(const std::string& name, const FormValue& value, FormReader& reader) override;

private:
    TPageControl* pageControl_ = nullptr;
    AnsiString caption_;
    bool tabVisible_ = true;
};

class TPageControl : public TWinControl {
public:
    explicit TPageControl(TComponent* owner);
    const char* ClassName() const override { return "TPageControl"; }

    int PageCount() const { return static_cast<int>(pages_.size()); }
    TTabSheet* Pages(int index) const { return pages_.at(index); }
    TTabSheet* ActivePage() const { return activePage_; }
    // Selecting a page from code does not run OnChange; only a change of tab by the user does.
    void SetActivePage(TTabSheet* page);
    int ActivePageIndex() const;

    TTabStyle Style() const { return style_; }
    void SetStyle(TTabStyle style);

    QTabBar* TabBar() const { return tabBar_; }
    QRect ClientRect() const override;
    void SetBounds(int left, int top, int width, int height) override;

    TNotifyEvent OnChange;

    bool ReadProperty(const std::string& name, const FormValue& value, FormReader& reader) override;
    void Loaded() override;

private:
    friend class TTabSheet;
    void AddPage(TTabSheet* page);
    void PageChanged(TTabSheet* page);
    void ShowOnly(TTabSheet* page);
    void UserChangedTab(int index);

    QTabBar* tabBar_;
    TTabStyle style_ = tsTabs;
    std::vector<TTabSheet*> pages_;
    TTabSheet* activePage_ = nullptr;
    std::string activePageName_;
    bool changingFromCode_ = false;
};

class TProgressBar : public TControl {
public:
    explicit TProgressBar(TComponent* owner);
    const char* ClassName() const override { return "TProgressBar"; }
    int Min() const { return min_; }
    int Max() const { return max_; }
    int Position() const { return position_; }
    void SetMin(int value);
    void SetMax(int value);       // below Min: EInvalidOperation "TProgressBar property out of range"
    void SetPosition(int value);  // clamped to Min..Max, as the bar shows it
    void SetBounds(int left, int top, int width, int height) override;
    bool ReadProperty(const std::string& name, const FormValue& value, FormReader& reader) override;

private:
    QProgressBar* Bar() const { return static_cast<QProgressBar*>(Widget()); }
    // The widget is told only when the drawn length changes: one call per pixel, not per step. Raising
    // the position touches no widget otherwise (span_ is the width in pixels, kept from SetBounds).
    void UpdateBar();
    int min_ = 0;
    int max_ = 100;
    int position_ = 0;
    int drawn_ = -1;
    int span_ = 1;
};

class TStatusBar : public TControl {
public:
    explicit TStatusBar(TComponent* owner);
    const char* ClassName() const override { return "TStatusBar"; }
    struct Panel {
        int width = 50;
        AnsiString text;
    };
    int PanelCount() const { return static_cast<int>(panels_.size()); }
    const Panel& Panels(int index) const { return panels_.at(index); }
    void SetPanelText(int index, const AnsiString& text);
    bool ReadProperty(const std::string& name, const FormValue& value, FormReader& reader) override;

private:
    friend class StatusBarWidget;
    std::vector<Panel> panels_;
};
