// A real GL context for the tests: a hidden 64 x 64 SDL window with a
// compatibility context (GL 2.1 or later), the function table loaded from it,
// the render states forced out and the built-in programs built. Textured
// draws sample a 1 x 1 white texture bound through the batch texture hook.
#pragma once
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "graphics/builtin_shaders.h"
#include "graphics_gl/hidden_gl_window.h"
#include "graphics/renderer_state.h"
#include "graphics/opengl/gl_functions.h"
#include "graphics/render_state.h"
#include "graphics/shader_program.h"
#include "graphics/shader_table.h"
#include "graphics/vertex_batch.h"

// Keeps one window and GL context alive for a whole suite and puts the renderer state back to a
// known start before each test. The suite setup fills static handles that the per-test setup, the
// texture hook and the suite teardown read. A test draws into the cleared framebuffer and reads
// single pixels back.
class GLTest : public ::testing::Test {
protected:
    static constexpr int kSize = 64;
    static inline SDL_Window* s_window = nullptr;
    static inline SDL_GLContext s_context = nullptr;
    static inline GLuint s_white = 0;

    static void SetUpTestSuite() {
        OpenHiddenGLWindow("gl test", kSize, &s_window, &s_context);
        // An ASSERT inside the helper returns only from the helper, so its failure has to be
        // checked here before any GL call.
        if (HasFatalFailure()) return;
        std::string missing;
        ASSERT_TRUE(GL_LoadFunctionsFromSDL(&missing)) << missing;
        g_GL.glGenTextures(1, &s_white);
        g_GL.glBindTexture(GL_TEXTURE_2D, s_white);
        const uint8_t white[4] = {255, 255, 255, 255};
        g_GL.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
        // The default minifying filter expects mipmaps; with only level 0 uploaded the texture
        // would be incomplete.
        g_GL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        g_GL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }

    static void TearDownTestSuite() {
        Shader_FreeAll();
        Shader_FreeAllPrograms();
        Shader_ResetBuiltinIds();
        // The id is still 0 if the setup stopped before the function table was loaded, and then no
        // GL call is made. Deletion needs both the context and the table, so it precedes the
        // release of either.
        if (s_white) g_GL.glDeleteTextures(1, &s_white);
        s_white = 0;
        if (s_context) SDL_GL_DeleteContext(s_context);
        if (s_window) SDL_DestroyWindow(s_window);
        s_context = nullptr;
        s_window = nullptr;
        GL_ClearFunctions();
        SDL_Quit();
    }

    void SetUp() override {
        ASSERT_NE(s_context, nullptr);
        g_RendererState = RendererState{};
        g_RendererState.initialised = true;
        g_RendererState.shaderFlag = 1;
        g_RendererState.buffersUsable = true;
        // Ignores the texture it is handed and binds the white one at the requested stage, then
        // makes unit 0 active again for later binds.
        g_pBatchTextureHook = [](int32_t stage, GPUTexture*) {
            g_GL.glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(stage));
            g_GL.glBindTexture(GL_TEXTURE_2D, s_white);
            g_GL.glActiveTexture(GL_TEXTURE0);
        };
        Shader_SetWanted(nullptr);
        Shader_Activate();
        ResetVerts();
        RenderStateManager::Reset();
        RenderStateManager::ForceAll();
        Shader_CreateBuiltins();
        g_GL.glViewport(0, 0, kSize, kSize);
        Clear();
    }

    void TearDown() override {
        // Queued vertices are drawn while the texture hook is still installed.
        FlushVerts();
        g_pBatchTextureHook = nullptr;
    }

    static void Clear() {
        g_GL.glClearColor(0, 0, 0, 1);
        g_GL.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    // Takes GL coordinates, so y = 0 is the bottom row. It does not flush, so vertices still
    // batched are missing from the result.
    static std::array<uint8_t, 4> Pixel(int x, int y) {
        std::array<uint8_t, 4> p{};
        g_GL.glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
        return p;
    }
};

// Writes a vertex's fields at their offsets.
inline void PutFloats(uint8_t* at, std::initializer_list<float> values) {
    for (float f : values) {
        std::memcpy(at, &f, 4);
        at += 4;
    }
}
// On a little-endian machine 0xFF0000FF is stored as FF 00 00 FF: red 255, green 0, blue 0, alpha
// 255.
inline void PutColour(uint8_t* at, uint32_t abgr) { std::memcpy(at, &abgr, 4); }
