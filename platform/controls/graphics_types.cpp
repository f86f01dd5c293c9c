/*
 * Translates colour values and colour names from forms into what Qt needs.
 */
#include "graphics_types.h"

#include <QApplication>
#include <QPalette>
#include <cstring>

QColor ColorToQColor(TColor color) {
    // The cast to unsigned keeps the comparison clear of the sign, as system colours are negative
    // TColor values. Unlisted indexes fall back to the window colour.
    if ((static_cast<uint32_t>(color) & 0xFF000000u) == 0xFF000000u) {
        const QPalette palette = QApplication::palette();
        switch (color & 0xFF) {
            case 0x05:
                return palette.color(QPalette::Base);
            case 0x08:
                return palette.color(QPalette::WindowText);
            case 0x0F:
                return palette.color(QPalette::Button);
            case 0x12:
                return palette.color(QPalette::ButtonText);
            default:
                return palette.color(QPalette::Window);
        }
    }
    // Red sits in the lowest byte, the reverse of the usual RRGGBB: clNavy, 0x800000, gives red 0,
    // green 0, blue 128.
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

// Matches the exact spelling, including case. For an unknown name it returns false and leaves
// color untouched.
bool ColorFromName(const char* name, TColor& color) {
    static const struct {
        const char* name;
        TColor value;
    } kNames[] = {
        {"clBlack", clBlack},
        {"clMaroon", clMaroon},
        {"clGreen", clGreen},
        {"clNavy", clNavy},
        {"clBlue", clBlue},
        {"clRed", clRed},
        {"clWhite", clWhite},
        {"clGray", clGray},
        {"clSilver", clSilver},
        {"clYellow", clYellow},
        {"clWindowText", clWindowText},
        {"clBtnFace", clBtnFace},
        {"clWindow", clWindow},
        {"clBtnText", clBtnText},
    };
    for (const auto& entry : kNames) {
        if (std::strcmp(entry.name, name) == 0) {
            color = entry.value;
            return true;
        }
    }
    return false;
}
