// -intel on Mesa: the command-line switch makes the back end clear by drawing
// a quad, which honours the colour write switch and opens the "Clear" bar.
#include <array>
#include <cstring>
#include <string>

#include "gamedata/command_line.h"
#include "graphics/frame_statistics.h"
#include "graphics/graphics_backend.h"
#include "graphics/pixel_transfer.h"
#include "graphics/render_state.h"
#include "graphics_gl/back_end_fixture.h"

namespace {

class QuadClearGL : public BackEndGLFixture {
protected:
    static void SetUpTestSuite() {
        const RunnerSettings saved = g_RunnerSettings;
        g_RunnerSettings.intelGraphics = true;
        BackEndGLFixture::SetUpTestSuite();
        g_RunnerSettings = saved;
    }
    void SetUp() override {
        ASSERT_TRUE(s_started);
        GR_SetViewport(0, 0, kSize, kSize);
    }
    static int CountBars(const char* label) {
        int n = 0;
        for (int32_t i = 0; i < g_FrameStatistics.barCount; ++i)
            if (std::string(g_FrameStatistics.bars[i].label) == label) ++n;
        return n;
    }
};

TEST_F(QuadClearGL, IntelClearsThroughAQuad) {
    EXPECT_TRUE(g_GraphicsBackEnd.quadClear);
    GR_TimingBarsReset();
    const int64_t drawsBefore = g_BatchStatistics.drawCalls;
    GR_Clear(0xFF0000FFu, 0, 3, 1.0f);   // red, with depth
    EXPECT_EQ(g_BatchStatistics.drawCalls, drawsBefore + 1);   // a quad drawn, not a GL clear
    EXPECT_EQ(GR_GetPixel(0, 0), 0xFF0000FFu);
    EXPECT_EQ(GR_GetPixel(kSize - 1, kSize - 1), 0xFF0000FFu);
    EXPECT_EQ(CountBars("Clear"), 1);
    // Depth only: the quad leaves the colour alone.
    GR_Clear(0xFF00FF00u, 0, 2, 1.0f);
    EXPECT_EQ(GR_GetPixel(kSize / 2, kSize / 2), 0xFF0000FFu);
    GR_Clear(0xFF00FF00u, 0, 1, 1.0f);
    EXPECT_EQ(GR_GetPixel(kSize / 2, kSize / 2), 0xFF00FF00u);
    EXPECT_EQ(CountBars("Clear"), 3);
    // The states the quad needed are taken back afterwards.
    RenderStateManager::SetRenderState(RS_BLENDENABLE, 1);
    GR_Clear(0xFF000000u, 0, 1, 1.0f);
    EXPECT_EQ(RenderStateManager::GetRenderState(RS_BLENDENABLE), 1u);
    RenderStateManager::SetRenderState(RS_BLENDENABLE, 0);
}

}  // namespace
