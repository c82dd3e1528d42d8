// Health bars, buttons, rounded rectangles and surface copies on Mesa, read
// back pixel by pixel.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "base/colour.h"
#include "base/file_names.h"
#include "base/file_writer.h"
#include "graphics/screenshots.h"
#include "graphics/pixel_transfer.h"
#include "graphics/primitives.h"
#include "graphics/primitives_widgets.h"
#include "graphics/render_state.h"
#include "graphics/surface_copy.h"
#include "script/vm/runtime_error.h"
#include "graphics_gl/back_end_fixture.h"

namespace {

// Red is the low byte, so 0x0000FF is red and 0xFF0000 blue. The top byte is left clear here;
// comparisons with opaque pixels read back OR in 0xFF000000u.
constexpr uint32_t kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000;

// Each test draws into a black view with blending off and alpha 1, so a pixel read back holds the
// drawn colour itself and can be compared exactly.
class WidgetsGL : public BackEndGLFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(s_started);
        ResetVerts();
        Textures_ResetTargetStack();
        // The reset stack needs one level pushed before the viewport and view are set; if the push
        // fails, the assert ends the set-up there.
        ASSERT_TRUE(Textures_PushTargetLevel());
        RenderStateManager::SetRenderState(RS_BLENDENABLE, 0);
        GR_SetViewport(0, 0, kSize, kSize);
        GR_SetViewArea(0, 0, kSize, kSize, 0);
        GR_Clear(0xFF000000u, 0, 3, 1.0f);
        g_DrawSettings = DrawSettings{};
        GR_SetDrawAlpha(1.0f);
        GR_SetDrawColour(0xFFFFFF);
    }
    void TearDown() override {
        // Pops until no surface target is left, so a test that stopped between setting and
        // resetting a target doesn't leave one set when the surfaces are freed.
        while (GR_Surface_ResetTarget()) {
        }
        GR_Surface_FreeAll();
        GR_SetDrawColour(0);
    }
    static uint32_t Px(int x, int y) {
        // Primitives wait in the vertex batch. Without the flush the read could miss what the test
        // has just drawn.
        FlushVerts();
        return GR_GetPixel(x, y);
    }
    // One surface pixel, red in the low byte.
    static uint32_t SurfacePx(int32_t id, int x, int y) {
        // The grabbed buffer belongs to the caller and goes back through free, which also accepts
        // null. A failed grab gives 0, which can't equal any of the opaque colours expected below.
        uint8_t* p = GR_Surface_GrabRGBA(id, x, y, 1, 1);
        uint32_t c = 0;
        if (p != nullptr) std::memcpy(&c, p, 4);
        std::free(p);
        return c;
    }
};

TEST_F(WidgetsGL, HealthBarAtThreeQuartersCoversThreeQuartersInTheUpperBlend) {
    const uint32_t mid = Colour_Merge(kRed, kGreen, 0.5f);
    GR_DrawHealthbar(kBlue, kRed, mid, kGreen, 0, false, false, 0, 0, 40, 9, 75);
    // The blend has two halves, low to mid and mid to high. 75 lies halfway through the upper one,
    // (75 - 50) / 50 = 0.5, hence half of mid and half of green.
    const uint32_t bar = 0xFF000000u | Colour_Merge(mid, kGreen, 0.5f);
    EXPECT_EQ(Px(0, 4), bar);
    EXPECT_EQ(Px(30, 4), bar);   // 0 + 0.75 x 40, drawn through its far pixel
    EXPECT_EQ(Px(31, 4), 0xFF000000u);

    // Direction 3 fills from the bottom; the back shows above the bar.
    GR_DrawHealthbar(kBlue, kRed, mid, kGreen, 3, true, false, 50, 0, 59, 39, 25);
    // A quarter of the height of 39 is 9.75, so the bar spans about y 29 to 39: y 5 shows the blue
    // back and y 35 the bar. 25 is halfway through the lower half, so its colour is half red and
    // half mid.
    EXPECT_EQ(Px(55, 5), 0xFF000000u | kBlue);
    EXPECT_EQ(Px(55, 35), 0xFF000000u | Colour_Merge(kRed, mid, 0.5f));
    // Nothing of the bar at 0 (or below).
    GR_DrawHealthbar(kBlue, kRed, mid, kGreen, 0, false, false, 0, 20, 40, 29, -5);
    // The back is switched off in this call, so with no bar either the pixel keeps the clear
    // colour.
    EXPECT_EQ(Px(5, 25), 0xFF000000u);
}

TEST_F(WidgetsGL, ButtonBevelsSwapWhenDown) {
    GR_SetDrawColour(kBlue);
    GR_DrawButton(true, 0, 0, 20, 20);
    // The samples sit one pixel inside the edges, on the bevel, while (10, 10) is the face, which
    // takes the draw colour.
    EXPECT_EQ(Px(1, 5), 0xFFFFFFFFu);   // light top-left
    EXPECT_EQ(Px(19, 15), 0xFF808080u); // dark bottom-right
    EXPECT_EQ(Px(10, 10), 0xFF000000u | kBlue);
    GR_DrawButton(false, 30, 0, 50, 20);
    // With the first argument false the same two places swap shades: the left edge is dark and the
    // right one light.
    EXPECT_EQ(Px(31, 5), 0xFF808080u);
    EXPECT_EQ(Px(49, 15), 0xFFFFFFFFu);
}

TEST_F(WidgetsGL, RoundRectanglesCutTheirCorners) {
    GR_SetDrawColour(kGreen);
    // The last two arguments are the full corner width and height, so 10 means a radius of 5. The
    // pixel at (10, 10) is about 7 from the arc's centre at (15, 15) and stays unpainted.
    GR_DrawRoundRect(false, 40, 40, 10, 10, 10, 10);   // corners in reverse order
    EXPECT_EQ(Px(25, 25), 0xFF000000u | kGreen);
    EXPECT_EQ(Px(25, 10), 0xFF000000u | kGreen);
    EXPECT_EQ(Px(10, 10), 0xFF000000u);   // outside the corner of radius 5
    // Wipes the filled rectangle first; otherwise its green would still be in the middle when the
    // outline is checked.
    GR_Clear(0xFF000000u, 0, 1, 1.0f);
    GR_DrawRoundRectColour(kRed, kRed, true, 10, 10, 40, 40, 10, 10);
    EXPECT_EQ(Px(25, 25), 0xFF000000u);   // the outline leaves the middle
    EXPECT_EQ(Px(25, 10), 0xFF000000u | kRed);
}

TEST_F(WidgetsGL, SurfaceCopiesPlaceTheSourcePixels) {
    const int32_t src = GR_Surface_Create(8, 8, -1), dst = GR_Surface_Create(16, 16, -1);
    // Clearing while a surface is the target paints that surface: the source turns red and the
    // destination black. Each target is reset before the next is set.
    ASSERT_TRUE(GR_Surface_SetTarget(0, src));
    GR_Clear(0xFF000000u | kRed, 0, 1, 1.0f);
    ASSERT_TRUE(GR_Surface_ResetTarget());
    ASSERT_TRUE(GR_Surface_SetTarget(0, dst));
    GR_Clear(0xFF000000u, 0, 1, 1.0f);
    ASSERT_TRUE(GR_Surface_ResetTarget());

    // Four pixels from 2 cover 2 to 5 on both axes, so (5, 5) is the last red one and (1, 1) and
    // (6, 6) lie just outside.
    ASSERT_TRUE(GR_Surface_Copy(dst, 2, 2, src, 0, 0, 4, 4));
    EXPECT_EQ(SurfacePx(dst, 2, 2), 0xFF000000u | kRed);
    EXPECT_EQ(SurfacePx(dst, 5, 5), 0xFF000000u | kRed);
    EXPECT_EQ(SurfacePx(dst, 6, 6), 0xFF000000u);
    EXPECT_EQ(SurfacePx(dst, 1, 1), 0xFF000000u);
    // The 8 x 8 source placed at 8 fills 8 to 15, right up to the destination's far corner, and
    // leaves (7, 7) black.
    ASSERT_TRUE(GR_Surface_CopyWhole(dst, 8, 8, src));
    EXPECT_EQ(SurfacePx(dst, 15, 15), 0xFF000000u | kRed);
    EXPECT_EQ(SurfacePx(dst, 7, 7), 0xFF000000u);
    // The copies must leave the target stack as they found it, whatever targets they set on the
    // way.
    EXPECT_EQ(GR_Surface_StackDepth(), 0);

    // No surface has the id used here, so an error is expected. The flag is restored and the error
    // mark cleared, or the failure would carry over into later tests.
    const bool headless = g_Error.headless;
    g_Error.headless = true;
    EXPECT_FALSE(GR_Surface_CopyWhole(dst, 0, 0, src + 100));
    g_Error.headless = headless;
    g_Error.occurred = false;
}

TEST_F(WidgetsGL, ActionSnapshotWritesTheWholeWindow) {
    // The process id in the name keeps test runs going on at the same time out of each other's
    // directory.
    const auto dir = std::filesystem::temp_directory_path() / ("zivuzo_snapshot_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    File_SetSaveArea(dir.c_str());
    GR_Clear(0xFF000000u | kGreen, 0, 1, 1.0f);
    ASSERT_TRUE(GR_ActionSnapshot("snap.png"));
    // The snapshot is handed to the file writer, so its file is only sure to exist once the
    // pending writes are done.
    FileWriter_WaitAll();
    EXPECT_TRUE(std::filesystem::exists(dir / "snap.png"));
    const bool headless = g_Error.headless;
    g_Error.headless = true;
    // Empty and null names are both refused with false.
    EXPECT_FALSE(GR_ActionSnapshot(""));
    EXPECT_FALSE(GR_ActionSnapshot(nullptr));
    g_Error.headless = headless;
    g_Error.occurred = false;
    // The save area is unset before its directory is removed, so it doesn't go on pointing at a
    // deleted place.
    File_SetSaveArea(nullptr);
    std::filesystem::remove_all(dir);
}

}  // namespace
