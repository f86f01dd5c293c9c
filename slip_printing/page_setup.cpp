// Page set-up: walks the report page's components by index into the slot tables, blanks them and puts
// the model's fixed elements on them.
#include "page_setup.h"

#include <algorithm>

#include "Unit2.h"

// Prepares the report page for one run and undoes it at the end. Set-up collects the tagged shapes
// and labels, in component order, into 1-based slot tables, then puts the model's texts, numbering
// positions, game blocks and rectangles on them, so the model has to be read first. The counts it
// returns tell the page loop which shape slots are left for marks. Release has to come before the
// page is freed, because the tables hold plain pointers into it.
TQRShape* Shapes[MaxShapes + 1];
TQRLabel* TextLabels[MaxTextLabels + 1];
TQRLabel* NumberLabels[MaxNumberLabels + 1];
BlockItem SlipBlocks[4 + 1];

namespace {

constexpr int kShapeSlotTag = 1, kTextLabelTag = 2, kNumberLabelTag = 3;
constexpr int kFixedTextLabelWidth = 250;  // pixels

void Blank(TQRShape* shape) {
    shape->Brush()->SetStyle(bsClear);
    shape->Brush()->SetColor(clWhite);
    shape->SetTop(0);
    shape->SetLeft(0);
    shape->SetHeight(0);
    shape->SetWidth(0);
}

// Top comes before left here, the reverse of the usual x, y order.
void Place(TQRPrintable* printable, double top, double left) {
    printable->Size()->SetTop(top);
    printable->Size()->SetLeft(left);
}

}  // namespace

void FreeShapeSlot(TQRShape* shape) {
    TQRPrintableSize* size = shape->Size();
    size->SetTop(0);
    size->SetLeft(0);
    size->SetHeight(0);
    size->SetWidth(0);
    shape->Brush()->SetStyle(bsClear);
    shape->Brush()->SetColor(clWhite);
    // With tag 0 the page loop's search for marks passes this slot by on the next page.
    shape->SetTag(0);
}

PageSlots SetUpPage(TForm2* page) {
    int shapes = 0, texts = 0, numbers = 0;
    for (int i = 0; i < page->ComponentCount(); ++i) {
        TComponent* component = page->Components(i);
        if (auto* shape = dynamic_cast<TQRShape*>(component)) {
            if (shape->Tag() != kShapeSlotTag || shapes == MaxShapes) continue;
            Shapes[++shapes] = shape;
            Blank(shape);
        } else if (auto* label = dynamic_cast<TQRLabel*>(component)) {
            if (label->Tag() == kTextLabelTag && texts < MaxTextLabels) {
                TextLabels[++texts] = label;
                Place(label, 0, 0);
                label->SetCaption("");
                label->SetWidth(kFixedTextLabelWidth);
            } else if (label->Tag() == kNumberLabelTag && numbers < MaxNumberLabels) {
                NumberLabels[++numbers] = label;
                Place(label, 0, 0);
                label->SetCaption("");
            }
        }
    }

    // The smallest limit wins: 5 texts in the model and 3 labels collected place texts 1 to 3.
    const int textCount = std::min({TextItemCount, int32_t{MaxTextItems}, int32_t{texts}});
    for (int t = 1; t <= textCount; ++t) {
        Place(TextLabels[t], TextItems[t].Top, TextItems[t].Left);
        TextLabels[t]->SetCaption(TextItems[t].Text);
    }

    // All four, whatever the model gives: a label without a numbering element stands at the band's corner.
    for (int n = 1; n <= std::min(numbers, MaxNumberItems); ++n) {
        Place(NumberLabels[n], NumberItems[n].Top, NumberItems[n].Left);
        NumberLabels[n]->SetCaption("");
    }

    if (BlockNumber != 0) {
        for (int b = 1; b <= 4; ++b) {
            if (SlipUsed[b - 1] != 1) continue;
            TQRRichText* block = BlockItems[b].Block;
            SlipBlocks[b].Block = block;
            if (!block) continue;
            block->Size()->SetLeft(BlockItems[b].Left);
            block->Size()->SetTop(BlockItems[b].Top);
        }
    }

    // Rectangles take the first slots: 10 rectangles on 300 shapes fill slots 1 to 10, and marks
    // start at slot 11.
    const int rects = std::min({RectCount, int32_t{MaxRects}, int32_t{shapes}});
    for (int r = 1; r <= rects; ++r) {
        TQRShape* shape = Shapes[r];
        const RectItem& rect = Rects[r];
        TQRPrintableSize* size = shape->Size();
        size->SetTop(rect.Top);
        size->SetLeft(rect.Left);
        size->SetHeight(rect.Height);
        size->SetWidth(rect.Width);
        const bool solid = rect.Fill == "S";
        shape->Brush()->SetStyle(solid ? bsSolid : bsClear);
        shape->Brush()->SetColor(solid ? clBlack : clWhite);
        shape->SetVisible(true);
    }

    // If the rectangles use up every shape, FirstMarkSlot is ShapeCount + 1 and the page loop
    // works out 0 mark slots.
    return PageSlots{shapes, rects + 1};
}

void ReleaseSlots(const PageSlots& pageSlots) {
    // A run that ends before the set-up passes a count of 0, so this loop then touches no slot.
    for (int k = 1; k <= pageSlots.ShapeCount; ++k) FreeShapeSlot(Shapes[k]);
    std::fill(std::begin(Shapes), std::end(Shapes), nullptr);
    std::fill(std::begin(TextLabels), std::end(TextLabels), nullptr);
    std::fill(std::begin(NumberLabels), std::end(NumberLabels), nullptr);
    for (BlockItem& item : SlipBlocks) item.Block = nullptr;
    // The model's game-block references point into the same page.
    for (BlockItem& item : BlockItems) item.Block = nullptr;
}
