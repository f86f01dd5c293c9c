// Decoding of model element records and their effect on the model tables.
#include "model_element.h"

#include <bit>

#include "files.h"
#include "model_tables.h"
#include "sysutils.h"

namespace {

uint64_t LittleEndian(const unsigned char* p, int width) {
    uint64_t value = 0;
    for (int i = width - 1; i >= 0; --i) value = (value << 8) | p[i];
    return value;
}

double Float64At(const unsigned char* record, size_t offset) {
    return std::bit_cast<double>(LittleEndian(record + offset, 8));
}

int32_t Int32At(const unsigned char* record, size_t offset) {
    return static_cast<int32_t>(static_cast<uint32_t>(LittleEndian(record + offset, 4)));
}

// A length byte above the capacity reads as the capacity: no character comes from the next field.
AnsiString CountedStringAt(const unsigned char* record, size_t offset, size_t capacity) {
    const size_t length = record[offset] < capacity ? record[offset] : capacity;
    return AnsiString(reinterpret_cast<const char*>(record + offset + 1), length);
}

// Slip A..D as 0..3, -1 for anything else.
int SlipIndex(char letter) { return letter >= 'A' && letter <= 'D' ? letter - 'A' : -1; }

}  // namespace

TModelElement DecodeModelElement(const unsigned char (&record)[ModelElementSize]) {
    TModelElement e;
    e.Kind = CountedStringAt(record, 8, 7);
    e.Left = Float64At(record, 16);
    e.Top = Float64At(record, 24);
    e.Height = Float64At(record, 32);
    e.Width = Float64At(record, 40);
    e.Fill = CountedStringAt(record, 48, 1);
    e.Number = CountedStringAt(record, 50, 3);
    e.Text = CountedStringAt(record, 54, 40);
    e.Slip = CountedStringAt(record, 95, 1);
    e.SlipLetter = static_cast<char>(record[96]);
    e.Game = CountedStringAt(record, 97, 2);
    e.MarginLeft = Int32At(record, 100);
    e.MarginTop = Int32At(record, 104);
    return e;
}

void ProcessModelElement(const TModelElement& e, ModelPage& page) {
    // Every record, whatever its kind, carries the margins and marks its slip as used.
    if (page.TakeMargins()) page.ApplyMargins(e.MarginLeft, e.MarginTop);
    if (const int slip = SlipIndex(e.SlipLetter); slip >= 0) SlipUsed[slip] = 1;

    // A kind names an element only as a whole one-letter string: "r", "RR" or "" name none.
    if (e.Kind.size() != 1) return;
    switch (e.Kind[0]) {
        case 'R':
            if (RectCount < MaxRects) {
                ++RectCount;
                Rects[RectCount] = RectItem{e.Left, e.Top, e.Height, e.Width, e.Fill.substr(0, 1)};
            }
            break;
        case 'N':
            if (NumberItemCount < MaxNumberItems) {
                ++NumberItemCount;
                NumberItems[NumberItemCount] = NumberItem{e.Left, e.Top};
            }
            break;
        case 'V': {
            // Slip compared as a whole string. An element naming no slip A..D is ignored rather than
            // moving the block of whichever slip came before it.
            const int slip = e.Slip.size() == 1 ? SlipIndex(e.Slip[0]) : -1;
            if (slip < 0) break;
            BlockNumber = slip + 1;
            BlockItem& item = BlockItems[BlockNumber];
            item.Block = page.PrepareGameBlock(BlockNumber);
            item.Left = e.Left;
            item.Top = e.Top;
            break;
        }
        case 'D': {
            if (e.Number.empty() || e.Game.empty()) break;
            const int32_t game = StrToInt(e.Game);  // Game first: with both bad, the error names Game
            const int32_t number = StrToInt(e.Number);
            const int slip = SlipIndex(e.SlipLetter);
            if (slip < 0 || number < 1 || number > MaxCellNumber || game < 1 || game > MaxGamesPerSlip) break;
            if (game > GamesPerSlip) GamesPerSlip = game;
            MarkCell& cell = MarkTable[slip][number];
            cell.X[game] = e.Left;
            cell.Y[game] = e.Top;
            cell.Height = e.Height;
            cell.Width = e.Width;
            break;
        }
        case 'T':
            if (TextItemCount < MaxTextItems) {
                ++TextItemCount;
                TextItems[TextItemCount] = TextItem{e.Left, e.Top, e.Text};
            }
            break;
        case 'J':
            if (ExtraTextItemCount < MaxExtraTextItems) {
                ++ExtraTextItemCount;
                ExtraTextItems[ExtraTextItemCount] = TextItem{e.Left, e.Top, e.Text};
            }
            break;
        default:
            break;
    }
}

void ReadModelElements(const AnsiString& path, ModelPage& page) {
    ClearModelTables();
    TypedFileReader file;  // closes the file on every way out
    file.Reset(path);
    unsigned char record[ModelElementSize];
    while (!file.Eof(ModelElementSize)) {
        file.Read(record, sizeof record);
        ProcessModelElement(DecodeModelElement(record), page);
    }
    file.Close();
}
