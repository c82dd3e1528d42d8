// Frame statistics and the overlay's pointer handling without a context:
// bars and their limit, the frame rates, the tap sequences and the close
// box, and the colour helpers.
#include <gtest/gtest.h>

#include "gamedata/command_line.h"
#include "graphics/debug_overlay.h"
#include "graphics/frame_statistics.h"
#include "graphics/textures.h"

namespace {

class DebugOverlay : public ::testing::Test {
protected:
    void SetUp() override {
        m_flags = g_RunnerSettings.debugOverlayFlags;
        m_w = g_BackBufferWidth, m_h = g_BackBufferHeight;
        g_BackBufferWidth = 200, g_BackBufferHeight = 100;
        g_RunnerSettings.debugOverlayFlags = 0;
    }
    void TearDown() override {
        g_RunnerSettings.debugOverlayFlags = m_flags;
        g_BackBufferWidth = m_w, g_BackBufferHeight = m_h;
    }
    // A click in the middle of grid cell (column, row) of the 10 x 10 grid.
    static void Tap(int column, int row) { GR_DebugOverlayClick(column * 20 + 10, row * 10 + 5); }
    int32_t m_flags = 0, m_w = 0, m_h = 0;
};

TEST_F(DebugOverlay, BarsAreCappedAndTheFrameIsMeasured) {
    GR_TimingBarsReset();
    EXPECT_EQ(g_FrameStatistics.barCount, 1);   // "Total"
    for (int k = 0; k < 1100; ++k) {
        GR_TimingBarBegin(0xFF00FF00u, "Update");
        GR_TimingBarEnd();
    }
    EXPECT_EQ(g_FrameStatistics.barCount, kMaxTimingBars);   // the 1025th is not recorded
    EXPECT_EQ(g_FrameStatistics.depth, 1);                  // but each end still popped
    GR_TimingBarEnd();                                      // "Total" closed by hand
    g_FrameStatistics.bars[0].end = g_FrameStatistics.bars[0].start + 40000;
    const int32_t frames = GR_GetFrameCounter();
    GR_DrawDebugOverlay();   // no context: measures, draws nothing
    EXPECT_FLOAT_EQ(GR_GetRealFPS(), 25.0f);
    EXPECT_EQ(GR_GetFrameCounter(), frames + 1);
    EXPECT_FALSE(g_FrameStatistics.frameStarted);
}

TEST_F(DebugOverlay, TapsOpenTheHeaderAndCloseBoxShutsIt) {
    // A wrong tap resets the sequence; the corners in order open the header.
    for (auto [c, r] : {std::pair{0, 0}, {9, 0}, {5, 5}}) Tap(c, r);
    EXPECT_EQ(g_RunnerSettings.debugOverlayFlags, 0);
    for (auto [c, r] : {std::pair{0, 0}, {9, 0}, {9, 9}, {0, 9}, {0, 0}, {1, 1}, {0, 1}}) Tap(c, r);
    EXPECT_EQ(g_RunnerSettings.debugOverlayFlags, DEBUG_OVERLAY_HEADER);
    // The menu: down the middle column, then across the middle row.
    for (auto [c, r] : {std::pair{5, 2}, {5, 4}, {5, 6}, {5, 8}, {2, 5}, {4, 5}, {6, 5}, {8, 5}}) Tap(c, r);
    EXPECT_EQ(g_RunnerSettings.debugOverlayFlags, DEBUG_OVERLAY_HEADER | DEBUG_OVERLAY_MENU);
    GR_DebugOverlayClick(20, 15);   // "FPS : ..." toggles the frame-rate line
    EXPECT_TRUE(g_RunnerSettings.debugOverlayFlags & DEBUG_OVERLAY_FPS);
    GR_DebugOverlayClick(20, 35);   // "AUDIO : ..."
    EXPECT_TRUE(g_RunnerSettings.debugOverlayFlags & DEBUG_OVERLAY_AUDIO);
    GR_DebugOverlayClick(150, 90);  // CLOSE hides header and menu, keeps the rest
    EXPECT_EQ(g_RunnerSettings.debugOverlayFlags, DEBUG_OVERLAY_FPS | DEBUG_OVERLAY_AUDIO);
}

TEST(FrameColours, HelpersPackMergeAndBlend) {
    EXPECT_EQ(GR_AlphaToByte(0.5f), 127);
    EXPECT_EQ(GR_AlphaToByte(2.0f), 255);
    EXPECT_EQ(GR_AlphaToByte(-1.0f), 0);
    EXPECT_EQ(GR_ColourPack(0x11, 0x22, 0x133, 0x80), 0x80112233u);
    EXPECT_EQ(GR_ColourMergeAlpha(0xAA123456u, 0x7F), 0x7F123456u);
    EXPECT_EQ(GR_ColourLerp(0xFF0000FFu, 0x00FF0000u, 0.5f), 0x00800080u);
}

}  // namespace
