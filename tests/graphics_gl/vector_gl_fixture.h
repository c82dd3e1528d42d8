// Vector sprites drawn into a 32 x 32 surface on Mesa and read back: a fresh
// black target per case, a sprite loaded from written vector data, and page
// entries on a texture made from pixels.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <vector>

#include "assets/builtins_assets.h"
#include "assets/sprite_record.h"
#include "assets/vector/vector_sprite.h"
#include "gamepack/chunk_writers_vector.h"
#include "graphics/draw_settings.h"
#include "graphics/render_state.h"
#include "graphics/surfaces.h"
#include "graphics/texture_page_entry.h"
#include "graphics/texture_table.h"
#include "graphics/textures.h"
#include "graphics/vertex_batch.h"
#include "graphics_gl/back_end_fixture.h"
#include "vector/vector_fixture.h"

namespace vector_gl {

using Rgba = std::array<int, 4>;
constexpr int kSide = 32;
constexpr Rgba kBlack{0, 0, 0, 255};

class VectorGL : public BackEndGLFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(s_started);
        ResetVerts();
        Textures_ResetTargetStack();
        ASSERT_TRUE(Textures_PushTargetLevel());
        g_DrawSettings = DrawSettings{};
        g_VectorDrawSettings = VectorDrawSettings{};
        NewTarget();
    }
    void TearDown() override {
        FlushVerts();
        while (GR_Surface_ResetTarget()) {
        }
        m_sprite.Clear();
        for (int32_t id : m_textures) GR_Texture_Free(id);
        GR_Surface_FreeAll();
        g_VectorDrawSettings = VectorDrawSettings{};
        RenderStateManager::SetRenderState(RS_BLENDENABLE, 1);
    }
    // A fresh black surface as the target, blending off by default so that
    // colours read back as drawn.
    void NewTarget(bool blend = false) {
        while (GR_Surface_ResetTarget()) {
        }
        m_surface = GR_Surface_Create(kSide, kSide, -1);
        ASSERT_GE(m_surface, 0);
        ASSERT_TRUE(GR_Surface_SetTarget(0, m_surface));
        GR_Clear(0xFF000000u, 0, 3, 1.0f);
        RenderStateManager::SetRenderState(RS_BLENDENABLE, blend ? 1 : 0);
    }
    void Load(const vector_sprite::VectorData& v) {
        const gamepack::Bytes bytes = gamepack::WriteVectorData(v);
        ASSERT_TRUE(m_sprite.LoadVectorData(bytes.data(), bytes.size(), 0, 0, false));
        m_sprite.m_type = SPRITE_TYPE_VECTOR;
    }
    // A texture of width x height pixels, freed at the end of the case.
    int32_t Texture(int32_t width, int32_t height, const std::vector<uint8_t>& rgba) {
        const int32_t id = GR_Texture_CreateFromPixels(width, height, rgba.data(), static_cast<uint32_t>(rgba.size()));
        EXPECT_GE(id, 0);
        m_textures.push_back(id);
        return id;
    }
    std::vector<uint8_t> Grab() {
        FlushVerts();
        uint8_t* p = GR_Surface_GrabRGBA(m_surface, 0, 0, kSide, kSide);
        EXPECT_NE(p, nullptr);
        std::vector<uint8_t> out(p, p + kSide * kSide * 4);
        std::free(p);
        return out;
    }
    static Rgba At(const std::vector<uint8_t>& px, int x, int y) {
        const uint8_t* p = px.data() + (y * kSide + x) * 4;
        return {p[0], p[1], p[2], p[3]};
    }

    int32_t m_surface = -1;
    CSprite m_sprite;
    std::vector<int32_t> m_textures;
};

// A page entry: source rectangle (x, y, w, h) on texture `tp`, untrimmed
// size (ow, oh).
inline ZoTPageEntry Entry(int x, int y, int w, int h, int ow, int oh, int32_t tp) {
    ZoTPageEntry e{};
    e.x = static_cast<int16_t>(x), e.y = static_cast<int16_t>(y);
    e.w = static_cast<int16_t>(w), e.h = static_cast<int16_t>(h);
    e.cropWidth = e.w, e.cropHeight = e.h;
    e.ow = static_cast<int16_t>(ow), e.oh = static_cast<int16_t>(oh);
    e.tp = static_cast<int16_t>(tp);
    return e;
}

// A display list of one frame showing the given items at depths 1, 2, ...
inline void OneFrame(vector_sprite::VectorData& v, std::vector<int32_t> items) {
    vector_sprite::Frame f;
    int32_t depth = 1;
    for (int32_t i : items) {
        vector_sprite::DisplayObject d = vector_test::Place(i, depth++, 0);
        d.add[1] = 0;
        f.objects.push_back(d);
    }
    v.timeline.frames = {f};
    v.timeline.right = v.timeline.bottom = kSide;
}

}  // namespace vector_gl
