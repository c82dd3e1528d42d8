// The runner's graphics wiring: back-end start-up and shutdown, and the GL
// view's frame-bracket hooks.
#include "runner/app/graphics_install.h"

#include "base/console.h"
#include "gamedata/general_info.h"
#include "graphics/frame.h"
#include "graphics/graphics_backend.h"
#include "graphics/model.h"
#include "graphics/renderer_state.h"
#include "graphics/surfaces.h"
#include "graphics/texture_table.h"
#include "graphics/textures.h"
#include "graphics/vertex_buffer.h"
#include "graphics/vertex_format.h"
#include "platform/shell.h"
#include "platform/view_render_hooks.h"
#include "runner/app/frame_hashes.h"
#include "runner/app/runner_startup.h"

namespace graphics_install_detail {

// Info flags of the game data: bit 3 pixel interpolation, bit 4 keep aspect.
constexpr uint32_t kBackEndFlagMask = 0x8u | 0x10u;

// The view measured its drawable: that is the back buffer and, as far as
// the back end knows, the display.
void BeginFrame(int32_t backWidth, int32_t backHeight) {
    if (backWidth > 0 && backHeight > 0) {
        g_BackBufferWidth = backWidth;
        g_BackBufferHeight = backHeight;
        g_GraphicsBackEnd.displayWidth = backWidth;
        g_GraphicsBackEnd.displayHeight = backHeight;
    }
    Textures_PushTargetLevel();
}

// The window's waiting colour clear is made before the frame is shown (a
// waiting depth and stencil clear may wait on); a frame to be shown is
// hashed when the frame-hash hook is on.
void EndFrame() {
    if (g_RendererState.initialised) {
        GR_MakeWindowColourClear();
        if (g_GraphicsBackEnd.flipRequested) FrameHashes_FrameShown();
    }
    Textures_FrameReset();
}

bool FlipWanted() { return !g_RendererState.initialised || g_GraphicsBackEnd.flipRequested; }

}  // namespace graphics_install_detail

bool Runner_InitGraphics() {
    // -headless: no view, nothing to draw into.
    if (Mac_GetGLContext() == nullptr) return true;
    g_pTraceConsole->Output("GR_D3D_Init()\n");
    const uint32_t flags = g_GeneralInfo.infoFlags & graphics_install_detail::kBackEndFlagMask;
    if (!GR_D3D_Init(Mac_GetMainWindow(), static_cast<int32_t>(g_GeneralInfo.windowWidth),
                     static_cast<int32_t>(g_GeneralInfo.windowHeight), flags)) {
        Console_ReportFailure("Graphics could not be started\n");
        return false;
    }
    return true;
}

void Runner_ShutdownGraphics() {
    if (!g_RendererState.initialised) return;
    // Surfaces (the application surface among them) name textures of this
    // context: a later start makes its own.
    GR_Surface_FreeAll();
    // GL objects of models and frozen vertex buffers go while the context lives.
    Model3D_FreeAll();
    VertexBuffer_ReleaseFrozenAll();
    GR_ShutdownBackEnd();
    VertexFormat_FreeAll();
    GR_Finalise();
    GR_Texture_FreeAll();
    GR_ForgetEntryPoints();
    // Until the next start-up the frame calls and the view's hooks do nothing.
    g_RendererState.initialised = false;
    g_GraphicsBackEnd.inFrame = false;
}

void Runner_InstallGraphicsHooks() {
    using namespace graphics_install_detail;
    RunnerHooks& h = g_RunnerHooks;
    if (h.initGraphics == nullptr) h.initGraphics = Runner_InitGraphics;
    if (h.shutdownGraphics == nullptr) h.shutdownGraphics = Runner_ShutdownGraphics;
    ViewRenderHooks& v = g_ViewRenderHooks;
    if (v.beginFrame == nullptr) v.beginFrame = BeginFrame;
    if (v.syncDrawStates == nullptr) v.syncDrawStates = RenderState_ForceAll;
    if (v.endFrame == nullptr) v.endFrame = EndFrame;
    if (v.flipWanted == nullptr) v.flipWanted = FlipWanted;
    if (v.clearWindow == nullptr) v.clearWindow = GR_ClearWindowLater;
}
