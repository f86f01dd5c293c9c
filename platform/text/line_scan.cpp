#include "line_scan.h"

#include <algorithm>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

bool IsSpecial(unsigned char c) { return c < 32 || (c >= 127 && c < 160); }

#if defined(__SSE2__)
// One bit for each of the sixteen bytes at p that is not plainly printable: a line end, a tab or another
// control character.
unsigned SpecialMask(const char* p) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    // v <= 31, and v - 127 <= 32, both unsigned.
    const __m128i low = _mm_cmpeq_epi8(_mm_min_epu8(v, _mm_set1_epi8(31)), v);
    const __m128i shifted = _mm_sub_epi8(v, _mm_set1_epi8(static_cast<char>(127)));
    const __m128i high = _mm_cmpeq_epi8(_mm_min_epu8(shifted, _mm_set1_epi8(32)), shifted);
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(low, high)));
}
#endif

}  // namespace

const char* FindLineEnd(const char* from, const char* end) {
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    while (end - from >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        const int mask = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr)));
        if (mask != 0) return from + __builtin_ctz(static_cast<unsigned>(mask));
        from += 16;
    }
#endif
    for (; from < end; ++from)
        if (*from == '\n' || *from == '\r') return from;
    return end;
}

long WidestLineColumns(const char* data, size_t size, int tabWidth) {
    const long tab = std::max(1, tabWidth);
    const char* const end = data + size;
    long widest = 0;
    long columns = 0;  // of the line so far, up to lineStart
    const char* lineStart = data;
    // The byte at q is a line end, a tab or a control character; the bytes before it count one each.
    auto special = [&](const char* q) {
        columns += q - lineStart;
        const char c = *q;
        if (c == '\n' || c == '\r') {
            widest = std::max(widest, columns);
            columns = 0;
        } else if (c == '\t') {
            columns = (columns / tab + 1) * tab;
        } else {
            columns += kControlColumns;
        }
        lineStart = q + 1;
    };
    const char* p = data;
#if defined(__SSE2__)
    // Sixteen bytes at a time; most text has nothing special in it but its line ends.
    for (; end - p >= 16; p += 16)
        for (unsigned mask = SpecialMask(p); mask != 0; mask &= mask - 1) special(p + __builtin_ctz(mask));
#endif
    for (; p < end; ++p)
        if (IsSpecial(static_cast<unsigned char>(*p))) special(p);
    return std::max(widest, columns + (end - lineStart));
}
