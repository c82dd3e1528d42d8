// Letterbox edges and the window/room mapping through view records.
#include <gtest/gtest.h>

#include "graphics/graphics_backend.h"
#include "graphics/graphics_state.h"
#include "graphics/surfaces.h"
#include "graphics/textures.h"
#include "graphics/window_mapping.h"

namespace {

// Checks where the application surface lands in the window and how points pass between window and
// room through recorded views. The mapping code takes its input from globals: the back buffer
// size, the aspect setting, the application surface and the view records. Each test sets the ones
// it needs, and TearDown puts them back so that no test depends on the order of running.
class WindowMapping : public ::testing::Test {
protected:
    void SetUp() override {
        GR_InitDisplayMapping();
        g_GraphicsBackEnd.keepAspect = true;
    }
    void TearDown() override {
        GR_Surface_FreeAll();
        g_GraphicsBackEnd = GraphicsBackEnd{};
        g_ApplicationSurface = kNoApplicationSurface;
        g_BackBufferWidth = 1024;
        g_BackBufferHeight = 768;
        g_DisplayMapping = DisplayMapping{};
    }
};

// For 640x480 in 1280x800 the height limits the scale to 800 / 480, so the width is 1066.67. The
// left edge, 213.33 / 2, truncates to 106, and the right is 106 + 1066 = 1172.
TEST_F(WindowMapping, LetterboxKeepsTheSurfaceProportions) {
    struct Case {
        int32_t sw, sh, W, H;
        bool keepAspect;
        int32_t l, t, r, b;
    } cases[] = {
        {640, 480, 1280, 800, true, 106, 0, 1172, 800},
        {640, 480, 1000, 1000, true, 0, 125, 1000, 875},
        {640, 480, 640, 480, true, 0, 0, 640, 480},
        {640, 480, 1280, 800, false, 0, 0, 1280, 800},
    };
    for (const Case& c : cases) {
        // The application surface's size is cached when it is made or resized.
        GR_Surface_FreeAll();
        g_ApplicationSurface = GR_Surface_Create(c.sw, c.sh, -1);
        ASSERT_TRUE(GR_Surface_Resize(g_ApplicationSurface, c.sw, c.sh));
        g_BackBufferWidth = c.W;
        g_BackBufferHeight = c.H;
        g_GraphicsBackEnd.keepAspect = c.keepAspect;
        int32_t l, t, r, b;
        GR_GetLetterbox(&l, &t, &r, &b);
        EXPECT_EQ(l, c.l) << c.W << "x" << c.H;
        EXPECT_EQ(t, c.t);
        EXPECT_EQ(r, c.r);
        EXPECT_EQ(b, c.b);
    }
}

TEST_F(WindowMapping, RoomAndWindowMapThroughAViewAndBack) {
    g_GraphicsBackEnd.keepAspect = false;
    g_BackBufferWidth = 200;
    g_BackBufferHeight = 100;
    g_ApplicationSurface = kNoApplicationSurface;
    // The window's 200x100 shows the room's 100x50 at (50, 50), so a window step is half a room
    // step: x = 50 + 100 / 2 = 100, y = 50 + 50 / 2 = 75.
    GR_RecordViewPort(0, -1, -1, 0, 0, 200, 100, 50, 50, 100, 50, 0);
    int32_t x = -1, y = -1;
    GR_MapWindowToView(0, 100, 50, &x, &y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 75);
    GR_MapRoomToWindow(0, &x, &y, 100, 75);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 50);
    // An unused record maps nothing (window to view) or keeps the point.
    x = y = 9;
    GR_MapWindowToView(3, 1, 1, &x, &y);
    EXPECT_EQ(x, 9);
    GR_MapRoomToWindow(3, &x, &y, 4.6f, 5.2f);
    // Room points are rounded to the nearest pixel: 4.6 gives 5, where truncation would give 4.
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 5);
}

TEST_F(WindowMapping, WindowColourKeepsOnlyItsLowBytes) {
    GR_SetWindowColour(0x12345678u);
    EXPECT_EQ(GR_GetWindowColour(), 0x345678u);
}

}  // namespace
