// The real program as a person starts it: `zivuzo` on the packed game in an X
// window of its own Xvfb server (xvfb-run), its screen taken from Xvfb's
// frame-buffer file once the window shows the game, and kept as
// screenshots/<name>.png beside the test for a person to look at.
#include <gtest/gtest.h>

#include "xvfb_session.h"

namespace {

using namespace game_window_test;
using XvfbScreenshotTest = XvfbSession;

// `make run`'s program on the real game: the window opens on the X server
// with the game's picture in it, and stays open until it is closed.
TEST_F(XvfbScreenshotTest, TheProgramOpensItsWindowOnTheRealGame) {
    Launch({ZIVUZO_EXECUTABLE, "-game", ZIVUZO_GAME_FILE});
    ASSERT_GT(pid, 0) << "xvfb-run did not start";
    gamepack::RgbaImage shot;
    ASSERT_TRUE(WaitForWindow(320, 180, shot)) << Log();
    // A new window shows black until the game's first frame reaches it: wait
    // (within a limit) for the game's picture, then keep it for review.
    const Box window = NotWhite(shot);
    for (int i = 0; i < 150 && !HasColour(shot, window); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ASSERT_TRUE(Screen(shot));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_TRUE(Screen(shot));
    Keep(shot, "game_start");
    const Box b = NotWhite(shot);
    EXPECT_GE(b.Width(), 320);
    EXPECT_GE(b.Height(), 180);
    EXPECT_LT(b.Width(), kScreenW);
    EXPECT_FALSE(Exited()) << "the program ended by itself";
}

}  // namespace
