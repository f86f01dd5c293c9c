// The checking run on every 15-number game of 01 to 25 (3,268,760 lines, 150 MB), against a plain C++
// loop doing the same work on the same bytes.
#include <cstdio>
#include <string_view>

#include "Unit1.h"
#include "application.h"
#include "bench_support.h"
#include "sysutils.h"

namespace {

void AppendPadded(std::string& out, long value, int digits) {
    char buffer[24];
    int n = 0;
    do {
        buffer[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0);
    for (int i = n; i < digits; ++i) out += '0';
    while (n > 0) out += buffer[--n];
}

// Right-trim, hit count by substring search, listed lines appended to a string.
long ReferenceRun(std::string_view list, std::string_view drawn, int mode, int target, std::string& out) {
    long listed = 0, lineNumber = 0;
    size_t pos = 0;
    while (pos < list.size()) {
        size_t end = list.find('\n', pos);
        if (end == std::string_view::npos) end = list.size();
        std::string_view t = list.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        while (!t.empty() && static_cast<unsigned char>(t.back()) <= 32) t.remove_suffix(1);
        if (t == "#") break;
        const size_t n = (t.size() + 1) / 3;
        int h = 0;
        for (size_t j = 0; j < n; ++j)
            if (drawn.find(t.substr(3 * j, 2)) != std::string_view::npos) ++h;
        const bool isListed = mode == 0 ? h == target : h >= target;
        if (isListed) {
            AppendPadded(out, lineNumber, 4);
            out += "=> ";
            out += t;
            out += " - ";
            AppendPadded(out, h, 2);
            out += " pontos\n";
            ++listed;
        }
    }
    return listed;
}

}  // namespace

int main(int, char** argv) {
    TApplication application;
    InitOffscreenApplication(application, argv[0]);
    long lines = 0;
    std::string list = AllGamesOf15From25(&lines);

    TForm1* form = nullptr;
    Application->CreateForm(form);
    Form1 = form;
    form->Show();
    form->texto->SetText(list);
    for (int k = 1; k <= 15; ++k)
        dynamic_cast<TSpeedButton*>(form->FindComponent("SpeedButton" + std::to_string(k)))->Click();
    const AnsiString drawn = form->Edit1->Text();

    struct Case {
        const char* name;
        int mode;
        int target;
    } cases[] = {{"one_listed", 0, 15}, {"all_listed", 1, 0}};
    for (const Case& c : cases) {
        form->tipoconf->SetItemIndex(c.mode);
        form->Edit2->SetText(std::to_string(c.target));
        form->resultado->SetText("");

        auto start = std::chrono::steady_clock::now();
        form->BitBtn2->Click();
        const double ms = MillisecondsSince(start);

        const std::string totalLabel = "Total de cartelas: ";
        long listed = -1;
        TStrings* report = form->resultado->Lines();
        for (int i = report->Count() - 1; i >= 0 && listed < 0; --i) {
            const AnsiString line = report->Strings(i);
            if (line.rfind(totalLabel, 0) == 0) listed = std::stol(line.substr(totalLabel.size()));
        }

        std::string out;
        start = std::chrono::steady_clock::now();
        const long refListed = ReferenceRun(list, drawn, c.mode, c.target, out);
        const double refMs = MillisecondsSince(start);
        if (refListed != listed)
            std::fprintf(stderr, "listed lines differ: %ld against %ld\n", listed, refListed);

        std::printf("case=%s lines=%ld listed=%ld ms=%.0f ref_ms=%.0f ratio=%.2f peak_rss_mb=%.0f\n", c.name,
                    lines, listed, ms, refMs, ms / refMs, PeakRssMb());
        std::fflush(stdout);
    }
    return 0;
}
