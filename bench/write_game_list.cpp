// Writes the benchmarks' largest game list (every 15-number game of 01 to 25 and "#") to a file, with LF
// line ends or, given "cr", with CR alone; for the real-window measurement.
#include <algorithm>
#include <cstdio>
#include <string>

#include "bench_support.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE [cr]\n", argv[0]);
        return 2;
    }
    std::string list = AllGamesOf15From25();
    if (argc > 2 && std::string(argv[2]) == "cr") std::replace(list.begin(), list.end(), '\n', '\r');
    FILE* f = std::fopen(argv[1], "wb");
    if (!f || std::fwrite(list.data(), 1, list.size(), f) != list.size() || std::fclose(f) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
