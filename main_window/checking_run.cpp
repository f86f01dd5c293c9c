// The checking run behind both "Conferir" buttons: every game line of the list against the drawn
// result, the listed lines, and the prize summary.
#include <algorithm>
#include <cstring>

#include "Unit1.h"
#include "build_settings.h"
#include "sysutils.h"

namespace {

constexpr int kMaxPoints = 20;

const AnsiString& MakerLine() {
    static const AnsiString line = Utf8ToAnsi(QUORVEL_MAKER_NAME " - " QUORVEL_MAKER_HOST);
    return line;
}

// Which two-character texts occur in the drawn result: a number text is found in it by Pos exactly when
// its pair of characters is marked here. Built once per run; the text cannot change while the run goes on.
// A pair is looked up by its two bytes read as one 16-bit value.
class DrawnPairs {
public:
    explicit DrawnPairs(std::string_view drawn) {
        for (size_t k = 0; k + 1 < drawn.size(); ++k) found_[Key(drawn.data() + k)] = 1;
    }
    int32_t Has(const char* pair) const { return found_[Key(pair)]; }

private:
    static uint16_t Key(const char* pair) {
        uint16_t key;
        std::memcpy(&key, pair, sizeof key);
        return key;
    }
    uint8_t found_[65536] = {};
};

// The number of number texts of a right-trimmed game line found in the drawn result.
int32_t HitCount(std::string_view t, const DrawnPairs& drawn) {
    const size_t n = (t.size() + 1) / 3;
    int32_t h = 0;
    for (size_t j = 0; j < n; ++j) h += drawn.Has(t.data() + 3 * j);
    return h;
}

bool IsListed(int mode, int32_t h, int32_t N) { return mode == 0 ? h == N : mode == 1 ? h >= N : h <= N; }

// Digits of a line number or a hit count in a pattern of atLeast zeros.
size_t DigitCount(uint32_t value, size_t atLeast) {
    size_t digits = atLeast;
    uint64_t limit = 1;
    for (size_t k = 0; k < atLeast; ++k) limit *= 10;
    for (; value >= limit; limit *= 10) ++digits;
    return digits;
}

// Bytes of the listed line of game line t at lineNumber, with its line end.
size_t ListedLineSize(uint32_t lineNumber, size_t tSize, uint32_t h) {
    return DigitCount(lineNumber, 4) + 3 + tSize + 3 + DigitCount(h, 2) + 7 + 1;
}

// Bytes of the listed line of game line t at lineNumber, or 0 when the line is not listed. Its hits lie
// between 0 and its number count, which often settles the comparison without counting them.
size_t ListedLineSizeIfListed(uint32_t lineNumber, std::string_view t, int mode, int32_t N,
                              const DrawnPairs& drawn) {
    const int64_t n = static_cast<int64_t>((t.size() + 1) / 3);
    if (mode == 0 ? N < 0 || N > n : mode == 1 ? N > n : N < 0) return 0;
    const bool always = mode == 1 ? N <= 0 : mode == 2 && N >= n;
    if (always && n < 100) return ListedLineSize(lineNumber, t.size(), 0);  // points in two digits
    const int32_t h = HitCount(t, drawn);
    return IsListed(mode, h, N) ? ListedLineSize(lineNumber, t.size(), h) : 0;
}

// Past this much of listed lines, the rest of the report is measured first and the pane makes room for
// it in one go: growing a big report step by step would copy it again and again.
constexpr size_t kMeasureFrom = 1 << 20;

}  // namespace

void TForm1::BitBtn2Click(TObject*) {
    static const TNumberFormat kLineNumber("0000"), kPoints("00"), kTally("0000"), kAmount("#,##0.00");
    int32_t CountByPoints[kMaxPoints + 1] = {};
    double PrizeByPoints[kMaxPoints + 1] = {};

    // A later tier with the same points wins; points outside the table are converted but not stored.
    const struct {
        TEdit* points;
        TEdit* prize;
    } tiers[] = {{Edit4, Edit6},   {Edit5, Edit7},   {Edit8, Edit9},
                 {Edit10, Edit11}, {Edit12, Edit13}, {Edit14, Edit15}};
    for (const auto& tier : tiers) {
        const int32_t p = StrToInt(tier.points->Text());
        const double prize = ToDouble(StrToFloat(tier.prize->Text()));
        if (p >= 0 && p <= kMaxPoints) PrizeByPoints[p] = prize;
    }

    TStrings* report = resultado->Lines();
    // The report goes into the pane in one insertion, also when an error ends the run early.
    TStringsUpdate batch(report);
    report->Clear();
    report->Add(
        "MODULO DE CONFER\xCA"
        "NCIA DE JOGOS");
    report->Add(MakerLine());
    report->Add("");

    TStrings* games = texto->Lines();
    const int c = games->Count();
    barra->SetPosition(0);
    barra->SetMax(c - 1);
    int32_t listed = 0;
    if (c - 1 == 0) return;
    if (SelectedCount == 0) return;

    // Nothing the loop reads can change while it runs, so each control is read once: the drawn result
    // into its pair table, the mode, and the target points at the first line compared (a text that is
    // not a number ends the run there, as it would at any line).
    const DrawnPairs drawn(Edit1->Text());
    const int mode = tipoconf->ItemIndex();
    const bool compares = mode >= 0 && mode <= 2;
    bool targetRead = false;
    int32_t N = 0;
    size_t listedBytes = 0;
    bool measured = false;
    AnsiString scratch, line;
    for (int i = 0; i < c; ++i) {
        const std::string_view t = TrimRightView(games->LineView(i, scratch));
        if (t == "#") break;
        const int32_t h = HitCount(t, drawn);
        barra->SetPosition(barra->Position() + 1);
        if (h <= kMaxPoints) ++CountByPoints[h];
        if (!compares) continue;
        if (!targetRead) {
            N = StrToInt(Edit2->Text());
            targetRead = true;
        }
        if (IsListed(mode, h, N)) {
            if (!measured && (listedBytes += t.size()) >= kMeasureFrom) {
                measured = true;
                size_t rest = 0;
                for (int k = i; k < c; ++k) {
                    const std::string_view u = TrimRightView(games->LineView(k, scratch));
                    if (u == "#") break;
                    rest += ListedLineSizeIfListed(k + 1, u, mode, N, drawn);
                }
                report->ReserveText(rest);
                games->LineView(i, scratch);  // back to where the loop reads on
            }
            // The line number and "=> ", then t, then " - ", the points and " pontos": three pieces.
            char head[TNumberFormat::kWholeRoom + 3], tail[3 + TNumberFormat::kWholeRoom + 7];
            char* const headEnd = head + TNumberFormat::kWholeRoom;
            char* const headStart = kLineNumber.WriteWhole(headEnd, i + 1);
            std::memcpy(headEnd, "=> ", 3);
            char* const pointsEnd = tail + 3 + TNumberFormat::kWholeRoom;
            char* const tailStart = kPoints.WriteWhole(pointsEnd, h) - 3;
            std::memcpy(tailStart, " - ", 3);
            std::memcpy(pointsEnd, " pontos", 7);
            line.clear();
            line.append(headStart, static_cast<size_t>(headEnd + 3 - headStart));
            line += t;
            line.append(tailStart, static_cast<size_t>(pointsEnd + 7 - tailStart));
            report->Add(line);
            ++listed;
        }
    }
    barra->SetPosition(0);
    report->Add("");
    report->Add("Total de cartelas: " + IntToStr(listed));
    report->Add("");
    report->Add("Resumo de premia\xE7\xE3o:");
    report->Add("");

    // Each amount in extended precision; the total stored as a 64-bit value after every addition.
    double total = 0;
    for (int p = 0; p <= kMaxPoints; ++p) {
        const long double amount = static_cast<long double>(CountByPoints[p]) * PrizeByPoints[p];
        if (CountByPoints[p] > 0) {
            line = "Com ";
            kPoints.AppendTo(line, p);
            line += " pontos: ";
            kTally.AppendTo(line, CountByPoints[p]);
            line += " - ";
            line += RightStr("            " + kAmount.Format(amount), 15);
            report->Add(line);
        }
        total = ToDouble(total + amount);
    }
    report->Add("");
    report->Add("Total pago em premios: " + kAmount.Format(total));
    PageControl1->SetActivePage(TabSheet2);
}
