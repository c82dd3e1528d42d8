// The window built-ins in a real SDL window (offscreen driver): caption,
// size, cursor and full screen reach the window, full screen at the next
// frame's display reset; the caption glue strips quotes safely.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "gamedata/general_info.h"
#include "graphics/window_commands.h"
#include "graphics/window_mapping.h"
#include "platform/sdl/sdl_shell.h"
#include "platform/shell.h"
#include "platform/view_render_hooks.h"
#include "platform/window_layer.h"
#include "platform/window_options.h"

namespace {

// Drives the window built-ins against a live 64 by 48 SDL window and checks the outcome through
// SDL's own queries as well as the built-ins' getters. The fixture resets the shared global state
// around each test, and it must install the SDL shell before it can create the window through
// g_ShellView. Full screen takes two steps: the setter requests a reset through a hook that the
// fixture replaces with a counter, so the test calls Shell_ResetGLView itself. The quote-stripping
// cases run outside the fixture because they need no window.
class WindowBuiltins : public ::testing::Test {
protected:
    void SetUp() override {
        // The final 0 keeps a driver already set in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        g_GeneralInfo = GeneralInfo{};
        g_GeneralInfo.infoFlags = 0x20 | 0x40 | 0x80;
        g_WindowShell = WindowShellState{};
        g_WindowLayer = WindowLayerState{};
        // Saved before the next line replaces an entry; the other way round, TearDown would
        // restore the counting lambda.
        m_savedHooks = g_DisplayRunnerHooks;
        g_DisplayRunnerHooks.requestDisplayReset = [] { ++s_resets; };
        s_resets = 0;
        ShellSDL_Install();
        ASSERT_TRUE(g_ShellView.createWindow(64, 48));
        m_window = static_cast<SDL_Window*>(g_ShellView.windowHandle());
        g_WindowLayer.platformWidth = 64;
        g_WindowLayer.platformHeight = 48;
    }
    void TearDown() override {
        // The cursor test ends with the cursor hidden, and SDL keeps that setting beyond a single
        // window, so it is shown again here.
        GR_Window_SetCursor(0);
        if (g_ShellView.destroyWindow) g_ShellView.destroyWindow();
        g_ShellView = ShellView{};
        g_DisplayRunnerHooks = m_savedHooks;
        g_WindowShell = WindowShellState{};
        g_WindowLayer = WindowLayerState{};
        g_GeneralInfo = GeneralInfo{};
        g_DisplayMapping = DisplayMapping{};
    }
    static inline int s_resets = 0;
    SDL_Window* m_window = nullptr;
    DisplayRunnerHooks m_savedHooks;
};

TEST_F(WindowBuiltins, CaptionReachesTheTitleWithoutItsQuotes) {
    EXPECT_EQ(GR_Window_GetCaption(), "");
    GR_Window_SetCaption("Zivuzo test");
    EXPECT_STREQ(SDL_GetWindowTitle(m_window), "Zivuzo test");
    GR_Window_SetCaption("\"Quoted\"");
    EXPECT_STREQ(SDL_GetWindowTitle(m_window), "Quoted");
    EXPECT_EQ(GR_Window_GetCaption(), "\"Quoted\"");   // the kept caption keeps them
    GR_Window_SetCaption(nullptr);
    EXPECT_EQ(GR_Window_GetCaption(), "");
}

TEST_F(WindowBuiltins, SizeAndPositionReachTheWindow) {
    GR_Window_SetSize(320, 200);
    int w = 0, h = 0;
    SDL_GetWindowSize(m_window, &w, &h);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 200);
    EXPECT_EQ(g_WindowLayer.platformWidth, 320);
    EXPECT_EQ(GR_GetWindowWidth(), 320);
    // A zero width is enough for refusal even with a valid height, so the width stays 320.
    GR_Window_SetSize(0, 100);   // refused
    SDL_GetWindowSize(m_window, &w, &h);
    EXPECT_EQ(w, 320);
    GR_Window_SetPosition(30, 40);
    EXPECT_EQ(GR_Window_GetX(), 30);
    EXPECT_EQ(GR_Window_GetY(), 40);
    GR_SetWindowRectangle(5, 6, 100, 80);
    SDL_GetWindowSize(m_window, &w, &h);
    EXPECT_EQ(w, 100);
    EXPECT_EQ(GR_Window_GetX(), 5);
}

TEST_F(WindowBuiltins, CursorHidesAndShows) {
    GR_Window_SetCursor(-1);
    EXPECT_EQ(GR_Window_GetCursor(), -1);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    GR_Window_SetCursor(0);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    // Negative values other than -1 hide the cursor too.
    GR_Window_SetCursor(-5);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
}

TEST_F(WindowBuiltins, FullScreenFollowsAtTheNextDisplayReset) {
    GR_SetFullscreen(true);
    EXPECT_TRUE(GR_GetFullscreen());
    EXPECT_EQ(s_resets, 1);
    EXPECT_EQ(SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN, 0u);   // not yet
    // Compared as a difference, so resets counted earlier do not matter.
    const int32_t resets = Shell_ResetCount();
    Shell_ResetGLView(0);   // the display reset of the next frame
    EXPECT_EQ(Shell_ResetCount(), resets + 1);
    EXPECT_NE(SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN, 0u);
    GR_Window_SetPosition(1, 1);   // nothing while full screen
    GR_SetFullscreen(false);
    Shell_ResetGLView(0);
    EXPECT_EQ(SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN, 0u);
    EXPECT_FALSE(GR_GetFullscreen());
}

TEST_F(WindowBuiltins, VisibleRectsPerScreen) {
    std::vector<double> rects;
    const int32_t n = GR_Window_GetVisibleRects(rects, -100000, -100000, -99990, -99990);
    ASSERT_GE(n, 1);
    // Each screen takes eight values: the visible part comes first, then from index 4 the screen's
    // own rectangle, both as left, top, right, bottom.
    ASSERT_EQ(rects.size(), static_cast<size_t>(8 * n));
    EXPECT_EQ(rects[0], 0.0);   // the rectangle lies on no screen
    EXPECT_EQ(rects[2], 0.0);
    EXPECT_GT(rects[6], rects[4]);
    // This call must replace the old entries; if it appended, rects[2] - rects[0] would still be
    // 0.
    GR_Window_GetVisibleRects(rects, rects[4], rects[5], rects[4] + 10, rects[5] + 10);
    EXPECT_EQ(rects[2] - rects[0], 10.0);
}

TEST(CopyWithoutQuotes, StripsOnlyTheQuotesThereAre) {
    // The size counts the terminator, so 4 keeps "abc" of "abcdef"; a skipped opening quote uses
    // none of it.
    struct Case { const char* in; size_t size; const char* out; } cases[] = {
        {"\"name\"", 64, "name"}, {"\"name", 64, "name"}, {"plain", 64, "plain"},
        {"", 64, ""},             {"\"", 64, ""},         {"\"\"", 64, ""},
        {"abcdef", 4, "abc"},     {"\"abcdef\"", 4, "abc"},
    };
    for (const Case& c : cases) {
        char buffer[64];
        CopyWithoutQuotes(c.in, buffer, c.size);
        EXPECT_STREQ(buffer, c.out) << c.in;
    }
    char one[1];
    // One byte holds just the terminator, so no text is copied.
    EXPECT_EQ(CopyWithoutQuotes("text", one, 1), 0u);
    EXPECT_STREQ(one, "");
    EXPECT_EQ(CopyWithoutQuotes(nullptr, one, 1), 0u);
}

}  // namespace
