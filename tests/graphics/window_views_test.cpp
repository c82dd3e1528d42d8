// The view under a window point, window points in room coordinates, the
// per-device mouse queries and the window settings.
#include <gtest/gtest.h>

#include "gamedata/general_info.h"
#include "graphics/graphics_backend.h"
#include "graphics/graphics_state.h"
#include "graphics/surfaces.h"
#include "graphics/textures.h"
#include "graphics/window_mapping.h"
#include "platform/input_state.h"

namespace {

// Checks which view lies under a window point, and the room coordinates that the mapping and the
// mouse queries give for it. The fixture replaces the room hooks with lambdas that read the two
// globals here, so a test can hide a view or take the room away in mid-run. Points then pass
// through the recorded views, or through the room's size when none is recorded. TearDown restores
// the hooks and the other globals.
bool g_hasRoom = true;
bool g_visible[8] = {true, true, true, true, true, true, true, true};

class WindowViews : public ::testing::Test {
protected:
    void SetUp() override {
        // Saved before the hooks are overwritten, since TearDown puts this copy back.
        m_saved = g_DisplayRoomHooks;
        g_DisplayRoomHooks.hasRoom = [] { return g_hasRoom; };
        g_DisplayRoomHooks.roomSize = [](int32_t* w, int32_t* h) { *w = 400, *h = 200; };
        g_DisplayRoomHooks.viewVisible = [](int32_t n) { return g_visible[n]; };
        g_hasRoom = true;
        for (bool& v : g_visible) v = true;
        GR_InitDisplayMapping();
        g_GeneralInfo.newFormat = false;
        g_GraphicsBackEnd.keepAspect = false;
        g_ApplicationSurface = kNoApplicationSurface;
        g_BackBufferWidth = 200;
        g_BackBufferHeight = 100;
        IO_Init();
    }
    void TearDown() override {
        g_DisplayRoomHooks = m_saved;
        g_GraphicsBackEnd = GraphicsBackEnd{};
        g_BackBufferWidth = 1024;
        g_BackBufferHeight = 768;
        g_DisplayMapping = DisplayMapping{};
        IO_Init();
    }
    // Two side-by-side views of 100 x 100 pixels, each showing a 200 x 200
    // room area: view 0 at room (0, 0), view 1 at room (1000, 0).
    static void TwoViews() {
        // Both views show two room units per pixel, so window x maps to 2x in view 0 and to 1000 +
        // 2(x - 100) in view 1.
        GR_RecordViewPort(0, -1, -1, 0, 0, 100, 100, 0, 0, 200, 200, 0);
        GR_RecordViewPort(1, -1, -1, 100, 0, 100, 100, 1000, 0, 200, 200, 0);
    }
    DisplayRoomHooks m_saved;
};

TEST_F(WindowViews, FindsTheViewUnderThePoint) {
    TwoViews();
    struct Case { int32_t wx, wy, view, rx, ry; } cases[] = {
        {10, 10, 0, 20, 20},
        {150, 50, 1, 1100, 100},
        {99, 99, 0, 198, 198},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GR_FindViewAtWindowPoint(c.wx, c.wy), c.view) << c.wx;
        int32_t x = -1, y = -1;
        GR_MapWindowToRoom(c.wx, c.wy, &x, &y);
        EXPECT_EQ(x, c.rx);
        EXPECT_EQ(y, c.ry);
    }
    // A view drawn into a surface, or hidden in the room, is no candidate.
    GR_RecordViewPort(1, 3, -1, 100, 0, 100, 100, 1000, 0, 200, 200, 0);
    EXPECT_EQ(GR_FindViewAtWindowPoint(150, 50), -1);
    g_visible[0] = false;
    EXPECT_EQ(GR_FindViewAtWindowPoint(10, 10), -1);
    g_hasRoom = false;
    // View 0 is made visible again so that only the absent room can account for the -1.
    g_visible[0] = true;
    EXPECT_EQ(GR_FindViewAtWindowPoint(10, 10), -1);
}

TEST_F(WindowViews, APointOffEveryViewMapsThroughTheLowestCandidate) {
    // View 2 maps one to one, so (150, 80) comes out unchanged, beyond the view's edges; view 5
    // would give x = 500 + (150 - 50) = 600.
    GR_RecordViewPort(2, -1, -1, 0, 0, 50, 50, 0, 0, 50, 50, 0);
    GR_RecordViewPort(5, -1, -1, 50, 0, 50, 50, 500, 0, 50, 50, 0);
    int32_t x = 0, y = 0;
    GR_MapWindowToRoom(150, 80, &x, &y);   // under neither view
    EXPECT_EQ(GR_FindViewAtWindowPoint(150, 80), -1);
    EXPECT_EQ(x, 150);                     // through view 2
    EXPECT_EQ(y, 80);
}

TEST_F(WindowViews, WithoutViewsTheRoomStretchesOverTheWindow) {
    int32_t x = 0, y = 0;
    GR_MapWindowToRoom(100, 50, &x, &y);
    // The 400x200 room fills the 200x100 window, so coordinates double; with no room the window
    // point comes back as it is.
    EXPECT_EQ(x, 200);
    EXPECT_EQ(y, 100);
    g_hasRoom = false;
    GR_MapWindowToRoom(100, 50, &x, &y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 50);
}

TEST_F(WindowViews, MouseQueriesPerDevice) {
    TwoViews();
    g_IOState.mouseX[0] = 10, g_IOState.mouseY[0] = 20;
    g_IOState.mouseX[3] = 150, g_IOState.mouseY[3] = 50;
    EXPECT_EQ(GR_MouseGetX(), 10);
    EXPECT_EQ(GR_MouseGetY(), 20);
    // View 1 is used although the pointer is outside its port, so the offset is negative: (10 -
    // 100) * 2 = -180.
    EXPECT_EQ(GR_ViewMouseGetX(1), 1000 - 180);   // device 0 through view 1
    EXPECT_EQ(GR_ViewsMouseGetX(0), 20);
    EXPECT_EQ(GR_ViewsMouseGetY(0), 40);
    EXPECT_EQ(GR_ViewsMouseGetX(3), 1100);
    // Device numbers out of range, 10 and -1, give 0 rather than a position.
    EXPECT_EQ(GR_ViewsMouseGetX(10), 0);
    EXPECT_EQ(GR_ViewsMouseGetY(-1), 0);
    g_hasRoom = false;
    // Without a room there is nothing to map through, so device 3's raw window x is returned.
    EXPECT_EQ(GR_ViewsMouseGetX(3), 150);
}

TEST_F(WindowViews, WindowSettings) {
    GR_SetWindowColour(0x12345678u);
    EXPECT_EQ(GR_GetWindowColour(), 0x345678u);
    GR_SetWindowMinWidth(100);
    GR_SetWindowMaxHeight(300);
    EXPECT_EQ(g_DisplayMapping.minWidth, 100);
    EXPECT_EQ(g_DisplayMapping.maxHeight, 300);
    // Nothing set this limit, so it still holds the -1 it had after SetUp: each setter changes its
    // own field only.
    EXPECT_EQ(g_DisplayMapping.maxWidth, -1);
}

}  // namespace
