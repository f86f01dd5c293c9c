// Page loop: start position, then page after page: marks reset, slips numbered and filled, page output,
// game blocks emptied, end test.
#include "page_loop.h"

#include <algorithm>
#include <string_view>

#include "Unit2.h"
#include "exceptions.h"
#include "stdctrls.h"
#include "sysutils.h"

namespace {

constexpr int kMarkTag = 99;

// The number a pair of the game line stands for; "00" is the hundredth number. A pair that is no
// number from 1 to 100 would index outside the cell table, so it fails like a pair that is no integer.
int NumberOfPair(std::string_view pair) {
    int n;
    if (pair.size() == 2 && pair[0] >= '0' && pair[0] <= '9' && pair[1] >= '0' && pair[1] <= '9')
        n = (pair[0] - '0') * 10 + (pair[1] - '0');
    else
        n = StrToInt(AnsiString(pair));  // the library's rules for blanks and signs, and its error
    if (pair == "00") n = 100;
    if (n < 1 || n > 100) throw EConvertError(FormatStr("'%s' is not a valid integer value", pair));
    return n;
}

void PlaceMark(TQRShape* shape, const MarkCell& cell, int game) {
    TQRPrintableSize* size = shape->Size();
    size->SetLeft(cell.X[game]);
    size->SetTop(cell.Y[game]);
    size->SetHeight(cell.Height);
    size->SetWidth(cell.Width);
    shape->Brush()->SetStyle(bsSolid);
    shape->Brush()->SetColor(clBlack);
    shape->SetTag(kMarkTag);
}

TQRRichText* BlockOf(int slip) { return BlockNumber != 0 ? SlipBlocks[slip + 1].Block : nullptr; }

}  // namespace

void RunPageLoop(TForm2* page, const PageSlots& pageSlots, const TStrings& gameList, const TCheckBox& preview,
                 int32_t inicio, int32_t termino) {
    const bool interval = inicio != 0 && termino != 0;
    // 64 bits: a start far outside the list must not wrap around.
    int64_t lineIndex = 0;
    int64_t slipNumber = 0;
    if (interval) {
        lineIndex = (int64_t{inicio} - 1) * GamesPerSlip;
        slipNumber = int64_t{inicio} - 1;
    }
    if (lineIndex >= gameList.Count()) return;

    AnsiString lastLine;
    const int games = std::min(GamesPerSlip, int32_t{MaxGamesPerSlip});  // cells hold three games
    const int markSlots = pageSlots.ShapeCount - pageSlots.FirstMarkSlot + 1;
    auto intervalEnded = [&] { return interval && lineIndex >= termino; };
    auto listEnded = [&] { return lineIndex >= gameList.Count(); };

    for (int pageNumber = 1;; ++pageNumber) {
        for (int k = 1; k <= pageSlots.ShapeCount; ++k)
            if (Shapes[k]->Tag() == kMarkTag) FreeShapeSlot(Shapes[k]);
        for (TQRLabel* label : NumberLabels)
            if (label) label->SetCaption("");

        int marks = 0;  // marks this page needs; only those that fit are placed
        int position = 0;
        bool readLine = false;
        for (int s = 0; s < 4; ++s) {
            if (SlipUsed[s] != 1) continue;
            ++position;
            ++slipNumber;
            if (NumberItemCount > 0 && NumberLabels[position]) {
                AnsiString caption = "[";
                caption += FormatFloat("00000", static_cast<long double>(slipNumber));
                caption += ']';
                NumberLabels[position]->SetCaption(caption);
            }
            TQRRichText* block = BlockOf(s);
            if (block) block->Lines()->Clear();

            for (int g = 1; g <= games; ++g) {
                // Before the list's first line there is nothing, as after its last.
                if (lineIndex < 0)
                    lastLine.clear();
                else
                    gameList.ReadLine(static_cast<int>(lineIndex), lastLine);
                readLine = true;
                if (block) block->Lines()->Add(lastLine);
                if (lastLine == "#") break;

                const std::string_view line = lastLine;
                const size_t count = (TrimRightView(line).size() + 1) / 3;
                for (size_t j = 0; j < count; ++j) {
                    const int n = NumberOfPair(line.substr(3 * j, 2));
                    if (marks < markSlots)
                        PlaceMark(Shapes[pageSlots.FirstMarkSlot + marks], MarkTable[s][n], g);
                    ++marks;
                }
                ++lineIndex;
                if (intervalEnded() || listEnded()) break;
            }
            if (lastLine == "#" || intervalEnded() || listEnded()) break;
        }

        // A slip with a number left unmarked is a wrong bet: such a page is never output.
        if (marks > markSlots)
            throw Exception(Utf8ToAnsi("Impressão interrompida na página " + IntToStr(pageNumber) +
                                       ": ela precisa de " + IntToStr(marks) +
                                       " marcas e o modelo só deixa " + IntToStr(markSlots) +
                                       " lugares para marcas."));

        if (preview.Checked())
            page->QuickRep1->Preview();
        else
            page->QuickRep1->Print();

        for (int s = 0; s < 4; ++s)
            if (SlipUsed[s] == 1)
                if (TQRRichText* block = BlockOf(s)) block->Lines()->Clear();

        if (lastLine == "#" || intervalEnded() || listEnded() || !readLine) return;
    }
}
