// The window built-ins in the running program (offscreen window): caption,
// size, cursor and full screen asked for during one frame show in the window
// by the next frame; window_get_width follows the drawable at that frame.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/shell.h"
#include "runner/app/main_loop.h"
#include "script/script_test_support.h"
#include "shell_fixture.h"

namespace window_builtins_frame_test {

namespace {

using namespace shell_fixture;

class WindowBuiltinsFrame : public ShellFixture {
protected:
    void SetUp() override {
        MakeFolder("window_frame");
        ASSERT_TRUE(PackGame(std::string(ZIVUZO_E2E_SOURCE) + "/fixtures/startup", "window.ios"));
    }
};

TEST_F(WindowBuiltinsFrame, ChangesShowAtTheNextFrame) {
    StartShell();
    ASSERT_EQ(g_Shell.engineState, kStateRun);
    g_MainLoop.waitEnabled = false;
    Shell_TimerTick();
    auto* window = static_cast<SDL_Window*>(g_ShellView.windowHandle());
    ASSERT_NE(window, nullptr);

    CallBuiltin("window_set_caption", {Val("Next frame")});
    CallBuiltin("window_set_size", {Val(320.0), Val(200.0)});
    CallBuiltin("window_set_cursor", {Val(-1.0)});
    EXPECT_EQ(CallBuiltin("window_get_width", {}).raw().val, 640.0);   // the drawable of this frame
    Shell_TimerTick();
    EXPECT_STREQ(SDL_GetWindowTitle(window), "Next frame");
    EXPECT_EQ(CallBuiltin("window_get_caption", {}).text(), "Next frame");
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    EXPECT_EQ(CallBuiltin("window_get_cursor", {}).raw().val, -1.0);
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 200);
    EXPECT_EQ(CallBuiltin("window_get_width", {}).raw().val, 320.0);
    EXPECT_EQ(CallBuiltin("window_get_height", {}).raw().val, 200.0);

    CallBuiltin("window_set_fullscreen", {Val(1.0)});
    EXPECT_EQ(CallBuiltin("window_get_fullscreen", {}).raw().val, 1.0);
    EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN, 0u);   // the wish only
    Shell_TimerTick();
    EXPECT_NE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN, 0u);
    CallBuiltin("window_set_fullscreen", {Val(0.0)});
    CallBuiltin("window_set_cursor", {Val(0.0)});
    Shell_TimerTick();
    EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN, 0u);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);

    Shell_RequestQuit();
    EXPECT_EQ(g_Shell.engineState, kStateTerminate);
}

}  // namespace

}  // namespace window_builtins_frame_test
