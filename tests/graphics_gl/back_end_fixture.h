// A suite fixture that starts the graphics back end on a hidden 64 x 64
// window and, at the end, frees what it made and leaves the matrices and
// states as the other GL suites expect them.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "graphics/draw_settings.h"
#include "graphics/graphics_backend.h"
#include "graphics/matrix_state.h"
#include "graphics/opengl/gl_functions.h"
#include "graphics/renderer_state.h"
#include "graphics/surfaces.h"
#include "graphics/texture_table.h"
#include "graphics/textures.h"
#include "graphics/vertex_batch.h"
#include "graphics/view_area.h"
#include "graphics_gl/hidden_gl_window.h"

class BackEndGLFixture : public ::testing::Test {
protected:
    static constexpr int kSize = 64;
    static inline SDL_Window* s_window = nullptr;
    static inline SDL_GLContext s_context = nullptr;
    static inline bool s_started = false;
    static inline int s_windowAlpha = 0;   // alpha bits asked of the window

    static void SetUpTestSuite() {
        OpenHiddenGLWindow("back end", kSize, &s_window, &s_context, s_windowAlpha);
        if (HasFatalFailure()) return;
        GL_ClearFunctions();
        g_RendererState = RendererState{};
        g_BackBufferWidth = g_BackBufferHeight = kSize;
        g_GraphicsBackEnd = GraphicsBackEnd{};
        g_GraphicsBackEnd.displayWidth = g_GraphicsBackEnd.displayHeight = kSize;
        s_started = GR_D3D_Init(nullptr, 4000, 4000, 0);
    }

    static void TearDownTestSuite() {
        float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        GR_Surface_FreeAll();
        GR_SetMatrices(identity, identity, identity);
        Graphics_SetViewport(0, 0, kSize, kSize);
        g_DrawSettings = DrawSettings{};
        GR_Finalise();
        GR_Texture_FreeAll();
        GR_ShutdownBackEnd();
        g_pBatchTextureHook = nullptr;
        g_pSamplerReapplyHook = nullptr;
        Textures_ResetSamplerParams();
        Textures_ResetTargetStack();
        g_GraphicsBackEnd = GraphicsBackEnd{};
        g_RendererState = RendererState{};
        if (s_context) SDL_GL_DeleteContext(s_context);
        if (s_window) SDL_DestroyWindow(s_window);
        s_context = nullptr;
        s_window = nullptr;
        GL_ClearFunctions();
        SDL_Quit();
    }
};

// The back end started on a window with alpha, as the runner's window has,
// for suites whose own fixture is another (the step tests' world).
struct AlphaWindowBackEnd : BackEndGLFixture {
    static void Start() {
        s_windowAlpha = 8;
        SetUpTestSuite();
    }
    static void End() {
        TearDownTestSuite();
        s_windowAlpha = 0;
    }
    static bool Started() { return s_started; }
};

// A read of w x h RGBA pixels taken over as bytes (the read's block freed).
inline std::vector<uint8_t> TakePixels(uint8_t* p, int w, int h) {
    std::vector<uint8_t> out;
    if (p != nullptr) out.assign(p, p + static_cast<size_t>(w) * h * 4);
    std::free(p);
    return out;
}
