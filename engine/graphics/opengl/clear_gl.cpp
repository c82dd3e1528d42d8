// Clearing the current render target, through the state cache so that the
// cache stays true to what GL holds.
#include "graphics/frame_statistics.h"
#include "graphics/graphics_backend.h"
#include "graphics/matrix_maths.h"
#include "graphics/matrix_state.h"
#include "graphics/opengl/gl_functions.h"
#include "graphics/render_state.h"
#include "graphics/renderer_state.h"
#include "graphics/shader_table.h"
#include "graphics/textures.h"
#include "graphics/vertex_batch.h"
#include "graphics/view_area.h"

namespace clear_gl_detail {

void NormalClear(uint32_t colour, uint32_t stencil, uint32_t flags) {
    RenderStateManager::SetRenderState(RS_COLORWRITEENABLE, 15);
    RenderStateManager::SetRenderState(RS_BLENDENABLE, 0);
    RenderStateManager::SetRenderState(RS_STENCILWRITEMASK, 0xFFFFFFFFu);
    RenderStateManager::SetRenderState(RS_ZWRITEENABLE, 1);
    RenderStateManager::SetRenderState(RS_STENCILENABLE, 1);
    GLbitfield mask = 0;
    if (flags & 1) {
        g_GraphicsBackEnd.clearColour = colour;
        g_GL.glClearColor((colour & 255) / 255.0f, ((colour >> 8) & 255) / 255.0f, ((colour >> 16) & 255) / 255.0f,
                          (colour >> 24) / 255.0f);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (flags & 2) {
        g_GL.glClearDepth(1.0);
        g_GL.glClearStencil(static_cast<GLint>(stencil));
        mask |= GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
    }
    RenderStateManager::Flush();
    if (mask == 0) return;
    GR_TimingBarBegin(kBarClear, "Clear");
    const int32_t* v = g_GraphicsBackEnd.appliedViewport;
    const int32_t bw = g_BackBufferWidth, bh = g_BackBufferHeight;
    const bool whole = v[0] == 0 && v[1] == 0 &&
                       ((v[2] == bw && v[3] == bh) || (v[2] == bh && v[3] == bw));
    if (whole) g_GL.glDisable(GL_SCISSOR_TEST);
    g_GL.glClear(mask);
    if (whole) g_GL.glEnable(GL_SCISSOR_TEST);
    GR_TimingBarEnd();
}

// Clearing by drawing a screen quad (for drivers whose clear misbehaves).
void QuadClear(uint32_t colour, uint32_t flags, float depth) {
    float saved[3][16];
    for (int k = 0; k < 3; ++k)
        for (int i = 0; i < 16; ++i) saved[k][i] = GR_Matrix_Get(k)[i];
    CShader* shader = Shader_Wanted();
    Shader_SetWanted(nullptr);
    RenderStateManager::SetRenderState(RS_ZTESTENABLE, 0);
    RenderStateManager::SetRenderState(RS_BLENDENABLE, 0);
    RenderStateManager::SetRenderState(RS_ALPHATESTENABLE, 0);
    RenderStateManager::SetRenderState(RS_LIGHTINGENABLE, 0);
    RenderStateManager::SetRenderState(RS_CULLMODE, 0);
    RenderStateManager::SetRenderState(RS_COLORWRITEENABLE, (flags & 1) ? 15 : 0);
    RenderStateManager::SetRenderState(RS_ZWRITEENABLE, (flags & 2) ? 1 : 0);
    float identity[16];
    Matrix_Identity(identity);
    GR_SetMatrices(identity, identity, identity);
    struct V {
        float x, y, z;
        uint32_t c;
    };
    GR_TimingBarBegin(kBarClear, "Clear");
    auto* out = static_cast<V*>(AllocVerts(PR_TRIANGLESTRIP, nullptr, 16, 4));
    if (out != nullptr) {
        out[0] = V{-1, -1, depth, colour};
        out[1] = V{-1, 1, depth, colour};
        out[2] = V{1, -1, depth, colour};
        out[3] = V{1, 1, depth, colour};
    }
    FlushVerts();
    GR_TimingBarEnd();
    RenderStateManager::Pop();
    RenderStateManager::Push();
    GR_SetMatrices(saved[2], saved[0], saved[1]);
    Shader_SetWanted(shader);
}

}  // namespace clear_gl_detail

void GR_Clear(uint32_t colour, uint32_t stencil, uint32_t flags, float depth) {
    if (flags == 0 || !g_RendererState.initialised || g_GL.glClear == nullptr) return;
    FlushVerts();
    ++g_GraphicsBackEnd.clearCount;
    RenderStateManager::Push();
    if (g_GraphicsBackEnd.quadClear) clear_gl_detail::QuadClear(colour, flags, depth);
    else clear_gl_detail::NormalClear(colour, stencil, flags);
    RenderStateManager::Pop();
}
