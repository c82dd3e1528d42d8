// The hero walked and jumped in the real program through X key events (which
// SDL turns into its key events), under Xvfb. The game is the real one with
// two changes packed by the test: rm_planet_1 is the floor-and-walls test room
// of the hero tests, and the title room also holds planet 1's button under the
// centred menu pointer and the hub's controller (it colours the suit), so the
// confirm key takes the game from the title into that room. A settings file
// with the language chosen skips the first-run language box, and slot 1 asks
// for a window (without a window manager full screen is never carried out).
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

// Whether the test room fills the window: its fill colour (#203040) over
// a third of it. Until then the title's white texts would pass for the suit.
bool RoomShows(const gamepack::RgbaImage& im, const Box& b) {
    int n = 0;
    for (int y = b.y0; y <= b.y1; ++y)
        for (int x = b.x0; x <= b.x1; ++x) {
            const uint8_t* p = im.pixels.data() + (static_cast<size_t>(y) * im.width + x) * 4;
            if (std::abs(p[0] - 0x20) <= 3 && std::abs(p[1] - 0x30) <= 3 && std::abs(p[2] - 0x40) <= 3) ++n;
        }
    return n * 3 > b.Width() * b.Height();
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
        WriteFile("Voidtrekker_Temp", "[Info]\r\nlang=\"0\"\r\n");
        // Slot 1 (the title loads it at its start) asks for a window: a new
        // slot's full screen is never carried out without a window manager,
        // yet the game would lay its picture out for the whole screen.
        WriteFile("Voidtrekker_Save_1", "[options]\r\nfullscreen=\"0\"\r\n");
    }
    // A save-folder file as the game writes it: one line of base64 INI.
    void WriteFile(const std::string& name, const std::string& ini) {
        std::string text(4 * ((ini.size() + 2) / 3) + 1, '\0');
        Base64_Encode(ini.data(), static_cast<int32_t>(ini.size()), text.data());
        fs::create_directories(dir / "data" / "Voidtrekker");
        std::ofstream(dir / "data" / "Voidtrekker" / name, std::ios::binary) << text.c_str();
    }
    // xdotool on the session's display.
    int X(const std::string& command) {
        std::ifstream d(dir / "display"), a(dir / "xauthority");
        std::string display, auth;
        std::getline(d, display);
        std::getline(a, auth);
        return std::system(("DISPLAY=" + display + " XAUTHORITY=" + auth + " xdotool " + command).c_str());
    }
    // Samples the screen for a while and answers the suit's spots seen,
    // inside the window as each picture shows it (the window may still move
    // or change size after it first appears), in window pixels.
    std::vector<Spot> Watch(int samples) {
        std::vector<Spot> seen;
        gamepack::RgbaImage im;
        for (int i = 0; i < samples; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(40));
            if (Screen(im)) {
                const Box window = NotWhite(im);
                if (window.Width() == 0 || window.Width() >= im.width || !RoomShows(im, window)) continue;
                Spot s = SuitPixels(im, window);
                s.x -= window.x0, s.y -= window.y0;
                if (s.count > 0) seen.push_back(s);
            }
        }
        return seen;
    }
    // Samples until `done` holds for the spots seen so far (within a
    // generous limit, the machine may be slow); the spots seen.
    template <typename Done>
    std::vector<Spot> WatchUntil(Done done) {
        std::vector<Spot> seen;
        test_support::ProgressWait progress = ProgramWait();
        while (progress.Going() && !Exited()) {
            for (const Spot& s : Watch(1)) seen.push_back(s);
            if (done(seen)) break;
        }
        return seen;
    }
    // Samples until the suit has stood still (the same spot in 10 samples
    // in a row); its spot then, or none.
    std::vector<Spot> WatchUntilStill() {
        int same = 0;
        size_t counted = 0;
        std::vector<Spot> seen = WatchUntil([&](const std::vector<Spot>& s) {
            const size_t n = s.size();
            if (n == counted) return false;  // no suit in this picture
            counted = n;
            same = n >= 2 && std::abs(s[n - 1].x - s[n - 2].x) < 0.01 && std::abs(s[n - 1].y - s[n - 2].y) < 0.01
                       ? same + 1
                       : 0;
            return same >= 10;
        });
        if (same < 10) return {};
        return {seen.back()};
    }
    std::string game;
};

TEST_F(HeroWindowTest, KeysWalkAndJumpTheHeroInTheRealProgram) {
    const std::string run = "echo \"$DISPLAY\" > " + (dir / "display").string() + "; echo \"$XAUTHORITY\" > " +
                            (dir / "xauthority").string() + "; exec " + ZIVUZO_EXECUTABLE + " -game " + game;
    ::unsetenv("ZIVUZO_SAVE_FOLDER");
    Launch({"sh", "-c", run});
    ASSERT_GT(pid, 0) << "xvfb-run did not start";
    gamepack::RgbaImage shot;
    ASSERT_TRUE(WaitForWindow(320, 180, shot)) << Log();
    // The title's splash holds and fades for about 80 steps, and the confirm
    // key does nothing before the menu is in: press it (the pointer on the
    // window's centre, where planet 1's button lies) until the room shows.
    std::vector<Spot> seen;
    for (int attempt = 0; attempt < 20 && seen.size() < 5 && !Exited(); ++attempt) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        ASSERT_TRUE(Screen(shot));
        const Box window = NotWhite(shot);
        const std::string centre = std::to_string((window.x0 + window.x1) / 2) + " " +
                                   std::to_string((window.y0 + window.y1) / 2);
        ASSERT_EQ(X("mousemove " + centre), 0);
        ASSERT_EQ(X("key Return"), 0);
        // In the test room the hero falls to the floor and stands.
        for (int i = 0; i < 20 && seen.size() < 5; ++i) seen = Watch(5);
    }
    if (Screen(shot)) Keep(shot, "hero_room");
    ASSERT_GE(seen.size(), 5u) << "the hero's room did not show\n" << Log();
    seen = WatchUntilStill();
    ASSERT_FALSE(seen.empty()) << "the hero did not come to stand";
    const Spot start = seen.back();
    ASSERT_TRUE(Screen(shot));
    Keep(shot, "hero_standing");

    // Right arrow held until the hero is seen to have walked right; it
    // stops on the same floor.
    ASSERT_EQ(X("keydown Right"), 0);
    seen = WatchUntil([&](const std::vector<Spot>& s) { return !s.empty() && s.back().x > start.x + 10; });
    ASSERT_EQ(X("keyup Right"), 0);
    ASSERT_FALSE(seen.empty());
    EXPECT_GT(seen.back().x, start.x + 10) << "the hero did not walk right";
    seen = WatchUntilStill();
    ASSERT_FALSE(seen.empty()) << "the hero did not stop";
    EXPECT_GT(seen.back().x, start.x + 10);
    EXPECT_NEAR(seen.back().y, start.y, 2);
    ASSERT_TRUE(Screen(shot));
    Keep(shot, "hero_walked");
    const Spot before = seen.back();

    // Up arrow held: the hero jumps (again at each landing). The picture of a
    // room after the hub is drawn upside down for now, so the jump is seen as
    // the suit leaving its standing height either way, or leaving the picture.
    ASSERT_EQ(X("keydown Up"), 0);
    int missed = 0;
    double away = 0;
    test_support::ProgressWait progress = ProgramWait();
    while (away <= 20 && missed <= 25 && progress.Going() && !Exited()) {
        const std::vector<Spot> now = Watch(1);
        if (now.empty()) ++missed;
        else away = std::max(away, std::abs(now.back().y - before.y));
    }
    ASSERT_EQ(X("keyup Up"), 0);
    EXPECT_TRUE(away > 20 || missed > 25) << "the hero did not jump";
    // Landed again where it stood.
    seen = WatchUntilStill();
    ASSERT_FALSE(seen.empty()) << "the hero did not land";
    EXPECT_NEAR(seen.back().y, before.y, 2);
    EXPECT_FALSE(Exited()) << "the program ended by itself\n" << Log();
}

}  // namespace
