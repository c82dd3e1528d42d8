// Which game shaders draw a texture exactly as the built-in textured program
// does (the application surface's copy through them writes the texels as
// they are): only the plain forms, whatever their comments and spacing.
#include <gtest/gtest.h>

#include "graphics/shader_table.h"

namespace shader_plain_test {

namespace {

// Feeds pairs of GLSL sources to two classifiers that work on the text alone, so no GL context is
// needed. This vertex shader is the plain form: it passes colour and texture coordinate through
// and only transforms the position. Its version line and its comment are deliberate, since the
// pairs using it with a plain fragment shader must still be accepted. Most pairs keep one half
// plain and alter the other, so the altered half decides the answer.
constexpr const char* kVertex = R"(#version 120
// the plain textured draw
attribute vec3 in_Position;
attribute vec4 in_Colour;
attribute vec2 in_TextureCoord;
uniform mat4 lw_Matrices[5];
varying vec2 v_uv;
varying vec4 v_colour;
void main() {
    gl_Position = lw_Matrices[4] * vec4(in_Position, 1.0);
    v_colour = in_Colour;
    v_uv = in_TextureCoord;
})";

// One pair of sources and the expected answer; the name only labels a failure.
struct Case {
    const char* name;
    const char* vertex;
    const char* fragment;
    bool plain;
};

TEST(ShaderPlain, OnlyThePlainTexturedFormsDrawTexelsAsTheyAre) {
    // The accepted pairs show that the order of the two factors, comments, spaces and line breaks
    // do not matter. Each refused pair departs in one respect: an extra factor, a second
    // statement, a changed vertex output or a preprocessor line. The defines matter most, because
    // there main reads just like the plain form while the macro replaces v_colour or in_Colour
    // with a constant. The #ifdef is indented, so a directive has to be recognised after leading
    // spaces too.
    const Case cases[] = {
        {"colour times texel", kVertex,
         "uniform sampler2D lw_BaseTexture;\nvarying vec2 v_uv;\nvarying vec4 v_colour;\n"
         "void main() {\n  gl_FragColor = v_colour * texture2D(lw_BaseTexture, v_uv);\n}",
         true},
        {"texel times colour, comments", kVertex,
         "/* plain */ uniform sampler2D lw_BaseTexture; varying vec2 v_uv; varying vec4 v_colour;\n"
         "void main(){gl_FragColor=texture2D( lw_BaseTexture , v_uv )*v_colour; // done\n}",
         true},
        {"tinted", kVertex,
         "uniform sampler2D lw_BaseTexture; varying vec2 v_uv; varying vec4 v_colour;\n"
         "void main() { gl_FragColor = v_colour * texture2D(lw_BaseTexture, v_uv) * 0.5; }",
         false},
        {"second statement", kVertex,
         "uniform sampler2D lw_BaseTexture; varying vec2 v_uv; varying vec4 v_colour;\n"
         "void main() { gl_FragColor = v_colour * texture2D(lw_BaseTexture, v_uv); gl_FragColor.a = 1.0; }",
         false},
        {"colour and place swapped in the vertex shader",
         "attribute vec3 in_Position; attribute vec4 in_Colour; attribute vec2 in_TextureCoord;\n"
         "uniform mat4 lw_Matrices[5]; varying vec2 v_uv; varying vec4 v_colour;\n"
         "void main() { gl_Position = lw_Matrices[4] * vec4(in_Position, 1.0);\n"
         "  v_colour = vec4(in_TextureCoord, 0.0, 1.0); v_uv = in_TextureCoord; }",
         "uniform sampler2D lw_BaseTexture; varying vec2 v_uv; varying vec4 v_colour;\n"
         "void main() { gl_FragColor = v_colour * texture2D(lw_BaseTexture, v_uv); }",
         false},
        {"moved vertices",
         "attribute vec3 in_Position; attribute vec4 in_Colour; attribute vec2 in_TextureCoord;\n"
         "uniform mat4 lw_Matrices[5]; varying vec2 v_uv; varying vec4 v_colour;\n"
         "void main() { gl_Position = lw_Matrices[4] * vec4(in_Position + 1.0, 1.0);\n"
         "  v_colour = in_Colour; v_uv = in_TextureCoord; }",
         "uniform sampler2D lw_BaseTexture; varying vec2 v_uv; varying vec4 v_colour;\n"
         "void main() { gl_FragColor = v_colour * texture2D(lw_BaseTexture, v_uv); }",
         false},
        // Any preprocessor line but the version can change what the body means.
        {"a define in the fragment shader", kVertex,
         "#version 120\n#define v_colour vec4(1.0, 0.0, 0.0, 1.0)\nuniform sampler2D lw_BaseTexture;\n"
         "varying vec2 v_uv;\nvoid main() { gl_FragColor = v_colour * texture2D(lw_BaseTexture, v_uv); }",
         false},
        {"a define in the vertex shader",
         "#define in_Colour vec4(0.5)\nattribute vec3 in_Position; attribute vec2 in_TextureCoord;\n"
         "uniform mat4 lw_Matrices[5]; varying vec2 v_uv; varying vec4 v_colour;\n"
         "void main() { gl_Position = lw_Matrices[4] * vec4(in_Position, 1.0);\n"
         "  v_colour = in_Colour; v_uv = in_TextureCoord; }",
         "uniform sampler2D lw_BaseTexture; varying vec2 v_uv; varying vec4 v_colour;\n"
         "void main() { gl_FragColor = v_colour * texture2D(lw_BaseTexture, v_uv); }",
         false},
        {"a conditional", kVertex,
         "uniform sampler2D lw_BaseTexture; varying vec2 v_uv; varying vec4 v_colour;\n"
         "  #ifdef GL_ES\nprecision mediump float;\n#endif\n"
         "void main() { gl_FragColor = v_colour * texture2D(lw_BaseTexture, v_uv); }",
         false},
    };
    for (const Case& c : cases) {
        CShader shader;
        // Slot 2 holds the vertex text and slot 3 the fragment text, the same slots the chunk
        // reader fills. The other texts stay as a new CShader has them.
        shader.texts[2] = c.vertex;
        shader.texts[3] = c.fragment;
        EXPECT_EQ(Shader_DrawsTextureAsIs(&shader), c.plain) << c.name;
    }
    EXPECT_TRUE(Shader_DrawsTextureAsIs(nullptr));   // the built-in programs
}

// A shader that reads where its pixel lies in the target's rows sees the
// window's rows the other way up from a surface's.
TEST(ShaderPlain, ShadersThatReadTheTargetsRowsAreKnown) {
    // gl_FragCoord.y, gl_PointCoord and dFdy depend on the direction in which rows run. With the
    // rows reversed, dFdy changes sign, while dFdx compares neighbours within one row and is
    // unaffected, so it has to give false although the name differs by one letter.
    const struct {
        const char* fragment;
        bool reads;
    } cases[] = {{"void main() { gl_FragColor = vec4(gl_FragCoord.y); }", true},
                 {"varying vec2 v_uv; void main() { gl_FragColor = vec4(dFdy(v_uv), 0.0, 1.0); }", true},
                 {"void main() { gl_FragColor = vec4(gl_PointCoord, 0.0, 1.0); }", true},
                 {"varying vec2 v_uv; void main() { gl_FragColor = vec4(dFdx(v_uv), 0.0, 1.0); }", false},
                 {"varying vec4 v_colour; void main() { gl_FragColor = v_colour; }", false}};
    for (const auto& c : cases) {
        CShader shader;
        // The plain vertex shader reads nothing about rows, so the fragment text alone decides the
        // result.
        shader.texts[2] = kVertex;
        shader.texts[3] = c.fragment;
        EXPECT_EQ(Shader_ReadsTargetRows(&shader), c.reads) << c.fragment;
    }
    // Null stands for the built-in programs here as well, and those do not depend on the row
    // direction.
    EXPECT_FALSE(Shader_ReadsTargetRows(nullptr));
}

}  // namespace

}  // namespace shader_plain_test
