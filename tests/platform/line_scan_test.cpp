// The fast scans over text against the plain byte-by-byte reading of the same rules, on buffers of every
// size around the sixteen-byte blocks, with every kind of special byte at every place (the sanitizer run
// catches a read past a buffer's end: each buffer is its own allocation of exactly its size).
#include "line_scan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>

namespace {

long PlainWidest(const std::string& s, int tabWidth) {
    const long tab = std::max(1, tabWidth);
    long widest = 0, columns = 0;
    for (unsigned char c : s) {
        if (c == '\n' || c == '\r') {
            widest = std::max(widest, columns);
            columns = 0;
        } else if (c == '\t') {
            columns = (columns / tab + 1) * tab;
        } else if (c < 32 || (c >= 127 && c < 160)) {
            columns += kControlColumns;
        } else {
            ++columns;
        }
    }
    return std::max(widest, columns);
}

TEST(LineScan, AgreesWithAPlainReadingAtEveryBlockBoundary) {
    const char kinds[] = {'a',    ' ',    '~',    '\n',   '\r',   '\t',  '\0',
                          '\x1f', '\x7f', '\x80', '\x9f', '\xa0', '\xff'};
    std::mt19937 random(12345);
    for (int round = 0; round < 40; ++round) {
        for (size_t size = 0; size <= 70; ++size) {
            std::string text(size, 'x');
            for (char& c : text)
                if (random() % 3 == 0) c = kinds[random() % sizeof kinds];
            // Exactly the bytes of the text, nothing after them.
            const auto buffer = std::make_unique<char[]>(std::max<size_t>(size, 1));
            std::copy(text.begin(), text.end(), buffer.get());
            const char* const end = buffer.get() + size;
            for (size_t from = 0; from <= size; ++from) {
                const size_t at = text.find_first_of(std::string("\n\r"), from);
                EXPECT_EQ(FindLineEnd(buffer.get() + from, end) - buffer.get(),
                          static_cast<long>(at == std::string::npos ? size : at))
                    << "size " << size << " from " << from;
            }
            for (int tab : {0, 1, 8})
                EXPECT_EQ(WidestLineColumns(buffer.get(), size, tab), PlainWidest(text, tab))
                    << "size " << size << " tab " << tab;
        }
    }
}

TEST(LineScan, WorkedWidths) {
    const struct {
        std::string text;
        long columns;
    } cases[] = {
        {"", 0},
        {"abc", 3},
        {"abc\r\nabcdef\rab\n", 6},
        {std::string(40, 'x') + "\n" + std::string(17, 'y'), 40},
        {"ab\tc", 9},                      // the tab goes to column 8
        {std::string(8, 'x') + "\t", 16},  // a tab at a tab stop goes to the next one
        {std::string("a\0b", 3), 2 + kControlColumns},
        {"\x80\x9f\xa0\xff", 2 * kControlColumns + 2},
    };
    for (const auto& c : cases) EXPECT_EQ(WidestLineColumns(c.text.data(), c.text.size(), 8), c.columns);
}

}  // namespace
