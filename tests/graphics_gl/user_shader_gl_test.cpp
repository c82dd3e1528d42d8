// A SHDR fixture on Mesa: the game's shaders load with their samplers,
// uniforms and attributes, a broken one keeps its log, and drawing with a
// user shader goes through its program with the matrices in force at the
// draw.
#include <string>
#include <vector>

#include "base/console.h"
#include "gamepack/chunk_writers.h"
#include "gamepack/chunk_writers_shaders.h"
#include "support/load_helper.h"
#include "graphics/matrix_state.h"
#include "graphics/shader_commands.h"
#include "graphics_gl/gl_context.h"
#include "script/vm/builtin_functions.h"
#include "script/vm/runtime_error.h"
#include "graphics/vertex_format.h"

namespace user_shader_gl_test {

namespace {

using namespace gamepack;
using namespace gamepack_test;

// Loads a game image holding one working and one broken shader, then checks the records made from
// them, the pixels drawn through the working one, and the script built-ins. The tests rely on the
// order of the shaders in the image: index 0 compiles, index 1 does not. Both drawing tests follow
// the same path: select with Shader_SetWanted and Shader_Activate, set uniforms or matrices, queue
// vertices, flush, and read pixels back. The built-in test drives the same shader state by
// function name.
const char* const kVertex = R"(#version 120
attribute vec3 in_Position;
attribute vec4 in_Colour;
attribute vec2 in_TextureCoord;
uniform mat4 lw_Matrices[5];
uniform vec2 u_offset;
uniform mat3 u_rot;
varying vec2 v_uv;
varying float v_alpha;
void main() {
    v_alpha = in_Colour.a;
    gl_Position = lw_Matrices[4] * vec4(in_Position.xy + u_offset, in_Position.z, 1.0);
    v_uv = (u_rot * vec3(in_TextureCoord, 1.0)).xy;
}
)";

// The tests leave u_mix unset, and GL starts uniforms at zero, so m is 0 and s_noise adds nothing
// to the drawn colour. The sampler still counts in the program because the code refers to it.
const char* const kFragment = R"(#version 120
uniform sampler2D s_noise;
uniform sampler2D lw_BaseTexture;
uniform vec4 u_tint;
uniform float u_mix[3];
varying vec2 v_uv;
varying float v_alpha;
void main() {
    float m = u_mix[0] + u_mix[1] + u_mix[2];
    gl_FragColor = u_tint * texture2D(lw_BaseTexture, v_uv) * v_alpha + m * texture2D(s_noise, v_uv);
}
)";

class UserShaderGL : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        GameData_ResetRegistry();
        Shader_RegisterChunkReader();
        m_saved = g_pDebugConsole;
        g_pDebugConsole = &m_console;
        GameFileWriter w;
        GeneralInfo g;
        g.version = 14;
        g.gameName = g.fileName = "shaders";
        g.versionNumbers[0] = 1;
        WriteGeneral(w, g);
        // The broken shader shares the working vertex source, so its failure can only come from
        // the fragment source, which uses the undeclared name oops.
        WriteShaders(w, {GlslShader("sh_tint", kVertex, kFragment, {"in_Position", "in_Colour", "in_TextureCoord"}),
                         GlslShader("sh_broken", kVertex, "#version 120\nvoid main() { gl_FragColor = oops; }\n")});
        m_image = w.Finish();
        LoadResult r = LoadImage(m_image);
        // The load has to succeed even with the broken shader in the image; the compile failure is
        // kept in that shader's own record.
        ASSERT_TRUE(r.ok) << r.error;
    }
    void TearDown() override {
        // TearDown also runs after a test stopped at an ASSERT, when the user shader may still be
        // selected, so it is deselected here before Shader_FreeAll.
        Shader_SetWanted(nullptr);
        Shader_Activate();
        GLTest::TearDown();
        Shader_FreeAll();
        GameData_Forget();
        g_pDebugConsole = m_saved;
    }
    // Looks a uniform up by name and returns its record in the linked program. ASSERT cannot be
    // used in a function that returns a value, so a missing name is reported by EXPECT_GE and the
    // index falls back to 0, which keeps -1 from being used as an array index.
    const ShaderUniform& Uniform(const CShader* s, const char* name) {
        int32_t i = Shader_GetUniformIndex(s, name);
        EXPECT_GE(i, 0) << name;
        return Shader_Get(s->program)->uniforms[i < 0 ? 0 : i];
    }
    std::vector<uint8_t> m_image;
    TErrStreamConsole m_console;
    tagIConsole* m_saved = nullptr;
};

TEST_F(UserShaderGL, LoadsWithSamplersUniformsAndAttributes) {
    ASSERT_EQ(Shader_Count(), 2);
    const CShader* s = Shader_GetCShader(0);
    ASSERT_EQ(s->errorText, nullptr) << s->errorText;
    const ShaderProgram* p = Shader_Get(s->program);
    ASSERT_NE(p, nullptr);
    // lw_BaseTexture takes stage 0 even though s_noise is declared first.
    ASSERT_EQ(p->samplerCount, 2);
    EXPECT_STREQ(p->samplers[0].name, "lw_BaseTexture");
    EXPECT_STREQ(p->samplers[1].name, "s_noise");
    EXPECT_EQ(Shader_GetSamplerStage(s, "s_noise"), 1);
    EXPECT_EQ(s->baseTextureStage, 0);
    // total counts the floats of one array element, components times columns: lw_Matrices has 4 x
    // 4 = 16 with arraySize 5, and u_mix has 1 with arraySize 3.
    struct Expect {
        const char* name;
        int32_t components, columns, total, arraySize;
    };
    for (Expect e : {Expect{"u_offset", 2, 1, 2, 1}, {"u_rot", 3, 3, 9, 1}, {"u_tint", 4, 1, 4, 1},
                     {"u_mix", 1, 1, 1, 3}, {"lw_Matrices", 4, 4, 16, 5}}) {
        const ShaderUniform& u = Uniform(s, e.name);
        EXPECT_EQ(u.components, e.components) << e.name;
        EXPECT_EQ(u.columns, e.columns) << e.name;
        EXPECT_EQ(u.total, e.total) << e.name;
        EXPECT_EQ(u.arraySize, e.arraySize) << e.name;
    }
    EXPECT_EQ(s->matricesUniform, Shader_GetUniformIndex(s, "lw_Matrices"));
    // -1 stands for a uniform the shader does not have, both in the cached fields and from a
    // lookup by name.
    EXPECT_EQ(s->ambientUniform, -1);
    EXPECT_EQ(Shader_GetUniformIndex(s, "u_missing"), -1);
    ASSERT_EQ(p->attributeCount, 3);
    EXPECT_EQ(p->attributeLocations[0], 0);
    // These follow the order of the attribute names given to GlslShader. Only the first location
    // is pinned to 0; the other two just have to exist.
    const int32_t usages[3] = {1, 2, 4};
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(p->attributeLocations[i], 0) << i;
        EXPECT_EQ(p->attributeUsages[i], usages[i]) << i;
    }
}

TEST_F(UserShaderGL, BrokenShaderKeepsItsLog) {
    const CShader* broken = Shader_GetCShader(1);
    // The failed shader keeps its index with a program of -1, so index 1 can still be asked for
    // its log.
    EXPECT_EQ(broken->program, -1);
    ASSERT_NE(broken->errorText, nullptr);
    EXPECT_NE(std::string(broken->errorText).find("oops"), std::string::npos) << broken->errorText;
    EXPECT_EQ(broken->fragmentFailed, 1);
    // The load ran in SetUp with m_console in place, so the message is already in its text when
    // the test starts.
    EXPECT_NE(std::string(m_console.Text()).find("Error compiling shader:\n"), std::string::npos);
}

TEST_F(UserShaderGL, DrawingGoesThroughTheUserProgram) {
    CShader* s = Shader_GetCShader(0);
    Shader_SetWanted(s);
    Shader_Activate();
    EXPECT_EQ(Shader_Active(), s);
    EXPECT_EQ(g_BatchTextureStage, 0);
    const double blue[4] = {0, 0, 1, 1};
    Shader_SetUniformF(Shader_GetUniformIndex(s, "u_tint"), 4, blue);
    const double offset[3] = {0.25, 0.25, 99};   // a vec2 takes two
    Shader_SetUniformF(Shader_GetUniformIndex(s, "u_offset"), 3, offset);
    auto* v = static_cast<uint8_t*>(AllocVerts(PR_TRIANGLELIST, nullptr, 24, 3));
    ASSERT_NE(v, nullptr);
    const float corners[3][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.0f, 0.5f}};
    for (int i = 0; i < 3; ++i) {
        PutFloats(v + 24 * i, {corners[i][0], corners[i][1], 0.0f});
        // The shader takes only the alpha of the vertex colour, 255 here, so the blue read back
        // below must come from u_tint.
        PutColour(v + 24 * i + 12, 0xFF0000FFu);
        // These coordinates do not reach the sampler as given: u_rot is never set and starts as a
        // zero matrix, so v_uv is (0, 0) at each vertex.
        PutFloats(v + 24 * i + 16, {0.5f, 0.5f});
    }
    FlushVerts();
    // Shifted up and right by the offset, coloured by the tint.
    EXPECT_EQ(Pixel(kSize / 2 + 8, kSize / 2 + 8), (std::array<uint8_t, 4>{0, 0, 255, 255}));
    // The offset lifts the triangle's lower edge from y = -0.5 to -0.25 and its left corner from x
    // = -0.5 to -0.25, so this point below and left of the centre stays background.
    EXPECT_EQ(Pixel(kSize / 2 - 10, kSize / 2 - 12), (std::array<uint8_t, 4>{0, 0, 0, 255}));
    Shader_SetWanted(nullptr);
    Shader_Activate();
    EXPECT_EQ(Shader_Active(), nullptr);
}

// Matrices set after the shader (a view, a surface's flipped projection, the
// GUI layer) reach the user program at the next draw.
TEST_F(UserShaderGL, UserProgramDrawsWithTheMatricesOfTheDraw) {
    CShader* s = Shader_GetCShader(0);
    Shader_SetWanted(s);
    Shader_Activate();
    const double white[4] = {1, 1, 1, 1};
    Shader_SetUniformF(Shader_GetUniformIndex(s, "u_tint"), 4, white);
    // Then the view moves everything half the target up and to the right...
    const float shift[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.5f, 0.5f, 0, 1};
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    GR_Matrix_Set(MATRIX_PROJECTION, identity);
    GR_Matrix_Set(MATRIX_WORLD, identity);
    // The translation sits in elements 12 and 13. A shift of 0.5 in a range from -1 to 1 is a
    // quarter of the target, which takes the triangle's centre from kSize / 2 to kSize * 3 / 4.
    GR_Matrix_Set(MATRIX_VIEW, shift);
    // Queues one small triangle around the origin and flushes it at once, so it is drawn with the
    // matrices in force at the call.
    auto quad = [] {
        auto* v = static_cast<uint8_t*>(AllocVerts(PR_TRIANGLELIST, nullptr, 24, 3));
        const float corners[3][2] = {{-0.2f, -0.2f}, {0.2f, -0.2f}, {0.0f, 0.2f}};
        for (int i = 0; i < 3; ++i) {
            PutFloats(v + 24 * i, {corners[i][0], corners[i][1], 0.0f});
            PutColour(v + 24 * i + 12, 0xFFFFFFFFu);
            PutFloats(v + 24 * i + 16, {0.5f, 0.5f});
        }
        FlushVerts();
    };
    quad();
    // ... so the triangle sits in the upper right quarter, not at the centre.
    EXPECT_NE(Pixel(kSize * 3 / 4, kSize * 3 / 4 - 2), (std::array<uint8_t, 4>{0, 0, 0, 255}));
    // The unmoved triangle would cover this point, so black here shows that the view matrix
    // reached the program.
    EXPECT_EQ(Pixel(kSize / 2, kSize / 2 - 2), (std::array<uint8_t, 4>{0, 0, 0, 255}));
    GR_Matrix_Set(MATRIX_VIEW, identity);
    Shader_SetWanted(nullptr);
    Shader_Activate();
}

TEST_F(UserShaderGL, ShaderBuiltins) {
    static bool registered = false;
    if (!registered) {
        InitShaderFunctions();
        registered = true;
    }
    g_Error.headless = true;
    // Finds a built-in by name and calls it directly with null for both instance arguments. The
    // arguments are released after the call, so callers hand over fresh values; a string result is
    // the caller's to release, as done for shader_get_name below.
    auto call = [](const char* name, std::vector<RValue> args) {
        int32_t index = -1;
        EXPECT_TRUE(Function_Find(name, &index)) << name;
        BuiltinFunction* record = nullptr;
        TBuiltinFunction fn = nullptr;
        int32_t argc = 0;
        uint8_t flag = 0;
        Function_GetInfo(index, &record, &fn, &argc, &flag);
        RValue result = RValue_MakeUndefined();
        fn(&result, nullptr, nullptr, static_cast<int32_t>(args.size()), args.data());
        for (RValue& a : args) RValue_Release(&a);
        return result;
    };
    auto real = [](double d) { return RValue_MakeReal(d); };
    auto text = [](const char* t) {
        RValue v = RValue_MakeUndefined();
        RValue_SetString(&v, t);
        return v;
    };
    EXPECT_EQ(call("shader_current", {}).val, -1);
    EXPECT_EQ(call("shader_is_compiled", {real(0)}).val, 1);
    EXPECT_EQ(call("shader_is_compiled", {real(1)}).val, 0);
    EXPECT_EQ(call("shader_get_sampler_index", {real(0), text("s_noise")}).val, 1);
    double tint = call("shader_get_uniform", {real(0), text("u_tint")}).val;
    EXPECT_GE(tint, 0);
    call("shader_set", {real(0)});
    EXPECT_EQ(call("shader_current", {}).val, 0);
    EXPECT_EQ(Shader_Active(), Shader_GetCShader(0));
    call("shader_set_uniform_f", {real(tint), real(1), real(0), real(1), real(1)});
    float back[4] = {};
    const ShaderProgram* p = Shader_Get(Shader_GetCShader(0)->program);
    // Reads the value back from the program object itself. The handle from shader_get_uniform is
    // an index into uniforms, so it is turned into a GL location first.
    auto getUniform = reinterpret_cast<void (*)(GLuint, GLint, GLfloat*)>(SDL_GL_GetProcAddress("glGetUniformfv"));
    getUniform(p->program, p->uniforms[static_cast<int>(tint)].location, back);
    EXPECT_EQ(std::vector<float>(back, back + 4), (std::vector<float>{1, 0, 1, 1}));
    call("shader_reset", {real(0)});
    EXPECT_EQ(Shader_Active(), nullptr);
    EXPECT_EQ(call("shaders_are_supported", {}).val, 1);
    RValue name = call("shader_get_name", {real(1)});
    EXPECT_STREQ(RValue_GetString(&name), "sh_broken");
    RValue_Release(&name);
    // Only indices 0 and 1 exist, so 7 must raise an error, which is read from g_Error.last.
    call("shader_set", {real(7)});
    // Building a std::string from a null pointer is undefined, so a missing message becomes an
    // empty string and fails the check instead.
    EXPECT_NE(std::string(RValue_GetString(&g_Error.last) ? RValue_GetString(&g_Error.last) : "").find("Illegal shader handle"),
              std::string::npos);
    // g_Error is global and outlives the test, so the message is released and the state reset
    // before headless is turned off again.
    RValue_Release(&g_Error.last);
    Error_ResetForRelaunch();
    g_Error.headless = false;
}

}  // namespace

}  // namespace user_shader_gl_test
