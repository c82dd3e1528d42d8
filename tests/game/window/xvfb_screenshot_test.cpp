// The real program as a person starts it: `zivuzo` on the packed game in an X
// window of its own Xvfb server (xvfb-run), its screen taken from Xvfb's
// frame-buffer file once the window shows the game, and kept as
// screenshots/<name>.png beside the test for a person to look at.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "gamepack/texture_pages.h"
#include "support/program_progress.h"
#include "support/xvfb_server.h"
#include "xvfb_session.h"
#include "xwd_image.h"

// How many times longer the waits for the program are (a sanitized Debug build).
#ifndef ZIVUZO_WAIT_SCALE
#define ZIVUZO_WAIT_SCALE 1
#endif

extern char** environ;

namespace {

namespace fs = std::filesystem;
using game_window_test::ReadXwd;

constexpr int kScreenW = 1600, kScreenH = 1000;  // larger than the game's window, so its edges show

bool HaveProgram(const char* name) {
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

// The bounding box of the pixels that are not the white root window.
struct Box {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    int Width() const { return x1 >= x0 ? x1 - x0 + 1 : 0; }
    int Height() const { return y1 >= y0 ? y1 - y0 + 1 : 0; }
};
Box NotWhite(const gamepack::RgbaImage& im) {
    Box b;
    for (int y = 0; y < im.height; ++y)
        for (int x = 0; x < im.width; ++x) {
            const uint8_t* p = im.pixels.data() + (static_cast<size_t>(y) * im.width + x) * 4;
            if (p[0] == 255 && p[1] == 255 && p[2] == 255) continue;
            b.x0 = std::min(b.x0, x), b.y0 = std::min(b.y0, y);
            b.x1 = std::max(b.x1, x), b.y1 = std::max(b.y1, y);
        }
    return b;
}

// The bounding box of the pixels of one colour.
Box Colour(const gamepack::RgbaImage& im, int r, int g, int b) {
    Box out;
    for (int y = 0; y < im.height; ++y)
        for (int x = 0; x < im.width; ++x) {
            const uint8_t* p = im.pixels.data() + (static_cast<size_t>(y) * im.width + x) * 4;
            if (p[0] != r || p[1] != g || p[2] != b) continue;
            out.x0 = std::min(out.x0, x), out.y0 = std::min(out.y0, y);
            out.x1 = std::max(out.x1, x), out.y1 = std::max(out.y1, y);
        }
    return out;
}

// Whether any pixel inside the box is not black.
bool HasColour(const gamepack::RgbaImage& im, const Box& b) {
    for (int y = b.y0; y <= b.y1; ++y)
        for (int x = b.x0; x <= b.x1; ++x) {
            const uint8_t* p = im.pixels.data() + (static_cast<size_t>(y) * im.width + x) * 4;
            if (p[0] != 0 || p[1] != 0 || p[2] != 0) return true;
        }
    return false;
}

// The part of an image inside a box.
gamepack::RgbaImage Crop(const gamepack::RgbaImage& im, const Box& b) {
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

// Each f x f block averaged into one pixel: small enough to keep.
gamepack::RgbaImage Shrink(const gamepack::RgbaImage& im, int f) {
    gamepack::RgbaImage out;
    out.width = im.width / f;
    out.height = im.height / f;
    out.pixels.resize(static_cast<size_t>(out.width) * out.height * 4);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            for (int c = 0; c < 4; ++c) {
                int sum = 0;
                for (int dy = 0; dy < f; ++dy)
                    for (int dx = 0; dx < f; ++dx)
                        sum += im.pixels[(static_cast<size_t>(y * f + dy) * im.width + x * f + dx) * 4 + c];
                out.pixels[(static_cast<size_t>(y) * out.width + x) * 4 + c] = static_cast<uint8_t>(sum / (f * f));
            }
    return out;
}

// The box of the pixels of exactly this colour.
Box OfColour(const gamepack::RgbaImage& im, uint8_t r, uint8_t g, uint8_t b) {
    Box box;
    for (int y = 0; y < im.height; ++y)
        for (int x = 0; x < im.width; ++x) {
            const uint8_t* p = im.pixels.data() + (static_cast<size_t>(y) * im.width + x) * 4;
            if (p[0] != r || p[1] != g || p[2] != b) continue;
            box.x0 = std::min(box.x0, x), box.y0 = std::min(box.y0, y);
            box.x1 = std::max(box.x1, x), box.y1 = std::max(box.y1, y);
        }
    return box;
}

// How far two pictures of one size differ: the mean difference of a colour
// channel, and the share of pixels with a channel more than 64 apart
// (the moving asteroids change a few).
struct Difference {
    double mean = 255;
    double share = 1;
};
Difference Compare(const gamepack::RgbaImage& a, const gamepack::RgbaImage& b) {
    Difference d;
    if (a.width != b.width || a.height != b.height || a.width == 0) return d;
    double sum = 0;
    size_t far = 0;
    const size_t n = static_cast<size_t>(a.width) * a.height;
    for (size_t i = 0; i < n; ++i) {
        int worst = 0;
        for (int c = 0; c < 3; ++c) {
            const int diff = std::abs(a.pixels[i * 4 + c] - b.pixels[i * 4 + c]);
            sum += diff;
            worst = std::max(worst, diff);
        }
        if (worst > 64) ++far;
    }
    d.mean = sum / (3.0 * n);
    d.share = static_cast<double>(far) / n;
    return d;
}

class XvfbScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!HaveProgram("xvfb-run") || !HaveProgram("Xvfb")) GTEST_SKIP() << "xvfb-run is not installed";
        dir = fs::temp_directory_path() / ("zivuzo_xvfb_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "fb");
        fs::create_directories(dir / "data");
        fs::create_directories(dir / "save");
    }
    void TearDown() override {
        Stop();
        if (!dir.empty()) game_window_test::ExpectNoSanitizerReport(dir / "run.log");
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // xvfb-run with a white root window and its screen in dir/fb, running
    // the program with `args`; in a process group of its own. The server's
    // display and authority file are written to dir/display for xdotool.
    //
    // The game's first start switches to full screen (a new slot's option).
    // Xvfb runs no window manager, so the request is never carried out and
    // the game lays itself out for the window it keeps (full_screen_window_
    // test checks that). The runs start from slot 1 holding full screen off,
    // as a player who chose a window, so no request is made at all (and the
    // slot has found tool 2, so it leads to the hub rather than the opening
    // story).
    void Launch(std::vector<std::string> args) {
        game_window_test::ExpectNoSanitizerReport(dir / "run.log");  // of the run before, whose log this one replaces
        WriteSlot("Voidtrekker_Save_1", "[options]\r\nfullscreen=\"0\"\r\n[tools]\r\ntotal=\"1\"\r\n2=\"1\"\r\n");
        std::vector<std::string> all = {"xvfb-run", "-n", test_support::XvfbServerNumber(), "-s",
                                        "-screen 0 " + std::to_string(kScreenW) + "x" + std::to_string(kScreenH) +
                                            "x24 -noreset -wr -fbdir " + (dir / "fb").string(),
                                        "sh", "-c",
                                        "echo \"$DISPLAY $XAUTHORITY\" > " + (dir / "display").string() +
                                            "; exec \"$0\" \"$@\""};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::setenv("SDL_VIDEODRIVER", "x11", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ::setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
        ::setenv("ZIVUZO_SAVE_FOLDER", (dir / "save").c_str(), 1);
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
        game_window_test::EndSession(pid, ZIVUZO_EXECUTABLE, std::chrono::seconds(20 * ZIVUZO_WAIT_SCALE));
        pid = -1;
    }
    // A wait on the program's own progress (test_support::ProgressWait).
    test_support::ProgressWait ProgramWait() const {
        return test_support::ProgressWait(pid, ZIVUZO_EXECUTABLE, std::chrono::seconds(120 * ZIVUZO_WAIT_SCALE),
                                          60.0 * ZIVUZO_WAIT_SCALE);
    }
    // Waits, while the program makes progress, for it to end; its exit
    // status, or -1.
    int WaitForExit() {
        test_support::ProgressWait progress = ProgramWait();
        int status = 0;
        const auto ended = [&] { return pid > 0 && ::waitpid(pid, &status, WNOHANG) == pid; };
        while (pid > 0) {
            // The wait ends with the program: it is reaped as it ends.
            const bool going = progress.Going();
            if (ended()) {
                pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            if (!going) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        std::printf("The wait for the end ended %s\n", progress.Doing().c_str());
        return -1;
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
    // Waits (within a limit) until the program's window shows on the screen
    // with at least `w` x `h` pixels that are not the root's white.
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
    // A save file as the game writes it: one line of base64 INI.
    void WriteSlot(const std::string& name, const std::string& ini) const {
        static const char* a = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        std::string out;
        for (size_t i = 0; i < ini.size(); i += 3) {
            uint32_t n = static_cast<uint8_t>(ini[i]) << 16;
            if (i + 1 < ini.size()) n |= static_cast<uint8_t>(ini[i + 1]) << 8;
            if (i + 2 < ini.size()) n |= static_cast<uint8_t>(ini[i + 2]);
            out += a[n >> 18];
            out += a[(n >> 12) & 63];
            out += i + 1 < ini.size() ? a[(n >> 6) & 63] : '=';
            out += i + 2 < ini.size() ? a[n & 63] : '=';
        }
        std::ofstream(dir / "save" / name, std::ios::binary) << out;
    }
    // Runs xdotool on the test's X server; false if it failed.
    bool XDo(const std::string& args) const {
        std::ifstream in(dir / "display");
        std::string display, authority;
        in >> display >> authority;
        if (display.empty()) return false;
        const std::string cmd = "DISPLAY=" + display + " XAUTHORITY=" + authority + " xdotool " + args +
                                " >/dev/null 2>&1";
        return std::system(cmd.c_str()) == 0;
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

    // Launches the game and waits for its first picture; the window's box.
    Box StartGame(gamepack::RgbaImage& shot) {
        Launch({ZIVUZO_EXECUTABLE, "-game", ZIVUZO_GAME_FILE});
        EXPECT_GT(pid, 0) << "xvfb-run did not start";
        if (pid <= 0 || !WaitForWindow(320, 180, shot)) return Box{};
        Box window = NotWhite(shot);
        for (auto wait = ProgramWait(); !HasColour(shot, window) && wait.Sleep(std::chrono::milliseconds(100));) {
            if (!Screen(shot)) break;
        }
        // The window as it settles (the first frames may show part of it).
        for (int i = 0; i < 50; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (!Screen(shot)) break;
            const Box now = NotWhite(shot);
            const bool same = now.x0 == window.x0 && now.y0 == window.y0 && now.x1 == window.x1 && now.y1 == window.y1;
            window = now;
            if (same) break;
        }
        return window;
    }
    // Takes the window's picture until `ready` holds for it (within a limit).
    template <typename Ready>
    bool WaitForPicture(const Box& window, gamepack::RgbaImage& out, Ready ready) {
        test_support::ProgressWait progress = ProgramWait();
        gamepack::RgbaImage shot;
        while (progress.Going() && !Exited()) {
            if (Screen(shot) && shot.width > window.x1 && shot.height > window.y1) {
                out = Crop(shot, window);
                if (ready(out)) return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }
    // The window's picture a quarter in size against the kept one in
    // golden/<name>.png. The picture is kept in screenshots/ either way;
    // ZIVUZO_UPDATE_GOLDEN=1 makes it the kept one.
    void ExpectLikeGolden(const gamepack::RgbaImage& window, const std::string& name) {
        const gamepack::RgbaImage small = Shrink(window, 4);
        Keep(small, name);
        const fs::path golden = fs::path(ZIVUZO_GOLDEN_DIR) / (name + ".png");
        if (const char* up = std::getenv("ZIVUZO_UPDATE_GOLDEN"); up != nullptr && std::string(up) == "1") {
            const gamepack::Bytes png = gamepack::EncodePng(small);
            std::ofstream(golden, std::ios::binary)
                .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        }
        gamepack::RgbaImage expected;
        std::string error;
        ASSERT_TRUE(gamepack::ReadPngFile(golden.string(), expected, error)) << golden << ": " << error;
        ASSERT_EQ(small.width, expected.width) << name;
        ASSERT_EQ(small.height, expected.height) << name;
        const Difference d = Compare(small, expected);
        EXPECT_LE(d.mean, 4.0) << name;
        EXPECT_LE(d.share, 0.03) << name;
    }

    fs::path dir;
    pid_t pid = -1;
};

// `make run`'s program on the real game: the window opens on the X server
// with the game's picture in it, and stays open until it is closed.
TEST_F(XvfbScreenshotTest, TheProgramOpensItsWindowOnTheRealGame) {
    // A new window shows black until the game's first frame reaches it: wait
    // (within a limit) for the game's picture, then keep it for review.
    gamepack::RgbaImage shot;
    ASSERT_GT(StartGame(shot).Width(), 0) << Log();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_TRUE(Screen(shot));
    Keep(shot, "game_start");
    const Box b = NotWhite(shot);
    EXPECT_GE(b.Width(), 320);
    EXPECT_GE(b.Height(), 180);
    EXPECT_LT(b.Width(), kScreenW);
    EXPECT_FALSE(Exited()) << "the program ended by itself";
}

// The first start: the language box in the middle of the window, over the
// still hidden title; then English chosen by keyboard (the cursor a step
// left onto "English", Enter), the splash and the title's fade in, and the
// title with logo, caption, slots and asteroids; then slot 1 chosen by
// keyboard and the hub with the boss's remark. Each picture against a kept
// one.
TEST_F(XvfbScreenshotTest, LanguageBoxThenTheTitleThenTheHub) {
    gamepack::RgbaImage shot;
    const Box window = StartGame(shot);
    ASSERT_GT(window.Width(), 0) << Log();
    gamepack::RgbaImage box;
    ASSERT_TRUE(WaitForPicture(window, box, [](const gamepack::RgbaImage& im) {
        return OfColour(im, 0, 0, 255).Width() > 0;
    })) << "no language box";
    // A few frames more for the rest of the picture.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_TRUE(WaitForPicture(window, box, [](const gamepack::RgbaImage&) { return true; }));
    // The box (pure blue) centred in the window.
    const Box blue = OfColour(box, 0, 0, 255);
    ASSERT_GT(blue.Width(), 0);
    EXPECT_NEAR((blue.x0 + blue.x1) / 2.0, (box.width - 1) / 2.0, 2.0);
    EXPECT_NEAR((blue.y0 + blue.y1) / 2.0, (box.height - 1) / 2.0, 2.0);
    EXPECT_NEAR(blue.Width(), 400, 3);
    EXPECT_NEAR(blue.Height(), 200, 3);
    ExpectLikeGolden(box, "language_box");

    ASSERT_TRUE(XDo("search --name Voidtrekker windowfocus --sync"));
    // The cursor moves 15 pixels a step while Left is held, and a loaded
    // machine may play no step within a short press. So Left is tapped (a
    // tap is shorter than a step at full speed: it moves the cursor a step
    // at most) until the box shows the cursor moved, the program given a few
    // frames' CPU time to draw it after each tap.
    bool moved = false;
    for (int tap = 0; !moved && tap < 50 && !Exited(); ++tap) {
        ASSERT_TRUE(XDo("key Left"));
        test_support::ProgressWait frames(pid, ZIVUZO_EXECUTABLE, std::chrono::seconds(120 * ZIVUZO_WAIT_SCALE),
                                          0.3 * ZIVUZO_WAIT_SCALE);
        gamepack::RgbaImage now;
        while (!moved && frames.Sleep(std::chrono::milliseconds(20)))
            moved = Screen(now) && now.width > window.x1 && now.height > window.y1 &&
                    Crop(Crop(now, window), blue).pixels != Crop(box, blue).pixels;
    }
    ASSERT_TRUE(moved) << "Left moved no cursor";
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_TRUE(XDo("key Return"));
    // The splash holds 60 steps and fades over 20, then the title fades in
    // over 20; its logo (four times the splash's size) is drawn once it is
    // fully in.
    gamepack::RgbaImage title;
    ASSERT_TRUE(WaitForPicture(window, title, [](const gamepack::RgbaImage& im) {
        // The logo's yellow across the middle (stars share the colour).
        Box middle;
        middle.x0 = im.width / 2 - 220, middle.x1 = im.width / 2 + 220;
        middle.y0 = im.height / 2 - 60, middle.y1 = im.height / 2 + 60;
        return OfColour(im, 0, 0, 255).Width() == 0 && OfColour(Crop(im, middle), 255, 205, 117).Width() > 300;
    })) << "no title";
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_TRUE(WaitForPicture(window, title, [](const gamepack::RgbaImage&) { return true; }));
    ExpectLikeGolden(title, "title");

    // A click on slot 1 (the pointer follows the mouse, whatever the
    // machine's speed): the hub, where the boss's first remark shows its box
    // (pure blue at its top) at the bottom: tool 2 without tool 3 gives the
    // new-planet remark.
    const int slotX = window.x0 + window.Width() * 464 / 1280, slotY = window.y0 + window.Height() * 552 / 720;
    ASSERT_TRUE(XDo("mousemove " + std::to_string(slotX) + " " + std::to_string(slotY) + " sleep 0.3 mousemove " +
                    std::to_string(slotX + 1) + " " + std::to_string(slotY + 1) +
                    " sleep 0.3 mousedown 1 sleep 0.2 mouseup 1"));
    gamepack::RgbaImage hub;
    ASSERT_TRUE(WaitForPicture(window, hub, [](const gamepack::RgbaImage& im) {
        Box bottom;
        bottom.x0 = 0, bottom.x1 = im.width - 1;
        bottom.y0 = im.height - 210, bottom.y1 = im.height - 1;
        return OfColour(Crop(im, bottom), 0, 0, 255).Width() >= 490;
    })) << "no hub";
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_TRUE(WaitForPicture(window, hub, [](const gamepack::RgbaImage&) { return true; }));
    ExpectLikeGolden(hub, "hub");
    EXPECT_FALSE(Exited()) << "the program ended by itself";
}

// The first run's language box on the title, clicked with the X pointer
// (xdotool on the program's server): "English" is chosen, the settings file
// appears in the save folder and the title goes on.
TEST_F(XvfbScreenshotTest, TheLanguageBoxTakesAMouseClick) {
    if (!HaveProgram("xdotool")) GTEST_SKIP() << "xdotool is not installed";
    // Launch gives slot 1 a window, not full screen (the title loads it at
    // its start), in the save folder dir/save; no language is chosen yet.
    const std::string displayFile = (dir / "display").string();
    Launch({"sh", "-c", "printf '%s %s' \"$DISPLAY\" \"$XAUTHORITY\" > '" + displayFile + "'; exec \"$0\" -game \"$1\"",
            ZIVUZO_EXECUTABLE, ZIVUZO_GAME_FILE});
    ASSERT_GT(pid, 0) << "xvfb-run did not start";
    gamepack::RgbaImage shot;
    ASSERT_TRUE(WaitForWindow(320, 180, shot)) << Log();
    // The box is the screen's pure blue; wait (within a limit) for it.
    Box box;
    for (auto wait = ProgramWait(); box.Width() < 100 && wait.Sleep(std::chrono::milliseconds(100));) {
        ASSERT_TRUE(Screen(shot));
        box = Colour(shot, 0, 0, 255);
    }
    ASSERT_GE(box.Width(), 100) << "no language box";
    // The title's first start switches to full screen a step later; click
    // where the box stands once that has settled.
    std::this_thread::sleep_for(std::chrono::milliseconds(2000));
    ASSERT_TRUE(Screen(shot));
    box = Colour(shot, 0, 0, 255);
    Keep(shot, "language_box");
    std::string display, auth;
    std::ifstream(displayFile) >> display >> auth;
    ASSERT_FALSE(display.empty());
    // "English" lies left of the box's middle, a little below it.
    const int x = box.x0 + box.Width() * 38 / 100, y = box.y0 + box.Height() * 56 / 100;
    const std::string xdo = "DISPLAY=" + display + " XAUTHORITY='" + auth + "' xdotool mousemove " + std::to_string(x) + " " +
                            std::to_string(y) + " sleep 0.3 mousemove " + std::to_string(x + 1) + " " +
                            std::to_string(y + 1) + " sleep 0.3 mousedown 1 sleep 0.2 mouseup 1";
    ASSERT_EQ(std::system(xdo.c_str()), 0);
    bool chosen = false;
    for (auto wait = ProgramWait(); !chosen && wait.Sleep(std::chrono::milliseconds(100));) {
        chosen = fs::exists(dir / "save" / "Voidtrekker_Temp");
    }
    EXPECT_TRUE(chosen) << "the click chose no language at " << x << "," << y << " box " << box.x0 << "," << box.y0 << " " << box.Width() << "x" << box.Height();
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    ASSERT_TRUE(Screen(shot));
    Keep(shot, "language_chosen");
    EXPECT_LT(Colour(shot, 0, 0, 255).Width(), 100) << "the box is still shown";
}

// The open log book's three tabs: the game's test program runs its
// screen test inside this Xvfb (the test host's window is a real X window
// there), which checks the frame's colours on the screen and keeps
// screenshots/log_book_{species,tools,planets,species_es}.png.
TEST_F(XvfbScreenshotTest, LogBookTabs) {
    ::setenv("ZIVUZO_XVFB_FBDIR", (dir / "fb").c_str(), 1);
    ::setenv("ZIVUZO_LOG_BOOK_SHOTS", ZIVUZO_SHOT_DIR, 1);
    Launch({ZIVUZO_TEST_GAME, "--gtest_filter=LogBookScreens.*"});
    ::unsetenv("ZIVUZO_XVFB_FBDIR");
    ::unsetenv("ZIVUZO_LOG_BOOK_SHOTS");
    ASSERT_GT(pid, 0) << "xvfb-run did not start";
    EXPECT_EQ(WaitForExit(), 0) << Log();
    const std::string log = Log();
    EXPECT_NE(log.find("[  PASSED  ] 1 test"), std::string::npos) << log;
    EXPECT_EQ(log.find("SKIPPED"), std::string::npos) << log;
    for (const char* tab : {"species", "tools", "planets", "species_es"})
        EXPECT_TRUE(fs::exists(fs::path(ZIVUZO_SHOT_DIR) / (std::string("log_book_") + tab + ".png"))) << tab;
}

}  // namespace
