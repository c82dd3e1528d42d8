// The OpenGL back end: start-up and capability probe, frames, viewport,
// display reset and shutdown.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/console.h"
#include "gamedata/command_line.h"
#include "gamedata/general_info.h"
#include "graphics/debug_overlay.h"
#include "graphics/frame_statistics.h"
#include "graphics/surfaces.h"
#include "graphics/builtin_shaders.h"
#include "graphics/graphics_backend.h"
#include "graphics/matrix_maths.h"
#include "graphics/matrix_state.h"
#include "graphics/opengl/gl_call_recorder.h"
#include "graphics/opengl/gl_functions.h"
#include "graphics/render_state.h"
#include "graphics/render_state_setters.h"
#include "graphics/renderer_state.h"
#include "graphics/shader_program.h"
#include "graphics/texture_table.h"
#include "graphics/textures.h"
#include "graphics/vertex_batch.h"
#include "graphics/view_area.h"
#include "platform/view_render_hooks.h"

// Starts the OpenGL back end, probes what the context can do, and then serves frames, viewports,
// display resets and shutdown. GR_D3D_Init loads the entry points, runs Graphics_InitGL (which
// calls the probe in Graphics_Init) and then puts textures, states, viewport and view area at
// their starting values. State is shared through g_GraphicsBackEnd and g_RendererState, whose
// initialised flag makes the frame calls and GR_SetViewport do nothing while no back end runs. A
// frame runs from GR_StartFrameGL to GR_EndFrameGL, which flushes the vertex batch and may request
// a flip.
GraphicsBackEnd g_GraphicsBackEnd;

namespace graphics_backend_detail {

// Null when GL has no such string, which is also how it reports a refused query, so each caller
// needs a fallback.
const char* Text(GLenum name) {
    const GLubyte* s = g_GL.glGetString(name);
    return s != nullptr ? reinterpret_cast<const char*>(s) : nullptr;
}

}  // namespace graphics_backend_detail

// Needs a filled function table and a current context. Strings that GL does not give are replaced
// before they are printed or searched.
void Graphics_Init() {
    using namespace graphics_backend_detail;
    GraphicsBackEnd& b = g_GraphicsBackEnd;
    const char* version = Text(GL_VERSION);
    g_pDebugConsole->Output("OpenGL: version string %s\n", version ? version : "");
    const char* vendor = Text(GL_VENDOR);
    g_pDebugConsole->Output("OpenGL: vendor string %s\n", vendor ? vendor : "");
    const char* renderer = Text(GL_RENDERER);
    b.glVendor = vendor ? vendor : "";
    b.glRenderer = renderer ? renderer : "";
    b.glVersion = version ? version : "";
    // 2048 is what remains if the query writes nothing.
    GLint maxSize = 2048;
    g_GL.glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    g_TextureCaps.maxTextureSize = maxSize;
    const char* glsl = Text(GL_SHADING_LANGUAGE_VERSION);
    if (glsl != nullptr) {
        b.glslVersion = glsl;
        g_pDebugConsole->Output("OpenGL GLSL: version string %s\n", glsl);
    } else {
        g_pDebugConsole->Output("Error finding GLSL version, using 0\n");
        b.glslVersion = "0";
    }
    // Only these two ES strings set the version numbers here; with other contexts glMajor and
    // glMinor keep the values they already had, and the tests below go by those.
    const bool es2 = version != nullptr && std::strstr(version, "OpenGL ES 2.0") != nullptr;
    if (version != nullptr && std::strstr(version, "OpenGL ES-CM 1.1")) b.glMajor = 1, b.glMinor = 1;
    if (es2) b.glMajor = 2, b.glMinor = 0;
    if (es2 || b.glMajor > 1 || (b.glMajor == 1 && b.glMinor >= 1)) {
        b.buffersUsable = true;
        g_pDebugConsole->Output("OpenGL: VBOs supported\n");
        if (b.glMajor >= 2) {
            g_TextureCaps.nonPowerOfTwo = true;
            g_pDebugConsole->Output("OpenGL: Non-power-of-two textures supported\n");
        }
    }
    // GL_EXTENSIONS is not served by core profiles; a compatibility context has it.
    const char* extensions = Text(GL_EXTENSIONS);
    // Takes away the error a core profile raises for the GL_EXTENSIONS query, so that it is not
    // blamed on a later call.
    g_GL.glGetError();
    if (extensions == nullptr) extensions = "";
    g_pDebugConsole->Output("Extensions:\n%s\n", extensions);
    if (std::strstr(extensions, "GL_OES_depth24")) {
        g_TextureCaps.depth24 = true;
        g_pDebugConsole->Output("OpenGL: 24bit depth supported\n");
    }
    if (std::strstr(extensions, "GL_OES_packed_depth_stencil")) {
        g_TextureCaps.packedDepthStencil = true;
        g_pDebugConsole->Output("OpenGL: packed 24bit depth/8bit stencil supported\n");
    }
    if (std::strstr(extensions, "GL_OES_stencil8")) {
        g_TextureCaps.separateStencil = true;
        g_pDebugConsole->Output("OpenGL: seperate 8bit stencil supported\n");
    }
    // From version 1.4 up; an ES 2.0 context passes as well, because its major number is 2.
    if (b.glMajor > 1 || (b.glMajor == 1 && b.glMinor >= 4)) b.maxMipBias = 16.0f;
    if (std::strstr(extensions, "GL_EXT_texture_filter_anisotropic")) {
        // Older errors are drained first, so the check after glTexParameterf speaks for that call
        // alone. The extension's name is not enough: the parameter must also be accepted.
        while (g_GL.glGetError() != GL_NO_ERROR) {}
        g_GL.glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, 1.0f);
        if (g_GL.glGetError() == GL_NO_ERROR) {
            GLfloat most = 1.0f;
            g_GL.glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &most);
            g_TextureCaps.anisotropic = true;
            g_TextureCaps.maxAnisotropy = static_cast<int32_t>(most);
            g_pDebugConsole->Output("Anisotropic filtering supported, max aniso %d\n", g_TextureCaps.maxAnisotropy);
        }
    }
    // The entry point may be found where the driver lacks it: the version or
    // the extension says.
    int major = 0, minor = 0;
    // The numbers must open the string: "4.6.0" gives 4 and 6, while "OpenGL ES 3.2" fails at its
    // first letter and leaves versioned false.
    const bool versioned = version != nullptr && std::sscanf(version, "%d.%d", &major, &minor) == 2;
    // A 4.5 context passes by its version; a 4.4 one needs the extension in its list.
    b.clipControl = g_GL.glClipControl != nullptr &&
                    (std::strstr(extensions, "GL_ARB_clip_control") != nullptr ||
                     (versioned && (major > 4 || (major == 4 && minor >= 5))));
    // Cleared so that a test of the pointer and a test of b.clipControl give the same answer.
    if (!b.clipControl) g_GL.glClipControl = nullptr;
    if (std::strstr(extensions, "GL_OES_texture_npot")) {
        g_TextureCaps.nonPowerOfTwo = true;
        g_pDebugConsole->Output("OpenGL: Non-power-of-two textures supported (through extension)\n");
    }
}

bool Graphics_InitGL(void*, int32_t, int32_t, uint32_t flags) {
    using namespace graphics_backend_detail;
    // Until this is set, GR_SetViewport and Graphics_BeginFrame return without doing anything.
    g_RendererState.initialised = true;
    g_RendererState.shaderFlag = 1;
    GR_DropPendingClear(0);   // a clear waiting in an earlier context
    g_GL.glDepthRange(0.0, 1.0);
    // Stays on because glClear ignores the viewport and heeds only the scissor box, which
    // Graphics_SetViewport keeps equal to the viewport.
    g_GL.glEnable(GL_SCISSOR_TEST);
    g_GL.glDisable(GL_BLEND);
    g_GL.glDisable(GL_CULL_FACE);
    g_GL.glDisable(GL_STENCIL_TEST);
    g_GL.glDisable(GL_DITHER);
    g_GL.glDepthFunc(GL_LEQUAL);
    Graphics_Init();
    // Must follow Graphics_Init, which decides the value; the recorder's buffer code reads this
    // copy.
    g_RendererState.buffersUsable = g_GraphicsBackEnd.buffersUsable;
    // Bits of flags: 24 turns on both interpolation and keepAspect, 8 only the first.
    g_GraphicsBackEnd.interpolation = (flags & 8) != 0;
    g_GraphicsBackEnd.keepAspect = (flags & 16) != 0;
    g_RendererState.interpolationOption = g_GraphicsBackEnd.interpolation;
    Textures_InstallHooks();
    Textures_ResetSamplerParams();
    Textures_ResetDefaultTexture();
    Shader_RestorePrograms();
    // A false result does not stop GR_D3D_Init: it reports the failure, finishes the set-up and
    // returns the false at its end.
    return Shader_CreateFirstBuiltins();
}

bool GR_D3D_Init(void* window, int32_t width, int32_t height, uint32_t flags) {
    GraphicsBackEnd& b = g_GraphicsBackEnd;
    std::string missing;
    // A table that already has glGetString, such as one filled with fakes, is kept and not loaded
    // over.
    if (g_GL.glGetString == nullptr && !GL_LoadFunctionsFromSDL(&missing)) {
        Console_ReportFailure("OpenGL: entry points missing (%s)\n", missing.empty() ? "?" : missing.c_str());
        return false;
    }
    // Comes before Graphics_InitGL, so that the start-up calls already go through whatever was
    // wrapped.
    GLRecord_InstallFromEnvironment();
    // The size is held to the display: 2560 asked for on a display 1920 wide gives 1920.
    if (b.displayWidth <= width) width = b.displayWidth;
    if (b.displayHeight <= height) height = b.displayHeight;
    b.screenWidth = width;
    b.screenHeight = height;
    // -intel: some drivers' clears misbehave; those clear by drawing a quad.
    b.quadClear = g_RunnerSettings.intelGraphics;
    // Only the first character counts: a value starting with 0 sets the flag, any other value,
    // even an empty one, clears it, and an unset variable leaves it alone.
    if (const char* copy = std::getenv("ZIVUZO_APP_SURFACE_COPY")) g_AppSurfaceInWindow = copy[0] == '0';
    const bool ok = Graphics_InitGL(window, width, height, flags);
    if (!ok) Console_ReportFailure("OpenGL: the built-in shaders could not be built\n");
    float identity[16];
    Matrix_Identity(identity);
    GR_Matrix_Set(MATRIX_WORLD, identity);
    GR_Texture_ClearTable();
    Textures_ResetTargetStack();
    RenderStateManager::Reset();
    GR_ReapplyDefaultStates();
    GR_Clear(0, 0, 7, 1.0f);
    FlushVerts();
    Graphics_SetViewport(0, 0, g_BackBufferWidth, g_BackBufferHeight);
    // Graphics_SetViewport records only appliedViewport, so the requested viewport has to be
    // filled in separately.
    b.viewport[0] = b.viewport[1] = 0;
    b.viewport[2] = g_BackBufferWidth;
    b.viewport[3] = g_BackBufferHeight;
    GR_SetViewArea(0, 0, static_cast<float>(g_BackBufferWidth), static_cast<float>(g_BackBufferHeight), 0);
    // An id left from an earlier start is reused only if its texture still exists; a negative id
    // means there is none.
    if (b.whiteTexture < 0 || !GR_Texture_Exists(b.whiteTexture)) {
        const uint8_t white[4] = {0xFF, 0xFF, 0xFF, 0xFF};
        b.whiteTexture = GR_Texture_CreateFromPixels(1, 1, white, 4);
    }
    return ok;
}

void GR_Finalise() {
    GraphicsBackEnd& b = g_GraphicsBackEnd;
    if (b.whiteTexture >= 0) GR_Texture_Free(b.whiteTexture);
    // Marks it as gone, so a second call frees nothing and the next start makes a new one.
    b.whiteTexture = -1;
}

void GR_ShutdownBackEnd() {
    // Raised only around this flush; later flushes must find it off again.
    g_TextureLayer.fullRelease = true;
    GR_Texture_FlushAll(true);
    g_TextureLayer.fullRelease = false;
    Textures_FreeDefaultTexture();
    Shader_FreeAllPrograms();
    Shader_ResetBuiltinIds();
}

// Without entry points no program can be built until the back end starts
// again (a later start without a window would call through null pointers).
void GR_ForgetEntryPoints() {
    GL_ClearFunctions();
    g_RendererState.shaderFlag = 0;
}

void Graphics_BeginFrame() {
    GraphicsBackEnd& b = g_GraphicsBackEnd;
    // A second begin inside an open frame is ignored, so it cannot wipe a flip already requested.
    if (b.inFrame || !g_RendererState.initialised) return;
    b.inFrame = true;
    b.flipRequested = false;
    Textures_BeginFrame();
}

void Graphics_EndFrame() {
    GraphicsBackEnd& b = g_GraphicsBackEnd;
    if (!b.inFrame) return;
    // If the renderer stopped in mid-frame nothing is drawn, but the frame is still closed, or
    // Graphics_BeginFrame would refuse the next one.
    if (g_RendererState.initialised) {
        FlushVerts();
        ResetVerts();
        SelectTextureStage(0);
    }
    b.inFrame = false;
}

// Swaps nothing itself; the request stands until the next Graphics_BeginFrame clears it.
void Graphics_RequestFlip() { g_GraphicsBackEnd.flipRequested = true; }

bool GR_StartFrameGL() {
    if (!g_RendererState.initialised) return false;
    GR_TimingBarsReset();
    Graphics_BeginFrame();
    return true;
}

bool GR_EndFrameGL(bool flip) {
    if (!g_RendererState.initialised) return false;
    // Has to come before Graphics_EndFrame, whose flush sends out what is still batched.
    if (g_GraphicsBackEnd.inFrame) GR_DrawDebugOverlay();
    Graphics_EndFrame();
    if (flip) {
        const auto start = std::chrono::steady_clock::now();
        Graphics_RequestFlip();
        g_GraphicsBackEnd.flipTime = static_cast<uint64_t>(
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count());
    }
    return true;
}

void Graphics_SetViewport(int32_t x, int32_t y, int32_t w, int32_t h) {
    int32_t* a = g_GraphicsBackEnd.appliedViewport;
    // Stored as given, with y not yet turned, and even without entry points, so
    // Graphics_GetAppliedViewport answers in the caller's coordinates.
    a[0] = x, a[1] = y, a[2] = w, a[3] = h;
    if (g_GL.glViewport == nullptr) return;
    // GL counts rows from the bottom: in a back buffer 720 high, y 100 with h 200 becomes 720 -
    // 300 = 420. Other targets take y unchanged.
    const int32_t glY = GR_TargetRowsBottomUp() ? g_BackBufferHeight - (y + h) : y;
    g_GL.glEnable(GL_SCISSOR_TEST);
    g_GL.glViewport(x, glY, w, h);
    g_GL.glScissor(x, glY, w, h);
}

void Graphics_GetAppliedViewport(int32_t out[4]) { std::memcpy(out, g_GraphicsBackEnd.appliedViewport, sizeof(int32_t) * 4); }

void GR_SetViewport(int32_t x, int32_t y, int32_t w, int32_t h) {
    if (!g_RendererState.initialised) return;
    // Vertices already batched belong to the old viewport and must be drawn before it changes.
    FlushVerts();
    int32_t* v = g_GraphicsBackEnd.viewport;
    v[0] = x, v[1] = y, v[2] = w, v[3] = h;
    Graphics_SetViewport(x, y, w, h);
}

void GR_SetScreenSize(int32_t w, int32_t h) {
    GraphicsBackEnd& b = g_GraphicsBackEnd;
    if (w > b.displayWidth) w = b.displayWidth;
    if (h > b.displayHeight) h = b.displayHeight;
    // Compared after clamping, so asking again for a size beyond the display changes nothing.
    if (w == b.screenWidth && h == b.screenHeight) return;
    b.screenWidth = w;
    b.screenHeight = h;
    if (g_RendererState.initialised) {
        FlushVerts();
        b.viewport[0] = b.viewport[1] = 0;
        b.viewport[2] = w;
        b.viewport[3] = h;
        Graphics_SetViewport(0, 0, w, h);
    }
    // Done even when the renderer is not running, as the new size has been stored either way.
    GR_SetViewArea(0, 0, static_cast<float>(w), static_cast<float>(h), 0);
}

void GR_GetScreenSize(int32_t* w, int32_t* h) {
    *w = g_GraphicsBackEnd.screenWidth;
    *h = g_GraphicsBackEnd.screenHeight;
}

bool GR_ResetDisplayGL() {
    GR_Surface_FreeAll();   // their contents do not survive the reset
    // GR_SetVSync only stores its choice; this is where it is passed on.
    Shell_ResetGLView(g_GraphicsBackEnd.vsync);
    GR_Clear(0, 0, 7, 1.0f);
    // Layer-era games keep the states they set; older ones return to the defaults.
    if (g_GeneralInfo.newFormat) RenderStateManager::ForceAll();
    else GR_ReapplyDefaultStates();
    return true;
}

int32_t GR_GetDisplayWidth() { return g_GraphicsBackEnd.displayWidth; }
int32_t GR_GetDisplayHeight() { return g_GraphicsBackEnd.displayHeight; }
int32_t GR_GetDisplayColourDepth() { return 32; }
int32_t GR_GetDisplayFrequency() { return 60; }
// The display setters and tests from here on report success and change nothing.
bool GR_SetDisplayMode() { return true; }
bool GR_TestDisplayMode() { return true; }
bool GR_SetDisplaySize() { return true; }
bool GR_SetDisplayFrequency() { return true; }
bool GR_SetDisplayColourDepth() { return true; }
int32_t GR_GetDisplayMouseX() { return 0; }
int32_t GR_GetDisplayMouseY() { return 0; }
void GR_SetDisplayMouse(int32_t, int32_t) {}
void GR_SetAntialiasing(int32_t) {}
void GR_SetVSync(bool on) { g_GraphicsBackEnd.vsync = on ? 1 : 0; }
bool GR_ShadersSupported() { return true; }
void GR_FrameHook() {}
void GR_BeforeMessageBox() {}
