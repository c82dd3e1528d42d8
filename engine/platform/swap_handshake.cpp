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

bool Exists(const std::string& path) { return std::ifstream(path).good(); }

// Turns the hook off, saying once why.
void GiveUp(const std::string& why) {
    std::fprintf(stderr, "ZIVUZO_SWAP_HANDSHAKE is set (%s) but %s: the frames go on without it\n",
                 g_State.folder.c_str(), why.c_str());
    std::fflush(stderr);
    g_State.folder.clear();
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
    const bool first = n == 1;
    const std::string path = g_State.folder + "/frame", temporary = path + ".part";
    // A harness that needs long for its first look announces itself with 0
    // in a folder no run has shown a frame to. Any other answer there is an
    // earlier run's (its last answered frame, or an announcement beside an
    // earlier run's frame): removed before this run's first frame is
    // written, so that only answers to this run count. One that cannot be
    // removed turns the hook off.
    bool primed = false;
    if (first) {
        primed = !Exists(path) && Answer() == 0;
        std::remove((g_State.folder + "/ack").c_str());
        if (Answer() != -1) {
            GiveUp("an earlier run's answer in it could not be removed");
            return;
        }
    }
    const bool game = g_Shell.engineState == kStateRun && g_Shell.flipRequested;
    // Written beside and renamed: the harness never reads half a line.
    bool written = false;
    if (FILE* f = std::fopen(temporary.c_str(), "w")) {
        std::fprintf(f, "%lld %d %d %d %d\n", static_cast<long long>(n), g_Shell.engineState, game ? 1 : 0,
                     drawnWidth, drawnHeight);
        written = std::fclose(f) == 0 && std::rename(temporary.c_str(), path.c_str()) == 0;
    }
    if (!written) {
        GiveUp("frame " + std::to_string(n) + " could not be written there");
        return;
    }
    // Without the announcement (the variable set by mistake, the folder
    // empty or an earlier run's) the first frame waits only a short look, so
    // that the game is not held behind the hook.
    const auto limit = std::chrono::steady_clock::now() +
                       (first && !primed ? std::chrono::milliseconds(kFirstAnswerMs) : std::chrono::seconds(60));
    while (Answer() < n) {
        if (Shell_QuitSignalPending()) {
            g_State.folder.clear();
            return;
        }
        if (std::chrono::steady_clock::now() > limit) {
            GiveUp(first && !primed ? std::string("nothing answered the first frame")
                                    : "nothing answered frame " + std::to_string(n) + " within a minute");
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}
