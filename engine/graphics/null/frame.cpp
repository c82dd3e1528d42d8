// Weak stand-ins for the graphics calls of the main loop and the game step.
#include "graphics/frame.h"

#define ZIVUZO_DRAW_STANDIN __attribute__((weak))

ZIVUZO_DRAW_STANDIN bool g_DrawEventsEnabled = true;

ZIVUZO_DRAW_STANDIN void GR_StartFrame() {}
ZIVUZO_DRAW_STANDIN void GR_EndFrame(bool /*present*/) {}
ZIVUZO_DRAW_STANDIN void GR_DisplayResetFrameHook() {}
ZIVUZO_DRAW_STANDIN void GR_ResetDisplay() {}
ZIVUZO_DRAW_STANDIN void RenderState_ForceAll() {}
ZIVUZO_DRAW_STANDIN void Room_Draw(CRoom* /*room*/) {}
// No display yet: nothing blocks on a buffer swap, so report no refresh rate
// and no vsync and let the main loop sleep out each frame itself.
ZIVUZO_DRAW_STANDIN int32_t GR_GetVsyncSetting() { return 0; }
ZIVUZO_DRAW_STANDIN double GR_GetDisplayRefreshRate() { return 0.0; }
ZIVUZO_DRAW_STANDIN void GR_SetSwapInterval(int32_t /*interval*/) {}
ZIVUZO_DRAW_STANDIN void GR_SetDrawColour(uint32_t /*colour*/) {}
ZIVUZO_DRAW_STANDIN void GR_Window_SetCursor(int32_t /*cursor*/) {}
ZIVUZO_DRAW_STANDIN void GR_SetTextureInterpolation(bool /*on*/) {}
ZIVUZO_DRAW_STANDIN void Text_ResetState() {}

#undef ZIVUZO_DRAW_STANDIN
