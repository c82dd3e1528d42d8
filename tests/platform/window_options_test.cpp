// Content fitting, resize limits, the cursor rule, names and the about text.
#include <gtest/gtest.h>

#include <string>

#include "gamedata/general_info.h"
#include "platform/shell.h"
#include "platform/sdl/texture_utility.h"
#include "platform/window_options.h"

namespace {

class WindowOptionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_WindowShell = WindowShellState{};
        g_ShellView = ShellView{};
        g_GeneralInfo.infoFlags = 0;
    }
    void TearDown() override {
        g_GeneralInfo = GeneralInfo{};
        g_WindowShell = WindowShellState{};
    }
};

TEST_F(WindowOptionsTest, ContentFitsTheVisibleFrame) {
    ContentSize wide = Shell_FitContentSize(1920, 1080, 1440, 875, 0);
    EXPECT_FLOAT_EQ(wide.width, 1440.0f);
    EXPECT_NEAR(wide.height, 809.99998, 1e-3);
    ContentSize tall = Shell_FitContentSize(800, 1200, 1440, 875, 0);
    EXPECT_NEAR(tall.width, 583.33332, 1e-3);
    EXPECT_FLOAT_EQ(tall.height, 875.0f);
    ContentSize small = Shell_FitContentSize(640, 480, 1440, 875, 0);
    EXPECT_FLOAT_EQ(small.width, 640.0f);
    EXPECT_FLOAT_EQ(small.height, 480.0f);
}

// The window an asked size takes on a screen: the asked size where it fits
// with its frame, else the largest of its aspect that does; centred in the
// usable area, frame and all.
TEST_F(WindowOptionsTest, WindowFitsTheUsableAreaWithItsFrame) {
    struct Case {
        int32_t askedW, askedH;
        WindowRect area;
        WindowBorders borders;
        WindowRect window;
    };
    const Case cases[] = {
        {1280, 720, {0, 0, 1024, 768}, {}, {0, 96, 1024, 576}},                   // too wide: width-bound
        {1280, 720, {0, 0, 1280, 720}, {}, {0, 0, 1280, 720}},                    // exactly fits: as asked
        {800, 480, {0, 0, 1024, 768}, {}, {112, 144, 800, 480}},                  // fits: as asked, centred
        {1280, 720, {0, 27, 1280, 773}, {37, 0, 0, 0}, {0, 72, 1280, 720}},      // fits below panel and title bar
        {1280, 720, {0, 27, 1280, 741}, {37, 0, 0, 0}, {14, 64, 1252, 704}},     // the title bar makes it too tall
        {1366, 768, {0, 0, 1024, 768}, {}, {0, 96, 1024, 576}},                   // 575.7 rounds to 576
        {600, 1200, {100, 50, 1920, 1000}, {30, 2, 2, 2}, {818, 80, 484, 968}},  // too tall, with a frame
        {1280, 720, {1920, 0, 1024, 768}, {}, {1920, 96, 1024, 576}},            // a second screen
        {1280, 1, {0, 0, 320, 480}, {}, {0, 239, 320, 1}},                        // never thinner than 1
    };
    for (const Case& c : cases) {
        const WindowRect w = Shell_FitWindow(c.askedW, c.askedH, c.area, c.borders);
        SCOPED_TRACE(std::to_string(c.askedW) + "x" + std::to_string(c.askedH) + " in " + std::to_string(c.area.width) +
                     "x" + std::to_string(c.area.height));
        EXPECT_EQ(w.width, c.window.width);
        EXPECT_EQ(w.height, c.window.height);
        EXPECT_EQ(w.x, c.window.x);
        EXPECT_EQ(w.y, c.window.y);
    }
}

// A size the game asks for later goes through the same fit; a window made
// smaller is placed centred, one that fits keeps its place.
TEST_F(WindowOptionsTest, LaterWindowSizesFitTheScreen) {
    static WindowRect set;
    static int moves;
    set = WindowRect{};
    moves = 0;
    g_ShellView.usableArea = [](WindowRect* area, WindowBorders* borders) {
        *area = WindowRect{0, 0, 1024, 768};
        *borders = WindowBorders{};
        return true;
    };
    g_ShellView.setContentSize = [](int32_t w, int32_t h) { set.width = w, set.height = h; };
    g_ShellView.setPosition = [](int32_t x, int32_t y) { set.x = x, set.y = y, ++moves; };
    Shell_UpdateRoomSize(1600, 900);
    EXPECT_EQ(set.width, 1024);
    EXPECT_EQ(set.height, 576);
    EXPECT_EQ(set.y, 96);
    EXPECT_EQ(moves, 1);
    Shell_UpdateRoomSize(640, 480);
    EXPECT_EQ(set.width, 640);
    EXPECT_EQ(set.height, 480);
    EXPECT_EQ(moves, 1);
}

TEST_F(WindowOptionsTest, ResizeIsFrozenWithoutFlag40AndLimitedWithIt) {
    Shell_SetWindowOptions();
    ContentSize frozen = Shell_ConstrainResize(900, 700, 640, 480, 0, 20);
    EXPECT_FLOAT_EQ(frozen.width, 640.0f);
    EXPECT_FLOAT_EQ(frozen.height, 480.0f);
    g_GeneralInfo.infoFlags = 0x40;
    g_WindowShell.minWidth = 320;
    g_WindowShell.minHeight = 200;
    g_WindowShell.maxHeight = 600;
    ContentSize free = Shell_ConstrainResize(5000, 100, 640, 480, 0, 20);
    EXPECT_FLOAT_EQ(free.width, 5000.0f);  // a maximum width of 0 is no limit
    EXPECT_FLOAT_EQ(free.height, 220.0f);
    EXPECT_FLOAT_EQ(Shell_ConstrainResize(5000, 5000, 640, 480, 0, 20).height, 620.0f);
}

TEST_F(WindowOptionsTest, LimitsReachTheWindow) {
    static int32_t seen[4] = {};
    g_ShellView.setSizeLimits = [](int32_t a, int32_t b, int32_t c, int32_t d) {
        seen[0] = a, seen[1] = b, seen[2] = c, seen[3] = d;
    };
    Shell_SetWindowLimits(320, 200, 0, 900);
    EXPECT_EQ(seen[0], 320);
    EXPECT_EQ(seen[3], 900);
    EXPECT_EQ(g_WindowShell.maxWidth, 0);
}

TEST_F(WindowOptionsTest, CursorNoneHidesOnEnterAndShowsOnExit) {
    static int hides = 0, shows = 0;
    hides = shows = 0;
    g_ShellView.setCursorVisible = [](bool v) { ++(v ? shows : hides); };
    g_WindowShell.windowCursor = -1;
    Shell_MouseEntered();
    EXPECT_TRUE(g_WindowShell.cursorHidden);
    Shell_MouseEntered();
    EXPECT_EQ(hides, 1);
    Shell_MouseExited();
    EXPECT_FALSE(g_WindowShell.cursorHidden);
    EXPECT_EQ(shows, 1);
}

TEST_F(WindowOptionsTest, FlagsApplyCursorVsyncAndResizing) {
    static bool resizable = false;
    static int swap = -1;
    g_ShellView.setResizable = [](bool r) { resizable = r; };
    g_ShellView.setSwapInterval = [](int32_t i) { swap = i; };
    g_GeneralInfo.infoFlags = 0x40 | 0x2 | 0x100;
    Shell_SetWindowOptions();
    EXPECT_TRUE(resizable);
    EXPECT_EQ(swap, 1);
    EXPECT_TRUE(g_WindowShell.cursorHidden);
    EXPECT_TRUE(g_WindowShell.flag100Note);
    EXPECT_TRUE(g_WindowShell.windowOptionsSet);
}

TEST_F(WindowOptionsTest, FullScreenSwitchOnlyWhenAllowed) {
    Shell_SafeToggleFullScreen();
    EXPECT_FALSE(g_WindowShell.fullScreen);
    g_GeneralInfo.infoFlags = 0x80;
    Shell_SafeToggleFullScreen();
    EXPECT_TRUE(g_WindowShell.fullScreen);
    Shell_UpdateRoomSize(1024, 768);  // while in full screen: applied on leaving it
    EXPECT_TRUE(g_WindowShell.needsResize);
    Shell_SafeToggleFullScreen();
    EXPECT_FALSE(g_WindowShell.fullScreen);
    EXPECT_FALSE(g_WindowShell.needsResize);
}

TEST_F(WindowOptionsTest, FocusIsThePauseRequest) {
    Shell_FocusChanged(false);
    EXPECT_TRUE(g_Shell.systemPauseRequested);
    Shell_FocusChanged(true);
    EXPECT_FALSE(g_Shell.systemPauseRequested);
}

TEST_F(WindowOptionsTest, AboutTextNamesTheGameVersionAndNotice) {
    g_WindowShell.majorVersion = 1;
    g_WindowShell.minorVersion = 2;
    g_WindowShell.buildVersion = 3;
    Shell_PropagateGameName("Demo");
    Shell_PropagateCopyright("(c) Demo makers");
    EXPECT_EQ(Shell_AboutText(), "Demo 1.2.3\n(c) Demo makers\n");
    Shell_PropagateCopyright(nullptr);
    EXPECT_NE(Shell_AboutText().find("Demo 1.2.3\n"), std::string::npos);
}

TEST(FullScreenBlitGeometry, ProportionalQuadAndStrip) {
    BlitRect q = Texture_ProportionalQuad(1024, 512, 800, 600);
    EXPECT_FLOAT_EQ(q.x0, 0.0f);
    EXPECT_FLOAT_EQ(q.y0, 100.0f);
    EXPECT_FLOAT_EQ(q.x1, 800.0f);
    EXPECT_FLOAT_EQ(q.y1, 500.0f);
    BlitRect s = Texture_ProportionalStrip(1024, 512, 800, 600);
    EXPECT_NEAR(s.y0, 0.6666667f, 1e-6);
    EXPECT_NEAR(s.y1, -0.6666667f, 1e-6);
    BlitRect square = Texture_ProportionalQuad(64, 64, 300, 300);
    EXPECT_FLOAT_EQ(square.x0, 0.0f);
    EXPECT_FLOAT_EQ(square.y1, 300.0f);
    BlitRect tall = Texture_ProportionalStrip(100, 400, 800, 600);
    EXPECT_NEAR(tall.x1, 0.25f / (800.0f / 600.0f), 1e-6);
    EXPECT_FLOAT_EQ(tall.y0, 1.0f);
}

// The picture the blit would draw, worked out on the CPU (the window's
// background behind the splash): a 4 x 2 picture of distinct pixels into
// 6 x 5 is 6 x 3 in the middle, opaque black above and below, each pixel
// the nearest of the source.
TEST(FullScreenBlitGeometry, ProportionalPictureIsTheQuadFilledByNearestPixels) {
    std::vector<uint8_t> src;
    for (int i = 0; i < 8; ++i) src.insert(src.end(), {uint8_t(10 * i), uint8_t(100 + i), 7, 200});
    const std::vector<uint8_t> out = Texture_ProportionalPicture(src, 4, 2, 6, 5);
    ASSERT_EQ(out.size(), 6u * 5 * 4);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) {
            SCOPED_TRACE("pixel " + std::to_string(x) + "," + std::to_string(y));
            const uint8_t* p = &out[(y * 6 + x) * 4];
            if (y < 1 || y >= 4) {
                EXPECT_EQ(std::vector<uint8_t>(p, p + 4), (std::vector<uint8_t>{0, 0, 0, 255}));
                continue;
            }
            const int sx = x * 4 / 6, sy = (y - 1) * 2 / 3;
            EXPECT_EQ(std::vector<uint8_t>(p, p + 4), std::vector<uint8_t>(&src[(sy * 4 + sx) * 4], &src[(sy * 4 + sx) * 4] + 4));
        }
    // No picture to draw: all black.
    EXPECT_EQ(Texture_ProportionalPicture({}, 0, 0, 2, 1), (std::vector<uint8_t>{0, 0, 0, 255, 0, 0, 0, 255}));
}

}  // namespace
