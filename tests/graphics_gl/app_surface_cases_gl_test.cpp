// The room drawn straight into the window gives what the application surface
// gives, case by case: a small game whose events read the screen, read and
// set the projection, draw edges on pixel centres, attach a surface beside
// the target, sample the application surface, set a shader that reads its
// rows, test the stencil, and draw before the room, played with the window
// standing in and with the surface copied. What the events read and the
// window after each frame are the same both ways, and screen reads come out
// right side up.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "graphics_gl/app_surface_cases.h"
#include "graphics_gl/app_surface_world.h"
#include "graphics_gl/back_end_fixture.h"

namespace app_surface_cases_gl_test {

namespace {

constexpr int32_t kDraw = 8, kDrawStep = 0, kDrawEnd = 73, kPreDraw = 76, kDrawGui = 64;
using app_surface_cases::Bytes;
using app_surface_cases::Case;
using app_surface_cases::Event;
using app_surface_cases::kSize;
using app_surface_cases::World;

// What one play of a case saw.
struct Seen {
    std::vector<Bytes> reads;     // in the order the events made them
    std::vector<Bytes> windows;   // the window after each frame
    std::vector<bool> stoodIn;    // the window stood in for the surface, frame by frame
    int32_t handOvers = 0;
};

class AppSurfaceCasesGL : public AppSurfaceWorldGL {
protected:
    void SetUp() override {
        SetUpRoom(kSize);
        m_room->m_clearDisplay = 1;
        Kind(0, "obj_probe", {{kDraw, kPreDraw}, {kDraw, kDrawStep}, {kDraw, kDrawEnd}, {kDraw, kDrawGui}});
        Spawn(0, 0, 0);
    }
    void TearDown() override {
        Shader_SetWanted(nullptr);
        AppSurfaceWorldGL::TearDown();
    }

    Seen Play(const Case& c, bool inWindow) {
        g_AppSurfaceInWindow = inWindow;
        Seen seen;
        World w;
        w.reads = &seen.reads;
        w.other = GR_Surface_Create(kSize, kSize, -1);
        w.beside = GR_Surface_Create(kSize, kSize, -1);
        auto hook = [&](int32_t sub, const Event& e) {
            On(0, kDraw, sub, [&, sub](CInstance*, CInstance*) {
                if (sub == kDrawStep) seen.stoodIn.back() = GR_Surface_WindowStandsFor() == g_ApplicationSurface;
                if (e) e(w);
            });
        };
        hook(kPreDraw, c.preDraw);
        hook(kDrawStep, c.draw);
        hook(kDrawEnd, c.drawEnd);
        hook(kDrawGui, c.gui);
        const int32_t handOvers = g_GraphicsBackEnd.windowHandOvers;
        for (int frame = 0; frame < 3; ++frame) {
            seen.stoodIn.push_back(false);
            GR_Clear(0xFF000000u, 0, 3, 1.0f);
            // The step: the surfaces a case reads start each frame clear.
            for (int32_t id : {w.other, w.beside}) {
                GR_Surface_SetTarget(0, id);
                GR_DrawClear(0xFF000000u);
                GR_Surface_ResetTarget();
            }
            if (GR_Surface_Exists(g_ApplicationSurface)) w.appTexture = GR_Surface_GetTexture(g_ApplicationSurface);
            if (c.step) c.step(w);
            Room_Draw(m_room);
            FlushVerts();
            seen.windows.push_back(TakePixels(GR_ReadBackbufferPixels(0, 0, kSize, kSize), kSize, kSize));
            app_surface_cases::ResetAfterFrame();
        }
        seen.handOvers = g_GraphicsBackEnd.windowHandOvers - handOvers;
        GR_Surface_Free(w.other, true);
        GR_Surface_Free(w.beside, true);
        GR_Surface_Free(g_ApplicationSurface, true);
        g_ApplicationSurface = kNoApplicationSurface;
        return seen;
    }
};

TEST_F(AppSurfaceCasesGL, EveryCaseReadsAndShowsTheSameWithTheWindowStandingInOrNot) {
    const std::vector<Case> cases = app_surface_cases::Cases();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Seen copied = Play(c, false);
        const Seen direct = Play(c, true);
        // Each frame the window stood in for the surface, or none did, before
        // the windows and reads are compared.
        EXPECT_EQ(copied.stoodIn, std::vector<bool>(3, false));
        ASSERT_EQ(direct.stoodIn, std::vector<bool>(3, c.standsIn));
        EXPECT_EQ(direct.handOvers > 0, c.handsOver);
        ASSERT_EQ(direct.reads.size(), copied.reads.size());
        for (size_t k = 0; k < copied.reads.size(); ++k) {
            ASSERT_FALSE(copied.reads[k].empty()) << "read " << k;
            EXPECT_TRUE(direct.reads[k] == copied.reads[k]) << "read " << k;
        }
        ASSERT_EQ(direct.windows.size(), copied.windows.size());
        for (size_t k = 0; k < copied.windows.size(); ++k)
            EXPECT_TRUE(direct.windows[k] == copied.windows[k]) << "window after frame " << k;
    }
}

// Screen reads come out top row first both ways, in the room's target and in
// another surface bound as the target.
TEST_F(AppSurfaceCasesGL, ScreenReadsAreRightSideUp) {
    // The first case's draw event alone: three reads a frame.
    Case c = app_surface_cases::Cases().front();
    c.drawEnd = nullptr;
    for (bool inWindow : {false, true}) {
        SCOPED_TRACE(inWindow ? "window standing in" : "surface copied");
        const Seen s = Play(c, inWindow);
        ASSERT_EQ(s.reads.size(), 9u);
        EXPECT_TRUE(app_surface_cases::Upright(s.reads[0]));
        EXPECT_EQ(s.reads[1][0], 255);
        EXPECT_EQ(s.reads[1][1], 0);
        EXPECT_TRUE(app_surface_cases::Upright(s.reads[2]));
    }
}

}  // namespace

}  // namespace app_surface_cases_gl_test
