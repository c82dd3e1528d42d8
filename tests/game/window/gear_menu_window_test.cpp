// The in-play HUD in the real program under Xvfb: a slot holding every tool,
// the title room given planet 1's button under the centred pointer (and the
// hub's controller, which colours the suit), so the confirm key takes the
// game into the real rm_planet_1. There the gear menu shows as the bar along
// the top, or, with the slot's box option, as the box that the Gear button
// opens; key 2 takes the first tool in hand (its cell turns orange). Escape
// pauses: the blue band across the middle over the level, whose ground still
// shows under it. The screens are kept as gear_bar.png, gear_box.png and
// planet_1_paused.png for a person to look at.
#include <gtest/gtest.h>

#include "base/base64.h"
#include "gamepack/source_folder.h"
#include "xvfb_session.h"

namespace {

using namespace game_window_test;

// Calls `visit` with each pixel (red, green, blue, alpha) of a box of the window.
template <typename Visit>
void EachPixel(const gamepack::RgbaImage& im, const Box& b, Visit visit) {
    for (int y = b.y0; y <= b.y1; ++y)
        for (int x = b.x0; x <= b.x1; ++x) visit(im.pixels.data() + (static_cast<size_t>(y) * im.width + x) * 4);
}

// Pixels of the cells' colours in a box of the window: the purple top
// (#800080) and the orange top of the tool in hand (#FFA040), within the
// shading towards dark purple.
struct CellColours {
    int purple = 0, orange = 0;
};
CellColours Cells(const gamepack::RgbaImage& im, const Box& b) {
    CellColours c;
    EachPixel(im, b, [&](const uint8_t* p) {
        if (std::abs(p[0] - 0x80) <= 4 && p[1] <= 4 && std::abs(p[2] - 0x80) <= 4) ++c.purple;
        if (p[0] >= 0xF8 && std::abs(p[1] - 0xA0) <= 6 && std::abs(p[2] - 0x40) <= 6) ++c.orange;
    });
    return c;
}

class GearMenuWindowTest : public XvfbSession {
protected:
    void SetUp() override {
        XvfbSession::SetUp();
        if (IsSkipped()) return;
        if (!HaveProgram("xdotool")) GTEST_SKIP() << "xdotool is not installed";
        std::error_code ec;
        fs::remove_all(dir, ec);
        dir = fs::temp_directory_path() / ("zivuzo_xvfb_gear_" + std::to_string(::getpid()));
        fs::remove_all(dir, ec);
        fs::create_directories(dir / "fb");
        fs::create_directories(dir / "data");
        const fs::path stage = dir / "stage";
        fs::copy(ZIVUZO_GAME_STAGE, stage, fs::copy_options::recursive);
        std::ofstream(stage / "rooms" / "01_rm_title.room", std::ios::app)
            << "place obj_space 0 0\nplace obj_planets 320 240\n";
        game = (dir / "gear.ios").string();
        std::string error;
        ASSERT_TRUE(gamepack::PackFolder(stage.string(), game, error)) << error;
        WriteFile("Voidtrekker_Temp", "[Info]\r\nlang=\"0\"\r\n");
    }
    // Slot 1, which the title loads: a window, every tool found, the gear
    // menu's layout option.
    void WriteSlot(int gearMode) {
        std::string ini = "[options]\r\nfullscreen=\"0\"\r\ngear_mode=\"" + std::to_string(gearMode) +
                          "\"\r\n[tools]\r\ntotal=\"20\"\r\n";
        for (int t = 0; t < 20; ++t) ini += std::to_string(t) + "=\"1\"\r\n";
        WriteFile("Voidtrekker_Save_1", ini);
    }
    void WriteFile(const std::string& name, const std::string& ini) {
        std::string text(4 * ((ini.size() + 2) / 3) + 1, '\0');
        Base64_Encode(ini.data(), static_cast<int32_t>(ini.size()), text.data());
        fs::create_directories(dir / "data" / "Voidtrekker");
        std::ofstream(dir / "data" / "Voidtrekker" / name, std::ios::binary) << text.c_str();
    }
    int X(const std::string& command) {
        std::ifstream d(dir / "display"), a(dir / "xauthority");
        std::string display, auth;
        std::getline(d, display);
        std::getline(a, auth);
        return std::system(("DISPLAY=" + display + " XAUTHORITY=" + auth + " xdotool " + command).c_str());
    }
    void Start() {
        const std::string run = "echo \"$DISPLAY\" > " + (dir / "display").string() + "; echo \"$XAUTHORITY\" > " +
                                (dir / "xauthority").string() + "; exec " + ZIVUZO_EXECUTABLE + " -game " + game;
        ::unsetenv("ZIVUZO_SAVE_FOLDER");
        Launch({"sh", "-c", run});
        ASSERT_GT(pid, 0) << "xvfb-run did not start";
        ASSERT_TRUE(WaitForWindow(320, 180, shot)) << Log();
    }
    // Confirms with the pointer on the window's centre (planet 1's button)
    // until `seen` holds for the window's picture.
    template <typename Seen>
    bool EnterPlanetUntil(Seen seen) {
        for (auto wait = ProgramWait(); !Exited() && wait.Sleep(std::chrono::seconds(1));) {
            if (!Screen(shot)) continue;
            window = NotWhite(shot);
            if (seen(shot, window)) return true;
            const std::string centre = std::to_string((window.x0 + window.x1) / 2) + " " +
                                       std::to_string((window.y0 + window.y1) / 2);
            if (X("mousemove " + centre) != 0 || X("key Return") != 0) return false;
        }
        return false;
    }
    // Samples the screen until `seen` holds, while the program makes progress.
    template <typename Seen>
    bool WaitFor(Seen seen) {
        for (auto wait = ProgramWait(); !Exited() && wait.Sleep(std::chrono::milliseconds(100));) {
            if (Screen(shot) && seen(shot, NotWhite(shot))) {
                window = NotWhite(shot);
                return true;
            }
        }
        return false;
    }
    // The window's top strip, where the bar lies, and the box's place.
    static Box Top(const Box& w) { return Box{w.x0, w.y0, w.x1, w.y0 + 63}; }
    static Box BoxPlace(const Box& w) { return Box{w.x0 + 90, w.y0 + 5, w.x0 + 415, w.y0 + 270}; }

    std::string game;
    gamepack::RgbaImage shot;
    Box window;
};

TEST_F(GearMenuWindowTest, BarAlongTheTop) {
    WriteSlot(0);
    Start();
    // Twenty cells along the top: purple over most of their width.
    const bool bar = EnterPlanetUntil([](const gamepack::RgbaImage& im, const Box& w) {
        return Cells(im, Top(w)).purple > w.Width() * 2;
    });
    if (!bar && Screen(shot)) Keep(shot, "gear_bar_not_reached");
    ASSERT_TRUE(bar) << Log();
    EXPECT_EQ(Cells(shot, Top(window)).orange, 0);
    ASSERT_EQ(X("key 2"), 0);
    const bool orange = WaitFor([](const gamepack::RgbaImage& im, const Box& w) {
        return Cells(im, Top(w)).orange > 20;
    });
    ASSERT_TRUE(orange) << "no tool in hand";
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_TRUE(Screen(shot));
    Keep(shot, "gear_bar");
    EXPECT_FALSE(Exited()) << Log();
}

// Pixels of the pause band's top blue (#0000FF) in a box of the window, and
// of the ground's soil (dark brown, red above green above blue).
struct PauseColours {
    int blue = 0, soil = 0;
};
PauseColours Paused(const gamepack::RgbaImage& im, const Box& b) {
    PauseColours c;
    EachPixel(im, b, [&](const uint8_t* p) {
        if (p[0] <= 8 && p[1] <= 8 && p[2] >= 0xF0) ++c.blue;
        if (p[0] > p[1] + 16 && p[1] > p[2] && p[0] < 0x90) ++c.soil;
    });
    return c;
}

TEST_F(GearMenuWindowTest, PauseKeepsTheLevelInSight) {
    WriteSlot(0);
    Start();
    const bool bar = EnterPlanetUntil([](const gamepack::RgbaImage& im, const Box& w) {
        return Cells(im, Top(w)).purple > w.Width() * 2;
    });
    ASSERT_TRUE(bar) << Log();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_TRUE(Screen(shot));
    const int soilInPlay = Paused(shot, window).soil;
    ASSERT_GT(soilInPlay, window.Width() * 8) << "no ground in sight";
    ASSERT_EQ(X("key Escape"), 0);
    const bool paused = WaitFor([](const gamepack::RgbaImage& im, const Box& w) {
        return Paused(im, w).blue > w.Width();
    });
    ASSERT_TRUE(paused) << Log();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_TRUE(Screen(shot));
    Keep(shot, "planet_1_paused");
    // The band covers a sixth of the height at most: most of the soil stays.
    EXPECT_GT(Paused(shot, window).soil, soilInPlay / 2);
    EXPECT_FALSE(Exited()) << Log();
}

TEST_F(GearMenuWindowTest, BoxOpenedByTheGearButton) {
    WriteSlot(1);
    Start();
    // The box starts closed: the Gear button's blue shows, no cells.
    const bool play = EnterPlanetUntil([](const gamepack::RgbaImage& im, const Box& w) {
        int blue = 0;
        for (int y = w.y0 + 22; y < w.y0 + 64; ++y)
            for (int x = w.x0 + 6; x < w.x0 + 80; ++x) {
                const uint8_t* p = im.pixels.data() + (static_cast<size_t>(y) * im.width + x) * 4;
                if (p[2] >= 0xA0 && p[0] <= 8 && p[1] <= 8) ++blue;
            }
        return blue > 500;
    });
    if (!play && Screen(shot)) Keep(shot, "gear_box_not_reached");
    ASSERT_TRUE(play) << Log();
    EXPECT_LT(Cells(shot, BoxPlace(window)).purple, 100);
    Keep(shot, "gear_box_closed");
    // A click on the Gear button opens the box; key 2 equips the first tool.
    const std::string gearButton = std::to_string(window.x0 + 40) + " " + std::to_string(window.y0 + 40);
    ASSERT_EQ(X("mousemove " + gearButton + " click 1"), 0);
    const bool open = WaitFor([](const gamepack::RgbaImage& im, const Box& w) {
        return Cells(im, BoxPlace(w)).purple > 20 * 40;
    });
    ASSERT_TRUE(open) << "the box did not open";
    ASSERT_EQ(X("mousemove " + std::to_string(window.x0 + 600) + " " + std::to_string(window.y0 + 500) + " key 2"),
              0);
    const bool orange = WaitFor([](const gamepack::RgbaImage& im, const Box& w) {
        return Cells(im, BoxPlace(w)).orange > 20;
    });
    ASSERT_TRUE(orange) << "no tool in hand";
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_TRUE(Screen(shot));
    Keep(shot, "gear_box");
    EXPECT_FALSE(Exited()) << Log();
}

}  // namespace
