// Builds print-model element records byte by byte for the tests (112 bytes, little-endian, counted
// strings), so a test states only the fields it is about.
#pragma once

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>

struct Element {
    std::string kind = "";
    double left = 0, top = 0, height = 0, width = 0;
    std::string fill = "", number = "", text = "", slip = "", game = "";
    int32_t marginLeft = 0, marginTop = 0;
};

namespace model_file_detail {

inline void PutCounted(std::string& record, size_t offset, const std::string& s) {
    record[offset] = static_cast<char>(s.size());
    record.replace(offset + 1, s.size(), s);
}

template <class T>
void PutLittleEndian(std::string& record, size_t offset, T value) {
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof value);
    for (size_t i = 0; i < sizeof value; ++i)
        record[offset + i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
}

}  // namespace model_file_detail

// The record of one element. Bytes no field covers are 0xEE, so a reader that takes characters past a
// counted string's length, or reads the reserved bytes, shows it.
inline std::string Record(const Element& e) {
    using namespace model_file_detail;
    std::string r(112, '\xEE');
    PutCounted(r, 8, e.kind);
    PutLittleEndian(r, 16, e.left);
    PutLittleEndian(r, 24, e.top);
    PutLittleEndian(r, 32, e.height);
    PutLittleEndian(r, 40, e.width);
    PutCounted(r, 48, e.fill);
    PutCounted(r, 50, e.number);
    PutCounted(r, 54, e.text);
    PutCounted(r, 95, e.slip);
    PutCounted(r, 97, e.game);
    PutLittleEndian(r, 100, e.marginLeft);
    PutLittleEndian(r, 104, e.marginTop);
    return r;
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}
