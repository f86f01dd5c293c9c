// The preview window and its nested event loop.
#include "preview_window.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSizeF>
#include <QVBoxLayout>
#include <QWidget>
#include <functional>

#include "application.h"
#include "exceptions.h"
#include "modal_ui.h"
#include "report_types.h"

namespace {

// A loop result other than this is taken to mean that the application is quitting.
constexpr int kClosedByUser = 1;

// Keeps a reference to the page, which must outlive the window; RunReportPreview holds both for
// the length of its loop.
class PreviewWindow : public QWidget {
public:
    // A zoom of zero or less falls back to 100.
    PreviewWindow(PreviewPage& page, int zoomPercent)
        : page_(page), percent_(zoomPercent > 0 ? zoomPercent : 100) {
        // Closing the preview must not count as closing the program's last window.
        setAttribute(Qt::WA_QuitOnClose, false);
        setWindowTitle("Visualização da impressão");
        auto* layout = new QVBoxLayout(this);
        auto* buttons = new QHBoxLayout;
        AddButton(buttons, "Página inteira", [this] { SetMode(Mode::WholePage); });
        AddButton(buttons, "100 %", [this] {
            // Replaces the report's own zoom for good; no button brings it back.
            percent_ = 100;
            SetMode(Mode::Percent);
        });
        AddButton(buttons, "Largura da página", [this] { SetMode(Mode::PageWidth); });
        AddButton(buttons, "Imprimir", [this] { DispatchEvent([this] { page_.Print(); }); });
        AddButton(buttons, "Fechar", [this] { close(); });
        buttons->addStretch();
        layout->addLayout(buttons);
        scroll_ = new QScrollArea(this);
        scroll_->setBackgroundRole(QPalette::Dark);
        scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        sheet_ = new QLabel;
        scroll_->setWidget(sheet_);
        layout->addWidget(scroll_);
        resize(900, 720);
    }

    std::function<void()> onClosed;

protected:
    // The first rendering happens here; resizes before the window is visible are skipped by
    // resizeEvent.
    void showEvent(QShowEvent* event) override {
        QWidget::showEvent(event);
        Render();
    }
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        // At a fixed percentage the page's size does not depend on the window, so only the fitting
        // modes render again.
        if (mode_ != Mode::Percent && isVisible()) Render();
    }
    void closeEvent(QCloseEvent* event) override {
        QWidget::closeEvent(event);
        if (onClosed) onClosed();
    }

private:
    enum class Mode { Percent, WholePage, PageWidth };

    void AddButton(QHBoxLayout* row, const char* text, std::function<void()> action) {
        auto* button = new QPushButton(QString::fromUtf8(text), this);
        connect(button, &QPushButton::clicked, this, std::move(action));
        row->addWidget(button);
    }

    void SetMode(Mode mode) {
        mode_ = mode;
        Render();
    }

    // The page at the scale the mode gives: 100 % is the paper's real size on this screen.
    void Render() {
        const QSizeF paper = page_.PaperSize();
        const double screenDpi = logicalDpiX();
        const QSize room = scroll_->viewport()->size() - QSize(8, 8);
        // 150 % on a 96 dpi screen gives 144. The fitting modes replace this: a room 800 wide with
        // a 16 wide scroll bar and 210 mm paper gives 784 * 25.4 / 210, about 94.8. For the whole
        // page the smaller of the two scales wins, so both sides fit.
        double dpi = screenDpi * percent_ / 100.0;
        if (mode_ == Mode::PageWidth)  // the page is then taller than the view: leave room for its scroll bar
            dpi = (room.width() - scroll_->verticalScrollBar()->sizeHint().width()) * kMillimetresPerInch /
                  paper.width();
        else if (mode_ == Mode::WholePage)
            dpi =
                std::min(room.width() / paper.width(), room.height() / paper.height()) * kMillimetresPerInch;
        const double ratio = devicePixelRatioF();
        // Rendered in device pixels and then marked with the ratio, so the page stays sharp at the
        // same size: 96 dpi at ratio 2 is drawn at 192. The floor of 8 keeps the resolution
        // positive when the room shrinks to nothing.
        QImage image = page_.Render(std::max(8.0, dpi * ratio));
        image.setDevicePixelRatio(ratio);
        sheet_->setPixmap(QPixmap::fromImage(image));
        // The scroll area does not resize its widget by default, so the label must take the
        // picture's size itself.
        sheet_->resize(sheet_->pixmap().deviceIndependentSize().toSize());
    }

    PreviewPage& page_;
    int percent_;
    Mode mode_ = Mode::Percent;
    QScrollArea* scroll_;
    QLabel* sheet_;
};

}  // namespace

void RunReportPreview(PreviewPage& page, int zoomPercent) {
    PreviewWindow window(page, zoomPercent);
    QEventLoop loop;
    // When quitting closes the windows this sets its code too, but the code set last counts, so
    // the quit's own code is what exec returns.
    window.onClosed = [&loop] { loop.exit(kClosedByUser); };
    window.show();
    // Quitting the application ends every event loop with its own code, after closing its windows.
    if (loop.exec() != kClosedByUser) {
        // The loop has already ended, so the close below must not call exit on it.
        window.onClosed = nullptr;
        window.close();
        throw EAbort();
    }
}
