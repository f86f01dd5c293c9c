// Colours, cursors and alignments as the form descriptions name them.
#pragma once

#include <QColor>
#include <cstdint>

// $00BBGGRR, or a system colour with the high byte $FF (index in the low byte).
using TColor = int32_t;
constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clNavy = 0x800000;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clWindowText = static_cast<TColor>(0xFF000008);
constexpr TColor clBtnFace = static_cast<TColor>(0xFF00000F);
constexpr TColor clWindow = static_cast<TColor>(0xFF000005);
constexpr TColor clBtnText = static_cast<TColor>(0xFF000012);

// Resolves system colours through the application palette.
QColor ColorToQColor(TColor color);
// Named colour ("clRed") or -1 when the name is unknown.
bool ColorFromName(const char* name, TColor& color);

enum TCursor : int { crDefault = 0, crArrow = -2, crIBeam = -4, crHandPoint = -21 };

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
