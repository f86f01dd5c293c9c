#include "form.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

#include "application.h"
#include "form_reader.h"

namespace {

class FormWidget : public QWidget {
public:
    explicit FormWidget(TForm* form) : QWidget(nullptr), form_(form) { setAutoFillBackground(true); }

    // Centres the window with its frame on the screen. The frame is known only once the window manager
    // has framed the shown window, so the window is centred again when it first moves with a frame.
    void CentreOnScreen() {
        QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
        if (!screen) return;
        const QRect area = screen->availableGeometry();
        const QSize outer = frameGeometry().size();
        move(area.x() + (area.width() - outer.width()) / 2, area.y() + (area.height() - outer.height()) / 2);
        centreWithFrame_ = outer == size();
    }

protected:
    bool event(QEvent* event) override {
        const bool handled = QWidget::event(event);
        if (centreWithFrame_ && event->type() == QEvent::Move && frameGeometry().size() != size())
            CentreOnScreen();
        return handled;
    }

    void closeEvent(QCloseEvent* event) override {
        QWidget::closeEvent(event);
        // Closing the main window ends the message loop at once.
        if (event->isAccepted() && Application && Application->MainForm() == form_) QCoreApplication::quit();
    }

private:
    TForm* form_;
    bool centreWithFrame_ = false;
};

}  // namespace

TForm::TForm(TComponent* owner) : TWinControl(owner, new FormWidget(this)) { SetColor(clBtnFace); }

AnsiString TForm::Caption() const { return QStringToAnsi(Widget()->windowTitle()); }

void TForm::SetCaption(const AnsiString& caption) { Widget()->setWindowTitle(AnsiToQString(caption)); }

void TForm::Show() {
    if (OnShow) DispatchEvent([this] { OnShow(this); });
    if (position_ == poScreenCenter || position_ == poMainFormCenter)
        static_cast<FormWidget*>(Widget())->CentreOnScreen();
    Widget()->show();
}

void TForm::Close() { Widget()->close(); }

TNotifyEvent TForm::FindMethod(const std::string&) { return {}; }

void TForm::ReadDescription(const QString& fileName) {
    FormReader reader(this, fileName.toStdString());
    reader.ReadFile(fileName);
}

bool TForm::ReadProperty(const std::string& name, const FormValue& value, FormReader& reader) {
    if (name == "ClientWidth")
        Widget()->resize(static_cast<int>(reader.Int(value)), Height());
    else if (name == "ClientHeight")
        Widget()->resize(Width(), static_cast<int>(reader.Int(value)));
    else if (name == "BorderStyle")
        borderStyle_ = static_cast<TFormBorderStyle>(reader.Enum(
            value, {"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin"}));
    else if (name == "Position")
        position_ = static_cast<TPosition>(
            reader.Enum(value, {"poDesigned", "poDefault", "poScreenCenter", "poMainFormCenter"}));
    else if (name == "OnShow")
        OnShow = reader.Event(value);
    else
        return TWinControl::ReadProperty(name, value, reader);
    return true;
}

void TForm::Loaded() {
    if (borderStyle_ != bsSizeable && borderStyle_ != bsSizeToolWin) {
        // A fixed frame: the window keeps its client size and offers only the close button.
        Widget()->setFixedSize(Widget()->size());
        Widget()->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                 Qt::WindowCloseButtonHint);
    }
    // Parents come before their children in ownership order, so one pass places everything.
    AlignControls();
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* container = dynamic_cast<TWinControl*>(Components(i))) container->AlignControls();
}
