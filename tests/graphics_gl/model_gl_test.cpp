// Models and script vertex buffers drawn on Mesa into a surface and read
// back: a model lands where it is drawn, takes the draw colour (and a later
// one) while its own colours stay, keeps one recording per texture; a frozen
// vertex buffer draws the same pixels as the unfrozen one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "graphics/d3d_mode.h"
#include "graphics/matrix_maths.h"
#include "graphics/model.h"
#include "graphics/primitives.h"
#include "graphics/render_state.h"
#include "graphics/transform_stacks.h"
#include "graphics/vertex_buffer.h"
#include "graphics/vertex_format.h"
#include "graphics_gl/back_end_fixture.h"

namespace model_gl_test {

namespace {

constexpr int kSurface = 32;

// Prepares the renderer for drawing models and vertex buffers into off-screen surfaces. SetUp
// resets the shared render and draw state but binds no surface; each test calls Target() before it
// draws and reads the result through Pixels() or Px(). Whatever a test leaves bound or allocated
// among models, vertex buffers and surfaces is released in TearDown, so tests free only their
// textures and vertex formats.
class ModelGL : public BackEndGLFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(s_started);
        ResetVerts();
        Textures_ResetTargetStack();
        ASSERT_TRUE(Textures_PushTargetLevel());
        RenderStateManager::Reset();
        RenderStateManager::ForceAll();
        // With blending off the surface receives the drawn colours themselves, so tests can
        // compare exact values. It must follow the reset, which would otherwise undo it.
        RenderStateManager::SetRenderState(RS_BLENDENABLE, 0);
        g_DrawSettings = DrawSettings{};
        GR_SetDrawAlpha(1.0f);
        GR_D3D_Enable(true);
    }
    void TearDown() override {
        // Pending vertices go out before the models, buffers and surfaces they may depend on are
        // freed.
        FlushVerts();
        Model3D_FreeAll();
        VertexBuffer_FreeAll();
        GR_D3D_Enable(false);
        // Unwinds every target still set, since most tests end with their surface bound; the
        // surfaces are freed only after that.
        while (GR_Surface_ResetTarget()) {
        }
        GR_Surface_FreeAll();
        GR_SetDrawColour(0);
        RenderStateManager::Reset();
        RenderStateManager::ForceAll();
    }
    // Creates a surface, makes it target 0, clears it to opaque black and sets all three matrices.
    // The orthographic view is 32 units wide and centred on 16, so world x from 0 to 32 spans the
    // surface one unit per pixel. Geometry at z = 100 lies 16100 from the eye, inside the 1 to
    // 32000 depth range.
    int32_t Target() {
        int32_t s = GR_Surface_Create(kSurface, kSurface, -1);
        EXPECT_GE(s, 0);
        EXPECT_TRUE(GR_Surface_SetTarget(0, s));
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
        return s;
    }
    // The whole surface as bytes red, green, blue, alpha.
    static std::vector<uint32_t> Pixels(int32_t surface) {
        // Without the flush, draws still in the batch would be absent from the copy.
        FlushVerts();
        std::vector<uint32_t> out(kSurface * kSurface);
        uint8_t* p = GR_Surface_GrabRGBA(surface, 0, 0, kSurface, kSurface);
        // If the grab fails the vector stays all zero, which no test mistakes for a drawn pixel
        // because the expected values have alpha 255.
        if (p != nullptr) std::memcpy(out.data(), p, out.size() * 4);
        std::free(p);
        return out;
    }
    // Copies the whole surface for one pixel; a test that probes several points calls Pixels()
    // once and indexes it as y * 32 + x.
    static uint32_t Px(int32_t surface, int x, int y) { return Pixels(surface)[y * kSurface + x]; }
};

// A block 8 wide and the room's height, drawn at x offsets.
int32_t BlockModel() {
    // Spans (0, 0, 100) to (8, 32, 200), so a draw at x offset 16 covers columns 16 to 23. The
    // model is released by the fixture's TearDown.
    int32_t m = Model3D_Create();
    Model3D_Add(m, MODEL_BLOCK, {Model3D_F(0), Model3D_F(0), Model3D_F(100), Model3D_F(8), Model3D_F(kSurface),
                                 Model3D_F(200), Model3D_F(1), Model3D_F(1)});
    return m;
}

TEST_F(ModelGL, ModelLandsWhereDrawnAndFollowsTheDrawColour) {
    int32_t s = Target();
    int32_t m = BlockModel();
    GR_SetDrawColour(0x0000FFu);
    Model3D_Draw(m, 0, 0, 0, -1);
    Model3D_Draw(m, 16, 0, 0, -1);
    GR_SetDrawColour(0x00FF00u);   // recolours the recorded geometry
    Model3D_Draw(m, 24, 0, 0, -1);
    // The three draws cover columns 0 to 7, 16 to 23 and 24 to 31, leaving 8 to 15 as the black
    // gap probed at 12.
    std::vector<uint32_t> px = Pixels(s);
    EXPECT_EQ(px[16 * kSurface + 4], 0xFF0000FEu);    // red, low bit cleared
    EXPECT_EQ(px[16 * kSurface + 12], 0xFF000000u);   // nothing drawn there
    EXPECT_EQ(px[16 * kSurface + 20], 0xFF0000FEu);
    // Green has no red component, so clearing the low bit of red changes nothing here.
    EXPECT_EQ(px[16 * kSurface + 28], 0xFF00FF00u);
    // All three draws pass the same texture argument, -1, and the colour change in between must
    // not add a second recording.
    EXPECT_EQ(Model3D_Get(m)->recordings.size(), 1u);
}

TEST_F(ModelGL, OwnVertexColoursStayWhenTheDrawColourChanges) {
    int32_t s = Target();
    int32_t m = Model3D_Create();
    Model3D_Add(m, MODEL_BEGIN, {Model3D_F(PR_TRIANGLESTRIP)});
    // Strip order: the two triangles share the diagonal from (0, 32) to (32, 0) and together fill
    // the surface.
    const float corners[4][2] = {{0, 0}, {0, kSurface}, {kSurface, 0}, {kSurface, kSurface}};
    for (const auto& c : corners)
        Model3D_Add(m, MODEL_VERTEX_COLOUR,
                    {Model3D_F(c[0]), Model3D_F(c[1]), Model3D_F(100), Model3D_I(0xFF0000), Model3D_F(1)});
    Model3D_Add(m, MODEL_END, {});
    GR_SetDrawColour(0x00FF00u);
    Model3D_Draw(m, 0, 0, 0, -1);
    // The recording was made while green was the draw colour, yet it holds 0 because its vertices
    // bring their own colour.
    EXPECT_EQ(Model3D_Get(m)->recordings[0]->recorder.colour, 0u);
    GR_SetDrawColour(0x0000FFu);
    Model3D_Draw(m, 0, 0, 0, -1);
    EXPECT_EQ(Px(s, 16, 16), 0xFFFF0001u);   // blue, its own colour (marked by its low bit)
}

TEST_F(ModelGL, OneRecordingPerTextureReusedOnTheNextDraw) {
    int32_t s = Target();
    // All four texels are alike, so the result does not depend on where or how the texture is
    // sampled.
    const uint32_t red[4] = {0xFF0000FFu, 0xFF0000FFu, 0xFF0000FFu, 0xFF0000FFu};
    const uint32_t blue[4] = {0xFFFF0000u, 0xFFFF0000u, 0xFFFF0000u, 0xFFFF0000u};
    int32_t t1 = GR_Texture_CreateFromPixels(2, 2, reinterpret_cast<const uint8_t*>(red), sizeof red);
    int32_t t2 = GR_Texture_CreateFromPixels(2, 2, reinterpret_cast<const uint8_t*>(blue), sizeof blue);
    ASSERT_GE(t1, 0);
    ASSERT_GE(t2, 0);
    int32_t m = BlockModel();
    GR_SetDrawColour(0xFFFFFFu);
    Model3D_Draw(m, 0, 0, 0, t1);
    Model3D_Draw(m, 8, 0, 0, t2);
    Model3D_Draw(m, 16, 0, 0, t1);
    // Three draws with two textures give two recordings, the third draw reusing the first. It is
    // an ASSERT because the next line indexes the list.
    ASSERT_EQ(Model3D_Get(m)->recordings.size(), 2u);
    EXPECT_EQ(Model3D_Get(m)->recordings[0]->textureArg, t1);
    std::vector<uint32_t> px = Pixels(s);
    // One probe in the middle of each 8-pixel block; only the one at 12 was drawn with the blue
    // texture.
    for (int x : {4, 12, 20}) {
        uint32_t c = px[16 * kSurface + x];
        const bool blueExpected = x == 12;
        // White's red loses its low bit, so a red texel gives 255 x 254 / 255 = 254. Blue stays
        // near 255, which the tolerance of 2 covers.
        EXPECT_NEAR(int(c & 0xFF), blueExpected ? 0 : 254, 2) << x;
        EXPECT_NEAR(int((c >> 16) & 0xFF), blueExpected ? 254 : 0, 2) << x;
    }
    GR_Texture_Free(t1);
    GR_Texture_Free(t2);
}

TEST_F(ModelGL, FrozenBufferDrawsTheSamePixelsAsUnfrozen) {
    ASSERT_EQ(VertexFormat_Begin(), nullptr);
    // Position then colour makes 12 + 4 = 16 bytes a vertex; the loop below writes the elements in
    // this same order.
    VertexFormat_AddFixed("vertex_format_add_position_3d", VET_FLOAT3, VU_POSITION);
    VertexFormat_AddFixed("vertex_format_add_colour", VET_COLOUR, VU_COLOUR);
    uint32_t format = 0;
    ASSERT_EQ(VertexFormat_End(&format), nullptr);
    int32_t vb = VertexBuffer_Create(VERTEX_BUFFER_DEFAULT_SIZE);
    ASSERT_EQ(VertexBuffer_Begin(vb, static_cast<int32_t>(format)), nullptr);
    // A red triangle over the lower left and a green one over the upper right.
    const float tris[6][2] = {{0, 0}, {20, 0}, {0, 20}, {32, 32}, {32, 12}, {12, 32}};
    for (int i = 0; i < 6; ++i) {
        const float p[3] = {tris[i][0], tris[i][1], 100};
        const uint32_t c = i < 3 ? 0xFF0000FFu : 0xFF00FF00u;
        ASSERT_EQ(VertexBuffer_WriteElement(vb, VU_POSITION, VET_FLOAT3, p, 12), nullptr);
        ASSERT_EQ(VertexBuffer_WriteElement(vb, VU_COLOUR, VET_COLOUR, &c, 4), nullptr);
    }
    ASSERT_EQ(VertexBuffer_End(vb), nullptr);
    int32_t plain = Target();
    ASSERT_EQ(VertexBuffer_Draw(vb, PR_TRIANGLELIST, nullptr), nullptr);
    // Reading back here also flushes the unfrozen draw before the buffer is frozen.
    std::vector<uint32_t> expected = Pixels(plain);
    ASSERT_TRUE(GR_Surface_ResetTarget());
    ASSERT_TRUE(VertexBuffer_MakeFrozen(GetVertexBuffer(vb)));
    int32_t frozen = Target();
    ASSERT_EQ(VertexBuffer_Draw(vb, PR_TRIANGLELIST, nullptr), nullptr);
    std::vector<uint32_t> got = Pixels(frozen);
    EXPECT_EQ(got, expected);
    int red = 0, green = 0;
    // Keeps two equally blank images from passing. Each triangle has legs of 20, about 20 x 20 / 2
    // = 200 pixels, so a floor of 100 leaves room for edge rules.
    for (uint32_t c : expected) red += c == 0xFF0000FFu, green += c == 0xFF00FF00u;
    EXPECT_GT(red, 100);
    EXPECT_GT(green, 100);
    VertexFormat_Delete(format);
}

}  // namespace

}  // namespace model_gl_test
