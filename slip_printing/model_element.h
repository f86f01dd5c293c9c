// One element record of a print-model file (112 bytes, little-endian, counted strings) and what it does
// to the model tables. Free of Qt and of the report page, so the fuzz target runs exactly this code.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ansi_string.h"

class TQRRichText;

constexpr size_t ModelElementSize = 112;

// The fields the reading uses, decoded from their offsets. Counted strings hold at most their capacity.
struct TModelElement {
    AnsiString Kind;  // capacity 7
    double Left = 0, Top = 0, Height = 0, Width = 0;
    AnsiString Fill;      // capacity 1
    AnsiString Number;    // capacity 3
    AnsiString Text;      // capacity 40
    AnsiString Slip;      // capacity 1
    char SlipLetter = 0;  // the byte at offset 96, whatever Slip's length byte says
    AnsiString Game;      // capacity 2
    int32_t MarginLeft = 0, MarginTop = 0;
};

TModelElement DecodeModelElement(const unsigned char (&record)[ModelElementSize]);

// What a model does outside the tables: the page margins with their two boxes, and the game blocks.
class ModelPage {
public:
    virtual ~ModelPage() = default;
    virtual bool TakeMargins() = 0;                            // tipomargem checked
    virtual void ApplyMargins(int32_t left, int32_t top) = 0;  // millimetres
    // Readies game block 1..4 (slip A..D) for printing and returns it.
    virtual TQRRichText* PrepareGameBlock(int32_t blockNumber) = 0;
};

// Applies one record: margins, slip marking, then its element. Raises EConvertError for a number cell
// whose Game or Number is not an integer; what came before stays applied.
void ProcessModelElement(const TModelElement& element, ModelPage& page);

// The whole model reading: empties the tables, then applies every whole record of the file in order.
// The file is opened read-only and closed on every way out; I/O failures raise EInOutError.
void ReadModelElements(const AnsiString& path, ModelPage& page);
