// Fast scans over 8-bit text: where the next line end is, and how wide the widest line is in columns of
// a fixed-pitch font.
#pragma once

#include <cstddef>

// The first LF or CR in [from, end), or end when there is none.
const char* FindLineEnd(const char* from, const char* end);

// Columns of the widest line in [data, data + size), lines ending at LF, CR or CR LF. A tab advances to
// the next multiple of tabWidth; a control character (codes 0 to 31 and 127 to 159), drawn as a boxed
// abbreviation, counts as kControlColumns. Printable bytes count one column each.
constexpr long kControlColumns = 5;
long WidestLineColumns(const char* data, size_t size, int tabWidth);
