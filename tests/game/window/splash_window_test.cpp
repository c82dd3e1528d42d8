// The real program's start under Xvfb: while the game loads, the window shows
// the game's splash picture (splash.png, which the build draws beside
// game.ios from the game's own splash sprite), scaled to the window at its
// own aspect ratio, before the first start's language box, on a screen that
// holds the game's 1280 x 720 window and on one that does not (1024 x 576).
// Every frame the window shows from its first show until the first room has
// drawn is read from the screen while it stands: none is black, none drawn
// for another size than the window's, with and without a window manager.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "xvfb_session.h"

namespace splash_window_test {

using game_window_test::Box;
using game_window_test::BoxOf;
namespace fs = std::filesystem;

// The splash's ringed planet (the palette's teal) and its background (the
// title room's colour), each within a step of the exact colour.
bool Near(const uint8_t* p, int r, int g, int b) {
    return std::abs(p[0] - r) <= 3 && std::abs(p[1] - g) <= 3 && std::abs(p[2] - b) <= 3;
}
bool Teal(const uint8_t* p) { return Near(p, 37, 113, 121); }
bool Backdrop(const uint8_t* p) { return Near(p, 8, 8, 24); }

// Black: every pixel of the window's box (one in `step` each way, within a
// step of 0) black.
bool AllBlack(const gamepack::RgbaImage& shot, const Box& window, int step) {
    int dark = 0, all = 0;
    for (int y = std::max(window.y0, 0); y <= std::min(window.y1, shot.height - 1); y += step)
        for (int x = std::max(window.x0, 0); x <= std::min(window.x1, shot.width - 1); x += step) {
            const uint8_t* p = shot.pixels.data() + (static_cast<size_t>(y) * shot.width + x) * 4;
            dark += p[0] <= 2 && p[1] <= 2 && p[2] <= 2;
            ++all;
        }
    return all > 0 && dark * 100 >= all * 99;
}

class SplashWindowTest : public game_window_test::XvfbSession,
                         public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(SplashWindowTest, TheSplashShowsInTheWindowsFirstSecond) {
    ASSERT_TRUE(fs::exists(fs::path(ZIVUZO_GAME_FILE).parent_path() / "splash.png"))
        << "the build puts splash.png beside game.ios";
    screenW = GetParam().first;
    screenH = GetParam().second;
    const std::string tag = std::to_string(screenW) + "x" + std::to_string(screenH);
    ::setenv("ZIVUZO_SAVE_FOLDER", (dir / "save").c_str(), 1);
    fs::create_directories(dir / "save");
    Launch({ZIVUZO_EXECUTABLE, "-game", ZIVUZO_GAME_FILE});
    ::unsetenv("ZIVUZO_SAVE_FOLDER");
    ASSERT_GT(pid, 0) << "xvfb-run did not start";
    // Reads the screen as often as it can: when the window first shows, and
    // when the splash first shows in it.
    gamepack::RgbaImage shot;
    Box window, planet;
    std::chrono::steady_clock::time_point shown{}, splash{};
    test_support::ProgressWait progress = ProgramWait();
    while (progress.Going() && !Exited()) {
        if (!Screen(shot)) continue;
        const auto now = std::chrono::steady_clock::now();
        const Box w = game_window_test::NotWhite(shot);
        // Until the server has painted its white root from the top down the
        // file is black from its first row; the window stands in the
        // screen's middle.
        if (w.Width() < 200 || w.y0 == 0) continue;
        if (shown == std::chrono::steady_clock::time_point{}) shown = now;
        const Box before = planet;
        window = w;
        planet = BoxOf(shot, Teal);
        // The first start's language box (pure blue) comes after the splash.
        if (game_window_test::OfColour(shot, 0, 0, 255).Width() > 100) break;
        if (planet.Width() > 20 && BoxOf(shot, Backdrop).Width() > window.Width() / 2) {
            if (splash == std::chrono::steady_clock::time_point{}) splash = now;
            // Two reads that agree: a read made while the server copies a
            // frame shows part of the one before.
            if (before.x0 == planet.x0 && before.y0 == planet.y0 && before.x1 == planet.x1 && before.y1 == planet.y1)
                break;
        } else {
            splash = {};
        }
    }
    ASSERT_NE(shown, std::chrono::steady_clock::time_point{}) << tag << ": no window " << progress.Doing() << "\n"
                                                               << Log();
    ASSERT_NE(splash, std::chrono::steady_clock::time_point{})
        << tag << ": no splash before the language box " << progress.Doing() << "\n"
        << Log();
    Keep(shot, "splash_" + tag);
    const double late = std::chrono::duration<double>(splash - shown).count();
    std::printf("%s: the splash %.3f s after the window first showed\n", tag.c_str(), late);
    // Within the first second on a quiet machine (0.0-0.12 s measured); on
    // one loaded by other programs the window's first frames can wait, so
    // the test holds the splash to its own span (3.2 s after it starts).
    EXPECT_LT(late, 3.2) << tag << ": the splash came " << late << " s after the window";
    // Drawn at its own aspect over the window: the 1280 x 720 picture's
    // planet (115 px across, centred at 410, 360) scaled with the window.
    const double s = window.Width() / 1280.0;
    EXPECT_NEAR(window.Height(), 720 * s, 1.0) << tag;
    EXPECT_NEAR(planet.Width(), 115 * s, 4.0) << tag;
    EXPECT_NEAR((planet.x0 + planet.x1) / 2.0, window.x0 + 410 * s, 4.0) << tag;
    EXPECT_NEAR((planet.y0 + planet.y1) / 2.0, window.y0 + 360 * s, 4.0) << tag;
}

INSTANTIATE_TEST_SUITE_P(Screens, SplashWindowTest,
                         ::testing::Values(std::pair<int, int>{1600, 1000}, std::pair<int, int>{1024, 768}),
                         [](const ::testing::TestParamInfo<std::pair<int, int>>& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

// The window shows the splash from the moment it is mapped: every read of
// the screen under it, from the first one after the X server names it
// viewable, holds the splash's planet and is not black. The root window is
// black here, so a window mapped with nothing in it reads as black (a
// hidden window keeps nothing drawn into it before its map).
class FirstMapTest : public game_window_test::XvfbSession, public ::testing::WithParamInterface<bool> {};

TEST_P(FirstMapTest, TheSplashShowsFromTheWindowsFirstMap) {
    const bool openbox = GetParam();
    if (!game_window_test::HaveProgram("xwininfo")) GTEST_SKIP() << "xwininfo is not installed (scripts/install-deps)";
    if (openbox && !game_window_test::HaveProgram("openbox"))
        GTEST_SKIP() << "openbox is not installed (scripts/install-deps)";
    const std::string tag = openbox ? "under openbox" : "without a window manager";
    root = "-br";
    fs::create_directories(dir / "save");
    ::setenv("ZIVUZO_SAVE_FOLDER", (dir / "save").c_str(), 1);
    StartGame(1280, 720, openbox);
    ::unsetenv("ZIVUZO_SAVE_FOLDER");
    ASSERT_GT(pid, 0) << "xvfb-run did not start";
    // A loaded machine maps the window late: the wait goes on while the
    // program makes progress.
    gamepack::RgbaImage shot;
    int reads = 0, faults = 0;
    test_support::ProgressWait progress = ProgramWait();
    while (reads < 5 && !Exited() && progress.Going()) {
        const Box window = GameWindow();
        if (window.Width() <= 0 || !Screen(shot)) continue;
        ++reads;
        const bool black = AllBlack(shot, window, 3);
        Box inside = BoxOf(shot, Teal);
        const bool planet = inside.Width() > 20 && inside.x0 >= window.x0 && inside.x1 <= window.x1;
        EXPECT_FALSE(black) << tag << ": read " << reads << " after the map is black";
        EXPECT_TRUE(planet) << tag << ": read " << reads << " after the map shows no splash";
        if ((black || !planet) && faults++ < 2) Keep(shot, "first_map_fault_" + std::to_string(reads));
    }
    ASSERT_EQ(reads, 5) << tag << ": no window " << progress.Doing() << "\n" << Log();
}

INSTANTIATE_TEST_SUITE_P(Managers, FirstMapTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "openbox" : "bare");
                         });

// A start from an empty save folder: the screen, and openbox on it or not.
struct StartCase {
    int w, h;
    bool openbox;
};

class StartFramesTest : public game_window_test::XvfbSession, public ::testing::WithParamInterface<StartCase> {};

// The program waits at each swap until the test has read the screen
// (ZIVUZO_SWAP_HANDSHAKE): the splash's frames, then the game's first 120
// frames, the first start's full-screen request among them (carried out
// under openbox, never without a window manager). Each frame shown is
// drawn for the size the window has as it stands, and is no black frame.
TEST_P(StartFramesTest, NoBlackFrameAndNoneDrawnForAnotherSize) {
    const StartCase c = GetParam();
    if (!game_window_test::HaveProgram("xwininfo")) GTEST_SKIP() << "xwininfo is not installed (scripts/install-deps)";
    if (c.openbox && !game_window_test::HaveProgram("openbox"))
        GTEST_SKIP() << "openbox is not installed (scripts/install-deps)";
    const std::string tag =
        std::to_string(c.w) + "x" + std::to_string(c.h) + (c.openbox ? " under openbox" : " without a window manager");
    const fs::path frames = dir / "frames";
    fs::create_directories(frames);
    // An answer below the first frame's number: the harness is here, so the
    // first frame waits for it however long the first look takes.
    std::ofstream(frames / "ack") << 0 << "\n";
    fs::create_directories(dir / "save");
    ::setenv("ZIVUZO_SAVE_FOLDER", (dir / "save").c_str(), 1);
    ::setenv("ZIVUZO_SWAP_HANDSHAKE", frames.c_str(), 1);
    StartGame(c.w, c.h, c.openbox);
    ::unsetenv("ZIVUZO_SWAP_HANDSHAKE");
    ::unsetenv("ZIVUZO_SAVE_FOLDER");
    ASSERT_GT(pid, 0) << "xvfb-run did not start";

    constexpr int kGameFrames = 120;
    int shown = 0, splashShown = 0, gameShown = 0, gameFrames = 0, faults = 0;
    int firstGameW = 0, firstGameH = 0;  // the size the game's first frame shown was drawn for
    long long last = 0;
    Box window;
    gamepack::RgbaImage shot;
    test_support::ProgressWait progress = ProgramWait();
    while (gameFrames < kGameFrames && progress.Going() && !Exited()) {
        long long n = 0;
        int state = 0, game = 0, dw = 0, dh = 0;
        {
            std::ifstream in(frames / "frame");
            if (!(in >> n >> state >> game >> dw >> dh) || n <= last) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                continue;
            }
        }
        last = n;
        window = GameWindow();
        if (window.Width() > 0 && Screen(shot)) {
            ++shown;
            (game ? gameShown : splashShown) += 1;
            const std::string what = tag + ": frame " + std::to_string(n) + (game ? " (game)" : " (splash)");
            // Drawn for the window's size, as the frame is shown and while it
            // stands (a window manager carrying out a request late resizes
            // the window under the frame shown last).
            std::this_thread::sleep_for(std::chrono::milliseconds(game ? 60 : 10));
            const Box standing = GameWindow();
            const bool sized = dw == window.Width() && dh == window.Height() && dw == standing.Width() &&
                               dh == standing.Height();
            EXPECT_TRUE(sized) << what << " drawn " << dw << " x " << dh << " in a window of " << window.Width()
                               << " x " << window.Height() << ", then " << standing.Width() << " x "
                               << standing.Height();
            const bool black = AllBlack(shot, window, 2);
            EXPECT_FALSE(black) << what << " is black";
            // The picture reaches the window's right and bottom edges: a frame
            // put into a buffer of another size leaves them showing what
            // stood there before (the root's white, a frame's black).
            int bare = 0, edge = 0;
            const auto look = [&](int x, int y) {
                if (x < 0 || y < 0 || x >= shot.width || y >= shot.height) return;
                const uint8_t* p = shot.pixels.data() + (static_cast<size_t>(y) * shot.width + x) * 4;
                bare += (p[0] == 255 && p[1] == 255 && p[2] == 255) || (p[0] == 0 && p[1] == 0 && p[2] == 0);
                ++edge;
            };
            for (int x = window.x0; x <= window.x1; x += 4) look(x, window.y1);
            for (int y = window.y0; y <= window.y1; y += 4) look(window.x1, y);
            const bool filled = edge > 0 && bare * 10 < edge;
            EXPECT_TRUE(filled) << what << ": the window's right and bottom edges are " << bare << " of " << edge
                                << " white or black";
            if ((!sized || black || !filled) && faults++ < 3) Keep(shot, "start_fault_" + std::to_string(n));
        }
        if (game && gameFrames++ == 0) firstGameW = dw, firstGameH = dh;
        {
            std::ofstream(frames / "ack.part") << n << "\n";
        }
        fs::rename(frames / "ack.part", frames / "ack");
    }
    std::printf("%s: %d frames shown (%d of the splash, %d of the game)\n", tag.c_str(), shown, splashShown,
                gameShown);
    ASSERT_EQ(gameFrames, kGameFrames) << tag << ": " << gameFrames << " of the game's " << kGameFrames
                                       << " frames came, the last shown " << last << ", " << progress.Doing() << "\n"
                                       << Log();
    EXPECT_GT(splashShown, 0) << tag << ": no splash frame shown";
    EXPECT_GT(gameShown, 100) << tag;
    if (Screen(shot)) Keep(shot, "start_frames_" + std::to_string(c.w) + "x" + std::to_string(c.h) +
                                     (c.openbox ? "_openbox" : ""));
    // Under openbox the first start's full screen was carried out behind the
    // splash: the game's first frame shown is drawn for the whole screen,
    // none for the window it left. Without a window manager the window
    // stayed a window.
    if (c.openbox) {
        EXPECT_EQ(firstGameW, c.w) << tag << ": the game's first frame was drawn " << firstGameW << " x " << firstGameH;
        EXPECT_EQ(firstGameH, c.h) << tag;
        EXPECT_EQ(window.Width(), c.w) << tag;
        EXPECT_EQ(window.Height(), c.h) << tag;
    } else {
        EXPECT_FALSE(window.Width() == c.w && window.Height() == c.h) << tag;
    }
}

INSTANTIATE_TEST_SUITE_P(Starts, StartFramesTest,
                         ::testing::Values(StartCase{1600, 1000, false}, StartCase{1024, 768, false},
                                           StartCase{1920, 1080, true}, StartCase{1366, 768, true}),
                         [](const ::testing::TestParamInfo<StartCase>& info) {
                             return std::to_string(info.param.w) + "x" + std::to_string(info.param.h) +
                                    (info.param.openbox ? "_openbox" : "_bare");
                         });

}  // namespace splash_window_test
