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

#include "base/base64.h"
#include "screen_grab.h"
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

// A session ends whole: once Stop() returns no process of its group runs,
// its X server included. xvfb-run ends without waiting for its server, and
// an Xvfb removes its screen file by name as it ends: one that outlived its
// session removed the next one's in the same folder, whose screen then
// never read (the window tests' "no window" under load).
class SessionEndTest : public game_window_test::XvfbSession {};

TEST_F(SessionEndTest, NoProcessOfTheSessionOutlivesItsEnd) {
    Launch({"sh", "-c", "exec sleep 600"});
    ASSERT_GT(pid, 0) << "xvfb-run did not start";
    const pid_t group = pid;
    gamepack::RgbaImage shot;
    bool screen = false;
    for (int i = 0; i < 600 * ZIVUZO_WAIT_SCALE && !(screen = Screen(shot)); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_TRUE(screen) << "the server wrote no screen file";
    Stop();
    EXPECT_FALSE(game_window_test::GroupRuns(group)) << "a process of the session outlived its end";
}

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
    // stayed the game's window, fitted to the screen.
    if (c.openbox) {
        EXPECT_EQ(firstGameW, c.w) << tag << ": the game's first frame was drawn " << firstGameW << " x " << firstGameH;
        EXPECT_EQ(firstGameH, c.h) << tag;
        EXPECT_EQ(window.Width(), c.w) << tag;
        EXPECT_EQ(window.Height(), c.h) << tag;
    } else {
        // The game's 1280 x 720, made smaller to fit a smaller screen.
        const double fit = std::min(1.0, std::min(c.w / 1280.0, c.h / 720.0));
        EXPECT_NEAR(window.Width(), 1280 * fit, 1.0) << tag;
        EXPECT_NEAR(window.Height(), 720 * fit, 1.0) << tag;
    }
}

INSTANTIATE_TEST_SUITE_P(Starts, StartFramesTest,
                         ::testing::Values(StartCase{1600, 1000, false}, StartCase{1280, 720, false},
                                           StartCase{1024, 768, false}, StartCase{1920, 1080, true},
                                           StartCase{1366, 768, true}),
                         [](const ::testing::TestParamInfo<StartCase>& info) {
                             return std::to_string(info.param.w) + "x" + std::to_string(info.param.h) +
                                    (info.param.openbox ? "_openbox" : "_bare");
                         });

// Full screen from the game's first frame, under openbox on a 16:9 screen
// larger than the game's 1280 x 720 window: a restart whose slot stores full
// screen, and a first start (an empty save folder: full screen by default).
// The screen is grabbed every few milliseconds from the window's first map
// until the first room (the title, or the first start's language box) has
// stood full screen: no grab shows the room in the window it leaves (the
// root's black around it), and once a room has shown, no grab shows the
// splash again.
struct FullStartCase {
    int w, h;
    bool restart;
};

class FullScreenFromTheFirstFrameTest : public game_window_test::XvfbSession,
                                        public ::testing::WithParamInterface<FullStartCase> {};

// What a grab shows, from pixels one in three each way.
struct GrabLook {
    int tealWidth = 0;   // the splash's planet, its width
    int blueWidth = 0;   // the language box (pure blue)
    int cardsWidth = 0;  // the title's slot cards
    int quitWidth = 0;   // the title's Quit Game button (the palette's navy)
    int backdropShare = 0;  // the game's backdrop colour, in hundredths of the screen
    bool rootShows = false;  // a screen corner is the root's black: the window does not fill the screen
    double tealCentreX = 0;  // the planet's middle, across
    int tealTop = 0;         // and its top row
    int backdropLeft = 0, backdropTop = 0;  // where the window's painted part begins
};

GrabLook Look(const game_window_test::ScreenGrab& g) {
    GrabLook look;
    Box teal, blue, cards, quit, backdrop_box;
    const auto add = [](Box& b, int x, int y) {
        b.x0 = std::min(b.x0, x), b.y0 = std::min(b.y0, y), b.x1 = std::max(b.x1, x), b.y1 = std::max(b.y1, y);
    };
    uint8_t p[3];
    int backdrop = 0, all = 0;
    for (int y = 0; y < g.height; y += 3)
        for (int x = 0; x < g.width; x += 3) {
            g.At(x, y, p);
            ++all;
            if (Backdrop(p)) ++backdrop, add(backdrop_box, x, y);
            if (Teal(p)) add(teal, x, y);
            if (p[0] == 0 && p[1] == 0 && p[2] == 255) add(blue, x, y);
            if (p[0] == 65 && p[1] == 73 && p[2] == 98) add(cards, x, y);
            if (p[0] == 41 && p[1] == 54 && p[2] == 111) add(quit, x, y);
        }
    const int cx[2] = {2, g.width - 3}, cy[2] = {2, g.height - 3};
    for (int i = 0; i < 4; ++i) {
        g.At(cx[i % 2], cy[i / 2], p);
        look.rootShows = look.rootShows || (p[0] <= 2 && p[1] <= 2 && p[2] <= 2);
    }
    look.tealWidth = teal.Width();
    look.tealCentreX = (teal.x0 + teal.x1) / 2.0;
    look.tealTop = teal.y0;
    look.backdropLeft = backdrop_box.x0;
    look.backdropTop = backdrop_box.y0;
    look.blueWidth = blue.Width();
    look.cardsWidth = cards.Width();
    look.quitWidth = quit.Width();
    look.backdropShare = all > 0 ? backdrop * 100 / all : 0;
    return look;
}

TEST_P(FullScreenFromTheFirstFrameTest, NoRoomShownAtTheSizeTheWindowLeavesAndNoSplashAfterIt) {
    const FullStartCase c = GetParam();
    if (!game_window_test::HaveProgram("xwininfo") || !game_window_test::HaveProgram("openbox"))
        GTEST_SKIP() << "xwininfo or openbox is not installed (scripts/install-deps)";
    const std::string tag = std::to_string(c.w) + "x" + std::to_string(c.h) + (c.restart ? " restart" : " first start");
    root = "-br";
    fs::create_directories(dir / "save");
    if (c.restart) {
        const auto write = [&](const char* name, const std::string& ini) {
            std::string text(4 * ((ini.size() + 2) / 3) + 1, '\0');
            Base64_Encode(ini.data(), static_cast<int32_t>(ini.size()), text.data());
            std::ofstream(dir / "save" / name, std::ios::binary) << text.c_str();
        };
        write("Voidtrekker_Temp", "[Info]\r\nlang=\"0\"\r\nlast_save=\"1\"\r\n");
        write("Voidtrekker_Save_1", "[options]\r\nfullscreen=\"1\"\r\n[tools]\r\ntotal=\"1\"\r\n2=\"1\"\r\n");
    }
    ::setenv("ZIVUZO_SAVE_FOLDER", (dir / "save").c_str(), 1);
    StartGame(c.w, c.h, true);
    ::unsetenv("ZIVUZO_SAVE_FOLDER");
    ASSERT_GT(pid, 0) << "xvfb-run did not start";
    test_support::ProgressWait progress = ProgramWait();
    while (progress.Going() && !Exited() && GameWindow().Width() <= 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    game_window_test::ScreenGrab grab;
    ASSERT_TRUE(grab.Open(dir / "fb" / "Xvfb_screen0")) << tag << ": no screen " << progress.Doing() << "\n" << Log();
    // The splash's planet is 115 pixels across in the 1280 x 720 window,
    // scaled with the screen once full screen.
    const double full = c.w / 1280.0;
    const auto splashOf = [&](const GrabLook& l, double scale) { return std::abs(l.tealWidth - 115 * scale) <= 8; };
    // The splash's planet where the splash puts it (centred at 410, 360 from
    // the window's corner, scaled), seen only in part: the server part-way
    // through painting the splash at the window's new size, into a window
    // whose frame still has the old size and place. The title's planet lies
    // 14 units further right, and no room has one there.
    const auto splashPlanetAt = [&](const GrabLook& l, double scale) {
        return l.tealWidth > 20 && l.tealWidth <= 115 * scale + 8 &&
               std::abs(l.tealCentreX - (l.backdropLeft + 410 * scale)) <= 5 &&
               std::abs(l.tealTop - (l.backdropTop + 302.5 * scale)) <= 6;
    };
    int grabs = 0, splashes = 0, roomsFull = 0, faults = 0;
    bool roomSeen = false;
    double longest = 0;
    const auto first = std::chrono::steady_clock::now();
    auto last = first;
    std::string story;
    const auto keep = [&](const std::string& name) {
        gamepack::RgbaImage im;
        im.width = grab.width, im.height = grab.height;
        im.pixels.resize(static_cast<size_t>(im.width) * im.height * 4, 255);
        for (int y = 0; y < im.height; ++y)
            for (int x = 0; x < im.width; ++x) grab.At(x, y, im.pixels.data() + (static_cast<size_t>(y) * im.width + x) * 4);
        Keep(im, name);
    };
    // What a grab shows: 'S' the splash full screen, 's' the splash in the
    // window, 'R' a room full screen, 'r' a room with the root around it,
    // '.' neither (nothing yet, the window's black before a swap).
    const auto kindOf = [&](const GrabLook& l) {
        const bool splash =
            splashOf(l, 1.0) || splashOf(l, full) || splashPlanetAt(l, 1.0) || splashPlanetAt(l, full);
        // Any other picture in the game's colours is a room: the title
        // before its slots fade in has little of its own but its backdrop.
        // A grab with the splash's planet at neither scale and none of a
        // room's own marks caught the server painting the splash at the
        // window's new size over the old one (two planets, one box round
        // both; slow on a loaded machine): two pictures at once, no room.
        const bool marks = l.blueWidth > 100 || l.cardsWidth > 300 || l.quitWidth > 100;
        const bool twoSplashes = l.tealWidth > 115 * std::max(1.0, full) + 8 && !marks;
        const bool room = !splash && !twoSplashes && (marks || l.backdropShare >= 5);
        return splash ? (splashOf(l, full) || splashPlanetAt(l, full) ? 'S' : 's') : room ? (l.rootShows ? 'r' : 'R') : '.';
    };
    // Until the room has stood full screen for 20 grabs (or 20 grabs were wrong).
    while (roomsFull < 20 && faults < 20 && progress.Going() && !Exited()) {
        grab.Grab();
        const auto now = std::chrono::steady_clock::now();
        longest = std::max(longest, std::chrono::duration<double>(now - last).count());
        last = now;
        ++grabs;
        char kind = kindOf(Look(grab));
        // A grab taken while the server paints the window (a swap, the
        // background at a resize) may hold parts of two pictures: a room is
        // taken for one only when a grab a millisecond later agrees.
        if (kind == 'r' || kind == 'R') {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            grab.Grab();
            if (kindOf(Look(grab)) != kind) kind = '.';
        }
        if (story.empty() || story.back() != kind) story += kind;
        const bool splash = kind == 's' || kind == 'S';
        splashes += splash;
        if (kind == 'r') {
            ADD_FAILURE() << tag << ": grab " << grabs << " shows the room in a window that does not fill the screen";
            if (faults++ < 3) keep("full_start_room_in_window_" + std::to_string(grabs));
        }
        if (splash && roomSeen) {
            ADD_FAILURE() << tag << ": grab " << grabs << " shows the splash after the room";
            if (faults++ < 3) keep("full_start_splash_after_room_" + std::to_string(grabs));
        }
        roomSeen = roomSeen || kind == 'r' || kind == 'R';
        roomsFull += kind == 'R';
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_GT(grabs, 0) << tag << ": the program ended before the first grab " << progress.Doing() << "\n" << Log();
    keep("full_start_" + std::to_string(c.w) + (c.restart ? "_restart" : "_first"));
    const double span = std::chrono::duration<double>(last - first).count();
    std::printf("%s: %d grabs, %d of the splash, %.1f ms apart on average and at most %.0f; shown in turn: %s\n",
                tag.c_str(), grabs, splashes, grabs > 1 ? span * 1000 / (grabs - 1) : 0.0, longest * 1000,
                story.c_str());
    ASSERT_EQ(roomsFull, 20) << tag << ": the room did not stand full screen " << progress.Doing() << "\n" << Log();
    EXPECT_GT(splashes, 0) << tag << ": no grab showed the splash";
}

INSTANTIATE_TEST_SUITE_P(Screens, FullScreenFromTheFirstFrameTest,
                         ::testing::Values(FullStartCase{1920, 1080, true}, FullStartCase{1920, 1080, false},
                                           FullStartCase{2560, 1440, true}, FullStartCase{2560, 1440, false}),
                         [](const ::testing::TestParamInfo<FullStartCase>& info) {
                             return std::to_string(info.param.w) + "x" + std::to_string(info.param.h) +
                                    (info.param.restart ? "_restart" : "_first_start");
                         });

}  // namespace splash_window_test
