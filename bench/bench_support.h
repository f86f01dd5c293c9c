// What the benchmarks share: the largest realistic game list, timing, peak memory, an offscreen window.
#pragma once

#include <chrono>
#include <string>

#include "ansi_string.h"

// Every 15-number game of the numbers 01 to 25, one per line with LF, then the terminator line "#".
std::string AllGamesOf15From25(long* lineCount = nullptr);

double MillisecondsSince(std::chrono::steady_clock::time_point start);
// The highest resident memory since the start or since the last ResetPeakRss.
double PeakRssMb();
void ResetPeakRss();
double RssMb();

class TApplication;
// Sets up the application object on Qt's offscreen platform, with dialogs answered by the benchmark.
void InitOffscreenApplication(TApplication& application, const char* programPath);

// The next file dialog is confirmed with this path (otherwise dialogs are cancelled).
void AnswerNextFileDialog(const std::string& path);
