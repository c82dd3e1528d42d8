// Views of older game data following an instance (border, centring, room
// clamp, speed limit), the view-port records and port scale, the view camera
// cache, the display size of a starting room and the GUI matrices.
#include <gtest/gtest.h>

#include "gamedata/general_info.h"
#include "graphics/camera_views.h"
#include "graphics/graphics_backend.h"
#include "graphics/textures.h"
#include "graphics/window_mapping.h"
#include "room/display_size.h"
#include "room/room.h"
#include "room/room_draw.h"
#include "services/gui_projection.h"
#include "services/gui_settings.h"
#include "world/instance.h"

namespace {

class RoomViewsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_savedFormat = g_GeneralInfo.newFormat;
        g_GeneralInfo.newFormat = false;
        m_instance = new CInstance(100001, -1, false, 0.0f, 0.0f);
        InstanceIdMap::Add(m_instance);
    }
    void TearDown() override {
        InstanceIdMap::Remove(m_instance);
        delete m_instance;
        g_GeneralInfo.newFormat = m_savedFormat;
        g_DisplayMapping.portScaleX = g_DisplayMapping.portScaleY = 1.0f;
        GR_ClearAllViewPorts();
    }
    RoomView& View(int n) { return *m_room.m_pViews[n]; }
    // View 0 follows the instance at (x, y) once.
    float FollowOnce(float x, float y) {
        m_instance->i_x() = x;
        m_instance->i_y() = y;
        Room_FollowView(&m_room, 0);
        return View(0).xview;
    }

    CRoom m_room;
    CInstance* m_instance = nullptr;
    bool m_savedFormat = false;
};

TEST_F(RoomViewsTest, FollowingKeepsTheBorderClampsToTheRoomAndLimitsTheSpeed) {
    RoomView& v = View(0);
    v.visible = 1;
    v.object = 100001;
    // A view wider than the room ends at a negative x.
    m_room.m_width = 600;
    v.wview = 800;
    EXPECT_FLOAT_EQ(FollowOnce(100, 10), -200.0f);
    // A border of half the view or more centres the instance.
    m_room.m_width = 4000;
    v.wview = 200, v.xview = 0, v.hborder = 100;
    EXPECT_FLOAT_EQ(FollowOnce(1000, 10), 900.0f);
    // At most 4 pixels a frame towards a target 10 to the right.
    v.hborder = 32, v.xview = 100, v.hspeed = 4;
    EXPECT_FLOAT_EQ(FollowOnce(100 + 200 - 32 + 10, 10), 104.0f);
    EXPECT_FLOAT_EQ(FollowOnce(100 + 200 - 32 + 10, 10), 108.0f);
    // A followed id that names no live instance leaves the view.
    v.object = 100999;
    EXPECT_FLOAT_EQ(FollowOnce(0, 0), 108.0f);
}

TEST_F(RoomViewsTest, PortRecordsAndScaleFollowTheVisiblePorts) {
    m_room.m_enableViews = 1;
    View(0) = RoomView{};
    View(0).visible = 1, View(0).wport = 160, View(0).hport = 240;
    View(1) = View(0);
    View(1).xport = 160;
    g_RoomDrawState.widthInUse = 640, g_RoomDrawState.heightInUse = 480;
    Room_UpdateViews(&m_room);
    EXPECT_FLOAT_EQ(g_DisplayMapping.portScaleX, 2.0f);
    EXPECT_FLOAT_EQ(g_DisplayMapping.portScaleY, 2.0f);
    EXPECT_TRUE(g_DisplayMapping.records[1].inUse);
    EXPECT_FLOAT_EQ(g_DisplayMapping.records[1].portX, 160.0f);
    EXPECT_FALSE(g_DisplayMapping.records[2].inUse);
    m_room.m_enableViews = 0;
    Room_UpdateViews(&m_room);
    EXPECT_FALSE(g_DisplayMapping.records[0].inUse);
}

TEST_F(RoomViewsTest, CachedCamerasMatchWithinTheEpsilon) {
    ViewCameraCache_Clear();
    CCamera camera;
    camera.SetViewX(10), camera.SetViewY(20), camera.SetViewWidth(320), camera.SetViewHeight(240);
    EXPECT_EQ(ViewCameraCache_Find(10, 20, 320, 240, 0), nullptr);
    ViewCameraCache_Store(&camera);
    const CCamera* found = ViewCameraCache_Find(10, 20, 320, 240, 0);
    ASSERT_NE(found, nullptr);
    EXPECT_FLOAT_EQ(found->GetViewWidth(), 320.0f);
    EXPECT_EQ(ViewCameraCache_Find(10.001f, 20, 320, 240, 0), nullptr);
    ViewCameraCache_Clear();
}

class DisplaySizeTest : public ::testing::Test {
protected:
    void SetUp() override { m_saved = g_GraphicsBackEnd; }
    void TearDown() override { g_GraphicsBackEnd = m_saved; }
    GraphicsBackEnd m_saved;
};

TEST_F(DisplaySizeTest, RoomOrPortsWithinTheDisplay) {
    g_GraphicsBackEnd.displayWidth = 1920, g_GraphicsBackEnd.displayHeight = 1080;
    CRoom room;
    room.m_width = room.m_height = 3000;
    Room_UpdateDisplaySize(&room);
    int32_t w = 0, h = 0;
    GR_GetScreenSize(&w, &h);
    EXPECT_EQ(w, 1920);
    EXPECT_EQ(h, 1080);
    room.m_enableViews = 1;
    Room_UpdateDisplaySize(&room);   // no visible view
    GR_GetScreenSize(&w, &h);
    EXPECT_EQ(w, 8);
    EXPECT_EQ(h, 8);
    room.m_pViews[2]->visible = 1;
    room.m_pViews[2]->xport = 100, room.m_pViews[2]->wport = 200;
    room.m_pViews[2]->yport = 0, room.m_pViews[2]->hport = 50;
    Room_UpdateDisplaySize(&room);   // measured from the origin
    GR_GetScreenSize(&w, &h);
    EXPECT_EQ(w, 300);
    EXPECT_EQ(h, 50);
}

class GuiMatricesTest : public ::testing::Test {
protected:
    void SetUp() override {
        GUI_ResetSettings();
        m_savedBack[0] = g_BackBufferWidth, m_savedBack[1] = g_BackBufferHeight;
        g_BackBufferWidth = 640, g_BackBufferHeight = 480;
    }
    void TearDown() override {
        GUI_ResetSettings();
        g_BackBufferWidth = m_savedBack[0], g_BackBufferHeight = m_savedBack[1];
    }
    int32_t m_savedBack[2] = {0, 0};
};

TEST_F(GuiMatricesTest, MaximisedWithScalesPutsGuiOriginAtTheTopLeft) {
    const float scales[2] = {2.0f, 2.0f};
    GUI_SetMaximise(2, scales);
    float gui[16], inv[16], xs, ys, xo, yo;
    GUI_BuildMatrices(gui, inv, &xs, &ys, &xo, &yo);
    EXPECT_FLOAT_EQ(xo, -320.0f);
    EXPECT_FLOAT_EQ(yo, -240.0f);
    // GUI (0, 0) lands on the window's top-left corner (origin at the centre).
    EXPECT_FLOAT_EQ(gui[12], -320.0f);
    // Window pixel (100, 60) is GUI (50, 30).
    EXPECT_FLOAT_EQ(inv[0] * 100 + inv[12], 50.0f);
    EXPECT_FLOAT_EQ(inv[5] * 60 + inv[13], 30.0f);
    int32_t rect[4];
    GUI_VisibleRect(xs, ys, xo, yo, rect);
    EXPECT_EQ(rect[0], 0);
    EXPECT_EQ(rect[2], 320);
    EXPECT_EQ(rect[3], 240);
}

TEST_F(GuiMatricesTest, SetSizeScalesToTheGameArea) {
    GUI_SetSize(320, 240);
    float gui[16], inv[16], xs, ys, xo, yo;
    GUI_BuildMatrices(gui, inv, &xs, &ys, &xo, &yo);
    EXPECT_FLOAT_EQ(xs, 2.0f);
    EXPECT_FLOAT_EQ(ys, 2.0f);
    EXPECT_FLOAT_EQ(inv[0] * 640 + inv[12], 320.0f);
}

}  // namespace
