// Sprite frames drawn for real on Mesa and read back: origin, scale,
// rotation, trimmed page entries, frame wrapping, stretching, the culling
// limits, and cameras that mirror y on the back buffer only.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "graphics/camera_views.h"
#include "graphics/draw_settings.h"
#include "graphics/matrix_state.h"
#include "graphics/opengl/gl_functions.h"
#include "graphics/render_state.h"
#include "graphics/renderer_state.h"
#include "graphics/sprite_draw.h"
#include "graphics/texture_page_entry.h"
#include "graphics/texture_table.h"
#include "graphics/vertex_batch.h"
#include "graphics/view_area.h"
#include "graphics_gl/back_end_fixture.h"

namespace sprite_draw_gl_test {

namespace {

constexpr int kSize = 64;
using Rgba = std::array<uint8_t, 4>;
const Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255},
    kBlack{0, 0, 0, 255};

// Builds a sprite by hand, without the asset tables: two frames that cut different rectangles out
// of one 4 x 4 texture. Tests change its origin, radius or page entries directly and then look at
// the pixels or at the vertex batch. The four colours make a flipped, turned or shifted frame
// recognisable from a few pixels.
class SpriteDrawGL : public BackEndGLFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(s_started);
        ResetVerts();
        RenderStateManager::SetRenderState(RS_BLENDENABLE, 0);
        GR_Clear(0xFF000000u, 0, 3, 1.0f);
        g_DrawSettings = DrawSettings{};
        GR_SetViewArea(0, 0, kSize, kSize, 0);
        // A 4 x 4 sheet of 2 x 2 quarters: red, green / blue, white.
        // The texture reads the sheet in place when it is first drawn.
        std::vector<uint8_t>& raw = m_sheet;
        // 16 bytes of header, then 4 x 4 pixels of 4 bytes = 64.
        raw.assign(16 + 64, 0);
        const uint32_t words[4] = {0x20574152u, 4, 4, 0};
        std::memcpy(raw.data(), words, 16);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                const Rgba& c = y < 2 ? (x < 2 ? kRed : kGreen) : (x < 2 ? kBlue : kWhite);
                std::memcpy(raw.data() + 16 + (y * 4 + x) * 4, c.data(), 4);
            }
        // The sheet is a member and not a local because the texture goes on reading from this
        // memory after SetUp has returned. It must not be resized while the texture is alive.
        m_texture = GR_Texture_CreateFromPage(raw.data(), static_cast<uint32_t>(raw.size()), 0, false);
        ASSERT_TRUE(GR_Texture_Exists(m_texture));
        // Frame 0: the whole sheet; frame 1: the green quarter alone, trimmed
        // into a 4 x 4 frame at (2, 1).
        m_entries[0] = ZoTPageEntry{0, 0, 4, 4, 0, 0, 4, 4, 4, 4, static_cast<int16_t>(m_texture)};
        m_entries[1] = ZoTPageEntry{2, 0, 2, 2, 2, 1, 2, 2, 4, 4, static_cast<int16_t>(m_texture)};
        m_sprite.m_width = m_sprite.m_height = 4;
        m_sprite.m_frameCount = 2;
        // The frames are pointers into m_entries, so a test that changes an entry changes the
        // sprite as well.
        m_sprite.m_frames = {&m_entries[0], &m_entries[1]};
        m_sprite.m_cullRadius = Sprite_CullRadius(4, 4, 0, 0);
        m_sprite.m_pName = "spr_quarters";
    }
    // Flushes first, since queued vertices may still use the texture about to be freed, and leaves
    // 3D mode off for the next test.
    void TearDown() override {
        FlushVerts();
        GR_Texture_Free(m_texture);
        g_RendererState.mode3D = false;
    }

    // Flushes the batch, then flips y, because GL counts rows from the bottom.
    static Rgba Pixel(int x, int y) {
        FlushVerts();
        Rgba p{};
        g_GL.glReadPixels(x, kSize - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
        return p;
    }

    std::vector<uint8_t> m_sheet;
    int32_t m_texture = -1;
    ZoTPageEntry m_entries[2] = {};
    SpriteFrames m_sprite;
};

// The origin is scaled with the frame: 10 - 2 * 2 = 6, and 4 pixels at scale 2 give 8, so 6..13.
TEST_F(SpriteDrawGL, OriginAndScalePlaceTheFrame) {
    m_sprite.m_xOrigin = m_sprite.m_yOrigin = 2;
    GR_Sprite_Draw(m_sprite, 0, 0xFFFFFF, 10, 10, 2, 2, 0, 1);   // covers 6..13
    EXPECT_EQ(Pixel(6, 6), kRed);
    EXPECT_EQ(Pixel(13, 6), kGreen);
    EXPECT_EQ(Pixel(6, 13), kBlue);
    EXPECT_EQ(Pixel(13, 13), kWhite);
    EXPECT_EQ(Pixel(5, 6), kBlack);
    EXPECT_EQ(Pixel(14, 13), kBlack);
    // Simple draws take the origin off, unscaled.
    GR_Sprite_DrawSimple(m_sprite, 0, 30, 30);   // covers 28..31
    EXPECT_EQ(Pixel(28, 28), kRed);
    EXPECT_EQ(Pixel(31, 31), kWhite);
    EXPECT_EQ(Pixel(32, 31), kBlack);
    // Stretched draws ignore it.
    GR_Sprite_DrawStretched(m_sprite, 0, 0xFFFFFF, 40, 40, 8, 4, 1);
    EXPECT_EQ(Pixel(40, 40), kRed);
    EXPECT_EQ(Pixel(47, 43), kWhite);
    EXPECT_EQ(Pixel(48, 43), kBlack);
}

// With y pointing down, a quarter turn takes a scaled point (x, y) to (20 + y, 40 - x). The
// frame's left edge becomes its bottom, so red moves to the lower left and green, once at the top
// right, to the upper left.
TEST_F(SpriteDrawGL, RotationTurnsAboutTheOriginCounterClockwise) {
    GR_Sprite_Draw(m_sprite, 0, 0xFFFFFF, 20, 40, 2, 2, 90, 1);   // x 20..27, y 32..39
    EXPECT_EQ(Pixel(21, 38), kRed);
    EXPECT_EQ(Pixel(21, 33), kGreen);
    EXPECT_EQ(Pixel(26, 38), kBlue);
    EXPECT_EQ(Pixel(26, 33), kWhite);
    EXPECT_EQ(Pixel(21, 41), kBlack);
}

// With two frames, 3 and -1 both wrap to 1. Its entry holds the offset (2, 1), so drawn at (30,
// 30) the green starts at (32, 31), and the trimmed margin stays untouched.
TEST_F(SpriteDrawGL, TrimmedFramesSitAtTheirOffsetAndFramesWrap) {
    for (int32_t frame : {1, 3, -1}) {
        SCOPED_TRACE(frame);
        GR_Clear(0xFF000000u, 0, 3, 1.0f);
        GR_Sprite_Draw(m_sprite, frame, 0xFFFFFF, 30, 30, 1, 1, 0, 1);   // green at 32..33, 31..32
        EXPECT_EQ(Pixel(32, 31), kGreen);
        EXPECT_EQ(Pixel(33, 32), kGreen);
        EXPECT_EQ(Pixel(30, 30), kBlack);
        EXPECT_EQ(Pixel(31, 31), kBlack);
        EXPECT_EQ(Pixel(34, 32), kBlack);
    }
    // A frame whose entry names no texture is refused and draws nothing.
    m_entries[1].tp = 999;
    GR_Clear(0xFF000000u, 0, 3, 1.0f);
    GR_Sprite_Draw(m_sprite, 1, 0xFFFFFF, 30, 30, 1, 1, 0, 1);
    EXPECT_EQ(Pixel(32, 31), kBlack);
}

// The limit is the radius times the scale, measured from the view's edge, and the limit itself
// still draws: at scale 1, 10 away draws and 11 does not; at scale 2 the limit is 20. In 3D mode
// nothing is culled by it.
TEST_F(SpriteDrawGL, CullingLimitsFollowTheRadiusAndScale) {
    m_sprite.m_cullRadius = 10;
    int32_t cull[4];
    GR_GetViewCullRect(cull);
    const float left = static_cast<float>(cull[0]);
    struct Case {
        float x, scale;
        bool mode3D, drawn;
    };
    for (const Case& c : {Case{left - 11, 1, false, false}, Case{left - 10, 1, false, true},
                          Case{left - 20, 2, false, true}, Case{left - 21, 2, false, false},
                          Case{left - 500, 1, true, true}}) {
        SCOPED_TRACE(c.x);
        // Empties the batch first so that the count compared below belongs to this draw.
        FlushVerts();
        g_RendererState.mode3D = c.mode3D;
        const int32_t before = g_VertexBatch.count;
        GR_Sprite_Draw(m_sprite, 0, 0xFFFFFF, c.x, 20, c.scale, c.scale, 0, 1);
        // Judged by queued vertices and not by pixels: a 4 pixel frame placed 10 left of the view
        // is accepted but shows nothing.
        EXPECT_EQ(g_VertexBatch.count > before, c.drawn);
        g_RendererState.mode3D = false;
        // Drops the vertices queued by this case so that they do not reach the next one.
        ResetVerts();
    }
    EXPECT_FALSE(GR_Sprite_OffView(left - 10, 20, 10));
    // Half a unit past the limit is enough, so positions are not rounded before the comparison.
    EXPECT_TRUE(GR_Sprite_OffView(left - 10.5f, 20, 10));
}

TEST_F(SpriteDrawGL, CameraMirrorsYOnTheBackBufferOnly) {
    CCamera camera;
    camera.SetViewWidth(kSize);
    camera.SetViewHeight(kSize);
    camera.Build2DView(kSize / 2.0f, kSize / 2.0f);
    camera.Apply();
    // Element 5 is the y scale of the projection; its sign decides which way up the picture comes
    // out.
    const float backBufferY = GR_Matrix_Get(MATRIX_PROJECTION)[5];
    GR_Sprite_Draw(m_sprite, 0, 0xFFFFFF, 0, 0, 2, 2, 0, 1);
    EXPECT_EQ(Pixel(1, 1), kRed);     // top-left stays at the top
    EXPECT_EQ(Pixel(1, 6), kBlue);
    // With the sign at -1 the same camera gives the negated y scale. It returns to 1 before the
    // next Apply.
    g_RendererState.renderTargetSign = -1;
    camera.Apply();
    EXPECT_FLOAT_EQ(GR_Matrix_Get(MATRIX_PROJECTION)[5], -backBufferY);
    g_RendererState.renderTargetSign = 1;
    // A view of the room's right half shows x 32.. at the window's left.
    camera.SetViewX(32);
    camera.MarkDirty();
    camera.Apply();
    GR_Clear(0xFF000000u, 0, 3, 1.0f);
    // The frame starts at 34 - 32 = 2 and is 8 wide: red on 2..5, green on 6..9.
    GR_Sprite_Draw(m_sprite, 0, 0xFFFFFF, 34, 0, 2, 2, 0, 1);
    EXPECT_EQ(Pixel(3, 1), kRed);
    EXPECT_EQ(Pixel(9, 1), kGreen);
    GR_SetViewArea(0, 0, kSize, kSize, 0);
}

}  // namespace

}  // namespace sprite_draw_gl_test
