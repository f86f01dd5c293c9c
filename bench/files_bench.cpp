// Opening the largest game list (3,268,760 lines, 150 MB) into the editor and saving it again, against a
// plain read of the file into memory and a plain fwrite of the same bytes; with LF and with CR alone.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "Unit1.h"
#include "application.h"
#include "bench_support.h"

namespace {

std::string PlainRead(const std::string& path) {
    std::string data;
    FILE* f = std::fopen(path.c_str(), "rb");
    std::fseek(f, 0, SEEK_END);
    data.resize(static_cast<size_t>(std::ftell(f)));
    std::fseek(f, 0, SEEK_SET);
    if (std::fread(data.data(), 1, data.size(), f) != data.size()) std::fprintf(stderr, "short read\n");
    std::fclose(f);
    return data;
}

void PlainWrite(const std::string& path, const std::string& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) std::fprintf(stderr, "short write\n");
    std::fclose(f);
}

void Report(const char* name, size_t bytes, double ms, double refMs) {
    std::printf("case=%s bytes=%zu ms=%.0f ref_ms=%.0f ratio=%.2f peak_rss_mb=%.0f\n", name, bytes, ms, refMs,
                ms / refMs, PeakRssMb());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    // "lf" or "cr" runs only that kind of line end.
    const std::string only = argc > 1 ? argv[1] : "";
    TApplication application;
    InitOffscreenApplication(application, argv[0]);
    char folder[] = "/tmp/quorvel-bench-XXXXXX";
    if (!mkdtemp(folder)) return 1;
    const std::string listPath = std::string(folder) + "/jogos.txt";
    const std::string savePath = std::string(folder) + "/gravado.txt";
    const std::string refPath = std::string(folder) + "/referencia.txt";

    TForm1* form = nullptr;
    Application->CreateForm(form);
    Form1 = form;
    form->Show();

    // The same list with LF line ends and with CR alone (as old Mac editors write it).
    for (const char eol : {'\n', '\r'}) {
        if (!only.empty() && only != (eol == '\n' ? "lf" : "cr")) continue;
        const char* suffix = eol == '\n' ? "" : "_cr";
        size_t listBytes = 0;
        {
            std::string list = AllGamesOf15From25();
            if (eol != '\n') std::replace(list.begin(), list.end(), '\n', eol);
            listBytes = list.size();
            PlainWrite(listPath, list);
        }
        form->texto->SetText("");

        // Open: the file into the editor through the pane's loader.
        AnswerNextFileDialog(listPath);
        auto start = std::chrono::steady_clock::now();
        form->BitBtn1->Click();
        const double openMs = MillisecondsSince(start);
        if (form->texto->Lines()->Count() != 3268761) std::fprintf(stderr, "unexpected line count\n");
        start = std::chrono::steady_clock::now();
        const std::string plain = PlainRead(listPath);
        const double readMs = MillisecondsSince(start);
        Report((std::string("open_150mb") + suffix).c_str(), listBytes, openMs, readMs);

        // Save: the editor's lines through the save path (each with CR LF).
        std::string expected;
        expected.reserve(plain.size() + 3268761);
        for (char ch : plain) {
            if (ch == eol) {
                expected += "\r\n";
                continue;
            }
            expected += ch;
        }
        AnswerNextFileDialog(savePath);
        start = std::chrono::steady_clock::now();
        form->gravar->Click();
        const double saveMs = MillisecondsSince(start);
        start = std::chrono::steady_clock::now();
        PlainWrite(refPath, expected);
        const double writeMs = MillisecondsSince(start);
        if (PlainRead(savePath) != expected) std::fprintf(stderr, "saved bytes differ\n");
        Report((std::string("save_150mb") + suffix).c_str(), expected.size(), saveMs, writeMs);
    }

    for (const std::string& p : {listPath, savePath, refPath}) unlink(p.c_str());
    rmdir(folder);
    return 0;
}
