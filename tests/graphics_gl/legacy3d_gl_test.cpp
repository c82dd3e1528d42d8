// Immediate-mode 3-D on Mesa: blocks drawn into a surface with the depth
// test on, unlit and lit by one directional or one point light, read back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "graphics/d3d_mode.h"
#include "graphics/legacy3d.h"
#include "graphics/light_state.h"
#include "graphics/matrix_maths.h"
#include "graphics/primitives.h"
#include "graphics/render_state.h"
#include "graphics/render_state_setters.h"
#include "graphics/transform_stacks.h"
#include "graphics_gl/back_end_fixture.h"

namespace {

constexpr int kSurface = 32;

class Legacy3DGL : public BackEndGLFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(s_started);
        ResetVerts();
        Textures_ResetTargetStack();
        ASSERT_TRUE(Textures_PushTargetLevel());
        RenderStateManager::Reset();
        RenderStateManager::ForceAll();
        RenderStateManager::SetRenderState(RS_BLENDENABLE, 0);
        g_DrawSettings = DrawSettings{};
        GR_SetDrawAlpha(1.0f);
        g_LightState = LightState{};
        g_LightRecord = LightRecord{};
        m_surface = GR_Surface_Create(kSurface, kSurface, -1);
        ASSERT_GE(m_surface, 0);
        ASSERT_TRUE(GR_Surface_SetTarget(0, m_surface));
        GR_D3D_Enable(true);
        GR_Clear(0xFF000000u, 0, 3, 1.0f);
        // Looking along +z at the surface's square from z = -16000.
        float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        GR_SetWorldMatrix(identity);
        float eye[3] = {16, 16, -16000}, target[3] = {16, 16, 0}, up[3] = {0, 1, 0};
        float view[16], projection[16];
        Matrix_BuildLookAt(view, eye, target, up);
        Matrix_BuildOrtho(projection, kSurface, kSurface, 1.0f, 32000.0f);
        GR_Matrix_Set(MATRIX_VIEW, view);
        GR_Matrix_Set(MATRIX_PROJECTION, projection);
    }
    void TearDown() override {
        FlushVerts();
        GR_D3D_SetLightingFlag(false);
        GR_D3D_Enable(false);
        while (GR_Surface_ResetTarget()) {
        }
        GR_Surface_FreeAll();
        GR_SetDrawColour(0);
        g_LightState = LightState{};
        g_LightRecord = LightRecord{};
        RenderStateManager::Reset();
        RenderStateManager::ForceAll();
    }
public:
    void Block(uint32_t colour, float x1, float x2, float z1, float z2) {
        GR_SetDrawColour(colour);
        Legacy3D_DrawBlock(-1, Legacy3DBox{x1, 0, z1, x2, kSurface, z2, 1, 1});
    }
    // One surface pixel as bytes red, green, blue, alpha.
    uint32_t Px(int x, int y) {
        FlushVerts();
        uint8_t* p = GR_Surface_GrabRGBA(m_surface, x, y, 1, 1);
        uint32_t c = 0;
        if (p != nullptr) std::memcpy(&c, p, 4);
        std::free(p);
        return c;
    }
    static int Channel(uint32_t c, int i) { return static_cast<int>((c >> (8 * i)) & 0xFF); }
    int32_t m_surface = -1;
};

TEST_F(Legacy3DGL, NearBlockHidesWhatLiesBehindItWhateverTheOrder) {
    Block(0x00FF00u, 0, 32, 500, 600);   // far, green, everywhere
    Block(0x0000FFu, 0, 16, 100, 200);   // near, red, left half
    Block(0xFF0000u, 0, 32, 800, 900);   // farther still, blue, drawn last
    EXPECT_EQ(Px(8, 16), 0xFF0000FEu);   // red without its low bit: the unmarked draw colour
    EXPECT_EQ(Px(4, 4), 0xFF0000FEu);
    EXPECT_EQ(Px(24, 16), 0xFF00FF00u);
    EXPECT_EQ(Px(28, 28), 0xFF00FF00u);
}

struct LitCase {
    const char* name;
    void (*lights)();
    int expected[3];   // hand-computed below
};

// Ambient (32, 0, 0) / 255 = 0.12549 in red. Vertex colour: white with bit 0
// of red cleared (254 / 255). The near face's normal is (0, 0, -1); the lit
// shader turns it towards the light vector, so it faces +z.
const LitCase kLitCases[] = {
    // Directional (0, 0.6, 0.8): diffuse 0.8. Red 0.8 x 254/255 + 0.12549
    // = 0.9224 (235); green and blue 0.8 (204).
    {"directional",
     [] {
         Lights_DefineDirection(0, 0.0f, 0.6f, 0.8f, 0xFFFFFF);
         Lights_Enable(0, true);
     },
     {235, 204, 204}},
    // Point at (16, 16, -100), range 400: the face's corners lie 201.275
    // away, inside the range, so attenuation is 1 (the step form of the
    // built-in programs); facing 200 / 201.275 = 0.99367. Red 0.99367 x
    // 254/255 + 0.12549 clamps to 255; green and blue 253.
    {"point",
     [] {
         Lights_DefinePoint(1, 16.0f, 16.0f, -100.0f, 400.0f, 0xFFFFFF);
         Lights_Enable(1, true);
     },
     {255, 253, 253}},
    // The same light with range 150: every corner lies outside it, so only
    // the ambient remains.
    {"point out of range",
     [] {
         Lights_DefinePoint(1, 16.0f, 16.0f, -100.0f, 150.0f, 0xFFFFFF);
         Lights_Enable(1, true);
     },
     {32, 0, 0}},
};

// Each case draws once into a fresh surface: reads come after all drawing.
void ExpectLit(Legacy3DGL* t, const LitCase& c);

TEST_F(Legacy3DGL, DirectionalLightMatchesTheHandComputedValue) { ExpectLit(this, kLitCases[0]); }
TEST_F(Legacy3DGL, PointLightMatchesTheHandComputedValue) { ExpectLit(this, kLitCases[1]); }
TEST_F(Legacy3DGL, PointLightOutOfRangeLeavesTheAmbient) { ExpectLit(this, kLitCases[2]); }

void ExpectLit(Legacy3DGL* t, const LitCase& c) {
    Lights_DefineAmbient(0x000020);
    c.lights();
    GR_D3D_SetLightingFlag(true);
    t->Block(0xFFFFFFu, 0, 32, 100, 200);
    for (int probe : {4, 16, 27}) {
        uint32_t px = t->Px(probe, probe);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(Legacy3DGL::Channel(px, i), c.expected[i], 2) << c.name << " channel " << i;
    }
}

}  // namespace
