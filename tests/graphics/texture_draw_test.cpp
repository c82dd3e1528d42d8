// The texture table and the texture drawing family, read from the batch's
// memory: sizes, UV scales, corner colours and ids, rotation thresholds,
// clipping of page entries and the start of tiling.
#include <cmath>
#include <cstring>

#include "batch_fixture.h"
#include "gamedata/general_info.h"
#include "graphics/camera_views.h"
#include "graphics/draw_settings.h"
#include "graphics/texture_draw.h"
#include "graphics/texture_page_entry.h"
#include "graphics/texture_table.h"
#include "graphics/textures.h"
#include "graphics/view_area.h"

namespace texture_draw_test {

namespace {

struct Vtx {
    float x, y, z;
    uint32_t colour;
    float u, v;
};

class TextureDrawTest : public BatchTest {
protected:
    void SetUp() override {
        BatchTest::SetUp();
        g_DrawSettings = DrawSettings{};
        g_TextureCaps = TextureCaps{};
    }
    void TearDown() override {
        ResetVerts();
        for (int32_t id = 0; id < GR_Texture_Count(); ++id) GR_Texture_Free(id);
        g_TextureCaps = TextureCaps{};
        BatchTest::TearDown();
    }
    // The last n vertices written to the batch.
    static std::vector<Vtx> Last(int32_t n) {
        std::vector<Vtx> out(static_cast<size_t>(n));
        if (g_VertexBatch.count < n) return {};
        std::memcpy(out.data(), GR_BatchBuffer() + (g_VertexBatch.count - n) * 24, sizeof(Vtx) * n);
        return out;
    }
};

TEST_F(TextureDrawTest, SlotsAreReusedLowestFirstAndScalesFollowTheObject) {
    const int32_t a = GR_Texture_Create(8, 8, false, 0, 0);
    const int32_t b = GR_Texture_Create(8, 8, false, 0, 0);
    const int32_t c = GR_Texture_Create(8, 8, false, 0, 0);
    GR_Texture_Free(b);
    EXPECT_FALSE(GR_Texture_Exists(b));
    EXPECT_EQ(GR_Texture_Create(4, 4, false, 0, 0), b);
    EXPECT_TRUE(GR_Texture_Exists(a) && GR_Texture_Exists(c));

    g_TextureCaps.nonPowerOfTwo = false;
    const int32_t wide = GR_Texture_Create(300, 5000, false, 0, 0);
    EXPECT_EQ(GR_Texture_Get(wide)->width, 512u);
    EXPECT_EQ(GR_Texture_Get(wide)->height, 2048u);
    EXPECT_FLOAT_EQ(GR_Texture_GetUScale(wide), 300.0f / 512.0f);
    EXPECT_FLOAT_EQ(GR_Texture_GetUScale(-3), 1.0f);
    EXPECT_FLOAT_EQ(GR_Texture_GetVScale(9999), 1.0f);
}

TEST_F(TextureDrawTest, CornerIdsTagEachCornerOfAWhiteQuad) {
    const int32_t id = GR_Texture_Create(4, 2, false, 0, 0);
    g_DrawSettings.cornerIds = true;
    ASSERT_TRUE(GR_Texture_DrawSimple(id, 10, 20));
    const auto v = Last(6);
    ASSERT_EQ(v.size(), 6u);
    // top-left, top-right, bottom-right, bottom-right, bottom-left, top-left
    const uint32_t colours[6] = {0xFFFEFFFEu, 0xFFFEFFFFu, 0xFFFFFFFEu, 0xFFFFFFFEu, 0xFFFFFFFFu, 0xFFFEFFFEu};
    const float xs[6] = {10, 14, 14, 14, 10, 10}, ys[6] = {20, 20, 22, 22, 22, 20};
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(v[k].colour, colours[k]) << k;
        EXPECT_FLOAT_EQ(v[k].x, xs[k]) << k;
        EXPECT_FLOAT_EQ(v[k].y, ys[k]) << k;
    }
    EXPECT_FLOAT_EQ(v[2].u, 1.0f);
    EXPECT_FALSE(GR_Texture_DrawSimple(id + 50, 0, 0));
}

TEST_F(TextureDrawTest, RotationThresholdsDifferBetweenMembers) {
    const int32_t id = GR_Texture_Create(10, 10, false, 0, 0);
    const uint32_t white[4] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
    ASSERT_TRUE(GR_Texture_DrawExt(id, 0xFFFFFF, 0, 0, 100, 100, 10, 10, 0.0005f, 1.0f));
    EXPECT_FLOAT_EQ(Last(6)[1].y, 100.0f);   // unrotated
    ASSERT_TRUE(GR_Texture_DrawGeneral(id, white, 0, 0, 10, 10, 100, 100, 10, 10, 0.0005f, 1.0f));
    EXPECT_NE(Last(6)[1].y, 100.0f);         // rotated
    // A quarter turn: the local x axis points up the screen.
    ASSERT_TRUE(GR_Texture_DrawExt(id, 0xFFFFFF, 0, 0, 100, 100, 1, 1, 1.5707964f, 0.5f));
    const auto v = Last(6);
    EXPECT_NEAR(v[1].x, 100.0f, 1e-4);
    EXPECT_NEAR(v[1].y, 90.0f, 1e-4);
    EXPECT_EQ(v[0].colour >> 24, 127u);     // alpha 0.5 cut to 127
}

TEST_F(TextureDrawTest, PageEntriesClipAndRepairTheirSizes) {
    const int32_t id = GR_Texture_Create(64, 64, false, 0, 0);
    ZoTPageEntry e{8, 8, 16, 16, 4, 4, 16, 16, 24, 24, static_cast<int16_t>(id)};
    // A part lying wholly in the trimmed border draws nothing (still true).
    const int32_t before = g_VertexBatch.count;
    EXPECT_TRUE(GR_Texture_DrawPartTPE(&e, 0xFFFFFF, 0, 0, 3, 3, 0, 0, 1, 1, 0, 1));
    EXPECT_EQ(g_VertexBatch.count, before);
    // A part overlapping the trimmed image starts at the image's edge.
    ASSERT_TRUE(GR_Texture_DrawPartTPE(&e, 0xFFFFFF, 2, 2, 10, 10, 50, 50, 1, 1, 0, 1));
    const auto v = Last(6);
    EXPECT_FLOAT_EQ(v[0].x, 52.0f);          // moved by the 2 cut pixels
    EXPECT_FLOAT_EQ(v[1].x, 60.0f);          // 8 pixels wide
    EXPECT_FLOAT_EQ(v[0].u, 8.0f / 64.0f);
    // A target width of 0 draws 1 pixel wide and stays 1.
    ZoTPageEntry z{0, 0, 4, 4, 0, 0, 0, 4, 4, 4, static_cast<int16_t>(id)};
    ASSERT_TRUE(GR_Texture_DrawSimpleTPE(&z, 0, 0));
    EXPECT_FLOAT_EQ(Last(6)[1].x, 1.0f);
    EXPECT_EQ(z.cropWidth, 1);
}

TEST_F(TextureDrawTest, TilingStartsAtTheColumnCoveringTheViewEdge) {
    const int32_t id = GR_Texture_Create(32, 32, false, 0, 0);
    ASSERT_TRUE(GR_Texture_DrawTiled(id, true, false, 0xFFFFFF, 0, 0, -5, 0, 1, 1, 0, 0, 100, 100, 1));
    FlushVerts();
    // One fan per tile, each its own draw: columns at -5, 27, 59, 91.
    ASSERT_EQ(g_GLRecorder.draws.size(), 4u);
    EXPECT_FLOAT_EQ(g_GLRecorder.draws[0].positions[0], -5.0f);
    EXPECT_FLOAT_EQ(g_GLRecorder.draws[3].positions[0], 91.0f);
    EXPECT_EQ(g_GLRecorder.draws[0].mode, static_cast<GLenum>(GL_TRIANGLE_FAN));
    EXPECT_FALSE(GR_Texture_DrawTiled(id, true, true, 0xFFFFFF, 0, 0, 0, 0, 0.01f, 1, 0, 0, 100, 100, 1));
}

// A script may scale a tile past the int range, and a view may lie far out:
// the walk to the view and along it does not overflow, and a tile as wide as
// an int still covers the view once.
TEST_F(TextureDrawTest, TilingWithHugeScalesAndFarViewsStaysInRange) {
    const int32_t id = GR_Texture_Create(32, 32, false, 0, 0);
    struct Row {
        const char* name;
        float x, xs, vx;
        size_t draws;
        float left;
    };
    const Row rows[] = {
        {"tile of 1.92e9 reaching a view at 2e9", 0, 6e7f, 2e9f, 1, 32 * 6e7f},
        {"tile wider than the int range", 0, 1e30f, 0, 1, 0},
        {"place past the int range, held at the largest int", 3e12f, 1, 0, 4, -1},
        {"place that is not a number", std::nanf(""), 1, 0, 4, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ASSERT_TRUE(GR_Texture_DrawTiled(id, true, false, 0xFFFFFF, 0, 0, r.x, 0, r.xs, 1, r.vx, 0, 100, 100, 1));
        FlushVerts();
        EXPECT_EQ(g_GLRecorder.draws.size(), r.draws);
        if (!g_GLRecorder.draws.empty()) {
            EXPECT_FLOAT_EQ(g_GLRecorder.draws[0].positions[0], r.left);
        }
        g_GLRecorder.draws.clear();
    }
}

// A tile under one pixel is refused by both tiled members (draw_sprite_tiled_ext,
// draw_background_tiled_ext and tiled room backgrounds at a small scale), and
// so is an area that would take more tiles than any frame can draw (a huge
// view, or one that does not end): nothing is written and the call ends at
// once. One-pixel tiles still cover a view.
TEST_F(TextureDrawTest, TiledDrawsRefuseTilesUnderOnePixelAndEndlessAreas) {
    const int32_t id = GR_Texture_Create(32, 32, false, 0, 0);
    ZoTPageEntry e{0, 0, 32, 32, 0, 0, 32, 32, 32, 32, static_cast<int16_t>(id)};
    const float nan = std::nanf("");
    struct Row {
        const char* name;
        bool page, tileX, tileY;
        float xs, ys;
        float vw, vh;  // the view (whole texture) or the cull rectangle (page entry)
        bool drawn;
        int64_t vertices;
    };
    const Row rows[] = {
        {"entry, scale 0.001", true, true, true, 0.001f, 0.001f, 64, 64, false, 0},
        {"entry, scale 0.01 across", true, true, false, 0.01f, 1, 64, 64, false, 0},
        {"entry, scale 0.01 down", true, false, true, 1, 0.01f, 64, 64, false, 0},
        {"entry, small scale on the untiled axis", true, true, false, 1, 0.01f, 64, 64, true, 4 * 6},
        {"entry, one-pixel tiles", true, true, true, 1 / 32.0f, 1 / 32.0f, 64, 64, true, 66 * 66 * 6},
        {"entry, one-pixel tiles over a huge view", true, true, false, 1 / 32.0f, 1, 4e6f, 64, false, 0},
        {"texture, scale 0.001", false, true, true, 0.001f, 0.001f, 64, 64, false, 0},
        {"texture, one-pixel tiles", false, true, true, 1 / 32.0f, 1 / 32.0f, 64, 64, true, 64 * 64 * 4},
        {"texture, one-pixel tiles over a huge view", false, true, false, 1 / 32.0f, 1, 4e6f, 64, false, 0},
        {"texture, a view without end", false, true, false, 1, 1, HUGE_VALF, 64, false, 0},
        {"texture, a view that is not a number", false, false, true, 1, 1, 64, nan, false, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ResetVerts();
        g_GLRecorder.draws.clear();
        bool drawn;
        if (r.page) {
            GR_SetViewCullRect(0, 0, r.vw, r.vh, 0);
            drawn = GR_Texture_DrawTiledTPE(&e, r.tileX, r.tileY, 0xFFFFFF, 0, 0, 0, 0, r.xs, r.ys, 1);
        } else {
            drawn = GR_Texture_DrawTiled(id, r.tileX, r.tileY, 0xFFFFFF, 0, 0, 0, 0, r.xs, r.ys, 0, 0, r.vw, r.vh, 1);
        }
        FlushVerts();
        int64_t vertices = 0;
        for (const auto& d : g_GLRecorder.draws) vertices += d.count;
        EXPECT_EQ(drawn, r.drawn);
        EXPECT_EQ(vertices, r.vertices);
    }
}

TEST_F(TextureDrawTest, TiledPageEntriesCoverTheViewInOneBatch) {
    const int32_t id = GR_Texture_Create(64, 64, false, 0, 0);
    ZoTPageEntry e{0, 0, 8, 8, 2, 3, 8, 8, 16, 16, static_cast<int16_t>(id)};
    GR_SetViewCullRect(0, 0, 64, 64, 0);
    g_DrawSettings.cornerIds = true;
    ASSERT_TRUE(GR_Texture_DrawTiledTPE(&e, true, false, 0xFFFFFF, 0, 0, 5, 10, 1, 1, 1));
    // Six columns of pitch 16 from 5 - 16; one row at y 10.
    ASSERT_EQ(g_VertexBatch.count, 36);
    const auto v = Last(36);
    EXPECT_FLOAT_EQ(v[0].x, -11.0f + 2);       // bottom-left of the first tile
    EXPECT_FLOAT_EQ(v[0].y, 10.0f + 3 + 8);
    EXPECT_FLOAT_EQ(v[1].y, 13.0f);             // then top-left
    EXPECT_EQ(v[0].colour & 0x10001u, 0u);      // bottom-left carries tag 0
    EXPECT_EQ(v[1].colour & 0x10001u, 1u);      // top-left tag 1
    EXPECT_FLOAT_EQ(v[30].x, -11.0f + 5 * 16 + 2);
    // Without tiling the entry is drawn once.
    ResetVerts();
    ASSERT_TRUE(GR_Texture_DrawTiledTPE(&e, false, false, 0xFFFFFF, 0, 0, 5, 10, 1, 1, 1));
    EXPECT_EQ(g_VertexBatch.count, 6);
    EXPECT_FALSE(GR_Texture_DrawTiledTPE(&e, true, true, 0xFFFFFF, 0, 0, 5, 10, 0.00001f, 1, 1));
}

// A perspective camera sees past the cull rectangle: in layer-era data the
// entry is then drawn once instead of tiled over the rectangle.
TEST_F(TextureDrawTest, TiledPageEntriesUnderAPerspectiveCameraDrawOnce) {
    const int32_t id = GR_Texture_Create(64, 64, false, 0, 0);
    ZoTPageEntry e{0, 0, 8, 8, 2, 3, 8, 8, 16, 16, static_cast<int16_t>(id)};
    GR_SetViewCullRect(0, 0, 64, 64, 0);
    const bool savedFormat = g_GeneralInfo.newFormat;
    g_GeneralInfo.newFormat = true;
    CCamera* camera = g_CameraManager.CreateCamera();
    ASSERT_NE(camera, nullptr);
    camera->SetViewWidth(64);
    camera->SetViewHeight(64);
    g_CameraManager.SetActiveCamera(camera->GetID());
    struct Case {
        bool perspective;
        int32_t vertices;
    };
    for (Case c : {Case{false, 36}, Case{true, 6}}) {
        if (c.perspective)
            camera->Build2DViewPerspective(32, 32);
        else
            camera->Build2DView(32, 32);
        ResetVerts();
        ASSERT_TRUE(GR_Texture_DrawTiledTPE(&e, true, false, 0xFFFFFF, 0, 0, 5, 10, 1, 1, 1));
        EXPECT_EQ(g_VertexBatch.count, c.vertices) << c.perspective;
    }
    // Drawn once, at its place: x + the target offset.
    EXPECT_FLOAT_EQ(Last(6)[0].x, 5.0f + 2);
    g_CameraManager.SetActiveCamera(-1);
    g_CameraManager.DestroyCamera(camera->GetID());
    g_GeneralInfo.newFormat = savedFormat;
}

TEST_F(TextureDrawTest, ColoursCutOrRoundTheirAlpha) {
    struct Case {
        float alpha;
        uint32_t cut, rounded;
    } cases[] = {{1.0f, 255, 255}, {0.5f, 127, 128}, {-1.0f, 0, 0}, {7.0f, 255, 255}, {0.999f, 254, 255}};
    for (const Case& c : cases) {
        EXPECT_EQ(GR_TextureColourTruncating(0x123456, c.alpha), 0x123456u | c.cut << 24) << c.alpha;
        EXPECT_EQ(GR_TextureColourRounding(0x123456, c.alpha), 0x123456u | c.rounded << 24) << c.alpha;
    }
}

TEST_F(TextureDrawTest, SheetHeadersGiveSizeAndFormat) {
    uint8_t raw[16 + 8] = {'R', 'A', 'W', ' ', 2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    TextureInfo info;
    GPUTexture* t = CreateTextureFromData(raw, sizeof(raw), &info, TEXFMT_RGBA8, true);
    EXPECT_EQ(info.width, 2);
    EXPECT_EQ(info.height, 1);
    EXPECT_EQ(t->format, TEXFMT_RGBA4444);
    EXPECT_EQ(info.bitsPerPixel, 16);
    FreeTexture(t);
    const uint8_t junk[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    t = CreateTextureFromData(junk, sizeof(junk), &info, TEXFMT_RGBA8, false);
    EXPECT_EQ(info.width, 0);
    EXPECT_TRUE(t->flags & TEXFLAG_NO_SCALE);
    bool decoded = true;
    EXPECT_EQ(GetTexturePixels(t, &decoded), nullptr);
    FreeTexture(t);
}

TEST(TextureMips, LevelsAverageBlocksOrPairs) {
    const uint8_t line[16] = {0, 0, 0, 0, 10, 10, 10, 10, 20, 20, 20, 20, 40, 40, 40, 40};
    uint8_t out[8];
    int32_t w = 0, h = 0;
    Texture_HalveLevel(line, 4, 1, out, &w, &h);
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 1);
    EXPECT_EQ(out[0], 5);
    EXPECT_EQ(out[4], 30);
    const uint8_t square[16] = {0, 4, 8, 255, 4, 8, 12, 255, 8, 12, 16, 255, 12, 16, 20, 255};
    Texture_HalveLevel(square, 2, 2, out, &w, &h);
    EXPECT_EQ(w, 1);
    EXPECT_EQ(out[0], 6);
    EXPECT_EQ(out[3], 255);
    EXPECT_EQ(RoundToTextureSize(300), 512);
    EXPECT_TRUE(IsPowerOfTwo(64));
    EXPECT_FALSE(IsPowerOfTwo(0));
}

}  // namespace

}  // namespace texture_draw_test
