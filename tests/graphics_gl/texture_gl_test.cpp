// The back end started for real on Mesa: sheets become textures, texture
// quads land where they should (read back), mip chains, render targets.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "gamepack/texture_pages.h"
#include "gamedata/general_info.h"
#include "graphics/draw_settings.h"
#include "graphics/graphics_recorder.h"
#include "graphics/graphics_backend.h"
#include "graphics/matrix_state.h"
#include "graphics/opengl/gl_functions.h"
#include "graphics/pixel_transfer.h"
#include "graphics/primitives.h"
#include "graphics/render_state.h"
#include "graphics/renderer_state.h"
#include "graphics/shader_program.h"
#include "graphics/builtin_shaders.h"
#include "graphics/texture_draw.h"
#include "graphics/texture_page_entry.h"
#include "graphics/texture_table.h"
#include "graphics/textures.h"
#include "graphics/vertex_batch.h"
#include "graphics/view_area.h"
#include "graphics_gl/back_end_fixture.h"

namespace texture_gl_test {

namespace {

constexpr int kSize = 64;
using Rgba = std::array<uint8_t, 4>;

class BackEndGL : public BackEndGLFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(s_started);
        ResetVerts();
        RenderStateManager::SetRenderState(RS_BLENDENABLE, 0);
        GR_Clear(0xFF000000u, 0, 3, 1.0f);
        g_DrawSettings = DrawSettings{};
    }

    // Pixel at (x, y) counted from the top left, as drawing sees it.
    static Rgba Pixel(int x, int y) {
        FlushVerts();
        Rgba p{};
        g_GL.glReadPixels(x, kSize - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
        return p;
    }
};

// A sheet of 4 x 4 quarters: red, green / blue, white (each 2 x 2).
gamepack::RgbaImage Quarters() {
    gamepack::RgbaImage image{4, 4, std::vector<uint8_t>(64)};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const Rgba c = y < 2 ? (x < 2 ? Rgba{255, 0, 0, 255} : Rgba{0, 255, 0, 255})
                                 : (x < 2 ? Rgba{0, 0, 255, 255} : Rgba{255, 255, 255, 255});
            std::memcpy(image.pixels.data() + (y * 4 + x) * 4, c.data(), 4);
        }
    return image;
}

std::vector<uint8_t> RawSheet(const gamepack::RgbaImage& image) {
    std::vector<uint8_t> raw(16 + image.pixels.size());
    const uint32_t words[4] = {0x20574152u, static_cast<uint32_t>(image.width), static_cast<uint32_t>(image.height), 0};
    std::memcpy(raw.data(), words, 16);
    std::memcpy(raw.data() + 16, image.pixels.data(), image.pixels.size());
    return raw;
}

TEST_F(BackEndGL, StartsOnMesaAndClampsTheScreenToTheDisplay) {
    int32_t w = 0, h = 0;
    GR_GetScreenSize(&w, &h);
    EXPECT_EQ(w, kSize);
    EXPECT_EQ(h, kSize);
    EXPECT_GT(g_TextureCaps.maxTextureSize, 0);
    EXPECT_TRUE(g_RendererState.initialised);
    EXPECT_TRUE(GR_Texture_Exists(g_GraphicsBackEnd.whiteTexture));
    EXPECT_TRUE(GR_StartFrameGL());
    EXPECT_TRUE(GR_StartFrameGL());   // a second begin inside a frame is ignored
    EXPECT_TRUE(g_GraphicsBackEnd.inFrame);
    EXPECT_TRUE(GR_EndFrameGL(false));
    EXPECT_FALSE(g_GraphicsBackEnd.flipRequested);
    GR_StartFrameGL();
    GR_EndFrameGL(true);
    EXPECT_TRUE(g_GraphicsBackEnd.flipRequested);
}

decltype(GLFunctionTable::glGetProgramiv) s_realGetProgramiv = nullptr;

TEST_F(BackEndGL, StartUpReportsBuiltinProgramsThatDoNotLink) {
    s_realGetProgramiv = g_GL.glGetProgramiv;
    g_GL.glGetProgramiv = [](GLuint program, GLenum name, GLint* out) {
        s_realGetProgramiv(program, name, out);
        if (name == GL_LINK_STATUS) *out = GL_FALSE;
    };
    Shader_FreeAllPrograms();
    Shader_ResetBuiltinIds();
    EXPECT_FALSE(Graphics_InitGL(nullptr, kSize, kSize, 0));
    g_GL.glGetProgramiv = s_realGetProgramiv;
    Shader_FreeAllPrograms();
    Shader_ResetBuiltinIds();
    EXPECT_TRUE(Graphics_InitGL(nullptr, kSize, kSize, 0));
    RenderStateManager::ForceAll();   // as the start-up does after the GL set-up
    FlushVerts();
}

// The start-up builds the plain textured and coloured programs; the others
// are built when first asked for, once, and one that fails is not tried again.
TEST_F(BackEndGL, BuiltinProgramsAreBuiltOnFirstUse) {
    Shader_FreeAllPrograms();
    Shader_ResetBuiltinIds();
    ASSERT_TRUE(Graphics_InitGL(nullptr, kSize, kSize, 0));
    EXPECT_EQ(Shader_ProgramCount(), 2);
    EXPECT_GE(g_BuiltinShaders.textured[0], 0);
    EXPECT_GE(g_BuiltinShaders.coloured[0], 0);
    EXPECT_EQ(g_BuiltinShaders.lit[9], -1);
    EXPECT_EQ(g_BuiltinShaders.textured3D[1], -1);
    const int32_t lit = Shader_BuiltinProgram(BuiltinProgram::Lit, 9);
    ASSERT_GE(lit, 0);
    EXPECT_EQ(g_BuiltinShaders.lit[9], lit);
    EXPECT_GE(Shader_Get(lit)->normalLocation, 0);
    EXPECT_EQ(Shader_BuiltinProgram(BuiltinProgram::Lit, 9), lit);
    EXPECT_EQ(Shader_ProgramCount(), 3);
    EXPECT_EQ(Shader_BuiltinProgram(BuiltinProgram::Lit, 16), -1);   // no such slot
    g_RendererState.initialised = false;   // no back end: nothing is built
    EXPECT_EQ(Shader_BuiltinProgram(BuiltinProgram::Lit, 10), -1);
    EXPECT_EQ(Shader_ProgramCount(), 3);
    g_RendererState.initialised = true;
    static int links = 0;
    links = 0;
    s_realGetProgramiv = g_GL.glGetProgramiv;
    g_GL.glGetProgramiv = [](GLuint program, GLenum name, GLint* out) {
        s_realGetProgramiv(program, name, out);
        if (name == GL_LINK_STATUS) {
            ++links;
            *out = GL_FALSE;
        }
    };
    EXPECT_EQ(Shader_BuiltinProgram(BuiltinProgram::Textured3D, 1), -1);
    EXPECT_EQ(Shader_BuiltinProgram(BuiltinProgram::Textured3D, 1), -1);
    EXPECT_EQ(links, 1);
    g_GL.glGetProgramiv = s_realGetProgramiv;
    Shader_FreeAllPrograms();
    Shader_ResetBuiltinIds();   // a new start tries again
    EXPECT_GE(Shader_BuiltinProgram(BuiltinProgram::Textured3D, 1), 0);
    Shader_FreeAllPrograms();
    Shader_ResetBuiltinIds();
    EXPECT_TRUE(Graphics_InitGL(nullptr, kSize, kSize, 0));
    RenderStateManager::ForceAll();
    FlushVerts();
}

TEST_F(BackEndGL, ScreenSizeChangesOnlyWhenItDiffers) {
    GR_SetScreenSize(kSize, kSize);   // the current size: nothing happens
    EXPECT_EQ(g_GraphicsBackEnd.viewport[2], kSize);
    GR_SetScreenSize(32, 5000);       // clamped to the display
    int32_t w = 0, h = 0;
    GR_GetScreenSize(&w, &h);
    EXPECT_EQ(w, 32);
    EXPECT_EQ(h, kSize);
    EXPECT_EQ(g_GraphicsBackEnd.viewport[2], 32);
    float area[5];
    GR_GetViewArea(area);
    EXPECT_EQ(area[2], 32.0f);
    GR_SetScreenSize(kSize, kSize);
    GR_SetViewport(0, 0, kSize, kSize);
}

TEST_F(BackEndGL, CoverageBecomesWhiteWithAlpha) {
    const uint8_t coverage[2] = {0, 200};
    const int32_t id = GR_Texture_CreateFromAlpha(2, 1, coverage);
    ASSERT_TRUE(GR_Texture_Exists(id));
    const uint8_t* p = GR_Texture_Get(id)->pixels;
    EXPECT_EQ(std::vector<uint8_t>(p, p + 8), (std::vector<uint8_t>{255, 255, 255, 0, 255, 255, 255, 200}));
    EXPECT_NE(GR_Texture_Get(id)->glTexture, kNoGLName);   // uploaded at once
    EXPECT_EQ(GR_Texture_CreateFromAlpha(0, 1, coverage), -1);
    GR_Texture_Free(id);
}

TEST_F(BackEndGL, TexturePixelsReadTheSameFromMemoryAndFromGL) {
    std::vector<uint8_t> pixels(4 * 2 * 4);
    for (size_t k = 0; k < pixels.size(); ++k) pixels[k] = static_cast<uint8_t>(k * 7 + 1);
    const int32_t id = GR_Texture_CreateFromPixels(4, 2, pixels.data(), static_cast<uint32_t>(pixels.size()));
    ASSERT_TRUE(GR_Texture_Exists(id));
    std::vector<uint8_t> want;
    for (int row = 0; row < 2; ++row)
        want.insert(want.end(), pixels.begin() + (row * 4 + 1) * 4, pixels.begin() + (row * 4 + 3) * 4);
    auto read = [&] {
        uint8_t* p = Graphics_ReadTexturePixels(id, 1, 0, 2, 2);
        std::vector<uint8_t> got = p != nullptr ? std::vector<uint8_t>(p, p + 16) : std::vector<uint8_t>{};
        std::free(p);
        return got;
    };
    EXPECT_EQ(read(), want);
    EnsureTextureUploaded(GR_Texture_Get(id), false, -1);
    ASSERT_NE(GR_Texture_Get(id)->glTexture, kNoGLName);
    EXPECT_EQ(read(), want);   // now through a framebuffer on the GL texture
    // Rectangles that leave the texture, and empty ones, read nothing.
    for (auto r : std::vector<std::array<int32_t, 4>>{{3, 0, 2, 1}, {0, 1, 1, 2}, {-1, 0, 1, 1}, {0, 0, 0, 1}}) {
        uint8_t* p = Graphics_ReadTexturePixels(id, r[0], r[1], r[2], r[3]);
        EXPECT_EQ(p, nullptr) << r[0] << "," << r[1] << "," << r[2] << "," << r[3];
        std::free(p);
    }
    EXPECT_EQ(Graphics_ReadTexturePixels(-5, 0, 0, 1, 1), nullptr);
    GR_Texture_Free(id);
}

TEST_F(BackEndGL, ViewportIsFlippedForTheBackBufferOnly) {
    Graphics_SetViewport(10, 20, 30, 5);
    GLint vp[4];
    g_GL.glGetIntegerv(GL_VIEWPORT, vp);
    EXPECT_EQ(vp[1], kSize - 25);
    g_RendererState.renderTargetSign = -1;
    Graphics_SetViewport(10, 20, 30, 5);
    g_GL.glGetIntegerv(GL_VIEWPORT, vp);
    EXPECT_EQ(vp[1], 20);
    g_RendererState.renderTargetSign = 1;
    Graphics_SetViewport(0, 0, kSize, kSize);
}

TEST_F(BackEndGL, PngRawAndPvrSheetsBecomeTextures) {
    const auto png = gamepack::EncodePng(Quarters());
    const auto raw = RawSheet(Quarters());
    // A PVR version-2 header (52 bytes) and four opaque white 4-bit blocks.
    std::vector<uint8_t> pvr(52 + 32, 0);
    const uint32_t header[13] = {52, 8, 8, 0, 0, 32, 4, 0, 0, 0, 0, 0x21525650u, 1};
    std::memcpy(pvr.data(), header, sizeof(header));
    for (int b = 0; b < 4; ++b) {
        const uint32_t colour = 0xFFFFFFFEu;
        std::memcpy(pvr.data() + 52 + 8 * b + 4, &colour, 4);
    }
    struct Case {
        const char* name;
        const std::vector<uint8_t>* sheet;
        int size;
        Rgba topLeft, bottomRight;
    } cases[] = {{"png", &png, 4, {255, 0, 0, 255}, {255, 255, 255, 255}},
                 {"raw", &raw, 4, {255, 0, 0, 255}, {255, 255, 255, 255}},
                 {"pvr", &pvr, 8, {255, 255, 255, 255}, {255, 255, 255, 255}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GR_Clear(0xFF000000u, 0, 1, 1.0f);
        const int32_t id = GR_Texture_CreateFromPage(c.sheet->data(), static_cast<uint32_t>(c.sheet->size()), 0, false);
        ASSERT_TRUE(GR_Texture_Exists(id));
        EXPECT_EQ(GR_Texture_Entry(id)->width, c.size);
        EXPECT_EQ(GR_Texture_Get(id)->glTexture, kNoGLName);   // nothing uploaded before the first draw
        ASSERT_TRUE(GR_Texture_DrawStretched(id, 0xFFFFFF, 8, 8, 16, 16, 1.0f));
        EXPECT_EQ(Pixel(10, 10), c.topLeft);
        EXPECT_EQ(Pixel(21, 21), c.bottomRight);
        EXPECT_NE(GR_Texture_Get(id)->glTexture, kNoGLName);
        GR_Texture_Free(id);
    }
}

TEST_F(BackEndGL, PageEntryWithOriginScaleAndRotation) {
    const auto png = gamepack::EncodePng(Quarters());
    const int32_t id = GR_Texture_CreateFromPage(png.data(), static_cast<uint32_t>(png.size()), 0, false);
    // The green quarter as a frame of 4 x 4 whose image starts at (1, 1).
    ZoTPageEntry e{2, 0, 2, 2, 1, 1, 2, 2, 4, 4, static_cast<int16_t>(id)};
    // Origin (1, 1), scale 4: the image covers (0, 0) .. (8, 8) around (20, 20).
    ASSERT_TRUE(GR_Texture_DrawExtTPE(&e, 0xFFFFFF, 1, 1, 20, 20, 4, 4, 0, 1.0f));
    EXPECT_EQ(Pixel(21, 21), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(Pixel(27, 27), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(Pixel(19, 19), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(Pixel(29, 25), (Rgba{0, 0, 0, 255}));
    // Rotated by 90 degrees (counter-clockwise on screen): x right becomes up.
    GR_Clear(0xFF000000u, 0, 1, 1.0f);
    ASSERT_TRUE(GR_Texture_DrawExtTPE(&e, 0xFFFFFF, 1, 1, 20, 40, 4, 4, 1.5707964f, 1.0f));
    EXPECT_EQ(Pixel(21, 35), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(Pixel(27, 33), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(Pixel(21, 41), (Rgba{0, 0, 0, 255}));
    // An invalid page index draws nothing.
    ZoTPageEntry bad = e;
    bad.tp = 999;
    EXPECT_FALSE(GR_Texture_DrawExtTPE(&bad, 0xFFFFFF, 0, 0, 0, 0, 1, 1, 0, 1.0f));
    EXPECT_FALSE(GR_Texture_DrawExtTPE(nullptr, 0xFFFFFF, 0, 0, 0, 0, 1, 1, 0, 1.0f));
    GR_Texture_Free(id);
}

TEST_F(BackEndGL, MipChainsAreBuiltWhenAStageAsksForThem) {
    std::vector<uint8_t> pixels(4 * 1 * 4, 200);
    const int32_t id = GR_Texture_CreateFromPixels(4, 1, pixels.data(), 16);
    GPUTexture* t = GR_Texture_Get(id);
    ASSERT_NE(t, nullptr);
    EXPECT_FALSE(t->flags & TEXFLAG_MIPS_PRESENT);
    EXPECT_TRUE(t->flags & TEXFLAG_FROM_PIXELS);
    EnsureTextureUploaded(t, true, 1);
    EXPECT_TRUE(t->flags & TEXFLAG_MIPS_PRESENT);
    GLint w = 0;
    g_GL.glBindTexture(GL_TEXTURE_2D, t->glTexture);
    g_GL.glGetIntegerv(GL_TEXTURE_BINDING_2D, &w);
    EXPECT_EQ(static_cast<uint32_t>(w), t->glTexture);
    // Switching the stage to no mips uploads it again without them.
    EnsureTextureUploaded(t, true, 0);
    EXPECT_FALSE(t->flags & TEXFLAG_MIPS_PRESENT);
    GR_Texture_Free(id);
    g_TextureLayer.forceRebind = true;
    SetTexture(0, nullptr);
    g_TextureLayer.forceRebind = false;
}

TEST_F(BackEndGL, RenderTargetsPushPopAndDrawInto) {
    Textures_ResetTargetStack();
    EXPECT_FALSE(PopRenderTarget());                 // level 0
    EXPECT_EQ(Textures_GetTargetLevel(), 0);
    int pushes = 0;
    while (PushRenderTarget()) ++pushes;
    EXPECT_EQ(pushes, kRenderTargetLevels - 1);
    EXPECT_EQ(Textures_GetTargetLevel(), kRenderTargetLevels - 1);
    Textures_ResetTargetStack();

    const int32_t id = GR_Texture_Create(16, 16, true, 0, 0);
    GPUTexture* target = GR_Texture_Get(id);
    ASSERT_NE(target, nullptr);
    ASSERT_NE(target->framebuffer, kNoGLName);
    ASSERT_TRUE(Textures_PushTargetLevel());         // the frame's level
    EXPECT_TRUE(SetRenderTarget(2, target));          // window is the target: nothing changes
    ASSERT_TRUE(PushRenderTarget());
    ASSERT_TRUE(SetRenderTarget(0, target));
    EXPECT_EQ(g_RendererState.renderTargetSign, -1);
    EXPECT_TRUE(Textures_IsBoundAsTarget(target));
    g_GL.glDisable(GL_SCISSOR_TEST);
    g_GL.glClearColor(0, 1, 0, 1);
    g_GL.glClear(GL_COLOR_BUFFER_BIT);
    Rgba p{};
    g_GL.glReadPixels(3, 3, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
    EXPECT_EQ(p, (Rgba{0, 255, 0, 255}));
    ASSERT_TRUE(PopRenderTarget());
    EXPECT_EQ(g_RendererState.renderTargetSign, 1);
    EXPECT_FALSE(Textures_IsBoundAsTarget(target));
    Textures_FrameReset();
    EXPECT_EQ(Textures_GetTargetLevel(), 0);
    g_GL.glEnable(GL_SCISSOR_TEST);
    GR_Texture_Free(id);
}

TEST_F(BackEndGL, ClearFillsTheTargetAndCountsEvenWhenItClearsNothing) {
    GR_Clear(0xFF2040A0u, 0, 1, 1.0f);
    EXPECT_EQ(Pixel(5, 60), (Rgba{0xA0, 0x40, 0x20, 0xFF}));
    const int32_t before = g_GraphicsBackEnd.clearCount;
    const int32_t depth = RenderStateManager::Depth();
    GR_Clear(0xFF0000FFu, 0, 4, 1.0f);   // bit 2 alone
    EXPECT_EQ(g_GraphicsBackEnd.clearCount, before + 1);
    EXPECT_EQ(RenderStateManager::Depth(), depth);
    EXPECT_EQ(Pixel(5, 60), (Rgba{0xA0, 0x40, 0x20, 0xFF}));
    // A partial viewport limits the clear to its scissor box.
    GR_SetViewport(0, 0, 16, 16);
    GR_Clear(0xFF00FF00u, 0, 1, 1.0f);
    EXPECT_EQ(Pixel(2, 2), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(Pixel(40, 40), (Rgba{0xA0, 0x40, 0x20, 0xFF}));
    GR_SetViewport(0, 0, kSize, kSize);
}

// The GL clears made on a surface, as masks.
std::vector<GLbitfield> g_clearMasks;
void (*g_realClear)(GLbitfield) = nullptr;
void RecordClear(GLbitfield mask) {
    g_clearMasks.push_back(mask);
    g_realClear(mask);
}

// A surface cleared each frame keeps its depth and stencil clear while the
// draws between leave both tests off; a draw with either test on may change
// them, so the next clear makes them again.
TEST_F(BackEndGL, SurfaceDepthClearIsMadeAgainOnlyAfterADrawThatCanWriteIt) {
    struct Case {
        int32_t state;   // render state switched on for the draw between, -1 none
        GLbitfield second;
    };
    const GLbitfield all = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
    const Case cases[] = {{-1, GL_COLOR_BUFFER_BIT}, {RS_ZTESTENABLE, all}, {RS_STENCILENABLE, all}};
    for (const Case& c : cases) {
        const int32_t id = GR_Texture_Create(kSize, kSize, true, 0, 0);
        GPUTexture* target = GR_Texture_Get(id);
        ASSERT_NE(target, nullptr);
        ASSERT_TRUE(PushRenderTarget());
        ASSERT_TRUE(SetRenderTarget(0, target));
        GR_MakePendingClear();   // a clear of the window left waiting by what ran before
        g_realClear = g_GL.glClear;
        g_GL.glClear = RecordClear;
        g_clearMasks.clear();
        auto frame = [&](uint32_t colour, int32_t state) {
            GR_Clear(colour, 0, 3, 1.0f);
            if (state >= 0) RenderStateManager::SetRenderState(state, 1);
            GR_DrawRectangle(false, 4, 4, 20, 20);
            FlushVerts();
            if (state >= 0) RenderStateManager::SetRenderState(state, 0);
        };
        frame(0xFF102030u, c.state);
        frame(0xFF405060u, -1);
        g_GL.glClear = g_realClear;
        EXPECT_EQ(g_clearMasks, (std::vector<GLbitfield>{all, c.second})) << "state " << c.state;
        ASSERT_TRUE(PopRenderTarget());
        GR_Texture_Free(id);
    }
}

// The window's clear at the start of a frame waits: a whole clear of the
// window that covers it takes its place, and anything drawn or shown first
// makes it. The depth and stencil of a whole window clear wait for a draw
// that tests either, which makes them first.
TEST_F(BackEndGL, WindowClearsWaitForWhatUsesTheWindow) {
    const GLbitfield colour = GL_COLOR_BUFFER_BIT, depth = GL_DEPTH_BUFFER_BIT,
                     depthStencil = GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
    const Rgba black{0, 0, 0, 255}, room{0x60, 0x40, 0x20, 255}, white{255, 255, 255, 255};
    GR_MakePendingClear();
    g_realClear = g_GL.glClear;
    g_GL.glClear = RecordClear;
    auto clears = [](auto&& run) {
        g_clearMasks.clear();
        run();
        FlushVerts();
        return g_clearMasks;
    };
    auto rectangle = [](int32_t state) {
        if (state >= 0) RenderStateManager::SetRenderState(state, 1);
        GR_DrawRectangleColour(0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, false, 4, 4, 20, 20);
        FlushVerts();
        if (state >= 0) RenderStateManager::SetRenderState(state, 0);
    };
    using Masks = std::vector<GLbitfield>;

    // The frame's clear under the room's whole clear: one clear, of the colour.
    EXPECT_EQ(clears([] {
                  ASSERT_TRUE(GR_ClearWindowLater());
                  GR_Clear(0xFF204060u, 0, 3, 1.0f);
              }),
              Masks{colour});
    EXPECT_EQ(clears([&] { rectangle(-1); }), Masks{});   // tests neither: still waiting
    EXPECT_EQ(clears([] { GR_MakeWindowColourClear(); }), Masks{});
    EXPECT_EQ(clears([&] { rectangle(RS_ZTESTENABLE); }), Masks{depthStencil});
    EXPECT_EQ(Pixel(10, 10), white);
    EXPECT_EQ(Pixel(40, 40), room);

    // A draw before any other clear makes the frame's clear first.
    EXPECT_EQ(clears([&] {
                  ASSERT_TRUE(GR_ClearWindowLater());
                  rectangle(-1);
              }),
              Masks{colour | depth});
    EXPECT_EQ(Pixel(10, 10), white);
    EXPECT_EQ(Pixel(40, 40), black);

    // Nothing drawn: it is made before the frame is shown.
    EXPECT_EQ(clears([] {
                  ASSERT_TRUE(GR_ClearWindowLater());
                  GR_MakeWindowColourClear();
              }),
              Masks{colour | depth});
    EXPECT_EQ(Pixel(10, 10), black);
    g_GL.glClear = g_realClear;
}

TEST_F(BackEndGL, DisplayResetKeepsTheGameBlendOnlyInLayerEraGames) {
    for (bool layerEra : {true, false}) {
        g_GeneralInfo.newFormat = layerEra;
        RenderStateManager::SetRenderState(RS_BLENDENABLE, 0);   // the game turned blending off
        RenderStateManager::Flush();
        EXPECT_TRUE(GR_ResetDisplayGL());
        EXPECT_EQ(RenderStateManager::GetRenderState(RS_BLENDENABLE), layerEra ? 0u : 1u) << layerEra;
    }
    g_GeneralInfo.newFormat = false;
}

TEST_F(BackEndGL, RecordedGeometryIsDrawnFromBuffersAtItsPosition) {
    GraphicsRecorder r;
    RecordedVertex quad[4] = {};
    const float corners[4][2] = {{0, 0}, {10, 0}, {0, 10}, {10, 10}};
    for (int k = 0; k < 4; ++k) {
        quad[k].x = corners[k][0];
        quad[k].y = corners[k][1];
        quad[k].nz = -1;
        quad[k].colour = 0xFF0000FFu;   // red
    }
    GraphicsRecorder_Add(&r, PR_TRIANGLESTRIP, 4, quad);
    ASSERT_EQ(r.triangles.count, 6);
    GraphicsRecorder_Draw(&r, 20, 30, 0);
    EXPECT_EQ(r.bufferNames.size(), 1u);
    EXPECT_EQ(Pixel(25, 35), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(Pixel(15, 35), (Rgba{0, 0, 0, 255}));
    EXPECT_FLOAT_EQ(GR_Matrix_Get(MATRIX_WORLD)[12], 0.0f);   // the world matrix is restored
    GraphicsRecorder_Free(&r);
    EXPECT_TRUE(r.bufferNames.empty());
}

}  // namespace

}  // namespace texture_gl_test
