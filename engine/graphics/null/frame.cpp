// Stand-ins for the graphics calls of the main loop and the game step.
#include "graphics/frame.h"


bool g_DrawEventsEnabled = true;

void GR_StartFrame() {}
void GR_EndFrame(bool /*present*/) {}
void GR_DisplayResetFrameHook() {}
void GR_ResetDisplay() {}
void RenderState_ForceAll() {}
void Room_Draw(CRoom* /*room*/) {}
// No display yet: nothing blocks on a buffer swap, so report no refresh rate
// and no vsync and let the main loop sleep out each frame itself.
int32_t GR_GetVsyncSetting() { return 0; }
double GR_GetDisplayRefreshRate() { return 0.0; }
void GR_SetSwapInterval(int32_t /*interval*/) {}
void GR_SetDrawColour(uint32_t /*colour*/) {}
void GR_Window_SetCursor(int32_t /*cursor*/) {}
void Text_ResetState() {}

