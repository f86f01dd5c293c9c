// What the benchmarks share: the largest realistic game list, timing, peak memory, an offscreen window.
#pragma once

#include <chrono>
#include <string>

#include "ansi_string.h"

// Every 15-number game of the numbers 01 to 25, one per line with LF, then the terminator line.
std::string AllGamesOf15From25(long* lineCount = nullptr);

double MillisecondsSince(std::chrono::steady_clock::time_point start);
double PeakRssMb();

// Sets up the offscreen Qt application and the application object once.
void InitOffscreenApplication(const char* programPath);
