// Whole print models for the printing tests, element after element, over the record builder of the
// model-reading tests.
#pragma once

#include <string>

#include "model_file_builder.h"

namespace printtest {

class ModelFile {
public:
    ModelFile& Rect(double left, double top, double height, double width, const std::string& fill = "") {
        return Add({.kind = "R", .left = left, .top = top, .height = height, .width = width, .fill = fill});
    }
    ModelFile& Numbering(double left, double top) { return Add({.kind = "N", .left = left, .top = top}); }
    ModelFile& Block(char slip, double left, double top) {
        return Add({.kind = "V", .left = left, .top = top, .slip = std::string(1, slip)});
    }
    ModelFile& Cell(char slip, int number, int game, double left, double top, double height, double width) {
        return Add({.kind = "D",
                    .left = left,
                    .top = top,
                    .height = height,
                    .width = width,
                    .number = std::to_string(number),
                    .slip = std::string(1, slip),
                    .game = std::to_string(game)});
    }
    ModelFile& Text(double left, double top, const std::string& text) {
        return Add({.kind = "T", .left = left, .top = top, .text = text});
    }
    // A record of no kind that only carries the model margins.
    ModelFile& Margins(int32_t left, int32_t top) { return Add({.marginLeft = left, .marginTop = top}); }

    void Write(const std::string& path) const { WriteFile(path, bytes_); }

private:
    ModelFile& Add(const Element& e) {
        bytes_ += Record(e);
        return *this;
    }
    std::string bytes_;
};

}  // namespace printtest
