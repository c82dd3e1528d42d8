// plain_window: the floor of the whole-process start-up bench. A plain SDL
// and GL program that does what no start can avoid: reads the game data file
// into memory, opens the window the runner opens (same size, hidden, same
// GL attributes and compatibility context), clears it once and swaps. At
// the swap it writes "swap T" (T: the monotonic clock in microseconds, the
// clock the runner's report uses) to the file named by
// ZIVUZO_FIRST_SWAP_REPORT and ends.
//
//     plain_window GAME_FILE WIDTH HEIGHT
#include <SDL.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

long long MonotonicMicros() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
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

using ClearColorFn = void (*)(float, float, float, float);
using ClearFn = void (*)(unsigned);

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: plain_window GAME_FILE WIDTH HEIGHT\n");
        return 2;
    }
    const std::vector<unsigned char> game = ReadFile(argv[1]);
    if (game.empty()) return 1;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 1;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window =
        SDL_CreateWindow("plain_window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::atoi(argv[2]),
                         std::atoi(argv[3]), SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_GLContext context = window != nullptr ? SDL_GL_CreateContext(window) : nullptr;
    if (context == nullptr || SDL_GL_MakeCurrent(window, context) != 0) return 1;
    auto clearColor = reinterpret_cast<ClearColorFn>(SDL_GL_GetProcAddress("glClearColor"));
    auto clear = reinterpret_cast<ClearFn>(SDL_GL_GetProcAddress("glClear"));
    clearColor(0.0f, 0.0f, 0.0f, 1.0f);
    clear(0x00004000u | 0x00000100u);  // colour and depth
    SDL_GL_SwapWindow(window);
    const long long swap = MonotonicMicros();
    if (const char* report = std::getenv("ZIVUZO_FIRST_SWAP_REPORT")) {
        if (FILE* f = std::fopen(report, "w")) {
            std::fprintf(f, "swap %lld\n", swap);
            std::fclose(f);
        }
    }
    // Ends as the runner's report does, without tearing down.
    std::_Exit(0);
}
