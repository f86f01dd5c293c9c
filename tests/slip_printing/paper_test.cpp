// The worked example printed through a real print queue: each job read back as paper (pdftoppm) and as
// placed words (pdftotext -bbox), at the positions the model gives plus the margins.
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <set>

#include "cups_queue.h"
#include "print_fixture.h"
#include "report_fixture.h"

using namespace printtest;

namespace {

// Prints seven games from the main form through a print queue and measures the two pages that come
// out. Model and expectations share the same cell formulas, so each check is a model position plus
// the margins below, which must equal the texts put into direita and topo. On each page the played
// cells are checked and remembered first; then the other cells must be white, and the rectangles
// and slip numbers are compared.
constexpr double kLeftMargin = 12, kTopMargin = 15;

// Two slips of three games fill a page, so six lines go on the first page and the seventh on the
// second; the played table depends on this.
const std::vector<std::string> kLines = {"01 02 03 04 05 06", "07 08 09 10 11 12", "13 14 15 16 17 18",
                                         "19 20 21 22 23 24", "25 01 03 05 07 09", "02 04 06 08 10 12",
                                         "11 13 15 17 19 21"};

struct Box {
    double left, top, height, width, fill;  // fill 1: solid
};

// Lefts run from 5 to 176 in steps of 19; with a width of 15 that leaves 4 mm between neighbours.
// Odd r is solid, even r an outline.
std::vector<Box> Rectangles() {
    std::vector<Box> boxes;
    for (int r = 1; r <= 10; ++r) boxes.push_back({5.0 + (r - 1) * 19, 170, 8, 15, r % 2 ? 1.0 : 0.0});
    return boxes;
}

// The cells end 123.5 mm across (10 + 80 + 28 + 0.5 + 5) and 93 mm down, so the texts from 130 mm
// and the rectangles from 170 mm stay out of cells that must be white.
ModelFile PaperModel() {
    ModelFile model;
    for (const Box& b : Rectangles()) model.Rect(b.left, b.top, b.height, b.width, b.fill ? "S" : "X");
    AddCells(model, 'A', 3);
    AddCells(model, 'B', 3);
    model.Numbering(150, 10).Numbering(150, 65).Block('A', 130, 30).Block('B', 130, 85);
    return model;
}

// A cell on the paper, slightly inside its edges.
QRectF Inside(double left, double top, double height, double width) {
    // Takes height before width, as the model does, while QRectF wants width first. A 5 x 4 mm
    // cell shrinks to 4.4 x 3.4 mm.
    return QRectF(kLeftMargin + left + 0.3, kTopMargin + top + 0.3, width - 0.6, height - 0.6);
}

struct Word {
    std::string text;
    double left, top;  // millimetres from the paper's corner
};

// pdftotext measures in points, 72 to the inch: 459.2 becomes 162 mm, a slip number's 150 plus the
// margin of 12. The output name is fixed, so a later call overwrites the file.
std::vector<Word> Words(const std::string& pdf, const std::string& folder) {
    const QString out = QString::fromStdString(folder + "/words.html");
    QProcess tool;
    tool.start("pdftotext", {"-bbox", QString::fromStdString(pdf), out});
    if (!tool.waitForFinished(60000) || tool.exitCode() != 0) throw std::runtime_error("pdftotext failed");
    QFile file(out);
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("pdftotext wrote nothing");
    const QString html = QString::fromUtf8(file.readAll());
    // The pattern contains a closing bracket followed by a quote, which would end a plain raw
    // string; hence the re delimiter.
    static const QRegularExpression word(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="[\d.]+" yMax="[\d.]+">([^<]*)</word>)re");
    std::vector<Word> words;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        constexpr double kMmPerPoint = 25.4 / 72;
        words.push_back({m.captured(3).toStdString(), m.captured(1).toDouble() * kMmPerPoint,
                         m.captured(2).toDouble() * kMmPerPoint});
    }
    return words;
}

}  // namespace

class PaperTest : public PrintTest {};

TEST_F(PaperTest, WorkedExampleThroughThePrintQueue) {
    CupsQueue queue;
    UseModel(PaperModel());
    Games([] {
        std::string text;
        for (const std::string& line : kLines) text += line + "\n";
        return text + "#\n";
    }());
    form->direita->SetText("12");
    form->topo->SetText("15");
    form->tempre->SetChecked(false);
    form->BitBtn8->Click();
    // The streamed front() is evaluated only when the check fails, so it is not reached with an
    // empty list.
    EXPECT_TRUE(ui->messages.empty()) << ui->messages.front().text;
    const std::vector<std::string> jobs = queue.WaitForJobs(2);
    // Must stop the test on a mismatch: the page loop uses the job index for played and numbers
    // too.
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(queue.SubmittedJobs(), 2);

    // The games of each page: (slip, game, line).
    const std::vector<std::vector<std::tuple<char, int, std::string>>> played = {{{'A', 1, kLines[0]},
                                                                                  {'A', 2, kLines[1]},
                                                                                  {'A', 3, kLines[2]},
                                                                                  {'B', 1, kLines[3]},
                                                                                  {'B', 2, kLines[4]},
                                                                                  {'B', 3, kLines[5]}},
                                                                                 {{'A', 1, kLines[6]}}};
    const std::vector<std::vector<std::pair<std::string, std::pair<double, double>>>> numbers = {
        {{"[00001]", {150, 10}}, {"[00002]", {150, 65}}}, {{"[00003]", {150, 10}}}};

    for (size_t p = 0; p < jobs.size(); ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        const Paper paper = Paper::FromPdf(jobs[p], queue.Folder());
        // Keys of the played cells: slip, game and left * 100 + top, so number 6 of slip A, game 1
        // at 10,16 gives 1016. The lookup below must build the key the same way.
        std::set<std::tuple<char, int, int>> marked;
        for (const auto& [slip, game, line] : played[p])
            for (const Mark& m : MarksOf(line, slip, game, 1)) {
                EXPECT_TRUE(paper.AllDark(Inside(m.left, m.top, m.height, m.width)))
                    << slip << " game " << game << " at " << m.left << "," << m.top;
                // No ink outside the cell's own edges either.
                const QRectF around(kLeftMargin + m.left - 1, kTopMargin + m.top - 1, m.width + 2,
                                    m.height + 2);
                // Neighbouring cells are 2 mm apart both ways, so a window 1 mm wider on each side
                // sees stray ink without touching the next mark.
                const QRectF ink = paper.DarkBounds(around);
                EXPECT_NEAR(ink.left(), kLeftMargin + m.left, 0.2);
                EXPECT_NEAR(ink.top(), kTopMargin + m.top, 0.2);
                EXPECT_NEAR(ink.width(), m.width, 0.3);
                EXPECT_NEAR(ink.height(), m.height, 0.3);
                marked.insert({slip, game, static_cast<int>(m.left * 100 + m.top)});
            }
        // Covers all 150 cells, including slips and games with no line: 114 must be white on the
        // first page and 144 on the second.
        for (char slip : {'A', 'B'})
            for (int game = 1; game <= 3; ++game)
                for (int n = 1; n <= 25; ++n) {
                    const double left = CellLeft(slip - 'A', n, game), top = CellTop(slip - 'A', n);
                    if (marked.count({slip, game, static_cast<int>(left * 100 + top)})) continue;
                    EXPECT_TRUE(paper.AllWhite(Inside(left, top, kCellHeight, kCellWidth)))
                        << "number " << n << " of slip " << slip << " game " << game << " is not played";
                }
        for (const Box& b : Rectangles()) {
            const QRectF ink = paper.DarkBounds(
                QRectF(kLeftMargin + b.left - 1, kTopMargin + b.top - 1, b.width + 2, b.height + 2));
            EXPECT_NEAR(ink.left(), kLeftMargin + b.left, 0.2) << "rectangle at " << b.left;
            EXPECT_NEAR(ink.top(), kTopMargin + b.top, 0.2) << "rectangle at " << b.left;
            EXPECT_NEAR(ink.width(), b.width, 0.3) << "rectangle at " << b.left;
            EXPECT_NEAR(ink.height(), b.height, 0.3) << "rectangle at " << b.left;
            // With the 0.3 mm of Inside this is 0.8 mm in from each edge, which leaves an
            // outline's own line outside the area that must be white.
            const QRectF inner = Inside(b.left + 0.5, b.top + 0.5, b.height - 1, b.width - 1);
            if (b.fill)
                EXPECT_TRUE(paper.AllDark(inner)) << "solid rectangle at " << b.left;
            else
                EXPECT_TRUE(paper.AllWhite(inner)) << "outline at " << b.left;
        }

        const std::vector<Word> words = Words(jobs[p], queue.Folder());
        std::vector<std::string> slipNumbers;
        for (const Word& w : words)
            if (!w.text.empty() && w.text.front() == '[') slipNumbers.push_back(w.text);
        std::vector<std::string> expected;
        for (const auto& [text, at] : numbers[p]) {
            expected.push_back(text);
            // Without this flag a missing number would pass, as the position checks run only for
            // words that match.
            bool found = false;
            for (const Word& w : words)
                if (w.text == text) {
                    found = true;
                    EXPECT_NEAR(w.left, kLeftMargin + at.first, 1.0) << text;
                    EXPECT_NEAR(w.top, kTopMargin + at.second, 1.5) << text;
                }
            EXPECT_TRUE(found) << text;
        }
        // Also catches a number too many, such as one on the second page's unused slip B, and a
        // wrong order.
        EXPECT_EQ(slipNumbers, expected);
    }
}
