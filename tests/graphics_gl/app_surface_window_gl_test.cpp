// The room drawn straight into the window in the application surface's
// place: a small game whose events read and target the application surface
// mid-frame (its Draw, Draw End and Draw GUI events) sees the same pixels,
// and leaves the same window, whether the window stands in for the surface
// or the room is drawn into the surface and copied.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "graphics/draw_settings.h"
#include "graphics/graphics_state.h"
#include "graphics/pixel_transfer.h"
#include "graphics/primitives.h"
#include "graphics/render_state.h"
#include "graphics/window_mapping.h"
#include "graphics_gl/app_surface_world.h"
#include "graphics_gl/back_end_fixture.h"

namespace app_surface_window_gl_test {

namespace {

constexpr int32_t kDraw = 8, kDrawStep = 0, kDrawEnd = 73, kDrawGui = 64;
constexpr int kSize = 64;   // the back end's window

using Pixels = std::vector<uint8_t>;

class AppSurfaceWindowGL : public AppSurfaceWorldGL {
protected:
    void SetUp() override {
        SetUpRoom(kSize);
        Kind(0, "obj_reader", {{kDraw, kDrawStep}, {kDraw, kDrawEnd}, {kDraw, kDrawGui}});
        Spawn(0, 0, 0);
    }

    struct Frames {
        std::vector<Pixels> seen;   // what the events read, in order
        Pixels window;
        bool stoodIn = false;       // the window stood in for the surface in the Draw event
    };

    // Two frames of the game; the events' reads and the window after each.
    Frames Play(bool inWindow, bool drawOff) {
        g_AppSurfaceInWindow = inWindow;
        Frames f;
        const int32_t other = GR_Surface_Create(kSize, kSize, -1);
        On(0, kDraw, kDrawStep, [&](CInstance*, CInstance*) {
            f.stoodIn = f.stoodIn || GR_Surface_WindowStandsFor() == g_ApplicationSurface;
            GR_SetDrawColour(0x00FF00);
            GR_DrawRectangle(false, 4, 4, 20, 12);
            f.seen.push_back(TakePixels(GR_Surface_GrabRGBA(g_ApplicationSurface, 0, 0, kSize, kSize), kSize, kSize));
            // The surface drawn into another, then into itself as a nested target.
            GR_Surface_SetTarget(0, other);
            GR_DrawClear(0xFF000000u);
            GR_Surface_DrawExt(g_ApplicationSurface, 8, 8, 0.5f, 0.5f, 0, 0xFFFFFF, 1);
            GR_Surface_SetTarget(0, g_ApplicationSurface);
            GR_SetDrawColour(0x0000FF);
            GR_DrawRectangle(false, 30, 30, 40, 40);
            GR_Surface_ResetTarget();
            GR_Surface_ResetTarget();
            GR_Surface_DrawExt(other, 40, 2, 0.25f, 0.25f, 0, 0xFFFFFF, 1);
        });
        On(0, kDraw, kDrawEnd, [&](CInstance*, CInstance*) {
            f.seen.push_back(TakePixels(GR_Surface_GrabRGBA(g_ApplicationSurface, 10, 10, 30, 30), 30, 30));
            GR_SetDrawColour(0xFF00FF);
            GR_DrawRectangle(false, 50, 50, 60, 60);
            if (drawOff) g_GuiSettings.surfaceDrawAutomatically = 0;
        });
        On(0, kDraw, kDrawGui, [&](CInstance*, CInstance*) {
            GR_SetDrawColour(0xFFFF00);
            GR_DrawRectangle(false, 0, 0, 6, 6);
            f.seen.push_back(TakePixels(GR_Surface_GrabRGBA(g_ApplicationSurface, 0, 0, kSize, kSize), kSize, kSize));
            GR_Surface_DrawExt(g_ApplicationSurface, 32, 0, 0.25f, 0.25f, 0, 0xFFFFFF, 1);
        });
        for (int frame = 0; frame < 2; ++frame) {
            GR_Clear(0xFF000000u, 0, 3, 1.0f);
            Room_Draw(m_room);
            FlushVerts();
            f.window = TakePixels(GR_ReadBackbufferPixels(0, 0, kSize, kSize), kSize, kSize);
            g_GuiSettings.surfaceDrawAutomatically = 1;
        }
        GR_Surface_Free(other, true);
        GR_Surface_Free(g_ApplicationSurface, true);
        g_ApplicationSurface = kNoApplicationSurface;
        return f;
    }
};

TEST_F(AppSurfaceWindowGL, ReadsTargetsAndTheWindowMatchTheCopiedSurface) {
    for (bool drawOff : {false, true}) {
        SCOPED_TRACE(drawOff ? "automatic draw turned off in Draw End" : "automatic draw on");
        const Frames copied = Play(false, drawOff);
        const Frames direct = Play(true, drawOff);
        EXPECT_FALSE(copied.stoodIn);
        EXPECT_TRUE(direct.stoodIn);
        ASSERT_EQ(copied.seen.size(), 6u);
        ASSERT_EQ(direct.seen.size(), copied.seen.size());
        for (size_t k = 0; k < copied.seen.size(); ++k) {
            ASSERT_FALSE(copied.seen[k].empty());
            EXPECT_TRUE(direct.seen[k] == copied.seen[k]) << "read " << k;
        }
        ASSERT_FALSE(copied.window.empty());
        EXPECT_TRUE(direct.window == copied.window);
        // The reads saw the room: its colour and the Draw event's rectangles.
        const uint8_t* centre = copied.seen[0].data() + (static_cast<size_t>(10) * kSize + 10) * 4;
        EXPECT_EQ(centre[1], 255);
        // What Draw End drew after its read went into the surface (a read
        // once bound the level below the target again), and so to the window.
        const uint8_t* late = copied.window.data() + (static_cast<size_t>(55) * kSize + 55) * 4;
        if (!drawOff) {
            EXPECT_TRUE(late[0] == 255 && late[1] == 0 && late[2] == 255);
        }
    }
}

}  // namespace

}  // namespace app_surface_window_gl_test
