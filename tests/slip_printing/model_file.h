// Print-model files written by the tests: 112-byte element records, built one element at a time.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>

namespace printtest {

class ModelFile {
public:
    ModelFile& Rect(double left, double top, double height, double width, const std::string& fill = "",
                    char slip = 0) {
        return Add(Record("R", left, top, height, width).Fill(fill).Slip(slip));
    }
    ModelFile& Numbering(double left, double top) { return Add(Record("N", left, top)); }
    ModelFile& Block(char slip, double left, double top) { return Add(Record("V", left, top).Slip(slip)); }
    ModelFile& Cell(char slip, int number, int game, double left, double top, double height, double width) {
        return Add(Record("D", left, top, height, width)
                       .Slip(slip)
                       .Counted(50, 3, std::to_string(number))
                       .Counted(97, 2, std::to_string(game)));
    }
    ModelFile& Text(double left, double top, const std::string& text) {
        return Add(Record("T", left, top).Counted(54, 40, text));
    }
    ModelFile& Margins(int32_t left, int32_t top) {
        Record r("", 0, 0);
        std::memcpy(&r.bytes[100], &left, 4);
        std::memcpy(&r.bytes[104], &top, 4);
        return Add(r);
    }

    const std::string& Bytes() const { return bytes_; }
    void Write(const std::string& path) const { std::ofstream(path, std::ios::binary) << bytes_; }

private:
    struct Record {
        std::string bytes = std::string(112, '\0');
        Record(const std::string& kind, double left, double top, double height = 0, double width = 0) {
            Counted(8, 7, kind);
            std::memcpy(&bytes[16], &left, 8);
            std::memcpy(&bytes[24], &top, 8);
            std::memcpy(&bytes[32], &height, 8);
            std::memcpy(&bytes[40], &width, 8);
        }
        Record& Counted(size_t offset, size_t capacity, const std::string& text) {
            const size_t n = std::min(text.size(), capacity);
            bytes[offset] = static_cast<char>(n);
            bytes.replace(offset + 1, n, text.substr(0, n));
            return *this;
        }
        Record& Fill(const std::string& fill) { return Counted(48, 1, fill); }
        Record& Slip(char slip) { return slip ? Counted(95, 1, std::string(1, slip)) : *this; }
    };
    ModelFile& Add(const Record& r) {
        bytes_ += r.bytes;
        return *this;
    }
    std::string bytes_;
};

}  // namespace printtest
