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

// The surface framebuffer a clear goes to (0 for the window) and whether the
// clear covers all of it: the scissor is off, or the viewport (which is the
// scissor box) covers the target.
uint32_t ClearTarget(bool scissorOff, bool* wholeTarget) {
    int32_t w = 0, h = 0;
    const uint32_t framebuffer = Textures_CurrentFramebuffer(&w, &h);
    const int32_t* v = g_GraphicsBackEnd.appliedViewport;
    const int32_t glY = GR_TargetRowsBottomUp() ? g_BackBufferHeight - (v[1] + v[3]) : v[1];
    *wholeTarget = framebuffer != kNoGLName &&
                   (scissorOff || (v[0] <= 0 && glY <= 0 && v[0] + v[2] >= w && glY + v[3] >= h));
    return framebuffer;
}

// Drops from a clear of a whole surface what that surface holds already (no
// write since a clear to the same values), then counts what is left as a
// write and keeps what the surface now holds. Answers the GL mask to clear.
GLbitfield KeepClearedValues(GLbitfield mask, uint32_t colour, uint32_t stencil, bool scissorOff) {
    GraphicsBackEnd& b = g_GraphicsBackEnd;
    bool whole = false;
    const uint32_t framebuffer = ClearTarget(scissorOff, &whole);
    if (framebuffer == 0) return mask;   // the window holds no surface
    const uint64_t before = b.targetWrites;
    const bool colourHeld = whole && b.clearedFramebuffer == framebuffer && b.writesAtClear == before;
    const bool depthHeld =
        whole && b.depthClearedFramebuffer == framebuffer && b.depthWritesAtClear == b.depthWrites;
    // Surfaces attached at the other stages take the colour too: not skipped.
    if ((mask & GL_COLOR_BUFFER_BIT) && colourHeld && !Textures_TargetHasOtherStages() && b.clearedColour == colour)
        mask &= ~GL_COLOR_BUFFER_BIT;
    if ((mask & GL_DEPTH_BUFFER_BIT) && depthHeld && b.clearedStencil == stencil)
        mask &= ~(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    if (mask == 0) return 0;
    GR_NoteTargetWrite();
    if (mask & GL_DEPTH_BUFFER_BIT) GR_NoteDepthWrite();
    if (!whole) return mask;
    if (mask & GL_COLOR_BUFFER_BIT) {
        b.clearedFramebuffer = framebuffer;
        b.clearedColour = colour;
        b.writesAtClear = b.targetWrites;
    } else if (colourHeld) {
        b.writesAtClear = b.targetWrites;   // a depth clear leaves the colours
    }
    if (mask & GL_DEPTH_BUFFER_BIT) {
        b.depthClearedFramebuffer = framebuffer;
        b.clearedStencil = stencil;
        b.depthWritesAtClear = b.depthWrites;
    }
    return mask;
}

// A whole clear of a surface with nothing attached beside it waits (joined
// with one already waiting on the same surface) until the surface is drawn
// into or read; one waiting on another surface is made first. False when
// the clear must be made now.
bool WaitToClear(GLbitfield mask, uint32_t colour, uint32_t stencil, uint32_t framebuffer, bool wholeTarget) {
    GraphicsBackEnd& b = g_GraphicsBackEnd;
    if (framebuffer == 0 || framebuffer == kNoGLName || !wholeTarget || Textures_TargetHasOtherStages()) return false;
    if (b.pendingClearMask != 0 && b.pendingClearFramebuffer != framebuffer) GR_MakePendingClear();
    b.pendingClearFramebuffer = framebuffer;
    b.pendingClearMask |= mask;
    if (mask & GL_COLOR_BUFFER_BIT) b.pendingClearColour = colour;
    if (mask & GL_DEPTH_BUFFER_BIT) b.pendingClearStencil = stencil;
    return true;
}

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
    // A surface that holds these values already (nothing drawn into it since
    // the same clear, as a still frame's application surface) is not cleared
    // again.
    bool wholeTarget = false;
    const uint32_t framebuffer = ClearTarget(whole, &wholeTarget);
    mask = KeepClearedValues(mask, colour, stencil, whole);
    if (framebuffer == 0) ++g_GraphicsBackEnd.windowWrites;
    // The window's own waiting clear: left out under a whole clear that covers
    // it, else made first.
    GraphicsBackEnd& b = g_GraphicsBackEnd;
    if (mask != 0 && framebuffer == 0 && b.pendingClearMask != 0 && b.pendingClearFramebuffer == 0) {
        if (whole && (mask & b.pendingClearMask) == b.pendingClearMask) b.pendingClearMask = 0;
        else GR_MakePendingClear();
    }
    // A whole clear of the window's depth and stencil waits for a draw that
    // tests either (most frames have none).
    constexpr GLbitfield kDepthStencil = GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
    if (framebuffer == 0 && whole && (mask & kDepthStencil) == kDepthStencil && b.pendingClearMask == 0) {
        b.pendingClearFramebuffer = 0;
        b.pendingClearMask = kDepthStencil;
        b.pendingClearStencil = stencil;
        mask &= ~kDepthStencil;
    }
    if (mask != 0 && !WaitToClear(mask, colour, stencil, framebuffer, wholeTarget)) {
        // A clear of part of the surface, or of a surface with others
        // attached beside it, comes after the one waiting on it.
        if (framebuffer != 0) GR_MakePendingClearOn(framebuffer);
        if (whole) g_GL.glDisable(GL_SCISSOR_TEST);
        g_GL.glClear(mask);
        if (whole) g_GL.glEnable(GL_SCISSOR_TEST);
        if (framebuffer != 0) ++g_GraphicsBackEnd.surfaceClearsMade;
    }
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

void GR_MakePendingClear() {
    GraphicsBackEnd& b = g_GraphicsBackEnd;
    const GLbitfield mask = b.pendingClearMask;
    if (mask == 0) return;
    b.pendingClearMask = 0;
    if (g_GL.glClear == nullptr || g_GL.glGetIntegerv == nullptr) return;
    const uint32_t framebuffer = b.pendingClearFramebuffer;
    GLint bound = 0, scissor = 0;
    g_GL.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    g_GL.glGetIntegerv(GL_SCISSOR_TEST, &scissor);
    if (static_cast<uint32_t>(bound) != framebuffer) g_GL.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    if (scissor) g_GL.glDisable(GL_SCISSOR_TEST);
    GLint colourMask[4] = {1, 1, 1, 1}, depthMask = 1, stencilMask = -1, clearStencil = 0;
    GLfloat clearColour[4] = {}, clearDepth = 1.0f;
    if (mask & GL_COLOR_BUFFER_BIT) {
        g_GL.glGetIntegerv(GL_COLOR_WRITEMASK, colourMask);
        g_GL.glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColour);
        const uint32_t c = b.pendingClearColour;
        g_GL.glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        g_GL.glClearColor((c & 255) / 255.0f, ((c >> 8) & 255) / 255.0f, ((c >> 16) & 255) / 255.0f,
                          (c >> 24) / 255.0f);
    }
    const bool depth = (mask & (GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT)) != 0;
    if (depth) {
        g_GL.glGetIntegerv(GL_DEPTH_WRITEMASK, &depthMask);
        g_GL.glGetIntegerv(GL_STENCIL_WRITEMASK, &stencilMask);
        g_GL.glGetIntegerv(GL_STENCIL_CLEAR_VALUE, &clearStencil);
        g_GL.glGetFloatv(GL_DEPTH_CLEAR_VALUE, &clearDepth);
        g_GL.glDepthMask(GL_TRUE);
        g_GL.glStencilMask(0xFFFFFFFFu);
        g_GL.glClearDepth(1.0);
        g_GL.glClearStencil(static_cast<GLint>(b.pendingClearStencil));
    }
    g_GL.glClear(mask);
    if (framebuffer != 0) ++b.surfaceClearsMade;
    if (mask & GL_COLOR_BUFFER_BIT) {
        g_GL.glColorMask(colourMask[0] != 0, colourMask[1] != 0, colourMask[2] != 0, colourMask[3] != 0);
        g_GL.glClearColor(clearColour[0], clearColour[1], clearColour[2], clearColour[3]);
    }
    if (depth) {
        g_GL.glDepthMask(depthMask != 0);
        g_GL.glStencilMask(static_cast<GLuint>(stencilMask));
        g_GL.glClearDepth(clearDepth);
        g_GL.glClearStencil(clearStencil);
    }
    if (scissor) g_GL.glEnable(GL_SCISSOR_TEST);
    if (static_cast<uint32_t>(bound) != framebuffer) g_GL.glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
}

void GR_MakePendingClearForDraw() {
    const GraphicsBackEnd& b = g_GraphicsBackEnd;
    if (b.pendingClearMask == 0) return;
    int32_t w = 0, h = 0;
    const uint32_t current = Textures_CurrentFramebuffer(&w, &h);
    if (current == 0 && b.pendingClearFramebuffer == 0 && (b.pendingClearMask & GL_COLOR_BUFFER_BIT) == 0) {
        // Only the window's depth and stencil wait: a draw that tests
        // neither leaves both as they are.
        GLint depthTest = 1, stencilTest = 1;
        g_GL.glGetIntegerv(GL_DEPTH_TEST, &depthTest);
        g_GL.glGetIntegerv(GL_STENCIL_TEST, &stencilTest);
        if (depthTest == 0 && stencilTest == 0) return;
    }
    if (current == b.pendingClearFramebuffer || Textures_IsFramebufferOnStage(b.pendingClearFramebuffer))
        GR_MakePendingClear();
}

void GR_MakeWindowColourClear() {
    const GraphicsBackEnd& b = g_GraphicsBackEnd;
    if (b.pendingClearMask & GL_COLOR_BUFFER_BIT) GR_MakePendingClearOn(0);
}

bool GR_ClearWindowLater() {
    GraphicsBackEnd& b = g_GraphicsBackEnd;
    // One clear waits at a time: a surface's that waits still (a still
    // frame's) keeps its place and the window is cleared now.
    if (!g_RendererState.initialised || g_GL.glClear == nullptr) return false;
    if (b.pendingClearMask != 0 && b.pendingClearFramebuffer != 0) return false;
    b.pendingClearFramebuffer = 0;
    b.pendingClearMask |= GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
    b.pendingClearColour = 0xFF000000u;
    ++b.windowWrites;
    return true;
}

void GR_DropPendingClear(uint32_t framebuffer) {
    GraphicsBackEnd& b = g_GraphicsBackEnd;
    if (framebuffer == 0 || b.pendingClearFramebuffer == framebuffer) b.pendingClearMask = 0;
}

void GR_Clear(uint32_t colour, uint32_t stencil, uint32_t flags, float depth) {
    if (flags == 0 || !g_RendererState.initialised || g_GL.glClear == nullptr) return;
    FlushVerts();
    ++g_GraphicsBackEnd.clearCount;
    RenderStateManager::Push();
    if (g_GraphicsBackEnd.quadClear) clear_gl_detail::QuadClear(colour, flags, depth);
    else clear_gl_detail::NormalClear(colour, stencil, flags);
    RenderStateManager::Pop();
}

void GR_FillViewport(uint32_t colour) {
    if (!g_RendererState.initialised || g_GL.glClear == nullptr) return;
    FlushVerts();
    int32_t w = 0, h = 0;
    GR_MakePendingClearOn(Textures_CurrentFramebuffer(&w, &h));
    RenderStateManager::Flush();
    g_GL.glClearColor((colour & 255) / 255.0f, ((colour >> 8) & 255) / 255.0f, ((colour >> 16) & 255) / 255.0f,
                      (colour >> 24) / 255.0f);
    // The scissor box is the applied viewport, as Graphics_SetViewport sets it.
    const int32_t* v = g_GraphicsBackEnd.appliedViewport;
    const int32_t glY = GR_TargetRowsBottomUp() ? g_BackBufferHeight - (v[1] + v[3]) : v[1];
    g_GL.glEnable(GL_SCISSOR_TEST);
    g_GL.glScissor(v[0], glY, v[2], v[3]);
    Textures_NoteDrawWrite();
    g_GL.glClear(GL_COLOR_BUFFER_BIT);
}
