// A game-data skeleton drawn for real on Mesa and read back: its region on
// the page texture where the bone puts it, scaled, flipped and tinted, and
// its bounding polygon outlined.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "assets/skeleton/skeleton_instance.h"
#include "assets/skeleton_sprites.h"
#include "assets/sprite_record.h"
#include "gamepack/chunk_writers_skeleton.h"
#include "gamepack/texture_pages.h"
#include "graphics/draw_settings.h"
#include "graphics/primitives.h"
#include "graphics/render_state.h"
#include "graphics_gl/back_end_fixture.h"
#include "skeleton/skeleton_fixture.h"

namespace {

using Rgba = std::array<uint8_t, 4>;

class SkeletonDrawGL : public BackEndGLFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(s_started);
        ResetVerts();
        RenderStateManager::SetRenderState(RS_BLENDENABLE, 0);
        GR_Clear(0xFF000000u, 0, 3, 1.0f);
        g_DrawSettings = DrawSettings{};
        GR_SetViewArea(0, 0, kSize, kSize, 0);
        m_saved = g_SkeletonHooks;
        g_SkeletonHooks.framesPerSecond = [] { return 30; };
        // A 4 x 4 page: white.
        gamepack::RgbaImage page{4, 4, std::vector<uint8_t>(64, 255)};
        gamepack::SkeletonSource source{skeleton_test::kOneBoneJson, skeleton_test::kOneBoneAtlas,
                                        gamepack::EncodePng(page), 4, 4};
        m_block = gamepack::SkeletonBlock(source);
        const auto word = [&](int k) {
            int32_t v;
            std::memcpy(&v, m_block.data() + 4 * k, 4);
            return v;
        };
        m_sprite = std::make_unique<CSkeletonSprite>(m_block.data() + 24, word(1), word(2), word(3), word(4), word(5));
    }
    void TearDown() override {
        FlushVerts();
        m_sprite.reset();
        g_SkeletonHooks = m_saved;
    }
    static Rgba Pixel(int x, int y) {
        FlushVerts();
        Rgba p{};
        g_GL.glReadPixels(x, kSize - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
        return p;
    }
    SkeletonHooks m_saved{};
    std::vector<uint8_t> m_block;
    std::unique_ptr<CSkeletonSprite> m_sprite;
};

TEST_F(SkeletonDrawGL, RegionLandsWhereTheBonePutsIt) {
    ASSERT_TRUE(m_sprite->IsValid()) << m_sprite->m_error;
    ASSERT_GE(m_sprite->m_pAtlas->pages[0]->textureId, 0);
    // Frame 0: the root at the skeleton's place; a 16 x 16 square around it.
    m_sprite->Draw(0, 0x0000FF, 32, 32, 1, 1, 0, 1);
    EXPECT_EQ(Pixel(32, 32), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(Pixel(25, 25), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(Pixel(22, 32), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(Pixel(42, 32), (Rgba{0, 0, 0, 255}));

    // Frame 15 of the walk: the root has moved 15 pixels right; a half-size square.
    GR_Clear(0xFF000000u, 0, 3, 1.0f);
    m_sprite->Draw(15, 0x00FF00, 10, 20, 0.5f, 0.5f, 0, 1);
    // (The root's own offset is in its parent's frame: not scaled.)
    EXPECT_EQ(Pixel(25, 20), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(Pixel(18, 20), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(Pixel(32, 20), (Rgba{0, 0, 0, 255}));
    // Flipped: the root moves left.
    GR_Clear(0xFF000000u, 0, 3, 1.0f);
    m_sprite->Draw(15, 0xFFFFFF, 40, 40, -1, 1, 0, 1);
    EXPECT_EQ(Pixel(25, 40), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(Pixel(55, 40), (Rgba{0, 0, 0, 255}));
}

TEST_F(SkeletonDrawGL, CollisionOutlineTakesTheDrawColour) {
    ASSERT_TRUE(m_sprite->IsValid());
    GR_SetDrawColour(0x00FF00);
    m_sprite->DrawCollision(nullptr, 0, 0, 32, 32, 1, 1, 0);
    FlushVerts();
    // The box's edge at x = 24 from y = 24 to 40; the inside stays clear.
    int lit = 0;
    for (int y = 26; y < 38; ++y) lit += Pixel(24, y)[1] > 0 || Pixel(23, y)[1] > 0 || Pixel(25, y)[1] > 0;
    EXPECT_GT(lit, 8);
    EXPECT_EQ(Pixel(32, 32), (Rgba{0, 0, 0, 255}));
}

// The sprite record's draw member: the drawing instance's own state poses
// (its other event 58 runs) and draws.
TEST_F(SkeletonDrawGL, SpriteDrawUsesTheDrawingInstancesState) {
    static CSkeletonInstance* s_state = nullptr;
    static int s_event58 = 0;
    CSprite sprite;
    sprite.m_type = SPRITE_TYPE_SKELETON;
    sprite.m_frameCount = 1;
    sprite.m_pSkeleton = std::shared_ptr<CSkeletonSprite>(m_sprite.release());
    CSkeletonInstance state(sprite.m_pSkeleton.get());
    s_state = &state;
    s_event58 = 0;
    g_SkeletonHooks.instanceState = [](CInstance*) { return s_state; };
    g_SkeletonHooks.performOtherEvent = [](CInstance*, int32_t sub) { s_event58 += sub == 58; };
    g_pDrawingInstance = reinterpret_cast<CInstance*>(&state);   // only handed to the hooks
    sprite.Draw(10, 0x0000FF, 20, 32, 1, 1, 0, 1);
    g_pDrawingInstance = nullptr;
    EXPECT_EQ(s_event58, 1);
    EXPECT_EQ(state.m_lastFrame, 10);
    EXPECT_EQ(Pixel(30, 32), (Rgba{255, 0, 0, 255}));   // the root 10 pixels right of 20
    EXPECT_EQ(Pixel(10, 32), (Rgba{0, 0, 0, 255}));
}

}  // namespace
