// Page set-up: the report page's shapes and labels collected into slot tables, with the model's fixed
// rectangles, texts, numbering positions and game blocks placed on them once per printing run.
#pragma once

#include <cstdint>

#include "model_tables.h"

class TForm2;
class TQRShape;
class TQRLabel;

constexpr int MaxShapes = 2000, MaxTextLabels = 16, MaxNumberLabels = 4;

// Slot tables, 1-based; entries refer to printables of the report page of the run in progress.
extern TQRShape* Shapes[MaxShapes + 1];
extern TQRLabel* TextLabels[MaxTextLabels + 1];
extern TQRLabel* NumberLabels[MaxNumberLabels + 1];
// Game block in use per slip, 1 to 4 for A to D (only Block is used); nullptr: the slip lists its games
// nowhere.
extern BlockItem SlipBlocks[4 + 1];

struct PageSlots {
    int32_t ShapeCount = 0;     // shape slots collected, S
    int32_t FirstMarkSlot = 1;  // RectCount + 1: marks go on the slots from here to S
};

PageSlots SetUpPage(TForm2* page);

// Free state of a shape slot: no size, clear white brush, Tag 0. Leaves nothing on the paper.
void FreeShapeSlot(TQRShape* shape);

// The end of a run: every collected slot back to the free state, then no table entry refers to the page
// any more (it is about to be freed).
void ReleaseSlots(const PageSlots& pageSlots);
