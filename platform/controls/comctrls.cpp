/*
 * Builds the tabbed pages, progress bar and status bar of the form on Qt widgets. A page joins its
 * page control through SetParent, and from then on reports caption and visibility changes to it.
 * The page control keeps its own active page, which decides what is shown; the tab row merely
 * follows it or proposes a change. Since Qt signals tab changes made by code and by the user
 * alike, a flag marks the former, and only the latter raise OnChange. Properties read from the
 * description are applied at once, except the active page's name, which waits for Loaded.
 */
#include "comctrls.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QWheelEvent>

#include "application.h"
#include "exceptions.h"
#include "form_reader.h"
#include "sysutils.h"

namespace {
// Both the tab row's geometry and the client area depend on this height, so pages start below the
// row.
constexpr int kTabBarHeight = 25;
constexpr int kPageMargin = 4;

// The tab row of a page control. The keys and the wheel move among the tabs that are shown only: a
// hidden page is never reached by the user. With the button styles each tab is drawn as a button, the
// current one pressed; flat buttons show no bevel while they are not pressed.
class PageTabBar : public QTabBar {
public:
    explicit PageTabBar(QWidget* parent) : QTabBar(parent) {}

    // A plain field without a setter: whoever changes it must also call update(), as
    // TPageControl::SetStyle does.
    TTabStyle style = tsTabs;

protected:
    // Left and Right swap their direction in right-to-left layouts. Keys not handled here are
    // ignored so that Qt offers them to the parent widget.
    void keyPressEvent(QKeyEvent* event) override {
        const bool reversed = isRightToLeft();
        switch (event->key()) {
            case Qt::Key_Left:
                Step(reversed ? 1 : -1);
                break;
            case Qt::Key_Right:
                Step(reversed ? -1 : 1);
                break;
            case Qt::Key_Home:
                // The search starts one place outside the row, so the first tab is itself a
                // candidate; End does the same from count().
                Select(NextShown(-1, 1));
                break;
            case Qt::Key_End:
                Select(NextShown(count(), -1));
                break;
            default:
                event->ignore();
                return;
        }
        event->accept();
    }

    // The axis with the larger movement decides, and each event moves one tab at most, however
    // large its delta. The event is accepted even when no tab is left in that direction, so a
    // parent does not scroll instead.
    void wheelEvent(QWheelEvent* event) override {
        const QPoint angle = event->angleDelta();
        const int delta = std::abs(angle.x()) > std::abs(angle.y()) ? angle.x() : angle.y();
        if (delta != 0) Step(delta > 0 ? -1 : 1);
        event->accept();
    }

    void paintEvent(QPaintEvent* event) override {
        if (style == tsTabs) {
            QTabBar::paintEvent(event);
            return;
        }
        QStylePainter painter(this);
        for (int i = 0; i < count(); ++i) {
            if (!isTabVisible(i)) continue;
            QStyleOptionButton option;
            option.initFrom(this);
            option.rect = tabRect(i).adjusted(1, 1, -1, -1);
            option.text = tabText(i);
            // initFrom copies the state of the whole bar, so with these flags left in, every
            // button would look focused or hovered at once. Focus is drawn separately below, for
            // the current tab only.
            option.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
            if (i == currentIndex())
                option.state |= QStyle::State_Sunken | QStyle::State_On;
            else
                option.state |= QStyle::State_Raised;
            if (style == tsFlatButtons) option.features |= QStyleOptionButton::Flat;
            painter.drawControl(QStyle::CE_PushButton, option);
            if (i == currentIndex() && hasFocus()) {
                QStyleOptionFocusRect focus;
                focus.initFrom(this);
                focus.rect = option.rect.adjusted(3, 3, -3, -3);
                painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
            }
        }
    }

private:
    bool Shown(int i) const { return isTabVisible(i) && isTabEnabled(i); }

    // The first shown tab after `from` in direction `step`, or -1.
    int NextShown(int from, int step) const {
        // With tab 1 of tabs 0 to 3 hidden, a step of 1 from 0 gives 2, and from 3 gives -1: the
        // search does not wrap around.
        for (int i = from + step; i >= 0 && i < count(); i += step)
            if (Shown(i)) return i;
        return -1;
    }

    void Step(int step) { Select(NextShown(currentIndex(), step)); }

    // Ignores the -1 of a fruitless search. Otherwise the resulting currentChanged signal reaches
    // UserChangedTab, which switches the page.
    void Select(int index) {
        if (index >= 0) setCurrentIndex(index);
    }
};

}  // namespace

// ---- TTabSheet

TTabSheet::TTabSheet(TComponent* owner) : TWinControl(owner, new QWidget) {
    Widget()->setAutoFillBackground(true);
}

void TTabSheet::SetCaption(const AnsiString& caption) {
    caption_ = caption;
    // Before the page has a page control the caption is only stored; AddPage picks it up from
    // there.
    if (pageControl_) pageControl_->PageChanged(this);
}

void TTabSheet::SetTabVisible(bool visible) {
    tabVisible_ = visible;
    if (pageControl_) pageControl_->PageChanged(this);
}

// Also the page's index in the tab row, because AddPage appends to both lists together. It is -1
// for a page without a page control.
int TTabSheet::PageIndex() const {
    if (!pageControl_) return -1;
    for (int i = 0; i < pageControl_->PageCount(); ++i)
        if (pageControl_->Pages(i) == this) return i;
    return -1;
}

// A parent of another kind gets only the inherited treatment. Under a page control the page is
// aligned to fill the client area and gets its tab.
void TTabSheet::SetParent(TWinControl* parent) {
    TWinControl::SetParent(parent);
    if (auto* pageControl = dynamic_cast<TPageControl*>(parent)) {
        pageControl_ = pageControl;
        SetAlign(alClient);
        pageControl->AddPage(this);
    }
}

bool TTabSheet::ReadProperty(const std::string& name, const FormValue& value, FormReader& reader) {
    if (name == "TabVisible")
        SetTabVisible(reader.Bool(value));
    else
        return TWinControl::ReadProperty(name, value, reader);
    return true;
}

// ---- TPageControl

TPageControl::TPageControl(TComponent* owner)
    : TWinControl(owner, new QWidget), tabBar_(new PageTabBar(Widget())) {
    tabBar_->setDocumentMode(true);
    tabBar_->setDrawBase(false);
    tabBar_->setExpanding(false);
    tabBar_->setFocusPolicy(Qt::TabFocus);
    // Fires for every change of the current tab, including those made by this class;
    // changingFromCode_ tells them apart.
    QObject::connect(tabBar_, &QTabBar::currentChanged, tabBar_,
                     [this](int index) { UserChangedTab(index); });
}

// For a control of 400 by 300 this is a 392 by 269 area at (4, 27), which leaves the margin free
// at the left, right and bottom.
QRect TPageControl::ClientRect() const {
    return QRect(kPageMargin, kTabBarHeight + 2, Width() - 2 * kPageMargin,
                 Height() - kTabBarHeight - 2 - kPageMargin);
}

void TPageControl::SetBounds(int left, int top, int width, int height) {
    TWinControl::SetBounds(left, top, width, height);
    tabBar_->setGeometry(0, 0, width, kTabBarHeight);
}

// Qt makes the first tab added the current one and signals it; without the flag that would
// activate the page and raise OnChange while the form is loading. Until an active page is set,
// ShowOnly receives null and hides every page.
void TPageControl::AddPage(TTabSheet* page) {
    changingFromCode_ = true;
    pages_.push_back(page);
    tabBar_->addTab(AnsiToQString(page->Caption()));
    changingFromCode_ = false;
    ShowOnly(activePage_);
}

void TPageControl::PageChanged(TTabSheet* page) {
    const int index = page->PageIndex();
    changingFromCode_ = true;
    tabBar_->setTabText(index, AnsiToQString(page->Caption()));
    tabBar_->setTabVisible(index, page->TabVisible());
    // Hiding the current tab makes Qt move to another one, so the row is set back to the page in
    // effect, still under the flag.
    if (activePage_) tabBar_->setCurrentIndex(ActivePageIndex());
    changingFromCode_ = false;
}

void TPageControl::ShowOnly(TTabSheet* page) {
    for (TTabSheet* p : pages_) p->Widget()->setVisible(p == page);
}

// Ignores a page of another page control; null hides all pages. A page whose tab is hidden can
// still be shown this way, and the tab row then keeps its current tab. OnChange is not raised.
void TPageControl::SetActivePage(TTabSheet* page) {
    if (page && page->PageControl() != this) return;
    activePage_ = page;
    changingFromCode_ = true;
    if (page && page->TabVisible()) tabBar_->setCurrentIndex(page->PageIndex());
    changingFromCode_ = false;
    ShowOnly(page);
}

int TPageControl::ActivePageIndex() const { return activePage_ ? activePage_->PageIndex() : -1; }

void TPageControl::SetStyle(TTabStyle style) {
    style_ = style;
    // The cast holds because the constructor always creates a PageTabBar.
    static_cast<PageTabBar*>(tabBar_)->style = style;
    tabBar_->update();
}

void TPageControl::UserChangedTab(int index) {
    if (changingFromCode_ || index < 0 || index >= PageCount()) return;
    // Whatever way the tab row was moved onto a hidden page, the page in effect stays.
    if (!pages_[index]->TabVisible()) {
        // The flag stops the nested signal from setCurrentIndex from being taken for another user
        // change.
        changingFromCode_ = true;
        if (activePage_ && activePage_->TabVisible()) tabBar_->setCurrentIndex(ActivePageIndex());
        changingFromCode_ = false;
        return;
    }
    activePage_ = pages_[index];
    ShowOnly(activePage_);
    // Comes last so that the handler already sees the new active page, which PageControl1Change
    // tests.
    if (OnChange) DispatchEvent([this] { OnChange(this); });
}

// The style names must stand in the order of TTabStyle, since the result of the lookup is cast to
// it.
bool TPageControl::ReadProperty(const std::string& name, const FormValue& value, FormReader& reader) {
    if (name == "ActivePage")
        activePageName_ = reader.Ident(value);  // the page is read later
    else if (name == "OnChange")
        OnChange = reader.Event(value);
    else if (name == "Style")
        SetStyle(static_cast<TTabStyle>(reader.Enum(value, {"tsTabs", "tsButtons", "tsFlatButtons"})));
    else
        return TWinControl::ReadProperty(name, value, reader);
    return true;
}

// The name can be resolved only now that the pages exist, and it is looked up in the owner. If it
// is missing or names no tab sheet, the first page is taken.
void TPageControl::Loaded() {
    TTabSheet* page = nullptr;
    if (!activePageName_.empty() && Owner())
        page = dynamic_cast<TTabSheet*>(Owner()->FindComponent(activePageName_));
    if (!page && !pages_.empty()) page = pages_.front();
    SetActivePage(page);
}

// ---- TProgressBar

TProgressBar::TProgressBar(TComponent* owner) : TControl(owner, new QProgressBar) {
    Bar()->setTextVisible(false);
    // Width in pixels, at least 1, serves as the bar's range, so it must be set before UpdateBar.
    span_ = std::max(1, Width());
    UpdateBar();
}

// Rejects a bad limit before changing anything, which keeps min_ <= max_ as std::clamp requires.
// To raise both limits above the present maximum, set Max first. The position is then fitted to
// the new range.
void TProgressBar::SetMin(int value) {
    if (value > max_) throw EInvalidOperation(FormatStr("%s property out of range", ClassName()));
    min_ = value;
    SetPosition(position_);
}

void TProgressBar::SetMax(int value) {
    if (value < min_) throw EInvalidOperation(FormatStr("%s property out of range", ClassName()));
    max_ = value;
    SetPosition(position_);
}

void TProgressBar::SetPosition(int value) {
    position_ = std::clamp(value, min_, max_);
    UpdateBar();
}

void TProgressBar::SetBounds(int left, int top, int width, int height) {
    TControl::SetBounds(left, top, width, height);
    span_ = std::max(1, Width());
    // No computed fill is negative, so -1 forces the redraw even if the new width gives the same
    // fill as before.
    drawn_ = -1;
    UpdateBar();
}

// Converts the position to filled pixels and touches the widget only when that number changes.
// With a range of 0 to 999 and 200 pixels, positions 500 and 501 both give 100, so the second
// costs no repaint; the checking run moves the bar once per game line. The product is 64-bit
// because a large position times the width can exceed an int. An empty range draws no fill.
void TProgressBar::UpdateBar() {
    const int span = span_;
    const int drawn =
        max_ > min_ ? static_cast<int>(static_cast<int64_t>(position_ - min_) * span / (max_ - min_)) : 0;
    if (drawn == drawn_) return;
    drawn_ = drawn;
    if (Bar()->maximum() != span) Bar()->setRange(0, span);
    Bar()->setValue(drawn);
}

// Values apply in the order they are read: a Position that comes before a larger Max is cut to the
// old maximum.
bool TProgressBar::ReadProperty(const std::string& name, const FormValue& value, FormReader& reader) {
    if (name == "Min")
        SetMin(static_cast<int>(reader.Int(value)));
    else if (name == "Max")
        SetMax(static_cast<int>(reader.Int(value)));
    else if (name == "Position")
        SetPosition(static_cast<int>(reader.Int(value)));
    else
        return TControl::ReadProperty(name, value, reader);
    return true;
}

// ---- TStatusBar

class StatusBarWidget : public QWidget {
public:
    // Keeps only a pointer to the control and reads the panels afresh at each paint, so a changed
    // panel needs just an update().
    explicit StatusBarWidget(TStatusBar* bar) : bar_(bar) { setAutoFillBackground(true); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        int x = 0;
        for (const TStatusBar::Panel& panel : bar_->panels_) {
            // Panels run from left to right, each cell 2 pixels narrower than its panel to leave a
            // gap: widths 100 and 50 give cells starting at 0 and 100. Dark lines above and left
            // with light ones below and right make the cell look sunken.
            const QRect cell(x, 2, panel.width - 2, height() - 2);
            painter.setPen(palette().color(QPalette::Dark));
            painter.drawLine(cell.topLeft(), cell.topRight());
            painter.drawLine(cell.topLeft(), cell.bottomLeft());
            painter.setPen(palette().color(QPalette::Light));
            painter.drawLine(cell.bottomLeft(), cell.bottomRight());
            painter.drawLine(cell.topRight(), cell.bottomRight());
            painter.setPen(palette().color(QPalette::WindowText));
            painter.drawText(cell.adjusted(3, 0, -3, 0), Qt::AlignVCenter | Qt::AlignLeft,
                             AnsiToQString(panel.text));
            x += panel.width;
        }
    }

private:
    TStatusBar* bar_;
};

// The widget receives this while the control is still being built, which works because its
// constructor only stores the pointer.
TStatusBar::TStatusBar(TComponent* owner) : TControl(owner, new StatusBarWidget(this)) {}

void TStatusBar::SetPanelText(int index, const AnsiString& text) {
    // at() checks the index and throws std::out_of_range for a panel that does not exist.
    panels_.at(index).text = text;
    Widget()->update();
}

bool TStatusBar::ReadProperty(const std::string& name, const FormValue& value, FormReader& reader) {
    if (name == "Panels") {
        if (value.kind != FormValue::Kind::Collection) reader.Fail(value, "esperada uma coleção de painéis");
        // The list from the description replaces the present panels; it is not added to them.
        panels_.clear();
        for (const auto& entry : value.entries) {
            Panel panel;
            for (const FormProperty& p : entry) {
                if (p.name == "Width")
                    panel.width = static_cast<int>(reader.Int(p.value));
                else if (p.name == "Text")
                    panel.text = reader.Str(p.value);
                else
                    reader.Fail(p.value, "painel sem a propriedade " + p.name);
            }
            panels_.push_back(panel);
        }
        Widget()->update();
    } else if (name == "SimplePanel") {
        // False is accepted without storing anything, because separate panels are the only mode
        // there is.
        if (reader.Bool(value)) reader.Fail(value, "painel simples não suportado");
    } else {
        return TControl::ReadProperty(name, value, reader);
    }
    return true;
}
