// The Windows-1252 code page, without Qt: bytes 0x80..0x9F by its table, the rest Latin-1. The five bytes
// the code page leaves undefined stand for the C1 control of the same value, so every byte round-trips.
#pragma once

#include <cstdint>

constexpr char16_t kCp1252HighHalf[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 0x98
};

constexpr char16_t Cp1252ToUnicode(unsigned char byte) {
    return byte >= 0x80 && byte <= 0x9F ? kCp1252HighHalf[byte - 0x80] : char16_t(byte);
}

// The byte for a code point, or -1 when the code page lacks it.
constexpr int UnicodeToCp1252(uint32_t code) {
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) return static_cast<int>(code);
    for (int i = 0; i < 32; ++i)
        if (kCp1252HighHalf[i] == code) return 0x80 + i;
    return -1;
}
