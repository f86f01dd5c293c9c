// Storage of the model tables and their emptying.
#include "model_tables.h"

// Defines the tables that the model reading fills and that the page set-up and page loop read,
// together with the reset that returns them to the empty state between models.
RectItem Rects[MaxRects + 1];
int32_t RectCount = 0;
NumberItem NumberItems[MaxNumberItems + 1];
int32_t NumberItemCount = 0;
BlockItem BlockItems[MaxBlocks + 1];
int32_t BlockNumber = 0;
MarkCell MarkTable[SlipCount][MaxCellNumber + 1];
TextItem TextItems[MaxTextItems + 1];
int32_t TextItemCount = 0;
TextItem ExtraTextItems[MaxExtraTextItems + 1];
int32_t ExtraTextItemCount = 0;

int32_t SlipUsed[SlipCount] = {0, 0, 0, 0};
int32_t GamesPerSlip = 0;

void ClearModelTables() {
    RectCount = NumberItemCount = TextItemCount = ExtraTextItemCount = BlockNumber = 0;
    // Each loop covers entry 0 too; assigning a fresh item sets numbers to 0 and pointers to null.
    for (RectItem& r : Rects) r = RectItem{};
    for (NumberItem& n : NumberItems) n = NumberItem{};
    for (BlockItem& b : BlockItems) b = BlockItem{};
    for (auto& slip : MarkTable)
        for (MarkCell& cell : slip) cell = MarkCell{};
    for (TextItem& t : TextItems) t = TextItem{};
    for (TextItem& t : ExtraTextItems) t = TextItem{};
}
