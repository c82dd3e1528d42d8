// The swap handshake of the window tests (see swap_handshake.h).
#include "platform/swap_handshake.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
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

// Opens a file of the folder for reading without waiting on what is there:
// a named pipe with no writer, a device or a folder would hold a plain open
// or read for good (and a quit signal with it). Answers the descriptor of a
// regular file, or -1: when something else is there `other` names it, when
// nothing can be opened it stays empty.
int OpenRegular(const std::string& path, std::string& other) {
    other.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        other = S_ISFIFO(st.st_mode)  ? "a named pipe"
                : S_ISCHR(st.st_mode) ? "a character device"
                : S_ISBLK(st.st_mode) ? "a block device"
                : S_ISDIR(st.st_mode) ? "a folder"
                                      : "something else";
        ::close(fd);
        return -1;
    }
    return fd;
}

// What is at a file of the folder, when it is there and not a regular file.
std::string NotRegular(const char* name) {
    std::string other;
    const int fd = OpenRegular(g_State.folder + "/" + name, other);
    if (fd >= 0) ::close(fd);
    return other;
}

// The harness's answer: the number in FOLDER/ack, -1 while there is none.
// Something other than a regular file there is named in `other`.
int64_t Answer(std::string& other) {
    const int fd = OpenRegular(g_State.folder + "/ack", other);
    if (fd < 0) return -1;
    char text[64];
    const ssize_t got = ::read(fd, text, sizeof(text) - 1);
    ::close(fd);
    if (got <= 0) return -1;
    text[got] = '\0';
    errno = 0;
    char* end = nullptr;
    const long long n = std::strtoll(text, &end, 10);
    if (end == text || errno == ERANGE) return -1;
    return n;
}

// Turns the hook off, saying once why.
void GiveUp(const std::string& why) {
    std::fprintf(stderr, "ZIVUZO_SWAP_HANDSHAKE is set (%s) but %s: the frames go on without it\n",
                 g_State.folder.c_str(), why.c_str());
    std::fflush(stderr);
    g_State.folder.clear();
}
void GiveUpOn(const char* name, const std::string& other) {
    GiveUp("its " + std::string(name) + " is not a regular file (" + other + ")");
}

// Writes the frame's line to `temporary`: never through a link, and never
// into a pipe or a device left at that name (opened without waiting, and
// only a regular file is written).
bool WriteFrame(const std::string& temporary, const std::string& line) {
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    struct stat st {};
    bool written = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                   ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    written = ::close(fd) == 0 && written;
    return written;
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
    std::string other;
    if (first) {
        for (const char* name : {"frame", "frame.part"}) {
            other = NotRegular(name);
            if (!other.empty()) {
                GiveUpOn(name, other);
                return;
            }
        }
        const int64_t earlier = Answer(other);
        if (!other.empty()) {
            GiveUpOn("ack", other);
            return;
        }
        primed = earlier == 0 && ::access(path.c_str(), F_OK) != 0;
        std::remove((g_State.folder + "/ack").c_str());
        if (Answer(other) != -1 || !other.empty()) {
            GiveUp("an earlier run's answer in it could not be removed");
            return;
        }
    }
    const bool game = g_Shell.engineState == kStateRun && g_Shell.flipRequested;
    // Written beside and renamed: the harness never reads half a line.
    char line[96];
    std::snprintf(line, sizeof(line), "%lld %d %d %d %d\n", static_cast<long long>(n), g_Shell.engineState,
                  game ? 1 : 0, drawnWidth, drawnHeight);
    if (!WriteFrame(temporary, line) || std::rename(temporary.c_str(), path.c_str()) != 0) {
        GiveUp("frame " + std::to_string(n) + " could not be written there");
        return;
    }
    // Without the announcement (the variable set by mistake, the folder
    // empty or an earlier run's) the first frame waits only a short look, so
    // that the game is not held behind the hook.
    const auto limit = std::chrono::steady_clock::now() +
                       (first && !primed ? std::chrono::milliseconds(kFirstAnswerMs) : std::chrono::seconds(60));
    while (Answer(other) < n) {
        if (!other.empty()) {
            GiveUpOn("ack", other);
            return;
        }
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
