// Batches whose colours are all opaque white draw with the textured program
// that leaves the colour out: the same pixels as the colour-times-texel one.
#include <vector>

#include "graphics_gl/gl_context.h"
#include "graphics/render_state_setters.h"

namespace {

GLuint g_patterned = 0;

// A 4 x 4 texture of mixed colours and alphas (0, 1/4, 1/2, opaque ...).
GLuint PatternedTexture() {
    if (g_patterned != 0) return g_patterned;
    uint8_t texels[4 * 4 * 4];
    for (int i = 0; i < 16; ++i) {
        texels[i * 4 + 0] = static_cast<uint8_t>(17 * i);
        texels[i * 4 + 1] = static_cast<uint8_t>(255 - 13 * i);
        texels[i * 4 + 2] = static_cast<uint8_t>((i * 71) & 255);
        texels[i * 4 + 3] = static_cast<uint8_t>(i % 4 == 0 ? 0 : i % 4 == 1 ? 64 : i % 4 == 2 ? 129 : 255);
    }
    g_GL.glGenTextures(1, &g_patterned);
    g_GL.glBindTexture(GL_TEXTURE_2D, g_patterned);
    g_GL.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    g_GL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    g_GL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return g_patterned;
}

class WhiteBatchTest : public GLTest {
protected:
    static void TearDownTestSuite() {
        if (g_patterned != 0) g_GL.glDeleteTextures(1, &g_patterned);
        g_patterned = 0;
        GLTest::TearDownTestSuite();
    }
    // A quad over the whole view (identity matrices) in the 24-byte layout,
    // one colour per vertex.
    static void PutQuad(const uint32_t colours[6]) {
        const float corners[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {1, 1}, {-1, 1}, {-1, -1}};
        auto* v = static_cast<uint8_t*>(AllocVerts(PR_TRIANGLELIST, nullptr, 24, 6));
        ASSERT_NE(v, nullptr);
        for (int i = 0; i < 6; ++i) {
            PutFloats(v + 24 * i, {corners[i][0], corners[i][1], 0.0f});
            PutColour(v + 24 * i + 12, colours[i]);
            PutFloats(v + 24 * i + 16, {(corners[i][0] + 1) / 2, (corners[i][1] + 1) / 2});
        }
    }
    static std::vector<uint8_t> Screen() {
        std::vector<uint8_t> pixels(kSize * kSize * 4);
        g_GL.glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }
};

TEST_F(WhiteBatchTest, OnlyAllOpaqueWhiteBatchesTakeTheWhiteProgram) {
    struct Case {
        const char* name;
        uint32_t odd;      // the colour of vertex 4; the others are opaque white
        bool fog, alphaTest;
        int32_t variant;
        bool white;
    };
    for (const Case& c : {Case{"all white", 0xFFFFFFFFu, false, false, 0, true},
                          Case{"one vertex a shade darker", 0xFFFFFFFEu, false, false, 0, false},
                          Case{"one vertex not opaque", 0xFEFFFFFFu, false, false, 0, false},
                          Case{"white under fog and alpha test", 0xFFFFFFFFu, true, true, 3, true}}) {
        RenderStateManager::Reset();
        RenderStateManager::ForceAll();
        if (c.fog) GR_D3D_SetFog(true, 0x00FF0000u, 100, 200);
        if (c.alphaTest) GR_SetAlphaTest(1);
        uint32_t colours[6] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, c.odd, 0xFFFFFFFFu};
        PutQuad(colours);
        FlushVerts();
        const BuiltinShaderIds& ids = g_BuiltinShaders;
        EXPECT_EQ(Shader_AppliedProgram(), c.white ? ids.texturedWhite[c.variant] : ids.textured[c.variant]) << c.name;
    }
    RenderStateManager::Reset();
    RenderStateManager::ForceAll();
}

TEST_F(WhiteBatchTest, WhiteProgramDrawsTheSamePixels) {
    struct Case {
        const char* name;
        int32_t variant;
        void (*setup)();
    };
    for (const Case& c : {Case{"blended", 0, [] {}},
                          Case{"alpha test at 100", 2, [] {
                                   GR_SetAlphaTest(1);
                                   GR_SetAlphaTestRef(100);
                               }},
                          Case{"blending off", 0, [] { RenderStateManager::SetRenderState(RS_BLENDENABLE, 0); }}}) {
        std::vector<uint8_t> screens[2];
        for (int white = 0; white < 2; ++white) {
            RenderStateManager::Reset();
            RenderStateManager::ForceAll();
            c.setup();
            FlushVerts();
            g_GL.glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
            g_GL.glClear(GL_COLOR_BUFFER_BIT);
            const uint32_t colours[6] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu,
                                         0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
            PutQuad(colours);
            // Draw the batch by hand, once through each program.
            g_GL.glBindTexture(GL_TEXTURE_2D, PatternedTexture());
            SubmitVerts(PR_TRIANGLELIST, 6, GR_BatchBuffer(), 24, white == 1);
            ResetVerts();
            EXPECT_EQ(Shader_AppliedProgram(),
                      white ? g_BuiltinShaders.texturedWhite[c.variant] : g_BuiltinShaders.textured[c.variant])
                << c.name;
            screens[white] = Screen();
        }
        EXPECT_EQ(screens[0], screens[1]) << c.name;
        // Something was drawn: the texture's first texel is transparent, its
        // last opaque.
        const uint8_t* last = &screens[1][((kSize - 1) * kSize + kSize - 1) * 4];
        EXPECT_EQ(last[0], 255) << c.name;
    }
    RenderStateManager::Reset();
    RenderStateManager::ForceAll();
}

// A long run of quads goes to the GL as four corners each and an index list:
// the same pixels as the quads drawn one by one.
TEST_F(WhiteBatchTest, QuadsDrawnThroughAnIndexListGiveTheSamePixels) {
    RenderStateManager::Reset();
    RenderStateManager::ForceAll();
    // 32 x 32 quads of 2 x 2 pixels over the view, each its own colour; the
    // quads overlap their neighbours by half a pixel so that order shows.
    auto drawAll = [](bool oneByOne) -> std::vector<uint8_t> {
        g_GL.glClearColor(0, 0, 0, 1);
        g_GL.glClear(GL_COLOR_BUFFER_BIT);
        for (int q = 0; q < 32 * 32; ++q) {
            const float x0 = -1.0f + (q % 32) / 16.0f, y0 = -1.0f + (q / 32) / 16.0f;
            const float x1 = x0 + 1.25f / 16.0f, y1 = y0 + 1.25f / 16.0f;
            const float corners[4][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
            const uint32_t colour = 0xFF000000u | static_cast<uint32_t>(q * 2654435761u & 0xFFFFFFu);
            auto* v = static_cast<uint8_t*>(AllocVertsChained(PR_TRIANGLELIST, nullptr, 24, 6));
            if (v == nullptr) return {};
            const int order[6] = {0, 1, 2, 2, 3, 0};
            for (int i = 0; i < 6; ++i) {
                PutFloats(v + 24 * i, {corners[order[i]][0], corners[order[i]][1], 0.0f});
                PutColour(v + 24 * i + 12, colour);
                PutFloats(v + 24 * i + 16, {0.0f, 0.0f});
            }
            if (oneByOne) FlushVerts();
        }
        FlushVerts();
        return Screen();
    };
    const std::vector<uint8_t> apart = drawAll(true);
    const std::vector<uint8_t> indexed = drawAll(false);
    EXPECT_EQ(indexed, apart);
    EXPECT_NE(apart, std::vector<uint8_t>(apart.size(), 0));
}

}  // namespace
