// Render targets: a texture's framebuffer with depth (and stencil) storage,
// and the stack of targets through which surfaces and the window take turns.
#include "base/console.h"
#include "graphics/graphics_backend.h"
#include "graphics/opengl/gl_functions.h"
#include "graphics/renderer_state.h"
#include "graphics/textures.h"
#include "graphics/vertex_batch.h"

// The back end's current (applied) viewport.
void Graphics_GetAppliedViewport(int32_t out[4]);

namespace render_targets_detail {

// Entry g_level is the target now in use and the entries below it are those to return to. Init
// makes entry 0 the window, framebuffer 0.
RenderTargetEntry g_stack[kRenderTargetLevels];
int32_t g_level = 0;
bool g_initialised = false;
// How many colour attachments SetRenderTarget accepts, from 1 to 4. It stays 1 until Init has been
// able to ask GL, and then only stage 0 is usable.
int32_t g_attachmentLimit = 1;
GLenum g_defaultDrawBuffer = GL_BACK;
// The framebuffer that belongs bound between calls. Functions that bind another one for a moment
// use this to put it back.
uint32_t g_currentFramebuffer = 0;
int32_t g_currentWidth = 1024, g_currentHeight = 768;

bool GLReady() { return g_RendererState.initialised && g_GL.glBindFramebuffer != nullptr; }

// This has to be a macro: __LINE__ must expand at the place of the bind, so that BindChecked can
// report which caller passed a missing name.
#define RECORD_LOCATION() (g_TextureLayer.lastFile = __FILE__, g_TextureLayer.lastLine = __LINE__)

// Runs once, on the first use of the stack, and again only after Textures_ResetTargetStack clears
// the flag. If GL is not ready at that moment, the attachment limit and the default draw buffer
// keep their earlier values.
void Init() {
    if (g_initialised) return;
    g_initialised = true;
    for (RenderTargetEntry& e : g_stack) e = RenderTargetEntry{};
    g_stack[0].framebuffer = 0;
    g_stack[0].width = g_BackBufferWidth;
    g_stack[0].height = g_BackBufferHeight;
    g_currentFramebuffer = 0;
    g_currentWidth = g_BackBufferWidth;
    g_currentHeight = g_BackBufferHeight;
    if (GLReady()) {
        GLint n = 1;
        g_GL.glGetIntegerv(GL_MAX_COLOR_ATTACHMENTS, &n);
        // Clamped to 1..4: a driver that reports 8 gives 4. The upper bound matches buffers[4] in
        // SetDrawBuffers and the loops over stages 1 to 3 further down.
        g_attachmentLimit = n < 1 ? 1 : n > 4 ? 4 : n;
        GLint buffer = GL_BACK;
        // Read here so that SetDrawBuffers can put back the window's own draw buffer after a
        // surface has been used.
        g_GL.glGetIntegerv(GL_DRAW_BUFFER, &buffer);
        g_defaultDrawBuffer = static_cast<GLenum>(buffer);
    }
}

// Leaves g_currentFramebuffer alone, which lets callers bind something briefly and then restore
// the recorded target. A missing name is reported with the place last stored by RECORD_LOCATION,
// so that macro belongs right before the call.
void BindChecked(uint32_t framebuffer) {
    if (framebuffer == kNoGLName)
        g_pDebugConsole->Output("File: %s\n, Line: %d\n\n", g_TextureLayer.lastFile, g_TextureLayer.lastLine);
    if (GLReady()) g_GL.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

// The GL calls act on whichever framebuffer is bound, so e.framebuffer must still be bound here.
// That is why BindTargetFramebuffer and PopRenderTarget call this before they bind the next
// target. The window has no texture attachments and is skipped.
void DetachExtras(RenderTargetEntry& e) {
    if (e.framebuffer == 0 || e.framebuffer == kNoGLName) return;
    for (int32_t s = 1; s < g_attachmentLimit; ++s)
        if (e.attachments[s] != 0) {
            if (GLReady())
                g_GL.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + static_cast<GLenum>(s),
                                            GL_TEXTURE_2D, 0, 0);
            e.attachments[s] = 0;
        }
}

// Reads the top stack entry, so the entry and g_level must be up to date before the call.
void SetDrawBuffers() {
    if (!GLReady()) return;
    const RenderTargetEntry& e = g_stack[g_level];
    if (e.framebuffer == 0) {
        g_GL.glDrawBuffer(g_defaultDrawBuffer);
        return;
    }
    GLenum buffers[4];
    GLsizei n = 0;
    buffers[n++] = GL_COLOR_ATTACHMENT0;
    // The list is packed: with stages 1 and 3 attached it holds attachments 0, 1 and 3 and n is 3,
    // so fragment output 2 lands on attachment 3.
    for (int32_t s = 1; s < g_attachmentLimit; ++s)
        if (e.attachments[s] != 0) buffers[n++] = GL_COLOR_ATTACHMENT0 + static_cast<GLenum>(s);
    g_GL.glDrawBuffers(n, buffers);
}

}  // namespace render_targets_detail

// Turns a texture that already has a GL name into a surface: sets its sampling, gives it a
// framebuffer and depth storage, clears it, and binds the recorded target again. The render target
// stack does not change. The texture stays bound to the active texture unit.
void CreateTexture(GPUTexture* t, int32_t width, int32_t height) {
    using namespace render_targets_detail;
    if (t == nullptr || t->glTexture == kNoGLName || !GLReady()) return;
    g_GL.glBindTexture(GL_TEXTURE_2D, t->glTexture);
    // GL's default minifying filter expects mipmaps; with one level only, sampling would treat the
    // texture as incomplete.
    g_GL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    g_GL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    g_GL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    g_GL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    GLuint fb = 0;
    g_GL.glGenFramebuffers(1, &fb);
    GR_DropPendingClear(fb);   // the name of a framebuffer gone with its clear
    t->framebuffer = fb;
    RECORD_LOCATION();
    BindChecked(fb);
    g_GL.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t->glTexture, 0);
    GLuint depth = 0;
    g_GL.glGenRenderbuffers(1, &depth);
    t->depthBuffer = depth;
    g_GL.glBindRenderbuffer(GL_RENDERBUFFER, depth);
    // With packed storage one renderbuffer serves both depth and stencil, so t->stencilBuffer is
    // not set on this path. Otherwise stencil gets a renderbuffer of its own, and only if
    // separateStencil allows it.
    if (g_TextureCaps.packedDepthStencil) {
        g_GL.glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
        g_GL.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    } else {
        g_GL.glRenderbufferStorage(GL_RENDERBUFFER, g_TextureCaps.depth24 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16,
                                   width, height);
        g_GL.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        if (g_TextureCaps.separateStencil) {
            GLuint stencil = 0;
            g_GL.glGenRenderbuffers(1, &stencil);
            g_pDebugConsole->Output("StencilID: %d\n", stencil);
            t->stencilBuffer = stencil;
            g_GL.glBindRenderbuffer(GL_RENDERBUFFER, stencil);
            g_GL.glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, width, height);
            g_GL.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, stencil);
        }
    }
    g_GL.glViewport(0, 0, width, height);
    g_GL.glScissor(0, 0, width, height);
    g_GL.glClearColor(0, 0, 0, 0);
    g_GL.glClearDepth(1.0);
    // The scissor test also limits glClear. It is off for the clear and on again afterwards, the
    // state the other functions here leave behind too.
    g_GL.glDisable(GL_SCISSOR_TEST);
    g_GL.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    GR_NoteTargetWrite();
    GR_NoteDepthWrite();   // a new target may take a freed one's framebuffer name
    g_GL.glEnable(GL_SCISSOR_TEST);
    int32_t vp[4];
    Graphics_GetAppliedViewport(vp);
    Graphics_SetViewport(vp[0], vp[1], vp[2], vp[3]);   // placed for the target bound again below
    // Checked while the new framebuffer is still bound. An incomplete one is only logged; t keeps
    // its names.
    const GLenum status = g_GL.glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE)
        g_pDebugConsole->Output("CreateTexture(): Ooops frame buffer Kaput(1) 0x%04x (%d)\n", status, status);
    RECORD_LOCATION();
    BindChecked(g_currentFramebuffer);
}

// Both pointers must be valid. After Textures_FrameReset the size handed back is -1 by -1, until
// another target is bound.
uint32_t Textures_CurrentFramebuffer(int32_t* width, int32_t* height) {
    using namespace render_targets_detail;
    *width = g_currentWidth;
    *height = g_currentHeight;
    return g_currentFramebuffer;
}

// Copies between the window and a surface, turning the image upside down on the way. False means
// nothing was copied because GL or the surface is missing; true can also mean that only colour was
// copied although depthStencil was asked for.
bool Textures_CopyWindowAndSurface(const GPUTexture* t, int32_t width, int32_t height, bool intoWindow,
                                   bool depthStencil) {
    using namespace render_targets_detail;
    if (!GLReady() || g_GL.glBlitFramebuffer == nullptr || t == nullptr || t->framebuffer == 0 ||
        t->framebuffer == kNoGLName)
        return false;
    // Batched vertices belong to the image before the copy, so they are drawn first. Waiting
    // clears are then made on both sides, or the copy would read old contents or be wiped by a
    // clear that came later.
    FlushVerts();
    GR_MakePendingClearOn(t->framebuffer);
    if (depthStencil) GR_MakePendingClearOn(0);
    else GR_MakeWindowColourClear();
    g_GL.glBindFramebuffer(GL_READ_FRAMEBUFFER, intoWindow ? t->framebuffer : 0);
    g_GL.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, intoWindow ? 0 : t->framebuffer);
    // Blits are cut to the scissor rectangle of the destination, so the test must be off to copy
    // the whole area.
    g_GL.glDisable(GL_SCISSOR_TEST);
    bool copied = false;
    if (depthStencil && t->depthBuffer != 0 && t->depthBuffer != kNoGLName && g_TextureCaps.packedDepthStencil) {
        // Old errors are drained first, so that the check after the blit speaks of the blit alone.
        while (g_GL.glGetError() != GL_NO_ERROR) {}
        // The destination's y runs from height to 0, which flips the rows: with height 768, source
        // row 0 lands on row 767. Depth and stencil may only be blitted with GL_NEAREST.
        g_GL.glBlitFramebuffer(0, 0, width, height, 0, height, width, 0,
                               GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT, GL_NEAREST);
        copied = g_GL.glGetError() == GL_NO_ERROR;
        if (copied && !intoWindow) GR_NoteDepthWrite();
    }
    // GL refuses the whole blit when, for example, the depth formats differ, so colour is then
    // copied by itself.
    if (!copied)
        g_GL.glBlitFramebuffer(0, 0, width, height, 0, height, width, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    g_GL.glEnable(GL_SCISSOR_TEST);
    // Binding GL_FRAMEBUFFER sets the read and draw bindings together, which ends the split made
    // above.
    BindChecked(g_currentFramebuffer);
    if (!intoWindow) GR_NoteTargetWrite();
    else ++g_GraphicsBackEnd.windowWrites;
    return true;
}

void Textures_WindowBits(int32_t* alpha, int32_t* depth, int32_t* stencil) {
    using namespace render_targets_detail;
    *alpha = *depth = *stencil = 0;
    if (!GLReady()) return;
    // The bit counts describe the bound framebuffer, so the window is bound for the queries and
    // the recorded target put back afterwards. If GL is not ready, the three results are 0.
    g_GL.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    GLint a = 0, d = 0, st = 0;
    g_GL.glGetIntegerv(GL_ALPHA_BITS, &a);
    g_GL.glGetIntegerv(GL_DEPTH_BITS, &d);
    g_GL.glGetIntegerv(GL_STENCIL_BITS, &st);
    BindChecked(g_currentFramebuffer);
    *alpha = a, *depth = d, *stencil = st;
}

bool Textures_TargetHasOtherStages() {
    using namespace render_targets_detail;
    const RenderTargetEntry& e = g_stack[g_level];
    for (int32_t s = 1; s < 4; ++s)
        if (e.attachments[s] != 0) return true;
    return false;
}

// Does the bookkeeping for a draw into the current target: the window has its own counters, a
// surface goes through the GR_Note calls.
void Textures_NoteDrawWrite() {
    if (render_targets_detail::g_currentFramebuffer == 0) {
        ++g_GraphicsBackEnd.windowWrites;
        // A window without stencil cannot stand in for a surface through a stencil test.
        if (g_GraphicsBackEnd.windowBits[2] < 8 && g_GL.glGetIntegerv != nullptr) {
            GLint stencilTest = 0;
            g_GL.glGetIntegerv(GL_STENCIL_TEST, &stencilTest);
            if (stencilTest != 0) ++g_GraphicsBackEnd.windowStencilDraws;
        }
        return;
    }
    GR_NoteTargetWrite();
    // Depth and stencil are written only with their tests on (as GL holds them).
    GLint depthTest = 1, stencilTest = 1;
    // If GL cannot be asked, both flags stay 1 and a depth write is assumed.
    if (g_GL.glGetIntegerv != nullptr) {
        g_GL.glGetIntegerv(GL_DEPTH_TEST, &depthTest);
        g_GL.glGetIntegerv(GL_STENCIL_TEST, &stencilTest);
    }
    if (depthTest != 0 || stencilTest != 0) GR_NoteDepthWrite();
}

// Copies the top entry upward without any GL call, so the same target stays in use until
// SetRenderTarget replaces it in the new level. False means the stack is full and nothing changed,
// so that push must not be matched with a pop.
bool Textures_PushTargetLevel() {
    using namespace render_targets_detail;
    Init();
    if (g_level >= kRenderTargetLevels - 1) return false;
    g_stack[g_level + 1] = g_stack[g_level];
    ++g_level;
    return true;
}

bool PushRenderTarget() { return Textures_PushTargetLevel(); }

void Textures_SetClipUpperLeft(bool on) {
    if (g_RendererState.clipUpperLeft == on) return;
    // Vertices already batched were meant for the old origin and must be drawn before it changes.
    FlushVerts();
    g_RendererState.clipUpperLeft = on;
    if (render_targets_detail::GLReady() && g_GL.glClipControl != nullptr)
        g_GL.glClipControl(on ? GL_UPPER_LEFT : GL_LOWER_LEFT, GL_NEGATIVE_ONE_TO_ONE);
}

// Replaces the target in the top entry without changing the level. The order matters: extras are
// detached while the old framebuffer is bound, and the draw buffers are set last, from the entry
// just filled in. Batched vertices are flushed only if the clip origin changes, so SetRenderTarget
// flushes beforehand.
void BindTargetFramebuffer(uint32_t framebuffer, int32_t width, int32_t height) {
    using namespace render_targets_detail;
    Init();
    Textures_SetClipUpperLeft(false);
    DetachExtras(g_stack[g_level]);
    RECORD_LOCATION();
    BindChecked(framebuffer);
    g_stack[g_level].framebuffer = framebuffer;
    g_stack[g_level].width = width;
    g_stack[g_level].height = height;
    g_currentFramebuffer = framebuffer;
    g_currentWidth = width;
    g_currentHeight = height;
    SetDrawBuffers();
}

// A passing bind: neither the stack nor g_currentFramebuffer learns of it, so the next function
// that restores the recorded target undoes it.
void BindFramebuffer(uint32_t framebuffer) {
    RECORD_LOCATION();
    render_targets_detail::BindChecked(framebuffer);
}

// Stage 0 replaces the target of the top level; higher stages attach a texture beside it. False
// means only a bad stage number. True does not prove a change: a null texture, or one without a
// framebuffer on stage 0, leaves the target as it was.
bool SetRenderTarget(int32_t stage, GPUTexture* t) {
    using namespace render_targets_detail;
    Init();
    FlushVerts();
    if (stage < 0 || stage >= g_attachmentLimit) return false;
    EnsureTextureUploaded(t, true, -1);
    if (t == nullptr) return true;
    if (stage == 0) {
        if (t->framebuffer != 0 && t->framebuffer != kNoGLName) {
            BindTargetFramebuffer(t->framebuffer, static_cast<int32_t>(t->width), static_cast<int32_t>(t->height));
            // ApplyRenderStateGL reads this sign to swap the front face while a surface is drawn
            // to.
            g_RendererState.renderTargetSign = -1;
        }
    } else {
        RenderTargetEntry& e = g_stack[g_level];
        // A surface attached beside the target takes its draws (and its
        // clears) from now on: clears waiting on either are made first.
        GR_MakePendingClearOn(t->framebuffer);
        GR_MakePendingClearOn(e.framebuffer);
        // Extras need a surface as their base; the window takes none.
        if (e.framebuffer != 0 && e.framebuffer != kNoGLName && t->glTexture != kNoGLName) {
            if (GLReady())
                g_GL.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + static_cast<GLenum>(stage),
                                            GL_TEXTURE_2D, t->glTexture, 0);
            e.attachments[stage] = t->glTexture;
            // An attached texture receives no output until the draw buffer list names it.
            SetDrawBuffers();
        }
    }
    return true;
}

// Returns to the entry below. At level 0 there is none, so the result is false, though batched
// vertices have been flushed by then.
bool PopRenderTarget() {
    using namespace render_targets_detail;
    Init();
    FlushVerts();
    if (g_level == 0) return false;
    Textures_SetClipUpperLeft(false);
    DetachExtras(g_stack[g_level]);
    const RenderTargetEntry& below = g_stack[g_level - 1];
    RECORD_LOCATION();
    BindChecked(below.framebuffer);
    g_currentFramebuffer = below.framebuffer;
    g_currentWidth = below.width;
    g_currentHeight = below.height;
    --g_level;
    // The sign turns positive only on reaching level 1 or 0; a pop from 3 to 2 leaves it as it is.
    // The level must already be lowered here, for this test and for SetDrawBuffers.
    if (g_level < 2) g_RendererState.renderTargetSign = 1;
    SetDrawBuffers();
    return true;
}

// Drops one level at most, then puts the window into the entry it arrives at, with -1 by -1 as the
// recorded size.
void Textures_FrameReset() {
    using namespace render_targets_detail;
    Init();
    if (g_level > 0) --g_level;
    BindTargetFramebuffer(0, -1, -1);
}

int32_t Textures_GetTargetLevel() {
    render_targets_detail::Init();
    return render_targets_detail::g_level;
}

// Gives a copy of the entry a pop would return to, not of the current one. At level 0 it is a
// default entry.
RenderTargetEntry Textures_GetTargetEntry() {
    using namespace render_targets_detail;
    Init();
    if (g_level == 0) return RenderTargetEntry{};
    return g_stack[g_level - 1];
}

// Looks at the top level only. The main target is matched by framebuffer and the extras by texture
// name; 0 is ruled out because it would match the window or an empty slot. Before Init the answer
// is false.
bool Textures_IsBoundAsTarget(const GPUTexture* t) {
    using namespace render_targets_detail;
    if (t == nullptr || !g_initialised) return false;
    const RenderTargetEntry& e = g_stack[g_level];
    if (t->framebuffer != kNoGLName && t->framebuffer != 0 && t->framebuffer == e.framebuffer) return true;
    for (int32_t s = 1; s < 4; ++s)
        if (e.attachments[s] != 0 && e.attachments[s] == t->glTexture) return true;
    return false;
}

// Pass a real surface's name: 0 would match a texture on a stage whose framebuffer field is 0.
bool Textures_IsFramebufferOnStage(uint32_t framebuffer) {
    for (int32_t s = 0; s < 8; ++s) {
        const GPUTexture* t = Textures_StageTexture(s);
        if (t != nullptr && t->framebuffer == framebuffer) return true;
    }
    return false;
}

// Clearing the flag first is what makes Init run again. Only the records are rebuilt; no
// framebuffer is bound or detached.
void Textures_ResetTargetStack() {
    render_targets_detail::g_initialised = false;
    render_targets_detail::g_level = 0;
    render_targets_detail::Init();
}
