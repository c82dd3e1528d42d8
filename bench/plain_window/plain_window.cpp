// plain_window: the floor of the whole-process start-up bench. A plain SDL
// and GL program that does what no start can avoid: reads the game data file
// into memory, opens the window the runner opens (same size, hidden, same
// GL attributes and compatibility context), clears it once and swaps. At
// the swap it writes "swap T cpu C" (T: the monotonic clock in microseconds,
// the clock the runner's report uses; C: the process's CPU time in
// microseconds) to the file named by ZIVUZO_FIRST_SWAP_REPORT and ends.
//
//     plain_window GAME_FILE WIDTH HEIGHT
#include <SDL.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "../plain_gl_window.h"

namespace {

long long Micros(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<long long>(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

std::vector<unsigned char> ReadFile(const char* path) {
    std::vector<unsigned char> data;
    if (FILE* f = std::fopen(path, "rb")) {
        std::fseek(f, 0, SEEK_END);
        const long size = std::ftell(f);
        std::fseek(f, 0, SEEK_SET);
        data.resize(size > 0 ? static_cast<size_t>(size) : 0);
        if (std::fread(data.data(), 1, data.size(), f) != data.size()) data.clear();
        std::fclose(f);
    }
    return data;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: plain_window GAME_FILE WIDTH HEIGHT\n");
        return 2;
    }
    const std::vector<unsigned char> game = ReadFile(argv[1]);
    if (game.empty()) return 1;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 1;
    plain_gl_window::Window window;
    if (!plain_gl_window::Open(window, "plain_window", std::atoi(argv[2]), std::atoi(argv[3]))) return 1;
    plain_gl_window::ClearAndSwap(window);
    const long long swap = Micros(CLOCK_MONOTONIC), cpu = Micros(CLOCK_PROCESS_CPUTIME_ID);
    if (const char* report = std::getenv("ZIVUZO_FIRST_SWAP_REPORT")) {
        if (FILE* f = std::fopen(report, "w")) {
            std::fprintf(f, "swap %lld cpu %lld\n", swap, cpu);
            std::fclose(f);
        }
    }
    // Ends as the runner's report does, without tearing down.
    std::_Exit(0);
}
