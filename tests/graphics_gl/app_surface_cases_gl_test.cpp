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

#include "graphics/graphics_state.h"
#include "graphics/matrix_state.h"
#include "graphics/pixel_transfer.h"
#include "graphics/primitives.h"
#include "graphics/primitives_widgets.h"
#include "graphics/render_state.h"
#include "graphics/shader_table.h"
#include "graphics/texture_draw.h"
#include "graphics/window_mapping.h"
#include "graphics_gl/back_end_fixture.h"
#include "room/room_draw.h"
#include "runner/step_world_fixture.h"
#include "services/gui_settings.h"

namespace app_surface_cases_gl_test {

namespace {

constexpr int32_t kDraw = 8, kDrawStep = 0, kDrawEnd = 73, kPreDraw = 76, kDrawGui = 64;
constexpr int kSize = 64;

using BackEnd = AlphaWindowBackEnd;
using Bytes = std::vector<uint8_t>;

// What one play of a case saw.
struct Seen {
    std::vector<Bytes> reads;     // in the order the events made them
    std::vector<Bytes> windows;   // the window after each frame
    bool stoodIn = false;         // the window stood in for the surface in some frame
    int32_t handOvers = 0;
};

// The surfaces and the texture a case works with, made before the frames.
struct World {
    int32_t other = -1, beside = -1;
    int32_t appTexture = -1;   // the application surface's texture, kept from the step
    Seen* seen = nullptr;
    void Read(Bytes b) { seen->reads.push_back(std::move(b)); }
    void ReadScreen() { Read(TakePixels(GR_ReadBackbufferPixels(0, 0, kSize, kSize), kSize, kSize)); }
    void ReadPixel(int x, int y) {
        const uint32_t c = GR_GetPixel(x, y);
        Bytes b(4);
        std::memcpy(b.data(), &c, 4);
        Read(b);
    }
    void ReadSurface(int32_t id) { Read(TakePixels(GR_Surface_GrabRGBA(id, 0, 0, kSize, kSize), kSize, kSize)); }
};

using Event = std::function<void(World&)>;

struct Case {
    const char* name;
    Event preDraw, draw, drawEnd, gui, step;
    bool standsIn = true;    // the window stands in (with the shortcut on)
    bool handsOver = false;  // and hands the frame over to the surface
};

// A red bar across rows 1..4 near the top-left: a read right side up has it
// in its first rows.
void RedBar() {
    GR_SetDrawColour(0x0000FF);
    GR_DrawRectangle(false, 2, 1, 12, 4);
}

bool RedAt(const Bytes& b, int x, int y) {
    if (b.size() < static_cast<size_t>(kSize) * kSize * 4) return false;
    const uint8_t* p = b.data() + (static_cast<size_t>(y) * kSize + x) * 4;
    return p[0] == 255 && p[1] == 0 && p[2] == 0;
}

// A shader that reads gl_FragCoord: never drawn with here, only set and reset.
const char* const kRowsFragment = "void main() { gl_FragColor = vec4(gl_FragCoord.y / 64.0); }\n";

class AppSurfaceCasesGL : public StepWorld {
protected:
    static void SetUpTestSuite() { BackEnd::Start(); }
    static void TearDownTestSuite() { BackEnd::End(); }

    void SetUp() override {
        ASSERT_TRUE(BackEnd::Started());
        StepWorld::SetUp();
        Textures_ResetTargetStack();
        ASSERT_TRUE(Textures_PushTargetLevel());
        m_room->m_width = m_room->m_height = kSize;
        m_room->m_showColour = 1;
        m_room->m_colour = 0x402010;
        m_room->m_enableViews = 0;
        m_room->m_clearDisplay = 1;
        g_DisplayMapping.appSurfaceWanted = true;
        g_GuiSettings.surfaceDrawAutomatically = 1;
        Kind(0, "obj_probe", {{kDraw, kPreDraw}, {kDraw, kDrawStep}, {kDraw, kDrawEnd}, {kDraw, kDrawGui}});
        Spawn(0, 0, 0);
    }
    void TearDown() override {
        while (GR_Surface_ResetTarget()) {
        }
        Shader_SetWanted(nullptr);
        GR_Surface_FreeAll();
        g_ApplicationSurface = kNoApplicationSurface;
        g_AppSurfaceInWindow = true;
        g_GuiSettings.surfaceDrawAutomatically = 1;
        StepWorld::TearDown();
    }

    Seen Play(const Case& c, bool inWindow) {
        g_AppSurfaceInWindow = inWindow;
        Seen seen;
        World w;
        w.seen = &seen;
        w.other = GR_Surface_Create(kSize, kSize, -1);
        w.beside = GR_Surface_Create(kSize, kSize, -1);
        auto hook = [&](int32_t sub, const Event& e) {
            On(0, kDraw, sub, [&, sub](CInstance*, CInstance*) {
                if (sub == kDrawStep)
                    seen.stoodIn = seen.stoodIn || GR_Surface_WindowStandsFor() == g_ApplicationSurface;
                if (e) e(w);
            });
        };
        hook(kPreDraw, c.preDraw);
        hook(kDrawStep, c.draw);
        hook(kDrawEnd, c.drawEnd);
        hook(kDrawGui, c.gui);
        const int32_t handOvers = g_GraphicsBackEnd.windowHandOvers;
        for (int frame = 0; frame < 3; ++frame) {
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
            g_GuiSettings.surfaceDrawAutomatically = 1;
            Shader_SetWanted(nullptr);
            RenderStateManager::SetRenderState(RS_STENCILENABLE, 0);
            RenderStateManager::SetRenderState(RS_CULLMODE, 0);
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
    static CShader rowsShader;
    rowsShader.texts[3] = kRowsFragment;
    const std::vector<Case> cases = {
        {"screen reads in the draw events",
         nullptr,
         [](World& w) {
             RedBar();
             w.ReadScreen();
             w.ReadPixel(5, 2);
             // Read while another surface is the target: that surface's rows.
             GR_Surface_SetTarget(0, w.other);
             RedBar();
             w.ReadScreen();
             GR_Surface_ResetTarget();
         },
         [](World& w) { w.ReadScreen(); },
         nullptr, nullptr},
        {"surface reads between draws, some with nothing drawn since the last",
         nullptr,
         [](World& w) {
             RedBar();
             w.ReadSurface(g_ApplicationSurface);
             w.ReadSurface(g_ApplicationSurface);
             GR_SetDrawColour(0x00FF00);
             GR_DrawRectangle(false, 20, 20, 40, 30);
             w.ReadSurface(g_ApplicationSurface);
             GR_DrawRectangle(false, 40, 40, 50, 50);
         },
         [](World& w) { w.ReadSurface(g_ApplicationSurface); },
         nullptr, nullptr},
        {"the projection read and a projection set",
         nullptr,
         [](World& w) {
             float saved[16], half[16];
             std::memcpy(saved, GR_Matrix_Get(MATRIX_PROJECTION), sizeof saved);
             Bytes b(sizeof saved);
             std::memcpy(b.data(), saved, sizeof saved);
             w.Read(b);
             std::memcpy(half, saved, sizeof half);
             half[0] *= 0.5f;
             half[5] *= 0.75f;
             GR_Matrix_Set(MATRIX_PROJECTION, half);
             GR_SetDrawColour(0x00FFFF);
             GR_DrawRectangle(false, 4, 4, 30, 20);
             GR_DrawTriangle(false, 10, 40, 30, 44, 12, 60);
             GR_Matrix_Set(MATRIX_PROJECTION, saved);
             w.ReadScreen();
         },
         nullptr, nullptr, nullptr},
        {"edges on pixel centres",
         nullptr,
         [](World& w) {
             GR_SetDrawColour(0xFFFFFF);
             GR_DrawRectangle(false, 3.5f, 7.5f, 20.5f, 15.5f);
             GR_DrawRectangle(true, 24.5f, 2.5f, 40.5f, 12.5f);
             GR_DrawRoundRect(true, 5, 30, 40, 50, 6, 6);
             GR_DrawLine(44.5f, 20.5f, 60.5f, 40.5f);
             GR_DrawTriangle(false, 44, 44.5f, 62, 44.5f, 50, 62.5f);
             w.ReadScreen();
         },
         nullptr, nullptr, nullptr},
        {"a surface attached beside the room's target",
         nullptr,
         [](World& w) {
             RedBar();
             GR_Surface_SetTarget(1, w.beside);
             GR_SetDrawColour(0x00FF00);
             GR_DrawRectangle(false, 20, 20, 40, 30);
         },
         nullptr,
         [](World& w) { w.ReadSurface(w.beside); },
         nullptr, true, true},
        {"the application surface drawn into itself and from a kept texture",
         nullptr,
         [](World& w) {
             RedBar();
             GR_Surface_SetTarget(0, w.other);
             GR_Texture_DrawExt(w.appTexture, 0xFFFFFF, 0, 0, 0, 0, 0.5f, 0.5f, 0, 1);
             GR_Surface_ResetTarget();
             GR_Surface_DrawExt(w.other, 32, 32, 0.5f, 0.5f, 0, 0xFFFFFF, 1);
             GR_Texture_DrawExt(w.appTexture, 0xFFFFFF, 0, 0, 40, 0, 0.25f, 0.25f, 0, 1);
             w.ReadSurface(w.other);
         },
         nullptr, nullptr, nullptr, true, true},
        {"a shader that reads its rows set in the draw event",
         nullptr,
         [](World&) {
             RedBar();
             Shader_SetWanted(&rowsShader);
             Shader_SetWanted(nullptr);
             GR_SetDrawColour(0xFF00FF);
             GR_DrawRectangle(false, 30, 30, 50, 50);
         },
         [](World& w) { w.ReadScreen(); },
         nullptr, nullptr, true, true},
        {"screen reads in the pre-draw event",
         [](World& w) {
             w.ReadPixel(3, 3);
             w.ReadScreen();
         },
         [](World&) { RedBar(); },
         nullptr, nullptr, nullptr},
        {"the stencil",
         nullptr,
         [](World& w) {
             RenderStateManager::SetRenderState(RS_STENCILENABLE, 1);
             RenderStateManager::SetRenderState(RS_STENCILFUNC, 8);
             RenderStateManager::SetRenderState(RS_STENCILPASS, 3);
             RenderStateManager::SetRenderState(RS_STENCILREF, 1);
             GR_SetDrawColour(0x0000FF);
             GR_DrawRectangle(false, 5, 5, 30, 30);
             RenderStateManager::SetRenderState(RS_STENCILFUNC, 3);
             RenderStateManager::SetRenderState(RS_STENCILPASS, 1);
             GR_SetDrawColour(0xFFFF00);
             GR_DrawRectangle(false, 0, 0, 63, 63);
             RenderStateManager::SetRenderState(RS_STENCILENABLE, 0);
             w.ReadScreen();
         },
         nullptr, nullptr, nullptr},
        {"culling both windings",
         nullptr,
         [](World& w) {
             RenderStateManager::SetRenderState(RS_CULLMODE, 1);
             GR_SetDrawColour(0x00FF00);
             GR_DrawTriangle(false, 2, 2, 30, 2, 2, 30);
             GR_DrawTriangle(false, 34, 34, 34, 62, 62, 34);
             RenderStateManager::SetRenderState(RS_CULLMODE, 0);
             w.ReadScreen();
         },
         nullptr, nullptr, nullptr},
        {"drawing in the pre-draw event with the automatic draw turned off",
         [](World&) {
             GR_SetDrawColour(0x00FF00);
             GR_DrawRectangle(false, 40, 40, 60, 60);
         },
         [](World&) { RedBar(); },
         [](World&) { g_GuiSettings.surfaceDrawAutomatically = 0; },
         nullptr, nullptr, false},
        {"the automatic draw turned off after a pre-draw read",
         [](World& w) { w.ReadPixel(1, 1); },
         [](World&) { RedBar(); },
         [](World&) { g_GuiSettings.surfaceDrawAutomatically = 0; },
         nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Seen copied = Play(c, false);
        const Seen direct = Play(c, true);
        EXPECT_FALSE(copied.stoodIn);
        EXPECT_EQ(direct.stoodIn, c.standsIn);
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
    const Case c{"reads",
                 nullptr,
                 [](World& w) {
                     RedBar();
                     w.ReadScreen();
                     w.ReadPixel(5, 2);
                     GR_Surface_SetTarget(0, w.other);
                     RedBar();
                     w.ReadScreen();
                     GR_Surface_ResetTarget();
                 },
                 nullptr, nullptr, nullptr};
    for (bool inWindow : {false, true}) {
        SCOPED_TRACE(inWindow ? "window standing in" : "surface copied");
        const Seen s = Play(c, inWindow);
        ASSERT_EQ(s.reads.size(), 9u);
        EXPECT_TRUE(RedAt(s.reads[0], 5, 2));
        EXPECT_FALSE(RedAt(s.reads[0], 5, kSize - 3));
        EXPECT_EQ(s.reads[1][0], 255);
        EXPECT_EQ(s.reads[1][1], 0);
        EXPECT_TRUE(RedAt(s.reads[2], 5, 2));
        EXPECT_FALSE(RedAt(s.reads[2], 5, kSize - 3));
    }
}

}  // namespace

}  // namespace app_surface_cases_gl_test
