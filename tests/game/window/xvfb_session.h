// The real program in an X window of its own Xvfb server (xvfb-run): start
// it, read its screen from Xvfb's frame-buffer file, keep screenshots, end it.
#pragma once
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "gamepack/texture_pages.h"
#include "support/program_progress.h"
#include "support/xvfb_server.h"
#include "xwd_image.h"

extern char** environ;

// How many times longer the waits for the program are: a sanitized Debug
// build plays the game several times slower (tests/game/window/CMakeLists.txt).
#ifndef ZIVUZO_WAIT_SCALE
#define ZIVUZO_WAIT_SCALE 1
#endif

namespace game_window_test {

namespace fs = std::filesystem;

constexpr int kScreenW = 1600, kScreenH = 1000;  // larger than the game's window, so its edges show

inline bool HaveProgram(const char* name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
    for (size_t start = 0; start <= dirs.size();) {
        const size_t end = dirs.find(':', start);
        const std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!dir.empty() && ::access((dir + "/" + name).c_str(), X_OK) == 0) return true;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return false;
}

// A bounding box of pixels on the screen (empty: no pixel).
struct Box {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    int Width() const { return x1 >= x0 ? x1 - x0 + 1 : 0; }
    int Height() const { return y1 >= y0 ? y1 - y0 + 1 : 0; }
};

// The bounding box of the pixels (red, green, blue, alpha) that `keep` holds for.
template <typename Keep>
Box BoxOf(const gamepack::RgbaImage& im, Keep keep) {
    Box b;
    for (int y = 0; y < im.height; ++y)
        for (int x = 0; x < im.width; ++x) {
            if (!keep(im.pixels.data() + (static_cast<size_t>(y) * im.width + x) * 4)) continue;
            b.x0 = std::min(b.x0, x), b.y0 = std::min(b.y0, y);
            b.x1 = std::max(b.x1, x), b.y1 = std::max(b.y1, y);
        }
    return b;
}

// The bounding box of the pixels that are not the white root window.
inline Box NotWhite(const gamepack::RgbaImage& im) {
    return BoxOf(im, [](const uint8_t* p) { return p[0] != 255 || p[1] != 255 || p[2] != 255; });
}

// The bounding box of the pixels of exactly this colour.
inline Box OfColour(const gamepack::RgbaImage& im, uint8_t r, uint8_t g, uint8_t b) {
    return BoxOf(im, [=](const uint8_t* p) { return p[0] == r && p[1] == g && p[2] == b; });
}

// Whether any pixel inside the box is not black.
inline bool HasColour(const gamepack::RgbaImage& im, const Box& b) {
    for (int y = b.y0; y <= b.y1; ++y)
        for (int x = b.x0; x <= b.x1; ++x) {
            const uint8_t* p = im.pixels.data() + (static_cast<size_t>(y) * im.width + x) * 4;
            if (p[0] != 0 || p[1] != 0 || p[2] != 0) return true;
        }
    return false;
}

// The part of an image inside a box.
inline gamepack::RgbaImage Crop(const gamepack::RgbaImage& im, const Box& b) {
    gamepack::RgbaImage out;
    out.width = b.Width();
    out.height = b.Height();
    out.pixels.resize(static_cast<size_t>(out.width) * out.height * 4);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            for (int c = 0; c < 4; ++c)
                out.pixels[(static_cast<size_t>(y) * out.width + x) * 4 + c] =
                    im.pixels[(static_cast<size_t>(y + b.y0) * im.width + x + b.x0) * 4 + c];
    return out;
}

// Watches a replay's step count for a stall: a loaded machine plays the game
// slowly but steadily, so a run has no deadline of its own; it is given up
// only when no step has passed for `limit` (a stuck or hung program).
class StallWatch {
public:
    explicit StallWatch(std::chrono::steady_clock::duration limit)
        : limit_(limit), last_(std::chrono::steady_clock::now()) {}
    // Notes the steps played so far; true once they have stood for the limit.
    bool Stalled(int steps) {
        const auto now = std::chrono::steady_clock::now();
        if (steps != steps_) {
            steps_ = steps;
            last_ = now;
            return false;
        }
        return now - last_ > limit_;
    }
    int Steps() const { return steps_; }
    // Seconds since the steps last moved.
    double Standing() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - last_).count();
    }

private:
    std::chrono::steady_clock::duration limit_;
    std::chrono::steady_clock::time_point last_;
    int steps_ = -2;
};

// What the program said of a fault of its own under a sanitizer build: an
// address error, leaks at its exit, undefined behaviour (the report from its
// first line on); empty when it said none.
inline std::string SanitizerReport(const std::string& log) {
    size_t first = std::string::npos;
    for (const char* mark : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", ": runtime error: "})
        first = std::min(first, log.find(mark));
    if (first == std::string::npos) return "";
    const size_t line = log.rfind('\n', first);
    return log.substr(line == std::string::npos ? 0 : line + 1, 6000);
}

// A run's log (when there is one) holds no sanitizer report: a sanitized
// program that leaks at its exit, or meets an error a test does not look
// for, still fails the test (whose checks look at the screen and the saves).
inline void ExpectNoSanitizerReport(const fs::path& runLog) {
    if (!fs::exists(runLog)) return;
    std::ifstream in(runLog);
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(SanitizerReport(log), "") << "the program reported a fault of its own";
}

// Whether a process of the process group `group` still runs (one that has
// ended and waits for its parent to note it counts as ended).
inline bool GroupRuns(pid_t group) {
    if (::kill(-group, 0) != 0 && errno == ESRCH) return false;
    return test_support::GroupHasLiveProcess(group);
}

// Ends a session started as the process group `group` (xvfb-run, its
// server, maybe a window manager, and `program`): first the program alone,
// as a user ends it, so that it shuts down with its server still there (a
// sanitized build then checks for leaks at an orderly end, where a server
// gone first would end it through Xlib's exit); then, once it has had
// `grace` to end, the rest of the group, killed if it lingers. It returns
// once every process of the group has ended: xvfb-run ends without waiting
// for its server, and an Xvfb that ends late removes its screen file by
// name, which by then may be the next session's in the same folder (whose
// screen then reads as no screen at all, however long a test waits).
inline void EndSession(pid_t group, const char* program, std::chrono::seconds grace) {
    if (group <= 0) return;
    int status = 0;
    const auto over = [&] { return ::waitpid(group, &status, WNOHANG) != 0; };
    if (const pid_t own = test_support::FindProgramUnder(group, program); own > 0) {
        ::kill(own, SIGTERM);
        for (const auto until = std::chrono::steady_clock::now() + grace;
             !over() && std::chrono::steady_clock::now() < until;)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(-group, SIGTERM);
    for (int i = 0; i < 500 && !over(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!over()) {
        ::kill(-group, SIGKILL);
        ::waitpid(group, &status, 0);
    }
    for (const auto until = std::chrono::steady_clock::now() + grace;
         GroupRuns(group) && std::chrono::steady_clock::now() < until;)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (GroupRuns(group)) {
        ::kill(-group, SIGKILL);  // a killed server leaves its file; the next session's SetUp clears the folder
        for (int i = 0; i < 500 && GroupRuns(group); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

class XvfbSession : public ::testing::Test {
protected:
    void SetUp() override {
        if (!HaveProgram("xvfb-run") || !HaveProgram("Xvfb")) GTEST_SKIP() << "xvfb-run is not installed";
        dir = fs::temp_directory_path() / ("zivuzo_xvfb_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "fb");
        fs::create_directories(dir / "data");
    }
    void TearDown() override {
        Stop();
        if (!dir.empty()) ExpectNoSanitizerReport(dir / "run.log");
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // xvfb-run with a white root window and its screen in dir/fb, running
    // the program with `args`; in a process group of its own. -noreset: a
    // server resets when its last client leaves (the test's own xwininfo,
    // the shell's xprop) and refuses connections while it does, so that
    // openbox or the game, connecting then, could not open the display.
    void Launch(std::vector<std::string> args) {
        ExpectNoSanitizerReport(dir / "run.log");  // of the run before, whose log this one replaces
        std::vector<std::string> all = {"xvfb-run", "-n", test_support::XvfbServerNumber(), "-s",
                                        "-screen 0 " + std::to_string(screenW) + "x" + std::to_string(screenH) +
                                            "x24 -noreset " + root + " -fbdir " + (dir / "fb").string()};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::setenv("SDL_VIDEODRIVER", "x11", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ::setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
        posix_spawnattr_t attr;
        posix_spawnattr_init(&attr);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attr, 0);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        const std::string log = (dir / "run.log").string();
        posix_spawn_file_actions_addopen(&files, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&files, 1, 2);
        const int rc = posix_spawnp(&pid, "xvfb-run", &files, &attr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&files);
        posix_spawnattr_destroy(&attr);
        if (rc != 0) pid = -1;
    }
    // Ends the whole group (xvfb-run, its server and the program), the
    // program first.
    void Stop() {
        EndSession(pid, ZIVUZO_EXECUTABLE, std::chrono::seconds(20 * ZIVUZO_WAIT_SCALE));
        pid = -1;
    }
    bool Exited() {
        int status = 0;
        if (pid > 0 && ::waitpid(pid, &status, WNOHANG) == pid) {
            pid = -1;
            return true;
        }
        return pid <= 0;
    }
    // The screen now (false while Xvfb has not written its file).
    bool Screen(gamepack::RgbaImage& im) {
        std::string error;
        return ReadXwd(dir / "fb" / "Xvfb_screen0", im, error);
    }
    // A wait on the program's own progress (test_support::ProgressWait): on
    // while it runs and uses CPU, however slowly a loaded machine runs it;
    // Doing() tells what it was doing when the wait gave up.
    test_support::ProgressWait ProgramWait() const {
        return test_support::ProgressWait(pid, ZIVUZO_EXECUTABLE, std::chrono::seconds(120 * ZIVUZO_WAIT_SCALE),
                                          60.0 * ZIVUZO_WAIT_SCALE);
    }
    // Waits, while the program makes progress, until its window shows on the
    // screen with at least `w` x `h` pixels that are not the root's white.
    bool WaitForWindow(int w, int h, gamepack::RgbaImage& im) {
        test_support::ProgressWait progress = ProgramWait();
        while (progress.Going() && !Exited()) {
            if (Screen(im)) {
                const Box b = NotWhite(im);
                // Until the server paints its white root the file may be all black.
                if (b.Width() >= w && b.Height() >= h && b.Width() < im.width) return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }
    // Starts the game on a screen of w x h, with openbox first when asked;
    // the session's display is noted for OnDisplay.
    void StartGame(int w, int h, bool openbox) {
        screenW = w, screenH = h;
        const std::string wm = openbox ? test_support::OpenboxFirst() : "";
        Launch({"sh", "-c",
                "echo \"$DISPLAY\" > " + (dir / "display").string() + "; echo \"$XAUTHORITY\" > " +
                    (dir / "xauthority").string() + "; " + wm + "exec " + ZIVUZO_EXECUTABLE + " -game " +
                    ZIVUZO_GAME_FILE});
    }
    // A program on the session's display: its standard output.
    std::string OnDisplay(const std::string& command) {
        std::ifstream d(dir / "display"), a(dir / "xauthority");
        std::string display, auth;
        std::getline(d, display);
        std::getline(a, auth);
        if (display.empty()) return "";
        FILE* p = ::popen(("DISPLAY=" + display + " XAUTHORITY=" + auth + " " + command + " 2>/dev/null").c_str(), "r");
        if (p == nullptr) return "";
        std::string out;
        char buf[256];
        while (std::fgets(buf, sizeof(buf), p) != nullptr) out += buf;
        ::pclose(p);
        return out;
    }
    // The game window's inside on the screen, as the X server has it
    // (xdotool's geometry counts a window manager's frame twice); empty
    // while it is not shown.
    Box GameWindow() {
        const std::string info = OnDisplay("xwininfo -name Voidtrekker");
        const auto field = [&](const char* name) {
            const size_t at = info.find(name);
            return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + std::strlen(name));
        };
        const int x = field("Absolute upper-left X:"), y = field("Absolute upper-left Y:");
        const int w = field("Width:"), h = field("Height:");
        Box b;
        if (w <= 0 || h <= 0 || info.find("IsViewable") == std::string::npos) return b;
        b.x0 = x, b.y0 = y, b.x1 = x + w - 1, b.y1 = y + h - 1;
        return b;
    }
    std::string Log() const {
        std::ifstream in(dir / "run.log");
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    static void Keep(const gamepack::RgbaImage& im, const std::string& name) {
        fs::create_directories(ZIVUZO_SHOT_DIR);
        const gamepack::Bytes png = gamepack::EncodePng(im);
        std::ofstream(fs::path(ZIVUZO_SHOT_DIR) / (name + ".png"), std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }

    fs::path dir;
    pid_t pid = -1;
    int screenW = kScreenW, screenH = kScreenH;  // the Xvfb screen of the next Launch
    std::string root = "-wr";  // the root window's colour: -wr white, -br black
};

}  // namespace game_window_test
