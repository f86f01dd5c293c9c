// Child program of the printing tests: the program's own start (application object, main window,
// message loop) with one printing run, during whose first preview the main window is closed as a user
// closes it. It ends with main's status and reports what it saw: "previews=P messages=M closed=C".
#include <unistd.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <cstdio>

#include "Unit1.h"
#include "application.h"

namespace {

int previews = 0, messages = 0;
bool closed = false;

// The real dialogs and preview window, counted.
class CountingUi : public QtModalUi {
public:
    void ShowMessageBox(const AnsiString& text, const AnsiString& caption, MessageIcon icon) override {
        ++messages;
        std::fprintf(stderr, "message: %s\n", text.c_str());
        QtModalUi::ShowMessageBox(text, caption, icon);
    }
    void Preview(PreviewPage& page) override {
        ++previews;
        QtModalUi::Preview(page);
    }
};

// Any visible top-level window besides the main window is the preview.
bool PreviewShown() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w != Form1->Widget()) return true;
    return false;
}

}  // namespace

// Arguments: the folder holding modelo.lmx and jogos.txt.
int main(int argc, char** argv) {
    if (argc != 2 || chdir(argv[1]) != 0) return 2;
    alarm(60);  // a hang ends in a signal, never in status 0
    TApplication application;
    application.Initialize(argv[0]);
    application.SetUi(std::make_unique<CountingUi>());
    application.CreateForm(Form1);
    Form1->edit3->SetText("modelo.lmx");
    Form1->texto->LoadFromFile("jogos.txt");

    QTimer::singleShot(0, [] { Form1->BitBtn8->Click(); });
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [] {
        if (!closed && PreviewShown()) {
            closed = true;
            Form1->Close();
        }
    });
    watch.start(20);
    application.Run();
    std::printf("previews=%d messages=%d closed=%d\n", previews, messages, closed ? 1 : 0);
    return 0;
}
