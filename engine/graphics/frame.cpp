// The frame calls of the main loop and the game step, over the back end.
// Before graphics start-up (tests, -headless) they do nothing.
#include "graphics/frame.h"

#include "graphics/font.h"
#include "graphics/graphics_backend.h"
#include "graphics/render_state.h"
#include "graphics/renderer_state.h"
#include "platform/shell.h"

bool g_DrawEventsEnabled = true;

void GR_StartFrame() { GR_StartFrameGL(); }
void GR_EndFrame(bool present) {
    GR_EndFrameGL(present);
    ++g_FontCacheFrame;   // glyph-cache cells used before now are free to recycle
}
void GR_DisplayResetFrameHook() { GR_FrameHook(); }

void GR_ResetDisplay() {
    if (g_RendererState.initialised) GR_ResetDisplayGL();
}

void RenderState_ForceAll() {
    if (g_RendererState.initialised) RenderStateManager::ForceAll();
}

// The vsync option is what display_reset last asked for (on at start); the
// refresh rate is the shell's (60 Hz until the display tells it).
int32_t GR_GetVsyncSetting() { return g_GraphicsBackEnd.vsync; }
double GR_GetDisplayRefreshRate() { return Shell_GetDisplayRefreshRate(); }
void GR_SetSwapInterval(int32_t interval) {
    if (g_RendererState.initialised) Shell_SetSwapInterval(interval);
}
