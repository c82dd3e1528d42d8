// The built-in programs on Mesa: every one links, and a triangle drawn in
// each vertex format reads back in its colour.
#include <string>
#include <vector>

#include "base/console.h"
#include "graphics_gl/gl_context.h"
#include "graphics/frozen_vertex_buffer.h"
#include "graphics/light_state.h"
#include "graphics/render_state_setters.h"
#include "graphics/vertex_format.h"

namespace {

TEST_F(GLTest, EveryBuiltinProgramLinks) {
    std::vector<int32_t> ids;
    const BuiltinShaderIds& b = g_BuiltinShaders;
    for (int32_t id : b.textured) ids.push_back(id);
    for (int32_t id : b.textured3D) ids.push_back(id);
    for (int32_t id : b.lit) ids.push_back(id);
    for (int32_t id : b.coloured) ids.push_back(id);
    // The four groups together make up the whole count; the texturedWhite programs are outside it
    // and have their own check in the next test. The index in a failure message follows the order
    // of the loops above.
    ASSERT_EQ(ids.size(), static_cast<size_t>(BUILTIN_SHADER_COUNT));
    for (size_t i = 0; i < ids.size(); ++i) {
        const ShaderProgram* p = Shader_Get(ids[i]);
        ASSERT_NE(p, nullptr) << "program " << i;
        // Position must sit at exactly 0, while the other locations only have to exist. GL answers
        // -1 for a name the linked program does not use, so 0 or more also shows that the shader
        // really uses it.
        EXPECT_EQ(p->positionLocation, 0) << "program " << i;
        EXPECT_GE(p->colourLocation, 0) << "program " << i;
        EXPECT_GE(p->builtinUniforms[BU_MATRICES], 0) << "program " << i;
    }
    // The lit programs take lights; the others have no normal.
    EXPECT_GE(Shader_Get(b.lit[15])->normalLocation, 0);
    EXPECT_GE(Shader_Get(b.lit[15])->builtinUniforms[BU_LIGHT_POINT_POSRANGE], 0);
    EXPECT_EQ(Shader_Get(b.textured[0])->normalLocation, -1);
    // These uniforms exist only where the variant's code uses them, so a valid location shows that
    // the alpha test and the fog were compiled in.
    EXPECT_GE(Shader_Get(b.textured[3])->builtinUniforms[BU_ALPHA_REF_VALUE], 0);
    EXPECT_GE(Shader_Get(b.coloured[1])->builtinUniforms[BU_FOG_COLOUR], 0);
}

// Every variant the batch may ask for, the texturedWhite ones too, builds on
// Mesa with nothing reported (a driver that rejected one would say so).
TEST_F(GLTest, EveryBuiltinVariantBuildsOnMesa) {
    TErrStreamConsole console;
    tagIConsole* saved = g_pReleaseConsole;
    // The console is a local, so the global pointer has to be put back before the test returns.
    // The check in between is a non-fatal EXPECT, which cannot skip that.
    g_pReleaseConsole = &console;
    EXPECT_EQ(Shader_BuildEveryBuiltin(), 0);
    g_pReleaseConsole = saved;
    EXPECT_EQ(std::string(console.Text()).find("failed to build"), std::string::npos) << console.Text();
    for (int32_t id : g_BuiltinShaders.texturedWhite) {
        const ShaderProgram* p = Shader_Get(id);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->positionLocation, 0);
        EXPECT_GE(p->builtinUniforms[BU_MATRICES], 0);
    }
}

// A triangle around the centre of the view, in clip space (the matrices are
// identity), in one of the built-in layouts or a custom one.
void DrawTriangle(uint32_t format, uint32_t colour) {
    // At the centre's height the triangle reaches 0.25 to either side, so the centre pixel is well
    // inside it, and a pixel near the window's corner is outside.
    const float corners[3][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.0f, 0.5f}};
    auto* v = static_cast<uint8_t*>(AllocVerts(PR_TRIANGLELIST, nullptr, format, 3));
    ASSERT_NE(v, nullptr);
    // The stride comes from the format, as the custom format's id says nothing of its size. Each
    // vertex is zeroed before the fields are written.
    int32_t stride = VertexFormat_Stride(format);
    for (int i = 0; i < 3; ++i) {
        uint8_t* at = v + i * stride;
        std::memset(at, 0, static_cast<size_t>(stride));
        // Position takes 12 bytes and colour 4, which makes 16; texture coordinates add 8 for 24.
        // The 36-byte layout puts a 12-byte normal after the position, which moves the colour to
        // 24 and the coordinates to 28.
        if (format == 16 || format == 24) {
            PutFloats(at, {corners[i][0], corners[i][1], 0.0f});
            PutColour(at + 12, colour);
            if (format == 24) PutFloats(at + 16, {0.5f, 0.5f});
        } else if (format == 36) {
            PutFloats(at, {corners[i][0], corners[i][1], 0.0f, 0.0f, 0.0f, -1.0f});
            PutColour(at + 24, colour);
            PutFloats(at + 28, {0.5f, 0.5f});
        } else {   // custom: position 3-D then colour
            PutFloats(at, {corners[i][0], corners[i][1], 0.0f});
            PutColour(at + 12, colour);
        }
    }
    FlushVerts();
}

// One row of the table: what to draw, and the centre pixel expected, as R, G, B, A bytes. A null
// setup means the default render states.
struct TriangleCase {
    const char* name;
    uint32_t format;   // 0: a custom position-3d + colour format
    uint32_t colour;   // vertex colour, 0xAABBGGRR
    std::array<uint8_t, 4> expected;
    void (*setup)();
};

TEST_F(GLTest, TriangleInEachFormatReadsBackInItsColour) {
    // The lit case has a red vertex colour but expects the green ambient, and the fog case puts
    // the triangle's z of 0 at the far end of the range -1 to 0, so that fog hides the red
    // completely.
    const std::vector<TriangleCase> cases = {
        {"coloured 16", 16, 0xFF0000FFu, {255, 0, 0, 255}, nullptr},
        {"textured 24", 24, 0xFF00FF00u, {0, 255, 0, 255}, nullptr},
        {"textured 3-D 36", 36, 0xFFFF0000u, {0, 0, 255, 255}, nullptr},
        {"custom position-3d colour", 0, 0xFF00FFFFu, {255, 255, 0, 255}, nullptr},
        {"lit 36 takes the ambient colour", 36, 0xFF0000FFu, {0, 255, 0, 255},
         [] {
             g_LightState = LightState{};
             g_LightState.ambient[1] = 1.0f;
             g_LightState.ambient[3] = 1.0f;
             GR_D3D_SetLighting(1);
         }},
        {"fog to its colour", 16, 0xFF0000FFu, {0, 0, 255, 255},
         [] { GR_D3D_SetFog(true, 0x00FF0000u, -1, 0); }},
        {"alpha at the reference is discarded", 24, 0x80FFFFFFu, {0, 0, 0, 255},
         [] {
             // The vertex alpha 0x80 is 128, equal to the reference. Only a greater alpha passes,
             // so the black background stays.
             GR_SetAlphaTest(1);
             GR_SetAlphaTestRef(128);
         }},
    };
    // The id is known only once the format is built, which is why the table holds 0 in its place.
    uint32_t custom = 0;
    VertexFormat_Begin();
    VertexFormat_AddFixed("vertex_format_add_position_3d", VET_FLOAT3, VU_POSITION);
    VertexFormat_AddFixed("vertex_format_add_colour", VET_COLOUR, VU_COLOUR);
    ASSERT_EQ(VertexFormat_End(&custom), nullptr);
    for (const TriangleCase& c : cases) {
        // Lighting, fog or alpha test switched on by one case must not reach the next, so the
        // states go back to their defaults before each setup runs.
        RenderStateManager::Reset();
        RenderStateManager::ForceAll();
        if (c.setup) c.setup();
        Clear();
        DrawTriangle(c.format ? c.format : custom, c.colour);
        EXPECT_EQ(Pixel(kSize / 2, kSize / 2), c.expected) << c.name;
        EXPECT_EQ(Pixel(2, 2), (std::array<uint8_t, 4>{0, 0, 0, 255})) << c.name << ": outside";
    }
    // The state reset in the loop is not relied on for the ambient light, so it is cleared here
    // for the tests that follow.
    g_LightState = LightState{};
    VertexFormat_Delete(custom);
}

TEST_F(GLTest, FrozenVertexBufferDraws) {
    uint8_t data[3 * 16];
    // The long edge runs along x + y = 2 and touches the corner (1, 1), so this one triangle
    // covers the whole view and any pixel can be sampled.
    const float corners[3][2] = {{-1, -1}, {3, -1}, {-1, 3}};
    for (int i = 0; i < 3; ++i) {
        PutFloats(data + 16 * i, {corners[i][0], corners[i][1], 0.0f});
        // In 0xAABBGGRR this is red 0, green 255, blue 255, the cyan read back below.
        PutColour(data + 16 * i + 12, 0xFFFFFF00u);
    }
    FrozenVertexBuffer fb;
    ASSERT_TRUE(FrozenVertexBuffer_Create(&fb, 16, 3, 0));
    FrozenVertexBuffer_Upload(&fb, data, sizeof(data));
    EXPECT_TRUE(FrozenVertexBuffer_IsFrozen(&fb));
    VertexBuffer_Submit(PR_TRIANGLELIST, 3, nullptr, 16, nullptr, &fb);
    EXPECT_EQ(Pixel(5, 5), (std::array<uint8_t, 4>{0, 255, 255, 255}));
    FrozenVertexBuffer_Release(&fb);
    EXPECT_FALSE(FrozenVertexBuffer_IsFrozen(&fb));
}

TEST_F(GLTest, ProgramsSurviveAContextLossAsRecords) {
    const int32_t id = g_BuiltinShaders.coloured[0];
    // Only the GL side goes: the record stays under its id and is marked as deleted. Restoring
    // fills the same record, so the ids held in g_BuiltinShaders stay valid.
    Shader_DeleteGLObjects();
    EXPECT_EQ(Shader_Get(id)->program, SHADER_GL_DELETED);
    Shader_RestorePrograms();
    ASSERT_NE(Shader_Get(id)->program, SHADER_GL_DELETED);
    EXPECT_EQ(Shader_Get(id)->positionLocation, 0);
    Clear();
    // A program that is merely no longer marked as deleted could still be unusable, so it is drawn
    // with too.
    DrawTriangle(16, 0xFF00FF00u);
    EXPECT_EQ(Pixel(kSize / 2, kSize / 2), (std::array<uint8_t, 4>{0, 255, 0, 255}));
}

TEST_F(GLTest, LinkingAnotherProgramDoesNotLoseTheCurrentOne) {
    // This draw makes the built-in program the current one before another is linked.
    DrawTriangle(16, 0xFF0000FFu);
    const char* vs = "#version 120\nattribute vec3 in_Position;\nvoid main() { gl_Position = vec4(in_Position, 1.0); }\n";
    // The new program paints white, so if it were left bound, the second triangle would read white
    // and not green.
    const char* fs = "#version 120\nvoid main() { gl_FragColor = vec4(1.0); }\n";
    ASSERT_GE(Shader_CreateProgram(vs, fs, nullptr, nullptr, 0, nullptr), 0);
    Clear();
    DrawTriangle(16, 0xFF00FF00u);
    EXPECT_EQ(Pixel(kSize / 2, kSize / 2), (std::array<uint8_t, 4>{0, 255, 0, 255}));
}

}  // namespace
