// The graphics calls of the main loop and the game step: the frame start and
// end, the display reset, the render-state refresh, the room drawing and the
// display settings the loop reads.
#pragma once
#include <cstdint>

#include "graphics/room_draw.h"

// Frame bracket of the step; `present` false: the frame is not shown.
void GR_StartFrame();
void GR_EndFrame(bool present);
// Called while a display reset counts down, and when it reaches 1.
void GR_DisplayResetFrameHook();
void GR_ResetDisplay();
// Re-applies every render state at the start of a step.
void RenderState_ForceAll();

// draw_enable_drawevent: the draw phase runs while set (on by default).
extern bool g_DrawEventsEnabled;
// The display's vertical-sync setting (1 by default) and its refresh rate
// (60 Hz until measured); the loop's swap interval is written here.
int32_t GR_GetVsyncSetting();
double GR_GetDisplayRefreshRate();
void GR_SetSwapInterval(int32_t interval);

void GR_SetTextureInterpolation(bool on);
