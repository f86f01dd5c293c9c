// The print model in memory: fixed-size tables filled by the model reading and read by the page set-up
// and the page loop. Tables are 1-based (entry 0 unused); MarkTable is indexed by slip A..D as 0..3.
#pragma once

#include <cstdint>

#include "ansi_string.h"

class TQRRichText;

struct RectItem {
    double Left, Top, Height, Width;
    AnsiString Fill;  // at most 1 character; "S" is a solid rectangle
};

struct NumberItem {
    double Left, Top;
};

struct BlockItem {
    double Left, Top;
    TQRRichText* Block;  // game block of the report page, nullptr when the model names none
};

struct TextItem {
    double Left, Top;
    AnsiString Text;  // at most 40 characters
};

// One cell of a slip's number: a position for each of games 1..3 (X[1..3], Y[1..3]), one size for all.
struct MarkCell {
    double X[4], Y[4];
    double Height, Width;
};

constexpr int MaxRects = 250, MaxNumberItems = 4, MaxTextItems = 16, MaxExtraTextItems = 4;
constexpr int MaxBlocks = 4, SlipCount = 4, MaxCellNumber = 100, MaxGamesPerSlip = 3;

extern RectItem Rects[MaxRects + 1];
extern int32_t RectCount;
extern NumberItem NumberItems[MaxNumberItems + 1];
extern int32_t NumberItemCount;
extern BlockItem BlockItems[MaxBlocks + 1];
extern int32_t BlockNumber;                               // block of the last game-block element, 0 = none
extern MarkCell MarkTable[SlipCount][MaxCellNumber + 1];  // [slip A..D as 0..3][number 1..100]
extern TextItem TextItems[MaxTextItems + 1];
extern int32_t TextItemCount;
extern TextItem ExtraTextItems[MaxExtraTextItems + 1];
extern int32_t ExtraTextItemCount;

// Set by the printing run before the model reading, raised by it.
extern int32_t SlipUsed[SlipCount];  // A..D as 0..3; 1 = the model uses the slip
extern int32_t GamesPerSlip;         // highest game number among the stored number cells, 0..3

// Empties every table and count (numbers 0, texts empty, no block), so nothing of an earlier model
// survives. SlipUsed and GamesPerSlip are the printing run's to reset.
void ClearModelTables();
