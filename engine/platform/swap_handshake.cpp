// The swap handshake of the window tests (see swap_handshake.h).
#include "platform/swap_handshake.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "platform/shell.h"

namespace swap_handshake_detail {

// How long the first frame waits for a harness that has not announced itself.
constexpr int kFirstAnswerMs = 500;

struct State {
    bool looked = false;
    std::string folder;  // empty: off
    int64_t frames = 0;
};
State g_State;

// The harness's answer: the number in FOLDER/ack, -1 while there is none.
int64_t Answer() {
    std::ifstream in(g_State.folder + "/ack");
    long long n = -1;
    if (!(in >> n)) return -1;
    return n;
}

}  // namespace swap_handshake_detail

bool SwapHandshake_Armed() {
    using namespace swap_handshake_detail;
    if (!g_State.looked) {
        g_State.looked = true;
        const char* folder = std::getenv("ZIVUZO_SWAP_HANDSHAKE");
        g_State.folder = folder != nullptr ? folder : "";
    }
    return !g_State.folder.empty();
}

void SwapHandshake_FrameShown(int32_t drawnWidth, int32_t drawnHeight) {
    using namespace swap_handshake_detail;
    if (!SwapHandshake_Armed()) return;
    const int64_t n = ++g_State.frames;
    const bool game = g_Shell.engineState == kStateRun && g_Shell.flipRequested;
    // Written beside and renamed: the harness never reads half a line.
    const std::string path = g_State.folder + "/frame", temporary = path + ".part";
    bool written = false;
    if (FILE* f = std::fopen(temporary.c_str(), "w")) {
        std::fprintf(f, "%lld %d %d %d %d\n", static_cast<long long>(n), g_Shell.engineState, game ? 1 : 0,
                     drawnWidth, drawnHeight);
        written = std::fclose(f) == 0 && std::rename(temporary.c_str(), path.c_str()) == 0;
    }
    // A harness that watches answers the first frame at once, or has put an
    // answer below 1 in FOLDER/ack before the start; without either (the
    // variable set by mistake, the folder missing or empty) the hook goes
    // off after a short look, so that the game is not held behind it.
    const bool first = n == 1;
    const bool primed = first && Answer() >= 0;
    const auto limit = std::chrono::steady_clock::now() +
                       (first && !primed ? std::chrono::milliseconds(kFirstAnswerMs) : std::chrono::seconds(60));
    while (Answer() < n) {
        const bool late = !written || std::chrono::steady_clock::now() > limit;
        if (Shell_QuitSignalPending() || late) {
            if (first && late) {
                std::fprintf(stderr, "ZIVUZO_SWAP_HANDSHAKE is set (%s) but nothing answered the first frame: "
                                     "the frames go on without it\n",
                             g_State.folder.c_str());
                std::fflush(stderr);
            }
            g_State.folder.clear();
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}
