/*
 * Backs each component with one Qt widget: setters push values into the widget, and position, size
 * and font are read back from it rather than stored twice. ReadProperty feeds form values into the
 * same state. Parent links exist both in the parent's controls_ list and in Qt's widget tree, and
 * SetParent and the destructors keep the two in step. A container's size change flows through
 * SetBounds into AlignControls, which lays out its aligned children again.
 */
#include "control.h"

#include <QEvent>
#include <QMouseEvent>
#include <algorithm>

#include "application.h"
#include "form_reader.h"

namespace {

// Turns a left-button release inside the widget into the control's click.
class ClickFilter : public QObject {
public:
    // The widget is the filter's QObject parent, so the filter is destroyed with it.
    ClickFilter(QObject* parent, TControl* control) : QObject(parent), control_(control) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // Qt sends the release to the widget that got the press, even with the pointer
            // elsewhere, so dragging off before letting go gives no click.
            if (mouse->button() == Qt::LeftButton &&
                control_->Widget()->rect().contains(mouse->position().toPoint()))
                control_->Click();
        }
        // False lets the widget handle the release itself as well.
        return false;
    }

private:
    TControl* control_;
};

Qt::CursorShape CursorShape(TCursor cursor) {
    switch (cursor) {
        case crHandPoint:
            return Qt::PointingHandCursor;
        case crIBeam:
            return Qt::IBeamCursor;
        // Takes in crArrow; SetCursor deals with crDefault before calling this.
        default:
            return Qt::ArrowCursor;
    }
}

}  // namespace

void TFont::SetColor(TColor color) {
    color_ = color;
    QWidget* w = control_->Widget();
    QPalette palette = w->palette();
    // The role comes from a virtual call, so a subclass that paints its text with another role
    // still gets the font colour.
    palette.setColor(control_->TextRole(), ColorToQColor(color));
    w->setPalette(palette);
    control_->FontChanged();
}

QString TFont::Name() const { return control_->Widget()->font().family(); }

void TFont::SetName(const QString& name) {
    QFont f = control_->Widget()->font();
    f.setFamilies({name});
    control_->Widget()->setFont(f);
    control_->FontChanged();
}

int TFont::Height() const { return -control_->Widget()->font().pixelSize(); }

// The sign is dropped: both -13 and 13 set 13 pixels, and Height then returns -13.
void TFont::SetHeight(int height) {
    QFont f = control_->Widget()->font();
    f.setPixelSize(height < 0 ? -height : height);
    control_->Widget()->setFont(f);
    control_->FontChanged();
}

bool TFont::Bold() const { return control_->Widget()->font().bold(); }

void TFont::SetBold(bool bold) {
    // SetStyle writes all three flags, so italic and underline are read back and passed on
    // unchanged.
    SetStyle(bold, control_->Widget()->font().italic(), control_->Widget()->font().underline());
}

void TFont::SetStyle(bool bold, bool italic, bool underline) {
    QFont f = control_->Widget()->font();
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    control_->Widget()->setFont(f);
    control_->FontChanged();
}

TControl::TControl(TComponent* owner, QWidget* widget) : TComponent(owner), widget_(widget) {}

TControl::~TControl() {
    // Leaves the parent's list first, so that AlignControls never meets a dead child.
    if (parent_) {
        auto& siblings = parent_->controls_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    // Qt may already have deleted the widget along with its parent widget; the QPointer is then
    // null and the delete does nothing.
    delete widget_.data();
}

void TControl::SetParent(TWinControl* parent) {
    if (parent_ == parent) return;
    if (parent_) {
        auto& siblings = parent_->controls_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = parent;
    if (parent_) {
        parent_->controls_.push_back(this);
        widget_->setParent(parent_->ChildHost());
    } else {
        widget_->setParent(nullptr);
    }
    // Qt hides a widget when its parent changes, so visibility is set again here. Without a parent
    // it stays hidden, since Qt would show it as a window of its own.
    widget_->setVisible(visible_ && parent_);
}

void TControl::SetBounds(int left, int top, int width, int height) {
    widget_->setGeometry(left, top, std::max(0, width), std::max(0, height));
}

void TControl::SetAlign(TAlign align) {
    align_ = align;
    if (parent_) parent_->AlignControls();
}

void TControl::SetVisible(bool visible) {
    visible_ = visible;
    // Without a parent the wish is only remembered, and SetParent applies it later.
    if (parent_) widget_->setVisible(visible);
}

void TControl::SetCursor(TCursor cursor) {
    cursor_ = cursor;
    if (cursor == crDefault)
        widget_->unsetCursor();
    else
        widget_->setCursor(CursorShape(cursor));
}

AnsiString TControl::Hint() const { return QStringToAnsi(hint_); }

void TControl::SetHint(const AnsiString& hint) {
    hint_ = AnsiToQString(hint);
    // The text is kept even while hints are off, so Hint and ShowHint may be set in either order;
    // an empty tooltip shows nothing.
    widget_->setToolTip(showHint_ ? hint_ : QString());
}

void TControl::SetColor(TColor color) {
    color_ = color;
    QPalette palette = widget_->palette();
    palette.setColor(QPalette::Window, ColorToQColor(color));
    widget_->setPalette(palette);
}

void TControl::Click() {
    if (OnClick) DispatchEvent([this] { OnClick(this); });
}

void TControl::EnableClickFromMouse() { widget_->installEventFilter(new ClickFilter(widget_, this)); }

// Handles the properties common to controls and passes other names to TComponent. Left, Top, Width
// and Height each go through the virtual SetBounds, one value at a time. Align is only stored,
// without the layout run that SetAlign starts, so the child is not placed until the parent next
// aligns its children.
bool TControl::ReadProperty(const std::string& name, const FormValue& value, FormReader& reader) {
    if (name == "Left")
        SetLeft(static_cast<int>(reader.Int(value)));
    else if (name == "Top")
        SetTop(static_cast<int>(reader.Int(value)));
    else if (name == "Width")
        SetWidth(static_cast<int>(reader.Int(value)));
    else if (name == "Height")
        SetHeight(static_cast<int>(reader.Int(value)));
    else if (name == "Align")
        align_ = reader.Align(value);
    else if (name == "Visible")
        SetVisible(reader.Bool(value));
    else if (name == "Enabled")
        SetEnabled(reader.Bool(value));
    else if (name == "Cursor")
        SetCursor(reader.Cursor(value));
    else if (name == "Hint")
        SetHint(reader.Str(value));
    else if (name == "ShowHint") {
        showHint_ = reader.Bool(value);
        widget_->setToolTip(showHint_ ? hint_ : QString());
    } else if (name == "Color")
        SetColor(reader.Color(value));
    else if (name == "Caption" || name == "Text")
        SetCaption(reader.Str(value));
    else if (name == "Font.Color")
        font_.SetColor(reader.Color(value));
    else if (name == "Font.Height")
        font_.SetHeight(static_cast<int>(reader.Int(value)));
    else if (name == "Font.Name")
        font_.SetName(reader.QStr(value));
    else if (name == "Font.Style") {
        const FormReader::FontStyle style = reader.FontStyles(value);
        font_.SetStyle(style.bold, style.italic, style.underline);
    } else if (name == "OnClick")
        OnClick = reader.Event(value);
    else
        return TComponent::ReadProperty(name, value, reader);
    return true;
}

TWinControl::~TWinControl() {
    // The owned controls (a form's) go while this control and its child list still exist; children owned
    // elsewhere are let go.
    DestroyComponents();
    // Clearing the link keeps a surviving child's destructor from reaching into this control's
    // list once it is gone.
    for (TControl* child : controls_) child->parent_ = nullptr;
}

void TWinControl::SetBounds(int left, int top, int width, int height) {
    const QSize before = Widget()->size();
    TControl::SetBounds(left, top, width, height);
    // Children are positioned relative to this control, so a mere move needs no new layout.
    if (Widget()->size() != before) AlignControls();
}

// Each placed child cuts its strip off rect, and the next one gets what is left. In a 200 by 100
// area, a top child 20 high leaves y 20 to 99, a bottom child 10 high goes to y 90, and a left
// child 50 wide leaves the client child 150 by 70 at (50, 20). Changing the order of the groups
// changes who gets the corners.
void TWinControl::AlignControls() {
    QRect rect = ClientRect();
    auto placeAll = [&](TAlign align, auto less, auto place) {
        std::vector<TControl*> group;
        for (TControl* c : controls_)
            if (c->Align() == align && c->Visible()) group.push_back(c);
        // The whole group is sorted by its present positions before any child moves; equal
        // positions keep the order of the child list.
        std::stable_sort(group.begin(), group.end(), less);
        for (TControl* c : group) place(c);
    };
    placeAll(
        alTop, [](TControl* a, TControl* b) { return a->Top() < b->Top(); },
        [&](TControl* c) {
            c->SetBounds(rect.left(), rect.top(), rect.width(), c->Height());
            rect.setTop(rect.top() + c->Height());
        });
    placeAll(
        alBottom, [](TControl* a, TControl* b) { return a->Top() + a->Height() > b->Top() + b->Height(); },
        [&](TControl* c) {
            // QRect's bottom and right are the last pixel inside, hence the 1 added to find the
            // edge.
            c->SetBounds(rect.left(), rect.bottom() + 1 - c->Height(), rect.width(), c->Height());
            rect.setBottom(rect.bottom() - c->Height());
        });
    placeAll(
        alLeft, [](TControl* a, TControl* b) { return a->Left() < b->Left(); },
        [&](TControl* c) {
            c->SetBounds(rect.left(), rect.top(), c->Width(), rect.height());
            rect.setLeft(rect.left() + c->Width());
        });
    placeAll(
        alRight, [](TControl* a, TControl* b) { return a->Left() + a->Width() > b->Left() + b->Width(); },
        [&](TControl* c) {
            c->SetBounds(rect.right() + 1 - c->Width(), rect.top(), c->Width(), rect.height());
            rect.setRight(rect.right() - c->Width());
        });
    // Client children do not shrink rect, so several of them cover the same area.
    placeAll(
        alClient, [](TControl*, TControl*) { return false; },
        [&](TControl* c) { c->SetBounds(rect.left(), rect.top(), rect.width(), rect.height()); });
}
