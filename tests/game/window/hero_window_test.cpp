// The hero walked and jumped in the real program through X key events (which
// SDL turns into its key events), under Xvfb. The game is the real one with
// two changes packed by the test: rm_planet_1 is the floor-and-walls test room
// of the hero tests, and the title room also holds planet 1's button under the
// centred menu pointer and the hub's controller (it colours the suit), so the
// confirm key takes the game from the title into that room. A settings file
// with the language chosen skips the first-run language box.
#include <gtest/gtest.h>

#include "base/base64.h"
#include "gamepack/source_folder.h"
#include "xvfb_session.h"

namespace {

using namespace game_window_test;

// The hero's suit is drawn white (no suit bought); nothing else in the test
// room is that light.
struct Spot {
    double x = 0, y = 0;
    int count = 0;
};
Spot SuitPixels(const gamepack::RgbaImage& im, const Box& b) {
    Spot s;
    for (int y = b.y0; y <= b.y1; ++y)
        for (int x = b.x0; x <= b.x1; ++x) {
            const uint8_t* p = im.pixels.data() + (static_cast<size_t>(y) * im.width + x) * 4;
            if (p[0] < 235 || p[1] < 235 || p[2] < 235) continue;
            s.x += x, s.y += y, ++s.count;
        }
    if (s.count > 0) s.x /= s.count, s.y /= s.count;
    return s;
}

class HeroWindowTest : public XvfbSession {
protected:
    void SetUp() override {
        XvfbSession::SetUp();
        if (IsSkipped()) return;
        if (!HaveProgram("xdotool")) GTEST_SKIP() << "xdotool is not installed";
        const fs::path stage = dir / "stage";
        fs::copy(ZIVUZO_GAME_STAGE, stage, fs::copy_options::recursive);
        fs::copy_file(fs::path(ZIVUZO_HERO_ROOMS) / "03_rm_planet_1.room", stage / "rooms" / "03_rm_planet_1.room",
                      fs::copy_options::overwrite_existing);
        std::ofstream(stage / "rooms" / "01_rm_title.room", std::ios::app)
            << "place obj_space 0 0\nplace obj_planets 320 240\n";
        game = (dir / "hero.ios").string();
        std::string error;
        ASSERT_TRUE(gamepack::PackFolder(stage.string(), game, error)) << error;
        const std::string ini = "[Info]\r\nlang=\"0\"\r\n";
        std::string text(4 * ((ini.size() + 2) / 3) + 1, '\0');
        Base64_Encode(ini.data(), static_cast<int32_t>(ini.size()), text.data());
        fs::create_directories(dir / "data" / "Voidtrekker");
        std::ofstream(dir / "data" / "Voidtrekker" / "Voidtrekker_Temp", std::ios::binary) << text.c_str();
    }
    // xdotool on the session's display.
    int X(const std::string& command) {
        std::ifstream d(dir / "display"), a(dir / "xauthority");
        std::string display, auth;
        std::getline(d, display);
        std::getline(a, auth);
        return std::system(("DISPLAY=" + display + " XAUTHORITY=" + auth + " xdotool " + command).c_str());
    }
    // Samples the screen for a while and answers the suit's spots seen.
    std::vector<Spot> Watch(const Box& window, int samples) {
        std::vector<Spot> seen;
        gamepack::RgbaImage im;
        for (int i = 0; i < samples; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(40));
            if (Screen(im)) {
                const Spot s = SuitPixels(im, window);
                if (s.count > 0) seen.push_back(s);
            }
        }
        return seen;
    }
    std::string game;
};

TEST_F(HeroWindowTest, KeysWalkAndJumpTheHeroInTheRealProgram) {
    const std::string run = "echo \"$DISPLAY\" > " + (dir / "display").string() + "; echo \"$XAUTHORITY\" > " +
                            (dir / "xauthority").string() + "; exec " + ZIVUZO_EXECUTABLE + " -game " + game;
    Launch({"sh", "-c", run});
    ASSERT_GT(pid, 0) << "xvfb-run did not start";
    gamepack::RgbaImage shot;
    ASSERT_TRUE(WaitForWindow(320, 180, shot)) << Log();
    const Box window = NotWhite(shot);
    // The title's splash holds and fades for about 80 steps.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const std::string centre = std::to_string((window.x0 + window.x1) / 2) + " " +
                               std::to_string((window.y0 + window.y1) / 2);
    ASSERT_EQ(X("mousemove " + centre), 0);
    ASSERT_EQ(X("key Return"), 0);
    // In the test room the hero falls to the floor and stands.
    std::vector<Spot> seen;
    for (int i = 0; i < 100 && seen.size() < 5; ++i) seen = Watch(window, 5);
    if (Screen(shot)) Keep(shot, "hero_room");
    ASSERT_GE(seen.size(), 5u) << "the hero's room did not show\n" << Log();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    seen = Watch(window, 3);
    ASSERT_FALSE(seen.empty());
    const Spot start = seen.back();
    ASSERT_TRUE(Screen(shot));
    Keep(shot, "hero_standing");

    // Right arrow held: the hero walks right.
    ASSERT_EQ(X("keydown Right"), 0);
    seen = Watch(window, 15);
    ASSERT_EQ(X("keyup Right"), 0);
    ASSERT_FALSE(seen.empty());
    EXPECT_GT(seen.back().x, start.x + 10) << "the hero did not walk right";
    EXPECT_NEAR(seen.back().y, start.y, 2);
    ASSERT_TRUE(Screen(shot));
    Keep(shot, "hero_walked");

    // Up arrow held: the hero jumps (again at each landing). The picture of a
    // room after the hub is drawn upside down for now, so the jump is seen as
    // the suit leaving its standing height either way, or leaving the picture.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    seen = Watch(window, 3);
    ASSERT_FALSE(seen.empty());
    const Spot before = seen.back();
    ASSERT_EQ(X("keydown Up"), 0);
    const int samples = 25;
    seen = Watch(window, samples);
    ASSERT_EQ(X("keyup Up"), 0);
    double away = 0;
    for (const Spot& s : seen) away = std::max(away, std::abs(s.y - before.y));
    EXPECT_TRUE(away > 20 || static_cast<int>(seen.size()) < samples) << "the hero did not jump";
    // Landed again where it stood.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    seen = Watch(window, 3);
    ASSERT_FALSE(seen.empty());
    EXPECT_NEAR(seen.back().y, before.y, 2);
    EXPECT_FALSE(Exited()) << "the program ended by itself\n" << Log();
}

}  // namespace
