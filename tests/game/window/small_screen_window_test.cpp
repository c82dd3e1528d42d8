// The real program on an X screen smaller than the game's 1280 x 720 window:
// the window opens at the largest size of the game's aspect that the screen
// holds (1024 x 576 on 1024 x 768), wholly on the screen and centred, and the
// game lays out from that size (the language box sits in its middle).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "base/base64.h"
#include "xvfb_session.h"

namespace small_screen_window_test {

// Names from the session's header are qualified: the unity build puts this
// file beside others that have their own helpers of the same names.
using game_window_test::Box;
using game_window_test::OfColour;
namespace fs = std::filesystem;

class SmallScreenWindowTest : public game_window_test::XvfbSession {};

TEST_F(SmallScreenWindowTest, TheWindowFitsTheScreenAndTheGameLaysOutInIt) {
    screenW = 1024;
    screenH = 768;
    // Slot 1 keeps the game in a window (a new slot asks for full screen,
    // which Xvfb, without a window manager, never carries out).
    const std::string ini = "[options]\r\nfullscreen=\"0\"\r\n";
    std::string text(4 * ((ini.size() + 2) / 3) + 1, '\0');
    Base64_Encode(ini.data(), static_cast<int32_t>(ini.size()), text.data());
    fs::create_directories(dir / "save");
    std::ofstream(dir / "save" / "Voidtrekker_Save_1", std::ios::binary) << text.c_str();
    ::setenv("ZIVUZO_SAVE_FOLDER", (dir / "save").c_str(), 1);
    Launch({ZIVUZO_EXECUTABLE, "-game", ZIVUZO_GAME_FILE});
    ASSERT_GT(pid, 0) << "xvfb-run did not start";
    // Waits (within a limit) for the first start's language box (pure blue),
    // the same in two screenshots half a second apart: on a loaded machine a
    // frame of the start-up can show blue before the box stands.
    gamepack::RgbaImage shot;
    Box blue;
    bool standing = false;
    test_support::ProgressWait progress = ProgramWait();
    while (progress.Going() && !Exited()) {
        if (Screen(shot) && (blue = OfColour(shot, 0, 0, 255)).Width() > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            const Box first = blue;
            if (Screen(shot) && (blue = OfColour(shot, 0, 0, 255)).Width() > 0 && blue.x0 == first.x0 &&
                blue.x1 == first.x1 && blue.y0 == first.y0 && blue.y1 == first.y1) {
                standing = true;
                break;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_TRUE(standing) << "no language box " << progress.Doing() << "\n" << Log();
    Keep(shot, "small_screen_language_box");
    // Everything not the root's white is the window: all of it on the screen.
    const Box window = game_window_test::NotWhite(shot);
    EXPECT_EQ(window.x0, 0);
    EXPECT_EQ(window.x1, 1023);
    EXPECT_EQ(window.y0, 96);
    EXPECT_EQ(window.y1, 671);
    // The box is centred in that window: the game measured the window it got.
    blue = OfColour(shot, 0, 0, 255);
    EXPECT_NEAR((blue.x0 + blue.x1) / 2.0, (window.x0 + window.x1) / 2.0, 2.0);
    EXPECT_NEAR((blue.y0 + blue.y1) / 2.0, (window.y0 + window.y1) / 2.0, 2.0);
    EXPECT_FALSE(Exited()) << "the program ended by itself";
}

}  // namespace small_screen_window_test
