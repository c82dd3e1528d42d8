// Abutting tiles drawn for real on Mesa at fractional scales and view
// positions leave no seam: a floor of one tile, packed onto its texture page
// by the game data packer between neighbours of other colours (a dark frame
// beside it, the sheet's transparent rest around it), covers every pixel of
// the view in its own colour. A pixel of any other colour is a gap between
// neighbouring quads or a texel sampled from a page neighbour.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "gamepack/texture_pages.h"
#include "graphics/render_state.h"
#include "graphics/render_state_setters.h"
#include "graphics/sprite_draw.h"
#include "graphics/texture_page_entry.h"
#include "graphics/texture_table.h"
#include "graphics/vertex_batch.h"
#include "graphics/view_area.h"
#include "graphics_gl/back_end_fixture.h"

namespace tile_seams_gl_test {

namespace {

constexpr int kTile = 16;
constexpr uint8_t kGrass[4] = {60, 180, 100, 255};
constexpr uint8_t kDark[4] = {20, 10, 30, 255};

gamepack::RgbaImage Flat(int size, const uint8_t colour[4]) {
    gamepack::RgbaImage f{size, size, std::vector<uint8_t>(static_cast<size_t>(size) * size * 4)};
    for (size_t k = 0; k < f.pixels.size(); ++k) f.pixels[k] = colour[k % 4];
    return f;
}

class TileSeamsGL : public BackEndGLFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(s_started);
        ResetVerts();
        g_DrawSettings = DrawSettings{};
        RenderStateManager::SetRenderState(RS_BLENDENABLE, 1);
        // The tile between two dark frames, as the packer lays them out.
        const gamepack::TexturePages pages =
            gamepack::BuildTexturePages({Flat(kTile, kDark), Flat(kTile, kGrass), Flat(kTile, kDark)}, 64);
        ASSERT_EQ(pages.sheets.size(), 1u);
        gamepack::RgbaImage sheet;
        std::string error;
        ASSERT_TRUE(gamepack::DecodePng(pages.sheets[0].image, sheet, error)) << error;
        std::vector<uint8_t> raw(16 + sheet.pixels.size());
        const uint32_t words[4] = {0x20574152u, static_cast<uint32_t>(sheet.width),
                                   static_cast<uint32_t>(sheet.height), 0};
        std::memcpy(raw.data(), words, 16);
        std::memcpy(raw.data() + 16, sheet.pixels.data(), sheet.pixels.size());
        m_raw = std::move(raw);
        m_texture = GR_Texture_CreateFromPage(m_raw.data(), static_cast<uint32_t>(m_raw.size()), 0, false);
        ASSERT_TRUE(GR_Texture_Exists(m_texture));
        const auto& f = pages.entries[1].fields;
        m_entry = ZoTPageEntry{static_cast<int16_t>(f[0]), static_cast<int16_t>(f[1]), static_cast<int16_t>(f[2]),
                               static_cast<int16_t>(f[3]), static_cast<int16_t>(f[4]), static_cast<int16_t>(f[5]),
                               static_cast<int16_t>(f[6]), static_cast<int16_t>(f[7]), static_cast<int16_t>(f[8]),
                               static_cast<int16_t>(f[9]), static_cast<int16_t>(m_texture)};
        m_sprite.m_width = m_sprite.m_height = kTile;
        m_sprite.m_frameCount = 1;
        m_sprite.m_frames = {&m_entry};
        m_sprite.m_cullRadius = Sprite_CullRadius(kTile, kTile, 0, 0);
        m_sprite.m_pName = "spr_floor";
    }
    void TearDown() override {
        FlushVerts();
        GR_Texture_Free(m_texture);
        RenderStateManager::SetRenderState(RS_BLENDENABLE, 0);
        GR_SetViewArea(0, 0, kSize, kSize, 0);
    }

    // The floor through a view of the window's size at `scale` whose corner
    // is (vx, vy) in the room; the pixels that are not the tile's colour.
    int SeamPixels(float scale, float vx, float vy, int* firstX) {
        GR_Clear(0xFF000000u, 0, 3, 1.0f);
        const float w = kSize / scale;
        GR_SetViewArea(vx, vy, w, w, 0);
        const int first = static_cast<int>(std::floor(vx / kTile)) - 1;
        const int firstRow = static_cast<int>(std::floor(vy / kTile)) - 1;
        const int count = static_cast<int>(std::ceil(w / kTile)) + 3;
        for (int row = 0; row < count; ++row)
            for (int col = 0; col < count; ++col)
                GR_Sprite_DrawSimple(m_sprite, 0, static_cast<float>((first + col) * kTile),
                                     static_cast<float>((firstRow + row) * kTile));
        FlushVerts();
        std::vector<uint8_t> px(static_cast<size_t>(kSize) * kSize * 4);
        g_GL.glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        int wrong = 0;
        for (int k = 0; k < kSize * kSize; ++k) {
            const uint8_t* p = px.data() + static_cast<size_t>(k) * 4;
            if (p[0] == kGrass[0] && p[1] == kGrass[1] && p[2] == kGrass[2]) continue;
            if (wrong++ == 0) *firstX = k % kSize;
        }
        return wrong;
    }

    std::vector<uint8_t> m_raw;
    int32_t m_texture = -1;
    ZoTPageEntry m_entry{};
    SpriteFrames m_sprite;
};

// Each scale over view positions of odd steps, and in steps of 1/2048 of a
// pixel across the places where the tiles' edges fall on pixel centres
// (the rasteriser's coverage is rounded to 1/256 of a pixel, the texture
// coordinates are not: a pixel just outside a quad's true edge can be
// covered and sample past the frame), in both directions: no pixel of the
// view shows anything but the floor, filtered by nearest texel or linearly
// (which reaches half a texel past the frame anywhere). The last scale is a
// 1366-pixel surface on a 1920-pixel screen.
TEST_F(TileSeamsGL, AbuttingTilesLeaveNoSeamAtFractionalScalesAndViews) {
    for (const bool linear : {false, true}) {
        for (const float scale : {1.25f, 1.5f, 2.0f, 1920.0f / 1366.0f}) {
            SCOPED_TRACE(std::string(linear ? "linear" : "nearest") + " filtering, scale " + std::to_string(scale));
            GR_SetTextureInterpolation(linear);
            int seamed = 0;
            std::string firstSeen;
            for (int i = 0; i < 200; ++i) {
                float vx, vy;
                if (i < 128) {
                    // The edge of the tile at (112, 64) at 20.5 + d pixels of the view.
                    const float d = static_cast<float>(i - 64) / 2048.0f;
                    vx = 112.0f - (20.5f + d) / scale;
                    vy = 64.0f - (20.5f + d) / scale;
                } else {
                    vx = 100.0f + static_cast<float>(i - 128) * 0.0371f;
                    vy = 50.0f + static_cast<float>(i - 128) * 0.0213f;
                }
                int x = -1;
                const int wrong = SeamPixels(scale, vx, vy, &x);
                if (wrong > 0 && seamed++ == 0)
                    firstSeen = std::to_string(wrong) + " pixels at view (" + std::to_string(vx) + ", " +
                                std::to_string(vy) + "), the first in column " + std::to_string(x);
            }
            EXPECT_EQ(seamed, 0) << "views with a seam; " << firstSeen;
        }
    }
    GR_SetTextureInterpolation(false);
}

}  // namespace

}  // namespace tile_seams_gl_test
