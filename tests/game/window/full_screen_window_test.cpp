// Full screen in the real program under Xvfb, as a player meets it: a slot
// without a full-screen option asks for full screen as the title starts.
// - No window manager (a bare X server on 1024 x 768): the request is never
//   carried out and the window stays 1024 x 576; the game lays itself out for
//   that window (the language box in its middle), a click on "Español" takes,
//   and the hub's top row is on the window.
// - openbox on the same screen: full screen is carried out and the game fills
//   the screen.
// - openbox on 1920 x 1080 and 2560 x 1440: the settings page's Fullscreen
//   button switches to a window and back; each time the page fills what it
//   has at its scale, and the system pointer keeps its place on the screen.
// - openbox on 1920 x 1080: the window manager's own full-screen action
//   (and its way back) is followed as the game's own button is; its way back
//   taken on the title is kept by the slot then picked, new or returning;
//   taken on a first start's language box, it is kept by the title that
//   comes next and by the slot then picked, in both directions.
// In every run the game's own pointer is drawn where the X pointer is.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include "base/base64.h"
#include "xvfb_session.h"

namespace full_screen_window_test {

using game_window_test::Box;
using game_window_test::BoxOf;
using game_window_test::OfColour;
namespace fs = std::filesystem;

// Pixels of the settings page's panel (a dark blue gradient) and of its Back
// button (a purple gradient).
bool PanelBlue(const uint8_t* p) { return p[2] >= 90 && p[0] <= 20 && p[1] <= 30; }
bool BackPurple(const uint8_t* p) { return p[0] >= 80 && p[0] == p[2] && p[1] * 2 < p[0]; }
// The fill of the game's pointer (the palette's white; its outline is ink).
bool White(const uint8_t* p) { return p[0] == 244 && p[1] == 244 && p[2] == 244; }

// The part of a screen inside a box (of the screen's coordinates).
template <typename Keep>
Box BoxWithin(const gamepack::RgbaImage& im, const Box& in, Keep keep) {
    Box b;
    for (int y = std::max(in.y0, 0); y <= std::min(in.y1, im.height - 1); ++y)
        for (int x = std::max(in.x0, 0); x <= std::min(in.x1, im.width - 1); ++x) {
            if (!keep(im.pixels.data() + (static_cast<size_t>(y) * im.width + x) * 4)) continue;
            b.x0 = std::min(b.x0, x), b.y0 = std::min(b.y0, y);
            b.x1 = std::max(b.x1, x), b.y1 = std::max(b.y1, y);
        }
    return b;
}

class FullScreenWindowTest : public game_window_test::XvfbSession {
protected:
    void SetUp() override {
        XvfbSession::SetUp();
        if (IsSkipped()) return;
        if (!game_window_test::HaveProgram("xdotool") || !game_window_test::HaveProgram("xwininfo"))
            GTEST_SKIP() << "xdotool or xwininfo is not installed (scripts/install-deps)";
        fs::create_directories(dir / "save");
        ::setenv("ZIVUZO_SAVE_FOLDER", (dir / "save").c_str(), 1);
        // Slot 1 has found tool 2 (the title's slot leads to the hub) and
        // holds no options: full screen is asked for, as for a new slot.
        WriteFile("Voidtrekker_Save_1", "[tools]\r\ntotal=\"1\"\r\n2=\"1\"\r\n");
    }
    void TearDown() override {
        ::unsetenv("ZIVUZO_SAVE_FOLDER");
        XvfbSession::TearDown();
    }
    void WriteFile(const std::string& name, const std::string& ini) {
        std::string text(4 * ((ini.size() + 2) / 3) + 1, '\0');
        Base64_Encode(ini.data(), static_cast<int32_t>(ini.size()), text.data());
        std::ofstream(dir / "save" / name, std::ios::binary) << text.c_str();
    }
    std::string ReadFile(const std::string& name) {
        std::ifstream in(dir / "save" / name, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string out(text.size() + 1, '\0');
        const int32_t n = Base64_Decode(text.c_str(), static_cast<int32_t>(out.size()), out.data(), true);
        return n > 0 ? out.substr(0, static_cast<size_t>(n)) : std::string();
    }
    void Start(int w, int h, bool openbox) {
        StartGame(w, h, openbox);
        ASSERT_GT(pid, 0) << "xvfb-run did not start";
    }
    std::string X(const std::string& command) { return OnDisplay("xdotool " + command); }
    // NAME=value lines of xdotool's --shell form.
    static std::map<std::string, int> Shell(const std::string& text) {
        std::map<std::string, int> out;
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            const std::string line = text.substr(start, end - start);
            const size_t eq = line.find('=');
            if (eq != std::string::npos) out[line.substr(0, eq)] = std::atoi(line.c_str() + eq + 1);
            start = end + 1;
        }
        return out;
    }
    Box Window() { return GameWindow(); }
    bool Pointer(int* x, int* y) {
        auto g = Shell(X("getmouselocation --shell"));
        if (g.count("X") == 0) return false;
        *x = g["X"], *y = g["Y"];
        return true;
    }
    void MoveTo(int x, int y) {
        X("mousemove " + std::to_string(x - 1) + " " + std::to_string(y - 1) + " sleep 0.2 mousemove " +
          std::to_string(x) + " " + std::to_string(y));
    }
    void Click(int x, int y) {
        MoveTo(x, y);
        X("sleep 0.3 mousedown 1 sleep 0.2 mouseup 1");
    }
    // Samples the screen until `seen` holds for it and the window, while the
    // program makes progress (what it was doing is printed when it did not).
    template <typename Seen>
    bool WaitFor(Seen seen) {
        test_support::ProgressWait progress = ProgramWait();
        while (progress.Going() && !Exited()) {
            if (Screen(shot)) {
                window = Window();
                if (window.Width() > 0 && seen(shot, window)) return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        std::printf("The wait for the screen ended %s\n", progress.Doing().c_str());
        return false;
    }
    // The same window twice, `seen` holding for both pictures, with half a
    // second and a quarter of a second of the program's CPU time between
    // them (some frames of its own, however slowly a loaded machine runs
    // it): the screen stands (while the program makes progress).
    template <typename Seen>
    bool WaitForStanding(Seen seen) {
        test_support::ProgressWait progress = ProgramWait();
        while (progress.Going() && WaitFor(seen)) {
            const Box before = window;
            if (!progress.Going()) break;
            const double from = progress.CpuSeconds();
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            while (progress.Going() && progress.CpuSeconds() < from + 0.25)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (Screen(shot) && seen(shot, window = Window()) && before.x0 == window.x0 && before.y0 == window.y0 &&
                before.x1 == window.x1 && before.y1 == window.y1)
                return true;
        }
        return false;
    }
    // Moves the X pointer to (x, y) and finds the game's pointer (its white
    // arrow, tip at the top left) drawn with its tip there. No text may
    // stand near the place: the arrow's fill is the texts' white.
    void ExpectGamePointerAt(int x, int y, double scale, const std::string& name) {
        MoveTo(x, y);
        Box arrow;
        const int w = static_cast<int>(std::ceil(12 * scale)) + 3, h = static_cast<int>(std::ceil(16 * scale)) + 3;
        const Box near{x - 40, y - 40, x + w, y + h};
        bool found = false;
        for (auto wait = ProgramWait(); !found && wait.Sleep(std::chrono::milliseconds(200));) {
            if (!Screen(shot)) continue;
            arrow = BoxWithin(shot, near, White);
            // The fill starts a pixel or two inside the outline at the tip.
            found = arrow.x0 >= x && arrow.x0 <= x + 3 && arrow.y0 >= y && arrow.y0 <= y + 4;
        }
        Keep(shot, name);
        EXPECT_TRUE(found) << name << ": the X pointer at " << x << "," << y << ", the game's arrow's white from "
                           << arrow.x0 << "," << arrow.y0 << " to " << arrow.x1 << "," << arrow.y1;
        EXPECT_GE(arrow.Width(), static_cast<int>(8 * scale)) << name;
    }

    gamepack::RgbaImage shot;
    Box window;
};

// The title's slot cards (one flat colour; the hub's labels share it).
Box Cards(const gamepack::RgbaImage& im, const Box& w) {
    return BoxWithin(im, w, [](const uint8_t* p) { return p[0] == 65 && p[1] == 73 && p[2] == 98; });
}
// The hub's top row: the Title Screen plate at the top left and the settings
// plate right of the middle (the palette's blue), each inside the window's
// top band. The title has neither.
Box Plate(const gamepack::RgbaImage& im, const Box& w, bool leftSide) {
    const Box band{leftSide ? w.x0 : (w.x0 + w.x1) / 2, w.y0, leftSide ? w.x0 + w.Width() / 3 : w.x1,
                   w.y0 + w.Height() / 8};
    return BoxWithin(im, band, [](const uint8_t* p) { return p[0] == 59 && p[1] == 93 && p[2] == 201; });
}
bool HubTopRow(const gamepack::RgbaImage& im, const Box& w) {
    return Plate(im, w, true).Width() > 40 && Plate(im, w, false).Width() > 40;
}

// Boxes of a screen's picture measured in GUI pixels from the window's
// corners: where a page stands on the GUI, whatever its scale.
struct PageMargins {
    double left = 0, top = 0, right = 0, bottom = 0;
};
PageMargins MarginsOf(const Box& part, const Box& window, double scale) {
    return PageMargins{(part.x0 - window.x0) / scale, (part.y0 - window.y0) / scale,
                       (window.x1 - part.x1) / scale, (window.y1 - part.y1) / scale};
}

// The settings page's panel and Back button keep their GUI margins (within
// 2 px) in the second and third of three window states.
void ExpectMarginsKept(const PageMargins panel[3], const PageMargins back[3], const std::string& tag) {
    for (int state = 1; state < 3; ++state) {
        SCOPED_TRACE(tag + " state " + std::to_string(state));
        EXPECT_NEAR(panel[state].left, panel[0].left, 2.0);
        EXPECT_NEAR(panel[state].top, panel[0].top, 2.0);
        EXPECT_NEAR(panel[state].right, panel[0].right, 2.0);
        EXPECT_NEAR(panel[state].bottom, panel[0].bottom, 2.0);
        EXPECT_NEAR(back[state].right, back[0].right, 2.0);
        EXPECT_NEAR(back[state].bottom, back[0].bottom, 2.0);
    }
}

// The GUI the game lays out for a 16:9 window of this width (its long side
// at least 1024 and at most 1366).
double GuiWidth(int windowWidth) { return std::min(1366.0, std::max(1024.0, static_cast<double>(windowWidth))); }

TEST_F(FullScreenWindowTest, WithoutAWindowManagerTheGameUsesTheWindowItHas) {
    Start(1024, 768, false);
    // The language box (pure blue) standing.
    ASSERT_TRUE(WaitForStanding([](const gamepack::RgbaImage& im, const Box&) {
        return OfColour(im, 0, 0, 255).Width() > 100;
    })) << "no language box\n"
        << Log();
    Keep(shot, "no_wm_language_box");
    // Full screen was asked for and not carried out: the window is as it was.
    EXPECT_EQ(window.x0, 0);
    EXPECT_EQ(window.y0, 96);
    EXPECT_EQ(window.Width(), 1024);
    EXPECT_EQ(window.Height(), 576);
    // The box in the middle of that window, the rest of it the game's picture.
    const Box blue = OfColour(shot, 0, 0, 255);
    EXPECT_NEAR((blue.x0 + blue.x1) / 2.0, (window.x0 + window.x1) / 2.0, 2.0);
    EXPECT_NEAR((blue.y0 + blue.y1) / 2.0, (window.y0 + window.y1) / 2.0, 2.0);
    EXPECT_TRUE(game_window_test::HasColour(shot, Box{window.x0, window.y1 - 40, window.x1, window.y1}))
        << "the window's bottom is black";
    // The GUI is 1066.7 x 600 on the 1024-pixel window.
    const double scale = 1024 / (1024 * 600 / 576.0);
    ExpectGamePointerAt(window.x0 + 150, window.y0 + 480, scale, "no_wm_pointer");

    // "Español" lies right of the box's middle, a little below it.
    Click(blue.x0 + blue.Width() * 62 / 100, blue.y0 + blue.Height() * 55 / 100);
    bool chosen = false;
    for (auto wait = ProgramWait(); !chosen && wait.Sleep(std::chrono::milliseconds(200));) {
        chosen = ReadFile("Voidtrekker_Temp").find("lang=\"1\"") != std::string::npos;
    }
    EXPECT_TRUE(chosen) << "Spanish was not chosen: " << ReadFile("Voidtrekker_Temp");

    // The title's slot cards; a click on the first one.
    ASSERT_TRUE(WaitForStanding([&](const gamepack::RgbaImage& im, const Box& w) {
        return OfColour(im, 0, 0, 255).Width() == 0 && Cards(im, w).Width() > 300;
    })) << "no title";
    Keep(shot, "no_wm_title");
    const Box all = Cards(shot, window);
    EXPECT_LE(all.y1, window.y1) << "the slots below the window";
    int right = all.x0;
    const int row = (all.y0 + all.y1) / 2;
    while (right < all.x1) {
        const uint8_t* p = shot.pixels.data() + (static_cast<size_t>(row) * shot.width + right + 1) * 4;
        if (p[0] != 65 || p[1] != 73 || p[2] != 98) break;
        ++right;
    }
    Click((all.x0 + right) / 2, row);
    // The hub, its top row whole inside the window.
    const bool hub = WaitForStanding(HubTopRow);
    if (Screen(shot)) Keep(shot, "no_wm_hub");
    ASSERT_TRUE(hub) << "the hub's top row is not on the window";
    EXPECT_GT(Plate(shot, window, true).y0, window.y0);
    EXPECT_GT(Plate(shot, window, false).y0, window.y0);
    EXPECT_FALSE(Exited()) << "the program ended by itself";
}

TEST_F(FullScreenWindowTest, UnderAWindowManagerFullScreenFillsTheScreen) {
    if (!game_window_test::HaveProgram("openbox")) GTEST_SKIP() << "openbox is not installed (scripts/install-deps)";
    Start(1024, 768, true);
    ASSERT_TRUE(WaitForStanding([](const gamepack::RgbaImage& im, const Box& w) {
        return OfColour(im, 0, 0, 255).Width() > 100 && w.Width() == im.width;
    })) << "no language box in full screen\n"
        << Log();
    Keep(shot, "openbox_language_box");
    EXPECT_EQ(window.x0, 0);
    EXPECT_EQ(window.y0, 0);
    EXPECT_EQ(window.Width(), 1024);
    EXPECT_EQ(window.Height(), 768);
    // No root window shows: the game's picture reaches every edge.
    EXPECT_EQ(game_window_test::NotWhite(shot).Width(), 1024);
    EXPECT_EQ(game_window_test::NotWhite(shot).Height(), 768);
    const Box blue = OfColour(shot, 0, 0, 255);
    EXPECT_NEAR((blue.x0 + blue.x1) / 2.0, 511.5, 2.0);
    EXPECT_NEAR((blue.y0 + blue.y1) / 2.0, 383.5, 2.0);
    ExpectGamePointerAt(150, 650, 1.0, "openbox_pointer");
    EXPECT_FALSE(Exited()) << "the program ended by itself";
}

// The settings page through the switches: full screen (the page opened),
// then the game's 1280 x 720 window, then full screen again.
class SettingsSwitchTest : public FullScreenWindowTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(SettingsSwitchTest, ThePageFillsWhatItHasAndThePointerStays) {
    if (!game_window_test::HaveProgram("openbox")) GTEST_SKIP() << "openbox is not installed (scripts/install-deps)";
    const auto [sw, sh] = GetParam();
    const std::string tag = std::to_string(sw) + "x" + std::to_string(sh);
    WriteFile("Voidtrekker_Temp", "[Info]\r\nlang=\"0\"\r\n");
    Start(sw, sh, true);
    // Points of the GUI on the screen, for the window as it is now.
    const auto at = [&](double gx, double gy) {
        const double s = window.Width() / GuiWidth(window.Width());
        return std::pair<int, int>{window.x0 + static_cast<int>(gx * s), window.y0 + static_cast<int>(gy * s)};
    };
    ASSERT_TRUE(WaitForStanding([&](const gamepack::RgbaImage& im, const Box& w) {
        return w.Width() == im.width && Cards(im, w).Width() > 300;
    })) << "no title in full screen\n"
        << Log();
    auto p = at(507, 577);  // slot 1
    Click(p.first, p.second);
    ASSERT_TRUE(WaitForStanding(HubTopRow)) << "no hub";
    p = at(990, 43);  // the settings button, above its caption
    Click(p.first, p.second);
    const auto page = [](const gamepack::RgbaImage& im, const Box& w) {
        return BoxWithin(im, w, BackPurple).Width() > 20 && BoxWithin(im, w, PanelBlue).Width() > w.Width() / 2;
    };
    // The page in each state: its panel's and Back button's margins in GUI
    // pixels, and the pointer where the Fullscreen button is clicked.
    PageMargins panel[3], back[3];
    int32_t wide[3] = {0, 0, 0};
    for (int state = 0; state < 3; ++state) {
        const bool fullScreen = state != 1;
        ASSERT_TRUE(WaitForStanding([&](const gamepack::RgbaImage& im, const Box& w) {
            return (w.Width() == im.width) == fullScreen && page(im, w);
        })) << tag << ": no settings page in state " << state;
        const double scale = window.Width() / GuiWidth(window.Width());
        Keep(shot, "settings_" + tag + "_" + std::to_string(state));
        wide[state] = window.Width();
        panel[state] = MarginsOf(BoxWithin(shot, window, PanelBlue), window, scale);
        back[state] = MarginsOf(BoxWithin(shot, window, BackPurple), window, scale);
        if (state == 0) ExpectGamePointerAt(window.x0 + window.Width() / 2, window.y1 - window.Height() / 5, scale,
                                            "settings_" + tag + "_pointer");
        if (state == 2) break;
        // The Fullscreen button; the pointer stays where it was clicked.
        p = at(200, 408);
        Click(p.first, p.second);
        int x = 0, y = 0;
        ASSERT_TRUE(WaitFor([&](const gamepack::RgbaImage& im, const Box& w) {
            return (w.Width() == im.width) != fullScreen;
        })) << tag << ": the switch was not carried out";
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        ASSERT_TRUE(Pointer(&x, &y));
        EXPECT_EQ(x, p.first) << tag << ": the pointer moved in switch " << state;
        EXPECT_EQ(y, p.second) << tag << ": the pointer moved in switch " << state;
    }
    EXPECT_EQ(wide[0], sw);
    EXPECT_EQ(wide[1], 1280);
    EXPECT_EQ(wide[2], sw);
    ExpectMarginsKept(panel, back, tag);
    // The page's own margins: the panel a hundred GUI pixels in from either
    // side, Back inside the window's bottom right corner.
    EXPECT_NEAR(panel[0].left, panel[0].right, 3.0);
    EXPECT_GT(back[0].right, 10.0);
    EXPECT_GT(back[0].bottom, 10.0);
    EXPECT_FALSE(Exited()) << "the program ended by itself";
}

// The window manager's own full-screen action (wmctrl, as a title-bar menu
// or a key binding sends it) on the windowed game's settings page, on a
// 1920 x 1080 screen: the game follows it as it follows its own button. The
// window fills the screen, the page is laid out for it as in the windowed
// game, and the Fullscreen setting (stored in the slot as the button stores
// it) reads on; the window manager's way back gives the 1280 x 720 window
// and the setting off; the game's own button then still switches.
TEST_F(FullScreenWindowTest, TheWindowManagersFullScreenIsFollowed) {
    if (!game_window_test::HaveProgram("openbox") || !game_window_test::HaveProgram("wmctrl"))
        GTEST_SKIP() << "openbox or wmctrl is not installed (scripts/install-deps)";
    WriteFile("Voidtrekker_Temp", "[Info]\r\nlang=\"0\"\r\n");
    WriteFile("Voidtrekker_Save_1", "[options]\r\nfullscreen=\"0\"\r\n[tools]\r\ntotal=\"1\"\r\n2=\"1\"\r\n");
    Start(1920, 1080, true);
    const auto at = [&](double gx, double gy) {
        const double s = window.Width() / GuiWidth(window.Width());
        return std::pair<int, int>{window.x0 + static_cast<int>(gx * s), window.y0 + static_cast<int>(gy * s)};
    };
    ASSERT_TRUE(WaitForStanding([&](const gamepack::RgbaImage& im, const Box& w) {
        return Cards(im, w).Width() > 300;
    })) << "no title\n"
        << Log();
    auto p = at(507, 577);  // slot 1: its options make the window
    Click(p.first, p.second);
    ASSERT_TRUE(WaitForStanding([&](const gamepack::RgbaImage& im, const Box& w) {
        return w.Width() == 1280 && HubTopRow(im, w);
    })) << "no hub in the window";
    p = at(990, 43);
    Click(p.first, p.second);
    const auto page = [](const gamepack::RgbaImage& im, const Box& w) {
        return BoxWithin(im, w, BackPurple).Width() > 20 && BoxWithin(im, w, PanelBlue).Width() > w.Width() / 2;
    };
    const auto option = [&]() {
        const std::string slot = ReadFile("Voidtrekker_Save_1");
        const size_t at = slot.find("fullscreen=\"");
        return at == std::string::npos ? std::string() : slot.substr(at + 12, 1);
    };
    // The page's panel and Back button in GUI pixels from the window's corners.
    const auto margins = [&](PageMargins* panel, PageMargins* back) {
        const double scale = window.Width() / GuiWidth(window.Width());
        *panel = MarginsOf(BoxWithin(shot, window, PanelBlue), window, scale);
        *back = MarginsOf(BoxWithin(shot, window, BackPurple), window, scale);
    };
    PageMargins panel[3], back[3];
    ASSERT_TRUE(WaitForStanding([&](const gamepack::RgbaImage& im, const Box& w) {
        return w.Width() == 1280 && page(im, w);
    })) << "no settings page in the window";
    Keep(shot, "wm_full_screen_0_window");
    margins(&panel[0], &back[0]);
    EXPECT_EQ(option(), "0");

    OnDisplay("wmctrl -r Voidtrekker -b add,fullscreen");
    const bool full = WaitForStanding([&](const gamepack::RgbaImage& im, const Box& w) {
        return w.Width() == im.width && w.Height() == im.height && page(im, w);
    });
    Keep(shot, "wm_full_screen_1_full");
    ASSERT_TRUE(full) << "the page does not fill the screen: the window is " << window.Width() << " x "
                      << window.Height();
    EXPECT_EQ(game_window_test::NotWhite(shot).Width(), 1920);
    margins(&panel[1], &back[1]);
    for (auto wait = ProgramWait(); option() != "1" && wait.Sleep(std::chrono::milliseconds(200));) {
    }
    EXPECT_EQ(option(), "1") << "the Fullscreen setting did not follow";

    OnDisplay("wmctrl -r Voidtrekker -b remove,fullscreen");
    ASSERT_TRUE(WaitForStanding([&](const gamepack::RgbaImage& im, const Box& w) {
        return w.Width() == 1280 && w.Height() == 720 && page(im, w);
    })) << "the window did not come back: it is " << window.Width() << " x " << window.Height();
    Keep(shot, "wm_full_screen_2_window");
    margins(&panel[2], &back[2]);
    for (auto wait = ProgramWait(); option() != "0" && wait.Sleep(std::chrono::milliseconds(200));) {
    }
    EXPECT_EQ(option(), "0") << "the Fullscreen setting did not follow";
    ExpectMarginsKept(panel, back, "");

    // The game's own button after the window manager's switches: full screen.
    p = at(200, 408);
    Click(p.first, p.second);
    EXPECT_TRUE(WaitForStanding([&](const gamepack::RgbaImage& im, const Box& w) {
        return w.Width() == im.width && page(im, w);
    })) << "the Fullscreen button did not switch";
    for (auto wait = ProgramWait(); option() != "1" && wait.Sleep(std::chrono::milliseconds(200));) {
    }
    EXPECT_EQ(option(), "1");
    EXPECT_FALSE(Exited()) << "the program ended by itself";
}

// The window manager's full-screen action taken on the hub, and its way back
// taken on a planet (openbox on 1920 x 1080): each is stored in the slot at
// once, and the game started again from the same save folder comes up as it
// was left, full screen after the first, in its window after the second.
TEST_F(FullScreenWindowTest, TheWindowManagersChoiceIsKeptForTheNextStart) {
    if (!game_window_test::HaveProgram("openbox") || !game_window_test::HaveProgram("wmctrl"))
        GTEST_SKIP() << "openbox or wmctrl is not installed (scripts/install-deps)";
    WriteFile("Voidtrekker_Temp", "[Info]\r\nlang=\"0\"\r\nlast_save=\"1\"\r\n");
    WriteFile("Voidtrekker_Save_1", "[options]\r\nfullscreen=\"0\"\r\n[tools]\r\ntotal=\"1\"\r\n2=\"1\"\r\n");
    const auto option = [&]() {
        const std::string slot = ReadFile("Voidtrekker_Save_1");
        const size_t at = slot.find("fullscreen=\"");
        return at == std::string::npos ? std::string() : slot.substr(at + 12, 1);
    };
    const auto full = [](const gamepack::RgbaImage& im, const Box& w) {
        return w.Width() == im.width && w.Height() == im.height;
    };
    // The title as it comes up; slot 1 clicked there (its card at GUI
    // 507, 577, the GUI 1280 or 1366 wide); the hub standing.
    const auto toHub = [&](bool fullScreen, const std::string& when) {
        ASSERT_TRUE(WaitForStanding([&](const gamepack::RgbaImage& im, const Box& w) {
            return full(im, w) == fullScreen && Cards(im, w).Width() > 300;
        })) << when << ": the title did not come up " << (fullScreen ? "full screen" : "in a window") << "\n"
            << Log();
        Keep(shot, "wm_kept_title_" + when);
        const double s = window.Width() / GuiWidth(window.Width());
        Click(window.x0 + static_cast<int>(507 * s), window.y0 + static_cast<int>(577 * s));
        ASSERT_TRUE(WaitForStanding([&](const gamepack::RgbaImage& im, const Box& w) {
            return full(im, w) == fullScreen && HubTopRow(im, w);
        })) << when << ": no hub";
    };

    Start(1920, 1080, true);
    toHub(false, "first");
    OnDisplay("wmctrl -r Voidtrekker -b add,fullscreen");
    ASSERT_TRUE(WaitForStanding([&](const gamepack::RgbaImage& im, const Box& w) {
        return full(im, w) && HubTopRow(im, w);
    })) << "the hub did not go full screen";
    for (auto wait = ProgramWait(); option() != "1" && wait.Sleep(std::chrono::milliseconds(200));) {
    }
    EXPECT_EQ(option(), "1") << "the hub's full screen was not stored";
    Stop();

    Start(1920, 1080, true);
    toHub(true, "second");
    // Planet 1 (the routes click it at these fractions of the window).
    Click(window.x0 + static_cast<int>(0.0703125 * window.Width()),
          window.y0 + static_cast<int>(0.583333 * window.Height()));
    ASSERT_TRUE(WaitForStanding([&](const gamepack::RgbaImage& im, const Box& w) {
        return full(im, w) && !HubTopRow(im, w) && Cards(im, w).Width() == 0;
    })) << "no planet";
    Keep(shot, "wm_kept_planet");
    OnDisplay("wmctrl -r Voidtrekker -b remove,fullscreen");
    ASSERT_TRUE(WaitForStanding([&](const gamepack::RgbaImage& im, const Box& w) {
        return w.Width() == 1280 && w.Height() == 720 && !full(im, w);
    })) << "the planet's window did not come back: it is " << window.Width() << " x " << window.Height();
    for (auto wait = ProgramWait(); option() != "0" && wait.Sleep(std::chrono::milliseconds(200));) {
    }
    EXPECT_EQ(option(), "0") << "the planet's window was not stored";
    Stop();

    Start(1920, 1080, true);
    ASSERT_TRUE(WaitForStanding([&](const gamepack::RgbaImage& im, const Box& w) {
        return w.Width() == 1280 && Cards(im, w).Width() > 300;
    })) << "the third start did not come up in a window\n"
        << Log();
    Keep(shot, "wm_kept_title_third");
    EXPECT_FALSE(Exited()) << "the program ended by itself";
}

// The window manager's way back from full screen taken on the title, before
// a slot is chosen (openbox on 1920 x 1080): no slot file is written while
// the title stands, and the slot then picked, a returning player's whose
// option says full screen or a new one (full screen by default), keeps the
// window: the room it leads to stands in the 1280 x 720 window, and the
// slot's option reads 0.
class TitleSwitchTest : public FullScreenWindowTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TitleSwitchTest, TheSwitchOnTheTitleIsKeptInTheSlotPicked) {
    if (!game_window_test::HaveProgram("openbox") || !game_window_test::HaveProgram("wmctrl"))
        GTEST_SKIP() << "openbox or wmctrl is not installed (scripts/install-deps)";
    const bool returning = GetParam();
    const std::string tag = returning ? "returning slot" : "new slot";
    WriteFile("Voidtrekker_Temp", "[Info]\r\nlang=\"0\"\r\nlast_save=\"1\"\r\n");
    if (returning)
        WriteFile("Voidtrekker_Save_1", "[options]\r\nfullscreen=\"1\"\r\nhollowpine_voidtrekker_save=\"1\"\r\n"
                                        "[tools]\r\ntotal=\"1\"\r\n2=\"1\"\r\n");
    else
        fs::remove(dir / "save" / "Voidtrekker_Save_1");
    const std::string stored = ReadFile("Voidtrekker_Save_1");
    Start(1920, 1080, true);
    ASSERT_TRUE(WaitForStanding([&](const gamepack::RgbaImage& im, const Box& w) {
        return w.Width() == im.width && Cards(im, w).Width() > 300;
    })) << tag << ": no title in full screen\n"
        << Log();
    OnDisplay("wmctrl -r Voidtrekker -b remove,fullscreen");
    ASSERT_TRUE(WaitForStanding([&](const gamepack::RgbaImage& im, const Box& w) {
        return w.Width() == 1280 && w.Height() == 720 && Cards(im, w).Width() > 300;
    })) << tag << ": the title did not come back in the window";
    EXPECT_EQ(fs::exists(dir / "save" / "Voidtrekker_Save_1"), returning) << tag << ": a slot written on the title";
    EXPECT_EQ(ReadFile("Voidtrekker_Save_1"), stored) << tag << ": the slot changed on the title";
    const double s = window.Width() / GuiWidth(window.Width());
    Click(window.x0 + static_cast<int>(507 * s), window.y0 + static_cast<int>(577 * s));  // slot 1
    // A returning slot leads to the hub, a new one to the story.
    const bool left = WaitForStanding([&](const gamepack::RgbaImage& im, const Box& w) {
        return w.Width() == 1280 && w.Height() == 720 && (returning ? HubTopRow(im, w) : Cards(im, w).Width() == 0);
    });
    Keep(shot, std::string("title_switch_kept_") + (returning ? "returning" : "new"));
    ASSERT_TRUE(left) << tag << ": the slot's room does not stand in the window: it is " << window.Width() << " x "
                      << window.Height();
    const std::string slot = ReadFile("Voidtrekker_Save_1");
    EXPECT_NE(slot.find("fullscreen=\"0\""), std::string::npos) << tag << ": " << slot;
    EXPECT_FALSE(Exited()) << "the program ended by itself";
}

INSTANTIATE_TEST_SUITE_P(Slots, TitleSwitchTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "returning" : "new");
                         });

// The window manager's switch taken on a first start's language box
// (openbox on 1920 x 1080), then English chosen: the title that comes then
// shows the switch (its request for the slot's setting does not undo it),
// no slot file is written while it stands, and the slot then picked keeps
// it. To a window from the full screen a slot without the option asks for;
// to full screen from a returning player's window.
class LanguageBoxSwitchTest : public FullScreenWindowTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LanguageBoxSwitchTest, TheSwitchOnTheLanguageBoxIsKeptOnTheTitleAndInTheSlotPicked) {
    if (!game_window_test::HaveProgram("openbox") || !game_window_test::HaveProgram("wmctrl"))
        GTEST_SKIP() << "openbox or wmctrl is not installed (scripts/install-deps)";
    const bool toFullScreen = GetParam();
    const std::string tag = toFullScreen ? "to full screen" : "to a window";
    // A returning player's slot (marked as the game's: the title then writes
    // nothing into it), full screen by default or in a window.
    WriteFile("Voidtrekker_Save_1", std::string("[options]\r\n") + (toFullScreen ? "fullscreen=\"0\"\r\n" : "") +
                                        "hollowpine_voidtrekker_save=\"1\"\r\n[tools]\r\ntotal=\"1\"\r\n2=\"1\"\r\n");
    const std::string stored = ReadFile("Voidtrekker_Save_1");
    const auto inState = [](bool fullScreen) {
        return [fullScreen](const gamepack::RgbaImage& im, const Box& w) {
            return fullScreen ? w.Width() == im.width && w.Height() == im.height
                              : w.Width() == 1280 && w.Height() == 720;
        };
    };
    const auto box = [](const gamepack::RgbaImage& im) { return OfColour(im, 0, 0, 255).Width() > 100; };
    Start(1920, 1080, true);
    ASSERT_TRUE(WaitForStanding([&](const gamepack::RgbaImage& im, const Box& w) {
        return box(im) && inState(!toFullScreen)(im, w);
    })) << tag << ": no language box " << (toFullScreen ? "in the window" : "in full screen") << "\n"
        << Log();
    OnDisplay(std::string("wmctrl -r Voidtrekker -b ") + (toFullScreen ? "add" : "remove") + ",fullscreen");
    ASSERT_TRUE(WaitForStanding([&](const gamepack::RgbaImage& im, const Box& w) {
        return box(im) && inState(toFullScreen)(im, w);
    })) << tag << ": the language box did not follow the switch";
    Keep(shot, std::string("language_box_switch_") + (toFullScreen ? "full" : "window"));
    // "English" lies left of the box's middle, a little below it.
    const Box blue = OfColour(shot, 0, 0, 255);
    Click(blue.x0 + blue.Width() * 38 / 100, blue.y0 + blue.Height() * 55 / 100);
    const bool title = WaitForStanding([&](const gamepack::RgbaImage& im, const Box& w) {
        return !box(im) && Cards(im, w).Width() > 300 && inState(toFullScreen)(im, w);
    });
    if (Screen(shot)) Keep(shot, std::string("language_box_switch_title_") + (toFullScreen ? "full" : "window"));
    ASSERT_TRUE(title) << tag << ": the title did not keep the switch: the window is " << Window().Width() << " x "
                       << Window().Height();
    EXPECT_NE(ReadFile("Voidtrekker_Temp").find("lang=\"0\""), std::string::npos) << tag << ": English not stored";
    EXPECT_EQ(ReadFile("Voidtrekker_Save_1"), stored) << tag << ": the slot changed before the pick";
    const double s = window.Width() / GuiWidth(window.Width());
    Click(window.x0 + static_cast<int>(507 * s), window.y0 + static_cast<int>(577 * s));  // slot 1
    ASSERT_TRUE(WaitForStanding([&](const gamepack::RgbaImage& im, const Box& w) {
        return HubTopRow(im, w) && inState(toFullScreen)(im, w);
    })) << tag << ": the hub does not stand as switched: the window is " << window.Width() << " x "
        << window.Height();
    const std::string slot = ReadFile("Voidtrekker_Save_1");
    EXPECT_NE(slot.find(toFullScreen ? "fullscreen=\"1\"" : "fullscreen=\"0\""), std::string::npos) << tag << ": " << slot;
    EXPECT_FALSE(Exited()) << "the program ended by itself";
}

INSTANTIATE_TEST_SUITE_P(Slots, LanguageBoxSwitchTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "to_full_screen" : "to_a_window");
                         });

INSTANTIATE_TEST_SUITE_P(WideScreens, SettingsSwitchTest,
                         ::testing::Values(std::pair<int, int>{1920, 1080}, std::pair<int, int>{2560, 1440}),
                         [](const ::testing::TestParamInfo<std::pair<int, int>>& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace full_screen_window_test
