// Feeds arbitrary bytes to the rich-text reader. Besides the sanitizers' own checks it traps when the
// output breaks what holds for every input: each output byte comes from at least one input byte, and
// NUL never reaches the text. (A CR may: \'0d is the byte 0x0D like any other.)
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "rtf_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    LooksLikeRtf(input);
    AnsiString text = RtfToText(input);
    if (text.size() > input.size()) __builtin_trap();
    if (text.find('\0') != AnsiString::npos) __builtin_trap();
    return 0;
}
