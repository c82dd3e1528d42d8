// Particle drawing on Mesa: built-in shape textures from the resource
// directory, an additive disk then a normal one in one system, read back;
// the blend state is normal afterwards.
#include <array>
#include <cstring>
#include <vector>

#include "base/resource_directory.h"
#include "gamedata/general_info.h"
#include "graphics/render_state.h"
#include "graphics/texture_page_entry.h"
#include "graphics_gl/back_end_fixture.h"
#include "motion/particle_draw.h"
#include "motion/particle_room_hooks.h"
#include "motion/particle_system.h"
#include "motion/particle_types.h"

namespace {

using Rgba = std::array<uint8_t, 4>;

class ParticleDrawGL : public BackEndGLFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(s_started);
        ResetVerts();
        g_DrawSettings = DrawSettings{};
        g_GeneralInfo.newFormat = false;
        ParticleRoomHooks_Reset();
        Particle_Init();
        Resource_InitBuiltIn();
        Particle_CreateTextures();
        RenderStateManager::SetRenderState(RS_BLENDENABLE, 1);
        GR_Clear(0xFF282828u, 0, 3, 1.0f);   // grey 40
    }
    void TearDown() override {
        FlushVerts();
        Particle_Shutdown();
        RenderStateManager::SetRenderState(RS_BLENDENABLE, 0);
    }
    static Rgba Pixel(int x, int y) {
        FlushVerts();
        Rgba p{};
        g_GL.glReadPixels(x, kSize - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
        return p;
    }
    static void ExpectRgb(const Rgba& p, int r, int g, int b) {
        EXPECT_NEAR(p[0], r, 2);
        EXPECT_NEAR(p[1], g, 2);
        EXPECT_NEAR(p[2], b, 2);
    }
    // A disk of a quarter size (16 pixels) in one colour at half alpha.
    static int32_t Disk(int32_t colour, bool additive) {
        const int32_t t = ParticleType_Create();
        ParticleType_SetShape(t, 1);
        ParticleType_SetSize(t, 0.25f, 0.25f, 0, 0);
        ParticleType_SetColor1(t, colour);
        ParticleType_SetAlpha1(t, 0.5f);
        ParticleType_SetBlend(t, additive);
        return t;
    }
};

TEST_F(ParticleDrawGL, AnAdditiveDiskThenANormalOneLeaveNormalBlending) {
    ASSERT_GE(Particle_ShapeTexture(1), 0);
    const int32_t ps = ParticleSystem_Create(-1, true);
    Particles_Create(ps, Disk(0x0000FF, true), 1, 16, 32);    // red, added
    Particles_Create(ps, Disk(0x00FF00, false), 1, 48, 32);   // green, blended
    ParticleSystem_DrawIt(ps);
    // Alpha 0.5 is the byte 127: added, 40 + 127; blended, 127 + 40 x 128 / 255.
    ExpectRgb(Pixel(16, 32), 167, 40, 40);
    ExpectRgb(Pixel(48, 32), 20, 147, 20);
    ExpectRgb(Pixel(32, 32), 40, 40, 40);   // between the two
    ExpectRgb(Pixel(16, 6), 40, 40, 40);    // outside the 16-pixel quad
    EXPECT_EQ(RenderStateManager::GetRenderState(RS_SRCBLEND), 5u);
    EXPECT_EQ(RenderStateManager::GetRenderState(RS_DESTBLEND), 6u);
}

TEST_F(ParticleDrawGL, SystemOffsetAndDrawOrder) {
    const int32_t ps = ParticleSystem_Create(-1, true);
    const int32_t red = Disk(0x0000FF, false), blue = Disk(0xFF0000, false);
    ParticleType_SetAlpha1(red, 1.0f);
    ParticleType_SetAlpha1(blue, 1.0f);
    Particles_Create(ps, red, 1, 0, 32);    // oldest
    Particles_Create(ps, blue, 1, 0, 32);   // newest
    ParticleSystem_SetPosition(ps, 32, 0);
    ParticleSystem_DrawIt(ps);
    ExpectRgb(Pixel(32, 32), 0, 0, 255);    // old to new: the newest on top
    EXPECT_EQ(ParticleSystem_Get(ps)->particles[0].x, 0.0f);
    GR_Clear(0xFF282828u, 0, 3, 1.0f);
    ParticleSystem_SetDrawOrder(ps, false);
    ParticleSystem_DrawIt(ps);
    ExpectRgb(Pixel(32, 32), 255, 0, 0);    // new to old: the oldest on top
    ExpectRgb(Pixel(4, 32), 40, 40, 40);
}

ZoTPageEntry g_diskImage{};

TEST_F(ParticleDrawGL, AnEmbeddedImageNamedAfterAShapeReplacesIt) {
    // A 64 x 64 opaque blue sheet as the image "pt_shape_disk_big".
    std::vector<uint8_t> raw(16 + 64 * 64 * 4);
    const uint32_t words[4] = {0x20574152u, 64, 64, 0};
    std::memcpy(raw.data(), words, 16);
    for (size_t k = 16; k < raw.size(); k += 4) raw[k + 2] = raw[k + 3] = 255;
    const int32_t sheet = GR_Texture_CreateFromPage(raw.data(), static_cast<uint32_t>(raw.size()), 0, false);
    g_diskImage = ZoTPageEntry{0, 0, 64, 64, 0, 0, 64, 64, 64, 64, static_cast<int16_t>(sheet)};
    Particle_FindShapeImages([](const char* name, bool partial) -> ZoTPageEntry* {
        return partial && std::strcmp(name, "pt_shape_disk") == 0 ? &g_diskImage : nullptr;
    });
    const int32_t ps = ParticleSystem_Create(-1, true);
    const int32_t disk = Disk(0xFFFFFF, false), square = Disk(0xFFFFFF, false);
    ParticleType_SetAlpha1(disk, 1.0f);
    ParticleType_SetAlpha1(square, 1.0f);
    ParticleType_SetShape(square, 2);
    Particles_Create(ps, disk, 1, 16, 32);
    Particles_Create(ps, square, 1, 48, 32);
    ParticleSystem_DrawIt(ps);
    ExpectRgb(Pixel(16, 32), 0, 0, 255);     // the image, centred on its middle
    ExpectRgb(Pixel(9, 25), 0, 0, 255);      // a disk would be clear in this corner
    ExpectRgb(Pixel(48, 32), 255, 255, 255); // the square keeps its built-in texture
    Particle_FindShapeImages(nullptr);
    GR_Texture_Free(sheet);
}

}  // namespace
