// A user shader that samples a second texture stage and takes the texel size
// of that texture, fed through texture_set_stage and the texel-size built-ins;
// the drawn pixels are read back.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/console.h"
#include "gamepack/chunk_writers.h"
#include "gamepack/chunk_writers_shaders.h"
#include "graphics/primitives_page_handles.h"
#include "graphics/shader_commands.h"
#include "graphics/texture_handles.h"
#include "graphics/texture_page_entry.h"
#include "graphics/texture_table.h"
#include "graphics/textures.h"
#include "graphics_gl/gl_context.h"
#include "script/script_test_support.h"
#include "support/load_helper.h"

namespace {

using namespace gamepack;
using namespace gamepack_test;

// Loads a game image with one shader, built in memory, and draws a quad over the whole view with a
// chosen texture on stage 1. The centre pixel is compared with values worked out from the
// texture's size. The fixture sets up and drops the game data around each of its tests, while
// DrawWithSecond takes the script route: set the shader, look up its handles, fill stage and
// uniform, then queue and flush the vertices. The plain test at the end only asks for texel sizes
// and draws nothing.
const char* const kVertex = R"(#version 120
attribute vec3 in_Position;
attribute vec4 in_Colour;
attribute vec2 in_TextureCoord;
uniform mat4 lw_Matrices[5];
varying vec2 v_uv;
varying float v_alpha;
void main() {
    v_alpha = in_Colour.a;
    gl_Position = lw_Matrices[4] * vec4(in_Position, 1.0);
    v_uv = in_TextureCoord;
}
)";

// Red: the second stage's green; green and blue: the texel size.
const char* const kFragment = R"(#version 120
uniform sampler2D lw_BaseTexture;
uniform sampler2D s_second;
uniform vec2 u_texel;
varying vec2 v_uv;
varying float v_alpha;
void main() {
    vec4 base = texture2D(lw_BaseTexture, v_uv);
    gl_FragColor = vec4(texture2D(s_second, v_uv).g, u_texel.x, u_texel.y, v_alpha * base.a);
}
)";

class TextureStageGL : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        // Static, so that a second test of this fixture does not register the built-ins again;
        // TearDown does not unregister them.
        static bool registered = false;
        if (!registered) {
            InitShaderFunctions();
            registered = true;
        }
        GameData_ResetRegistry();
        Shader_RegisterChunkReader();
        m_saved = g_pDebugConsole;
        // The console is a member of the fixture and dies with it, so TearDown has to put the
        // saved pointer back.
        g_pDebugConsole = &m_console;
        GameFileWriter w;
        GeneralInfo g;
        g.version = 14;
        g.gameName = g.fileName = "stages";
        g.versionNumbers[0] = 1;
        WriteGeneral(w, g);
        WriteShaders(w, {GlslShader("sh_stage", kVertex, kFragment, {"in_Position", "in_Colour", "in_TextureCoord"})});
        m_image = w.Finish();
        LoadResult r = LoadImage(m_image);
        ASSERT_TRUE(r.ok) << r.error;
        // A shader that fails to compile does not fail the load, so its error text is checked
        // separately.
        ASSERT_EQ(Shader_GetCShader(0)->errorText, nullptr) << Shader_GetCShader(0)->errorText;
    }
    void TearDown() override {
        Shader_SetWanted(nullptr);
        Shader_Activate();
        SetTexture(1, nullptr);
        SelectTextureStage(0);
        GLTest::TearDown();
        Shader_FreeAll();
        GameData_Forget();
        g_pDebugConsole = m_saved;
    }
    // A quad over the whole view through the user shader, after the stage and
    // the texel size were set from the handle.
    std::array<uint8_t, 4> DrawWithSecond(double handle) {
        // shader_set_uniform_f is given a uniform handle but no shader, so the shader has to be in
        // force before it.
        CallBuiltin("shader_set", {Val(0.0)});
        const double texel = CallBuiltin("shader_get_uniform", {Val(0.0), Val("u_texel")}).raw().val;
        const double stage = CallBuiltin("shader_get_sampler_index", {Val(0.0), Val("s_second")}).raw().val;
        // lw_BaseTexture holds stage 0, which leaves 1 for s_second; the tests inspect and clear
        // stage 1 by that number.
        EXPECT_EQ(stage, 1.0);
        CallBuiltin("texture_set_stage", {Val(stage), Val(handle)});
        const double tw = CallBuiltin("texture_get_texel_width", {Val(handle)}).raw().val;
        const double th = CallBuiltin("texture_get_texel_height", {Val(handle)}).raw().val;
        CallBuiltin("shader_set_uniform_f", {Val(texel), Val(tw), Val(th)});
        // Six vertices of 24 bytes: three position floats at 0, a four-byte colour at 12 and two
        // texture coordinates at 16.
        auto* v = static_cast<uint8_t*>(AllocVerts(PR_TRIANGLELIST, nullptr, 24, 6));
        EXPECT_NE(v, nullptr);
        if (v == nullptr) return {};
        const float corners[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {1, 1}, {-1, 1}, {-1, -1}};
        for (int i = 0; i < 6; ++i) {
            PutFloats(v + 24 * i, {corners[i][0], corners[i][1], 0.0f});
            PutColour(v + 24 * i + 12, 0xFFFFFFFFu);
            PutFloats(v + 24 * i + 16, {(corners[i][0] + 1) / 2, (corners[i][1] + 1) / 2});
        }
        FlushVerts();
        // The reset follows the flush because queued vertices must be drawn while the user shader
        // is still set.
        CallBuiltin("shader_reset", {});
        return Pixel(kSize / 2, kSize / 2);
    }
    static void ExpectNear(std::array<uint8_t, 4> got, std::array<int, 3> want) {
        // 255 / 4 is 63.75 and 255 / 2 is 127.5, which may round either way, hence the tolerance
        // of 1. Alpha is not compared.
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], want[k], 1) << "channel " << k;
    }
    std::vector<uint8_t> m_image;
    TErrStreamConsole m_console;
    tagIConsole* m_saved = nullptr;
};

TEST_F(TextureStageGL, ShaderReadsTheSecondStageAndItsTexelSize) {
    // A 4 x 2 texture of pure green.
    std::vector<uint8_t> green(4 * 2 * 4, 0);
    for (size_t i = 0; i < green.size(); i += 4) green[i + 1] = green[i + 3] = 255;
    const int32_t id = GR_Texture_CreateFromPixels(4, 2, green.data(), static_cast<uint32_t>(green.size()));
    ASSERT_GE(id, 0);
    // Green from stage 1; 1/4 and 1/2 as the texel size.
    ExpectNear(DrawWithSecond(id), {255, 64, 128});
    EXPECT_EQ(Textures_StageTexture(1), GR_Texture_Get(id));

    // A page entry on that texture answers for its page.
    ZoTPageEntry entry{0, 0, 2, 2, 0, 0, 2, 2, 2, 2, static_cast<int16_t>(id)};
    // The entry covers 2 x 2 of the 4 x 2 page. The sizes expected below are the page's 1/4 and
    // 1/2, not the 1/2 and 1/2 the entry's own size would give.
    const int32_t handle = GR_PageHandle_For(&entry);
    EXPECT_DOUBLE_EQ(GR_Texture_TexelWidth(handle), 0.25);
    EXPECT_DOUBLE_EQ(GR_Texture_TexelHeight(handle), 0.5);
    // Emptied so that the next draw cannot pass on the texture left there by the first one.
    SetTexture(1, nullptr);
    ExpectNear(DrawWithSecond(handle), {255, 64, 128});
    GR_PageHandle_Release(&entry);

    // -1 shows the default white texture there, with a texel size of 1.
    ExpectNear(DrawWithSecond(-1), {255, 255, 255});
    EXPECT_EQ(Textures_StageTexture(1), nullptr);
    GR_Texture_Free(id);
}

TEST(TextureStage, TexelSizesOfHandlesThatNameNothingAreOne) {
    // The low 32 bits of 1 << 40 are all zero, so a handle cut to 32 bits would be looked up as 0.
    for (int64_t h : {int64_t{-1}, int64_t{12345}, int64_t{kFirstPageHandle + 999}, int64_t{1} << 40}) {
        EXPECT_EQ(GR_Texture_TexelWidth(h), 1.0) << h;
        EXPECT_EQ(GR_Texture_TexelHeight(h), 1.0) << h;
    }
}

}  // namespace
