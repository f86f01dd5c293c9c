// The checking run behind both "Conferir" buttons: every game line of the list against the drawn
// result, the listed lines, and the prize summary.
#include "Unit1.h"
#include "build_settings.h"
#include "sysutils.h"

namespace {

constexpr int kMaxPoints = 20;

const AnsiString& MakerLine() {
    static const AnsiString line = Utf8ToAnsi(QUORVEL_MAKER_NAME " - " QUORVEL_MAKER_HOST);
    return line;
}

}  // namespace

void TForm1::BitBtn2Click(TObject*) {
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
        const double prize = static_cast<double>(StrToFloat(tier.prize->Text()));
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

    AnsiString t;
    for (int i = 0; i < c; ++i) {
        games->ReadLine(i, t);
        t.resize(TrimRightView(t).size());
        if (t == "#") break;
        const int32_t n = static_cast<int32_t>((t.size() + 1) / 3);
        const AnsiString& drawn = Edit1->Text();
        int32_t h = 0;
        for (int32_t j = 0; j < n; ++j)
            if (Pos(std::string_view(t).substr(3 * j, 2), drawn) > 0) ++h;
        barra->SetPosition(barra->Position() + 1);
        if (h <= kMaxPoints) ++CountByPoints[h];
        bool isListed = false;
        switch (tipoconf->ItemIndex()) {
            case 0:
                isListed = h == StrToInt(Edit2->Text());
                break;
            case 1:
                isListed = h >= StrToInt(Edit2->Text());
                break;
            case 2:
                isListed = h <= StrToInt(Edit2->Text());
                break;
            default:
                break;
        }
        if (isListed) {
            report->Add(FormatFloat("0000", i + 1) + "=> " + t + " - " + FormatFloat("00", h) + " pontos");
            ++listed;
        }
    }
    barra->SetPosition(0);
    report->Add("");
    report->Add("Total de cartelas: " + IntToStr(listed));
    report->Add("");
    report->Add("Resumo de premia\xE7\xE3o:");
    report->Add("");

    double total = 0;
    for (int p = 0; p <= kMaxPoints; ++p) {
        const long double amount = static_cast<long double>(CountByPoints[p]) * PrizeByPoints[p];
        if (CountByPoints[p] > 0)
            report->Add("Com " + FormatFloat("00", p) + " pontos: " + FormatFloat("0000", CountByPoints[p]) +
                        " - " + RightStr("            " + FormatFloat("#,##0.00", amount), 15));
        total = static_cast<double>(total + amount);
    }
    report->Add("");
    report->Add("Total pago em premios: " + FormatFloat("#,##0.00", total));
    PageControl1->SetActivePage(TabSheet2);
}
