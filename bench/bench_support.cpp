#include "bench_support.h"

#include <sys/resource.h>

#include <QByteArray>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "application.h"
#include "sysutils.h"

std::string AllGamesOf15From25(long* lineCount) {
    std::string text;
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

namespace {

long StatusKb(const char* field) {
    FILE* status = std::fopen("/proc/self/status", "r");
    char line[256];
    long kb = -1;
    const size_t length = std::strlen(field);
    while (status && std::fgets(line, sizeof line, status))
        if (std::strncmp(line, field, length) == 0 && line[length] == ':') {
            kb = std::atol(line + length + 1);
            break;
        }
    if (status) std::fclose(status);
    return kb;
}

}  // namespace

double RssMb() { return StatusKb("VmRSS") / 1024.0; }

double PeakRssMb() {
    // VmHWM, unlike ru_maxrss, can be reset.
    long kb = StatusKb("VmHWM");
    if (kb < 0) {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        kb = usage.ru_maxrss;
    }
    return kb / 1024.0;
}

void ResetPeakRss() {
    // "5" sets the high-water mark back to the present resident size.
    if (FILE* refs = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", refs);
        std::fclose(refs);
    }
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
    console = ui.get();
    application.SetUi(std::move(ui));
    // The form's prize texts are written with decimal commas.
    FormatSettings.DecimalSeparator = ',';
    FormatSettings.ThousandSeparator = '.';
}
