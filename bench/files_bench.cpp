// Opening the largest game list (3,268,760 lines, 150 MB) into the editor and saving it again, against a
// plain read of the file into memory and a plain fwrite of the same bytes.
#include <unistd.h>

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

int main(int, char** argv) {
    TApplication application;
    InitOffscreenApplication(application, argv[0]);
    char folder[] = "/tmp/quorvel-bench-XXXXXX";
    if (!mkdtemp(folder)) return 1;
    const std::string listPath = std::string(folder) + "/jogos.txt";
    const std::string savePath = std::string(folder) + "/gravado.txt";
    const std::string refPath = std::string(folder) + "/referencia.txt";
    size_t listBytes = 0;
    {
        const std::string list = AllGamesOf15From25();
        listBytes = list.size();
        PlainWrite(listPath, list);
    }

    TForm1* form = nullptr;
    Application->CreateForm(form);
    Form1 = form;
    form->Show();

    // Open: the file into the editor through the pane's loader.
    AnswerNextFileDialog(listPath);
    auto start = std::chrono::steady_clock::now();
    form->BitBtn1->Click();
    const double openMs = MillisecondsSince(start);
    if (form->texto->Lines()->Count() != 3268761) std::fprintf(stderr, "unexpected line count\n");
    start = std::chrono::steady_clock::now();
    const std::string plain = PlainRead(listPath);
    const double readMs = MillisecondsSince(start);
    Report("open_150mb", listBytes, openMs, readMs);

    // Save: the editor's lines through the save path (each with CR LF).
    std::string expected;
    expected.reserve(plain.size() + 3268761);
    for (char ch : plain) {
        if (ch == '\n') expected += '\r';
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
    Report("save_150mb", expected.size(), saveMs, writeMs);

    for (const std::string& p : {listPath, savePath, refPath}) unlink(p.c_str());
    rmdir(folder);
    return 0;
}
