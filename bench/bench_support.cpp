/*
 * Generates the full game list, reads elapsed time and peak memory, and sets up an application
 * whose dialogs are answered in code. InitOffscreenApplication hands a ConsoleUi to the
 * application and keeps a plain pointer to it, through which AnswerNextFileDialog leaves a path.
 * That setup must therefore come first.
 */
#include "bench_support.h"

#include <sys/resource.h>

#include <QByteArray>
#include <QtGlobal>
#include <cstdio>

#include "application.h"
#include "sysutils.h"

std::string AllGamesOf15From25(long* lineCount) {
    std::string text;
    // A line takes 15 * 2 digits, 14 spaces and LF, 45 bytes; the last 2 are for "#" and its LF.
    text.reserve(3268760L * 45 + 2);
    int pick[15];
    for (int i = 0; i < 15; ++i) pick[i] = i + 1;
    long lines = 0;
    for (;;) {
        for (int i = 0; i < 15; ++i) {
            if (i) text += ' ';
            text += static_cast<char>('0' + pick[i] / 10);
            text += static_cast<char>('0' + pick[i] % 10);
        }
        text += '\n';
        ++lines;
        // Finds the rightmost number still below its ceiling, 25 in the last place and 11 in the
        // first. After 01..14 25, place 13 goes from 14 to 15 and the last restarts at 16.
        int i = 14;
        while (i >= 0 && pick[i] == 25 - (14 - i)) --i;
        if (i < 0) break;
        ++pick[i];
        for (int j = i + 1; j < 15; ++j) pick[j] = pick[j - 1] + 1;
    }
    text += "#\n";
    if (lineCount) *lineCount = lines;
    return text;
}

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double PeakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in kilobytes.
    return usage.ru_maxrss / 1024.0;
}

namespace {

// A benchmark has nobody to answer a dialog: messages go to stderr, dialogs are cancelled.
class ConsoleUi : public ModalUi {
public:
    void ShowMessageBox(const AnsiString& text, const AnsiString&, MessageIcon) override {
        std::fprintf(stderr, "message: %s\n", text.c_str());
    }
    bool ExecuteFileDialog(FileDialogRequest& request) override {
        if (nextFile.empty()) return false;
        request.fileName = nextFile;
        // A path answers one dialog only; the next is cancelled unless another is set.
        nextFile.clear();
        return true;
    }
    std::string nextFile;
    bool InputQuery(const AnsiString&, const AnsiString&, AnsiString&) override { return false; }
    // Nobody watches a benchmark's preview: it is closed at once.
    void Preview(PreviewPage&) override {}
};

ConsoleUi* console = nullptr;

}  // namespace

void AnswerNextFileDialog(const std::string& path) { console->nextFile = path; }

void InitOffscreenApplication(TApplication& application, const char* programPath) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    application.Initialize(programPath);
    auto ui = std::make_unique<ConsoleUi>();
    // Taken before the move, which leaves ui null.
    console = ui.get();
    application.SetUi(std::move(ui));
    // The form's prize texts are written with decimal commas.
    FormatSettings.DecimalSeparator = ',';
    FormatSettings.ThousandSeparator = '.';
}
