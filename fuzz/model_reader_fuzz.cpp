// Feeds arbitrary bytes to the model reading as a print-model file (an in-memory file, read through the
// same typed-file reader as the program). Besides the sanitizers' own checks it traps when the tables
// break what holds for every input: counts within capacities and never above the records of their kind,
// no entry written past a count, texts within their capacity, blocks only for slips A..D, cells only for
// numbers 1..100 and games 1..3, and the margins of the last record read in effect.
#include <sys/mman.h>
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "exceptions.h"
#include "model_element.h"
#include "model_tables.h"

namespace {

// Stand-ins for the page's four game blocks: only their addresses matter.
alignas(8) unsigned char blockSentinels[MaxBlocks + 1];

TQRRichText* Sentinel(int32_t b) { return reinterpret_cast<TQRRichText*>(&blockSentinels[b]); }

class RecordingPage : public ModelPage {
public:
    bool takeMargins = false;
    int marginCalls = 0;
    int32_t left = 0, top = 0;

    bool TakeMargins() override { return takeMargins; }
    void ApplyMargins(int32_t l, int32_t t) override {
        ++marginCalls;
        left = l;
        top = t;
    }
    TQRRichText* PrepareGameBlock(int32_t b) override {
        if (b < 1 || b > MaxBlocks) __builtin_trap();
        return Sentinel(b);
    }
};

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

bool IsZero(double v) { return v == 0 && !std::signbit(v); }

bool IsEmpty(const RectItem& r) {
    return IsZero(r.Left) && IsZero(r.Top) && IsZero(r.Height) && IsZero(r.Width) && r.Fill.empty();
}
bool IsEmpty(const NumberItem& n) { return IsZero(n.Left) && IsZero(n.Top); }
bool IsEmpty(const TextItem& t) { return IsZero(t.Left) && IsZero(t.Top) && t.Text.empty(); }

// How many of the first `records` records have a one-letter kind `kind`, read from the raw bytes.
int CountKind(const uint8_t* data, size_t records, char kind) {
    int count = 0;
    for (size_t i = 0; i < records; ++i)
        if (data[i * ModelElementSize + 8] == 1 && data[i * ModelElementSize + 9] == kind) ++count;
    return count;
}

int Min(int a, int b) { return a < b ? a : b; }

int ModelFile() {
    static const int fd = memfd_create("model.lmx", 0);
    return fd;
}

// One reading of the file, with tipomargem checked or not.
void ReadAndCheck(const uint8_t* data, size_t size, bool takeMargins) {
    RecordingPage page;
    page.takeMargins = takeMargins;

    const int fd = ModelFile();
    if (fd < 0 || ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != static_cast<ssize_t>(size))
        __builtin_trap();
    const std::string path = "/proc/self/fd/" + std::to_string(fd);

    SlipUsed[0] = SlipUsed[1] = SlipUsed[2] = SlipUsed[3] = 0;
    GamesPerSlip = 0;
    bool failed = false;
    try {
        ReadModelElements(path, page);
    } catch (const EConvertError& e) {
        failed = true;
        Check(e.Message().find("is not a valid integer value") != std::string::npos);
    }

    const size_t records = size / ModelElementSize;
    // On a failure only a prefix of the records was applied; counts can only be bounded then.
    auto checkCount = [&](int count, int capacity, char kind) {
        const int all = CountKind(data, records, kind);
        Check(count >= 0 && count <= capacity && count <= all);
        if (!failed) Check(count == Min(all, capacity));
    };
    checkCount(RectCount, MaxRects, 'R');
    checkCount(NumberItemCount, MaxNumberItems, 'N');
    checkCount(TextItemCount, MaxTextItems, 'T');
    checkCount(ExtraTextItemCount, MaxExtraTextItems, 'J');
    Check(GamesPerSlip == 0 || CountKind(data, records, 'D') > 0);

    // Entries past a count, and entry 0, are as the emptying left them.
    for (int i = 0; i <= MaxRects; ++i) {
        Check(Rects[i].Fill.size() <= 1);
        if (i == 0 || i > RectCount) Check(IsEmpty(Rects[i]));
    }
    for (int i = 0; i <= MaxNumberItems; ++i)
        if (i == 0 || i > NumberItemCount) Check(IsEmpty(NumberItems[i]));
    for (int i = 0; i <= MaxTextItems; ++i) {
        Check(TextItems[i].Text.size() <= 40);
        if (i == 0 || i > TextItemCount) Check(IsEmpty(TextItems[i]));
    }
    for (int i = 0; i <= MaxExtraTextItems; ++i) {
        Check(ExtraTextItems[i].Text.size() <= 40);
        if (i == 0 || i > ExtraTextItemCount) Check(IsEmpty(ExtraTextItems[i]));
    }

    // Blocks: only for slips A..D, each pointing at its own block; BlockNumber names a filled one.
    Check(BlockNumber >= 0 && BlockNumber <= MaxBlocks);
    Check(BlockItems[0].Block == nullptr && IsZero(BlockItems[0].Left) && IsZero(BlockItems[0].Top));
    for (int b = 1; b <= MaxBlocks; ++b)
        Check(BlockItems[b].Block == nullptr || BlockItems[b].Block == Sentinel(b));
    Check(BlockNumber == 0 || BlockItems[BlockNumber].Block == Sentinel(BlockNumber));

    // Cells: number 0 and game 0 are never written; GamesPerSlip bounds the games written.
    Check(GamesPerSlip >= 0 && GamesPerSlip <= MaxGamesPerSlip);
    for (int s = 0; s < SlipCount; ++s) {
        const MarkCell& none = MarkTable[s][0];
        for (int g = 0; g <= MaxGamesPerSlip; ++g) Check(IsZero(none.X[g]) && IsZero(none.Y[g]));
        Check(IsZero(none.Height) && IsZero(none.Width));
        for (int n = 1; n <= MaxCellNumber; ++n) {
            const MarkCell& cell = MarkTable[s][n];
            Check(IsZero(cell.X[0]) && IsZero(cell.Y[0]));
            for (int g = GamesPerSlip + 1; g <= MaxGamesPerSlip; ++g)
                Check(IsZero(cell.X[g]) && IsZero(cell.Y[g]));
        }
    }

    // A slip is used only when some record carries its letter at byte 96; with no failure, exactly then.
    for (int s = 0; s < SlipCount; ++s) {
        bool named = false;
        for (size_t i = 0; i < records; ++i) named = named || data[i * ModelElementSize + 96] == 'A' + s;
        Check(SlipUsed[s] == 0 || SlipUsed[s] == 1);
        Check(SlipUsed[s] == 0 || named);
        if (!failed) Check(SlipUsed[s] == (named ? 1 : 0));
    }

    // Margins: every applied record, and only under tipomargem; with no failure, the last record's.
    Check(page.takeMargins || page.marginCalls == 0);
    if (page.takeMargins && !failed) {
        Check(page.marginCalls == static_cast<int>(records));
        if (records > 0) {
            const uint8_t* last = data + (records - 1) * ModelElementSize;
            int32_t left, top;
            std::memcpy(&left, last + 100, 4);  // the fuzzer runs on little-endian x86-64
            std::memcpy(&top, last + 104, 4);
            Check(page.left == left && page.top == top);
        }
    }
}

}  // namespace

// Each input is a whole model file, read once without and once with tipomargem.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ReadAndCheck(data, size, false);
    ReadAndCheck(data, size, true);
    return 0;
}
