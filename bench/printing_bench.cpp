// The printing run over 1,000 full pages (12,000 games of 15 numbers on a model with four slips of three
// games) and the page of the terminator line, with the report pack's test switch writing each page as a PDF
// file or painting it onto a 300 dpi image, against a plain QPainter loop painting the same rectangles, marks
// and texts of the same pages onto the same kind of device.
#include <unistd.h>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "Unit1.h"
#include "application.h"
#include "bench_support.h"
#include "report_output.h"

namespace {

constexpr int kSlips = 4, kGames = 3, kNumbers = 25, kPages = 1000;
constexpr int kGameCount = kPages * kSlips * kGames;
constexpr double kMargin = 10;  // left and top, mm

struct Box {
    double left, top, height, width;
};

// The model's geometry, shared by the model file and the reference loop (millimetres in the band).
double SlipLeft(int s) { return (s % 2) * 97.0; }
double SlipTop(int s) { return (s / 2) * 120.0; }
Box Cell(int s, int n, int g) {
    return {SlipTop(s) + 20 + ((n - 1) / 5) * 5.0, SlipLeft(s) + 2 + (g - 1) * 30 + ((n - 1) % 5) * 5.5, 3,
            4};
}
Box Rect(int r) {  // 15 per slip
    const int s = r / 15, j = r % 15;
    return {SlipTop(s) + 80 + (j / 5) * 10.0, SlipLeft(s) + 2 + (j % 5) * 18.0, 8, 16};
}
bool RectSolid(int r) { return r % 3 == 0; }
Box Numbering(int s) { return {SlipTop(s) + 2, SlipLeft(s) + 5, 0, 0}; }
Box Block(int s) { return {SlipTop(s) + 55, SlipLeft(s) + 5, 0, 0}; }
Box Text(int t) { return {SlipTop(t % 4) + 6 + (t / 4) * 4.0, SlipLeft(t % 4) + 50, 0, 0}; }
std::string TextCaption(int t) { return "Texto fixo " + std::to_string(t + 1); }

// One 112-byte element record.
std::string Record(const char* kind, const Box& b, char slip, const std::string& fill = "", int number = 0,
                   int game = 0, const std::string& text = "") {
    std::string r(112, '\0');
    auto counted = [&r](size_t at, const std::string& s) {
        r[at] = static_cast<char>(s.size());
        std::memcpy(&r[at + 1], s.data(), s.size());
    };
    counted(8, kind);
    std::memcpy(&r[16], &b.left, 8);
    std::memcpy(&r[24], &b.top, 8);
    std::memcpy(&r[32], &b.height, 8);
    std::memcpy(&r[40], &b.width, 8);
    counted(48, fill);
    if (number) counted(50, std::to_string(number));
    counted(54, text);
    if (slip) counted(95, std::string(1, slip));
    if (game) counted(97, std::to_string(game));
    return r;
}

std::string Model() {
    std::string m;
    for (int r = 0; r < 60; ++r) m += Record("R", Rect(r), 0, RectSolid(r) ? "S" : "");
    for (int s = 0; s < kSlips; ++s)
        for (int g = 1; g <= kGames; ++g)
            for (int n = 1; n <= kNumbers; ++n) m += Record("D", Cell(s, n, g), char('A' + s), "", n, g);
    for (int s = 0; s < kSlips; ++s) m += Record("N", Numbering(s), 0);
    for (int s = 0; s < kSlips; ++s) m += Record("V", Block(s), char('A' + s));
    for (int t = 0; t < 16; ++t) m += Record("T", Text(t), 0, "", 0, 0, TextCaption(t));
    return m;
}

// 12,000 different-looking games of 15 numbers of 01 to 25 (a fixed pseudo-random draw each).
std::vector<std::string> Games() {
    std::vector<std::string> games;
    uint32_t seed = 12345;
    for (int i = 0; i < kGameCount; ++i) {
        bool pick[kNumbers + 1] = {};
        for (int chosen = 0; chosen < 15;) {
            seed = seed * 1664525u + 1013904223u;
            const int n = 1 + static_cast<int>((seed >> 8) % kNumbers);
            if (!pick[n]) pick[n] = true, ++chosen;
        }
        std::string line;
        for (int n = 1; n <= kNumbers; ++n)
            if (pick[n]) {
                if (!line.empty()) line += ' ';
                line += static_cast<char>('0' + n / 10);
                line += static_cast<char>('0' + n % 10);
            }
        games.push_back(line);
    }
    return games;
}

// The lines slip s lists on a page: its games, up to the terminator line that ends the list. The 12,000
// games fill 1,000 pages exactly; the terminator line then makes a page of its own, with slip A only.
std::vector<std::string> SlipLines(const std::vector<std::string>& games, int page, int s) {
    std::vector<std::string> lines;
    for (int g = 0; g < kGames; ++g) {
        const size_t index = static_cast<size_t>((page * kSlips + s) * kGames + g);
        if (index >= games.size()) {
            lines.push_back("#");
            break;
        }
        lines.push_back(games[index]);
    }
    return lines;
}
bool SlipBegun(const std::vector<std::string>& games, int page, int s) {
    return static_cast<size_t>((page * kSlips + s) * kGames) <= games.size();
}

// The same page painted directly: paper and band white, rectangles, marks, slip numbers, game lines and
// fixed texts, the shapes with their 1-pixel outline.
void PaintPage(QPainter& p, const std::vector<std::string>& games, int page, const QFont& labelFont,
               const QFont& blockFont) {
    const double dpmm = p.device()->logicalDpiX() / 25.4;
    auto rect = [dpmm](const Box& b) {
        return QRectF((kMargin + b.left) * dpmm, (kMargin + b.top) * dpmm, b.width * dpmm, b.height * dpmm);
    };
    p.fillRect(QRectF(0, 0, 215.9 * dpmm, 279.4 * dpmm), Qt::white);
    QPen pen(Qt::black, 25.4 / 96 * dpmm);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    auto shape = [&](const Box& b, bool solid) {
        p.setBrush(solid ? QBrush(Qt::black) : QBrush());
        p.drawRect(rect(b));
    };
    for (int r = 0; r < 60; ++r) shape(Rect(r), RectSolid(r));
    for (int s = 0; s < kSlips && SlipBegun(games, page, s); ++s) {
        const std::vector<std::string> lines = SlipLines(games, page, s);
        for (int g = 1; g <= static_cast<int>(lines.size()); ++g) {
            const std::string& line = lines[g - 1];
            for (size_t j = 0; line != "#" && 3 * j + 1 < line.size(); ++j)
                shape(Cell(s, (line[3 * j] - '0') * 10 + (line[3 * j + 1] - '0'), g), true);
        }
    }
    p.setFont(labelFont);
    char number[16];
    for (int s = 0; s < kSlips && SlipBegun(games, page, s); ++s) {
        std::snprintf(number, sizeof number, "[%05d]", page * kSlips + s + 1);
        p.drawText(rect(Numbering(s)).topLeft() + QPointF(0, p.fontMetrics().ascent()), number);
    }
    for (int t = 0; t < 16; ++t)
        p.drawText(rect(Text(t)).topLeft() + QPointF(0, p.fontMetrics().ascent()),
                   QString::fromStdString(TextCaption(t)));
    p.setFont(blockFont);
    for (int s = 0; s < kSlips && SlipBegun(games, page, s); ++s) {
        const QPointF corner = rect(Block(s)).topLeft();
        const std::vector<std::string> lines = SlipLines(games, page, s);
        for (size_t g = 0; g < lines.size(); ++g)
            p.drawText(corner + QPointF(0, p.fontMetrics().ascent() + g * p.fontMetrics().height()),
                       QString::fromStdString(lines[g]));
    }
}

}  // namespace

// With an argument ("pdf" or "image") only that case runs.
int main(int argc, char** argv) {
    const std::string only = argc > 1 ? argv[1] : "";
    TApplication application;
    InitOffscreenApplication(application, argv[0]);
    const std::filesystem::path work =
        std::filesystem::temp_directory_path() / ("quorvel-printing-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(work);
    std::ofstream(work / "modelo.lmx", std::ios::binary) << Model();
    const std::vector<std::string> games = Games();
    std::string list;
    for (const std::string& g : games) list += g + "\n";
    list += "#\n";

    TForm1* form = nullptr;
    Application->CreateForm(form);
    Form1 = form;
    form->Show();
    form->edit3->SetText((work / "modelo.lmx").string());
    form->tempre->SetChecked(false);
    form->direita->SetText("10");
    form->topo->SetText("10");
    QFont labelFont("MS Sans Serif"), blockFont("Arial");
    labelFont.setPixelSize(13);
    blockFont.setPixelSize(11);

    enum Kind { Pdf, Image };
    for (const Kind kind : {Pdf, Image}) {
        if (!only.empty() && only != (kind == Pdf ? "pdf" : "image")) continue;
        const QString folder = QString::fromStdString((work / (kind == Pdf ? "pdf" : "image")).string());
        const QString refFolder = folder + "-ref";
        QDir().mkpath(folder);
        QDir().mkpath(refFolder);

        // Resident memory after the first and after the last page. Image jobs come back through their
        // callback. PDF jobs are watched from a second thread: once job 2's file exists, page 1 is done.
        int pages = 0;
        double rssFirst = 0, rssLast = 0;
        ReportOutputSwitch output;
        output.folder = folder;
        output.dotsPerInch = 300;
        output.target =
            kind == Pdf ? ReportOutputSwitch::Target::PdfFolder : ReportOutputSwitch::Target::Image;
        if (kind == Image)
            output.onPage = [&](const QImage&) {
                if (++pages == 1) rssFirst = RssMb();
                rssLast = RssMb();
            };

        // Warm-up: one page each way, so neither side pays for loading fonts alone.
        {
            ScopedReportOutput warm(output);
            form->texto->SetText(list.substr(0, list.find('\n') + 1));
            form->BitBtn8->Click();
        }
        pages = 0;
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        form->texto->SetText(list);

        std::atomic<bool> running{true};
        std::thread watcher;
        if (kind == Pdf)
            watcher = std::thread([&] {
                const std::filesystem::path second = (folder + "/job-00002.pdf").toStdString();
                while (running && !std::filesystem::exists(second))
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
                rssFirst = RssMb();
            });
        ScopedReportOutput scoped(output);
        auto start = std::chrono::steady_clock::now();
        form->BitBtn8->Click();
        const double ms = MillisecondsSince(start);
        if (kind == Pdf) {
            running = false;
            watcher.join();
            rssLast = RssMb();
            pages = static_cast<int>(QDir(folder).entryList({"job-*.pdf"}, QDir::Files).size());
        }

        auto reference = [&](int count) {
            for (int page = 0; page < count; ++page) {
                if (kind == Pdf) {
                    QPrinter printer(QPrinter::HighResolution);
                    printer.setOutputFormat(QPrinter::PdfFormat);
                    printer.setOutputFileName(refFolder +
                                              QString("/ref-%1.pdf").arg(page, 5, 10, QChar('0')));
                    printer.setFullPage(true);
                    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                                      QMarginsF(0, 0, 0, 0)));
                    QPainter painter(&printer);
                    PaintPage(painter, games, page, labelFont, blockFont);
                } else {
                    QImage image(2550, 3300, QImage::Format_RGB32);
                    image.setDotsPerMeterX(11811);
                    image.setDotsPerMeterY(11811);
                    QPainter painter(&image);
                    PaintPage(painter, games, page, labelFont, blockFont);
                }
            }
        };
        reference(1);
        start = std::chrono::steady_clock::now();
        reference(kPages + 1);
        const double refMs = MillisecondsSince(start);

        std::printf("case=%s pages=%d ms=%.0f ref_ms=%.0f ratio=%.2f peak_rss_mb=%.0f rss_growth_mb=%.1f\n",
                    kind == Pdf ? "pdf" : "image", pages, ms, refMs, ms / refMs, PeakRssMb(),
                    rssLast - rssFirst);
        std::fflush(stdout);
        QDir(folder).removeRecursively();
        QDir(refFolder).removeRecursively();
    }
    delete form;
    Form1 = nullptr;
    std::filesystem::remove_all(work);
    return 0;
}
