// The checking run on every 15-number game of 01 to 25 (3,268,760 lines, 150 MB), against a plain C++
// loop doing the same work on the same bytes: lines found with memchr, hits counted through a table of
// the two-character pairs of the drawn result, listed lines appended to one string. Both reports must be
// the same bytes; the benchmark fails otherwise. Every case runs on the list with LF and with CR alone.
#include <Qsci/qsciscintilla.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "Unit1.h"
#include "application.h"
#include "bench_support.h"
#include "build_settings.h"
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

// The whole report for a list whose lines all end in `eol`, as the program writes it into the pane.
std::string ReferenceReport(std::string_view list, char eol, std::string_view drawn, int mode, int target) {
    // A two-character number text occurs in the drawn result exactly when its pair does.
    static bool pairs[65536];
    std::fill(std::begin(pairs), std::end(pairs), false);
    for (size_t k = 0; k + 1 < drawn.size(); ++k)
        pairs[static_cast<unsigned char>(drawn[k]) << 8 | static_cast<unsigned char>(drawn[k + 1])] = true;

    std::string out =
        Utf8ToAnsi("MODULO DE CONFERÊNCIA DE JOGOS\n" QUORVEL_MAKER_NAME " - " QUORVEL_MAKER_HOST "\n\n");
    long countByPoints[21] = {};
    long listed = 0, lineNumber = 0;
    const char* p = list.data();
    const char* const end = p + list.size();
    while (p < end) {
        const char* lineEnd = static_cast<const char*>(std::memchr(p, eol, static_cast<size_t>(end - p)));
        if (!lineEnd) lineEnd = end;
        std::string_view t(p, static_cast<size_t>(lineEnd - p));
        p = lineEnd + 1;
        ++lineNumber;
        while (!t.empty() && static_cast<unsigned char>(t.back()) <= 32) t.remove_suffix(1);
        if (t == "#") break;
        const size_t n = (t.size() + 1) / 3;
        int h = 0;
        for (size_t j = 0; j < n; ++j)
            h += pairs[static_cast<unsigned char>(t[3 * j]) << 8 | static_cast<unsigned char>(t[3 * j + 1])];
        if (h <= 20) ++countByPoints[h];
        if (mode == 0 ? h == target : h >= target) {
            AppendPadded(out, lineNumber, 4);
            out += "=> ";
            out += t;
            out += " - ";
            AppendPadded(out, h, 2);
            out += " pontos\n";
            ++listed;
        }
    }
    out += "\nTotal de cartelas: ";
    AppendPadded(out, listed, 1);
    out += Utf8ToAnsi("\n\nResumo de premiação:\n\n");
    // Every prize of the benchmark is 0.
    for (int h = 0; h <= 20; ++h) {
        if (countByPoints[h] == 0) continue;
        out += "Com ";
        AppendPadded(out, h, 2);
        out += " pontos: ";
        AppendPadded(out, countByPoints[h], 4);
        out += " -            0,00\n";
    }
    out += "\nTotal pago em premios: 0,00\n";
    return out;
}

std::string_view PaneBytes(TRichEdit* pane) {
    QsciScintillaBase* editor = pane->Editor();
    const auto* text =
        static_cast<const char*>(editor->SendScintillaPtrResult(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
    return {text, static_cast<size_t>(editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH))};
}

}  // namespace

int main(int argc, char** argv) {
    // "lf" or "cr" runs only that kind of line end.
    const std::string only = argc > 1 ? argv[1] : "";
    TApplication application;
    InitOffscreenApplication(application, argv[0]);

    TForm1* form = nullptr;
    Application->CreateForm(form);
    Form1 = form;
    form->Show();
    for (int k = 1; k <= 15; ++k)
        dynamic_cast<TSpeedButton*>(form->FindComponent("SpeedButton" + std::to_string(k)))->Click();
    const AnsiString drawn = form->Edit1->Text();

    bool allSame = true;
    for (const char eol : {'\n', '\r'}) {
        if (!only.empty() && only != (eol == '\n' ? "lf" : "cr")) continue;
        long lines = 0;
        {
            // The list lives in the pane only: the reference reads the pane's own bytes.
            std::string list = AllGamesOf15From25(&lines);
            if (eol != '\n') std::replace(list.begin(), list.end(), '\n', eol);
            form->texto->SetText(list);
        }
        struct Case {
            const char* name;
            int mode;
            int target;
        } cases[] = {{"one_listed", 0, 15}, {"all_listed", 1, 0}};
        for (const Case& c : cases) {
            form->tipoconf->SetItemIndex(c.mode);
            form->Edit2->SetText(std::to_string(c.target));
            form->resultado->SetText("");
            ResetPeakRss();

            auto start = std::chrono::steady_clock::now();
            form->BitBtn2->Click();
            const double ms = MillisecondsSince(start);
            // With the list loaded and the report in the pane, before the reference adds its own copy.
            const double peakMb = PeakRssMb();
            const double rssMb = RssMb();

            start = std::chrono::steady_clock::now();
            const std::string reference =
                ReferenceReport(PaneBytes(form->texto), eol, drawn, c.mode, c.target);
            const double refMs = MillisecondsSince(start);
            const std::string_view report = PaneBytes(form->resultado);
            if (report != reference) {
                allSame = false;
                const auto diff =
                    std::mismatch(report.begin(), report.end(), reference.begin(), reference.end());
                std::fprintf(stderr, "%s%s: the reports differ from byte %ld (%zu against %zu bytes)\n",
                             c.name, eol == '\n' ? "" : "_cr", static_cast<long>(diff.first - report.begin()),
                             report.size(), reference.size());
            }
            std::printf(
                "case=%s%s lines=%ld report_bytes=%zu ms=%.0f ref_ms=%.0f ratio=%.2f peak_rss_mb=%.0f "
                "rss_mb=%.0f\n",
                c.name, eol == '\n' ? "" : "_cr", lines, report.size(), ms, refMs, ms / refMs, peakMb, rssMb);
            std::fflush(stdout);
        }
    }
    return allSame ? 0 : 1;
}
