// The debug overlay on Mesa: the overlay mode saves and turns off the fog,
// alpha-test and lighting states (states 13, 5 and 21), the timing bars draw in
// their band, the header darkens the top of the window, and debug text uses
// tab stops and gives back the vertices of what it skips.
#include <gtest/gtest.h>

#include <array>

#include "base/resource_directory.h"
#include "gamedata/command_line.h"
#include "graphics/debug_overlay.h"
#include "graphics/frame_statistics.h"
#include "graphics/opengl/gl_functions.h"
#include "graphics/render_state.h"
#include "graphics/vertex_batch.h"
#include "graphics/view_area.h"
#include "graphics_gl/back_end_fixture.h"

namespace {

constexpr int kSize = 64;
using Rgba = std::array<uint8_t, 4>;

class DebugOverlayGL : public BackEndGLFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(s_started);
        m_flags = g_RunnerSettings.debugOverlayFlags;
        ResetVerts();
        GR_SetViewArea(0, 0, kSize, kSize, 0);
    }
    void TearDown() override {
        g_RunnerSettings.debugOverlayFlags = m_flags;
        g_pDebugFontGlyphs = nullptr;
        FlushVerts();
    }
    static Rgba Pixel(int x, int y) {
        FlushVerts();
        Rgba p{};
        g_GL.glReadPixels(x, kSize - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
        return p;
    }
    // A frame whose "Total" bar spans half the window's time scale.
    static void HalfFrame() {
        GR_TimingBarsReset();
        GR_TimingBarEnd();
        g_FrameStatistics.bars[0].end = g_FrameStatistics.bars[0].start + 33333;
    }
    int32_t m_flags = 0;
};

TEST_F(DebugOverlayGL, OverlayModeTurnsOffFogAlphaTestAndLightingByTheirOwnNumbers) {
    RenderStateManager::SetRenderState(RS_FOGENABLE, 1);
    RenderStateManager::SetRenderState(RS_ALPHATESTENABLE, 1);
    RenderStateManager::SetRenderState(RS_LIGHTINGENABLE, 1);
    RenderStateManager::SetRenderState(RS_CULLMODE, 2);
    GR_BeginOverlay2D();
    EXPECT_EQ(RenderStateManager::GetRenderState(RS_FOGENABLE), 0u);
    EXPECT_EQ(RenderStateManager::GetRenderState(RS_ALPHATESTENABLE), 0u);
    EXPECT_EQ(RenderStateManager::GetRenderState(RS_CULLMODE), 0u);
    EXPECT_EQ(RenderStateManager::GetRenderState(RS_LIGHTINGENABLE), 0u);
    EXPECT_EQ(RenderStateManager::GetRenderState(RS_BLENDENABLE), 1u);
    GR_EndOverlay2D();
    EXPECT_EQ(RenderStateManager::GetRenderState(RS_LIGHTINGENABLE), 1u);
    EXPECT_EQ(RenderStateManager::GetRenderState(RS_FOGENABLE), 1u);
    EXPECT_EQ(RenderStateManager::GetRenderState(RS_ALPHATESTENABLE), 1u);
    EXPECT_EQ(RenderStateManager::GetRenderState(RS_CULLMODE), 2u);
    RenderStateManager::SetRenderState(RS_FOGENABLE, 0);
    RenderStateManager::SetRenderState(RS_ALPHATESTENABLE, 0);
    RenderStateManager::SetRenderState(RS_LIGHTINGENABLE, 0);
    RenderStateManager::SetRenderState(RS_CULLMODE, 0);
    FlushVerts();
}

TEST_F(DebugOverlayGL, TimingBarsDrawInTheirBand) {
    GR_Clear(0xFF000000u, 0, 3, 1.0f);
    g_RunnerSettings.debugOverlayFlags = DEBUG_OVERLAY_FPS;
    HalfFrame();
    GR_DrawDebugOverlay();
    EXPECT_FLOAT_EQ(GR_GetRealFPS(), 1000000.0f / 33333.0f);
    const Rgba bar{0x80, 0, 0, 255};
    EXPECT_EQ(Pixel(8, 15), bar);        // inside the "Total" bar: y 10..20, x 0..32
    EXPECT_EQ(Pixel(8, 12), bar);
    EXPECT_EQ(Pixel(8, 22), (Rgba{0, 0, 0, 255}));   // below the band
    EXPECT_EQ(Pixel(8, 5), (Rgba{0, 0, 0, 255}));    // above it
    EXPECT_EQ(Pixel(40, 15), (Rgba{0, 0, 0, 255}));  // past the bar's end
    // The three-quarter line (rasterised on one side of x = 48 or the other).
    EXPECT_TRUE(Pixel(48, 15) == (Rgba{255, 255, 255, 255}) || Pixel(47, 15) == (Rgba{255, 255, 255, 255}));

    // With the flags clear nothing is drawn, but the rates still update.
    GR_Clear(0xFF000000u, 0, 3, 1.0f);
    g_RunnerSettings.debugOverlayFlags = 0;
    HalfFrame();
    g_FrameStatistics.bars[0].end = g_FrameStatistics.bars[0].start + 10000;
    GR_DrawDebugOverlay();
    EXPECT_FLOAT_EQ(GR_GetRealFPS(), 100.0f);
    EXPECT_EQ(Pixel(8, 15), (Rgba{0, 0, 0, 255}));
}

TEST_F(DebugOverlayGL, HeaderDarkensTheTopBand) {
    GR_Clear(0xFFFFFFFFu, 0, 3, 1.0f);
    g_RunnerSettings.debugOverlayFlags = DEBUG_OVERLAY_HEADER;
    HalfFrame();
    GR_DrawDebugOverlay();
    const Rgba p = Pixel(4, 60);   // the band is 100 pixels tall: all of this window
    EXPECT_NEAR(p[0], 63, 2);
    EXPECT_NEAR(p[2], 63, 2);
}

TEST_F(DebugOverlayGL, TextUsesTabStopsAndGivesBackUnusedVertices) {
    Resource_InitBuiltIn();
    GR_InitDebugOverlay();
    // Every glyph 5 wide and 13 tall; the space 3 wide.
    static uint8_t glyphs[kDebugFontGlyphs * 4];
    for (int k = 0; k < kDebugFontGlyphs; ++k) {
        glyphs[4 * k + 0] = static_cast<uint8_t>(k % 40 * 6);
        glyphs[4 * k + 1] = 2;
        glyphs[4 * k + 2] = 5;
        glyphs[4 * k + 3] = 13;
    }
    glyphs[2] = 3;
    g_pDebugFontGlyphs = glyphs;
    EXPECT_EQ(GR_DebugTextWidth("ab c", 100), 18);
    EXPECT_EQ(GR_DebugTextWidth("ab c", 2), 10);
    EXPECT_EQ(GR_DebugLineSpacing(), 15);
    FlushVerts();
    const int32_t before = g_VertexBatch.count;
    EXPECT_EQ(GR_DebugTextDraw(0xFFFFFFFFu, "a b", 10, 2.7f, 0, 1, 1), 13);   // pen starts at 2
    EXPECT_EQ(g_VertexBatch.count - before, 12);   // two quads, the space given back
    // A tab moves to the next multiple of 64 measured from the window's left.
    EXPECT_EQ(GR_DebugTextDraw(0xFFFFFFFFu, "a\tb", 10, 10, 20, 1, 1), 64 + 5 - 10);
    EXPECT_EQ(GR_DebugTextF(0xFF000000u, 0xFFFFFFFFu, "%d", 0, 0, 42), 12);
    EXPECT_EQ(GR_DebugTextF(0xFF000000u, 0xFFFFFFFFu, nullptr, 0, 0), 0);
    ResetVerts();
}

}  // namespace
