// The graphics state the built-in variables read: the view being drawn, the
// application surface's id and the world-matrix mark. The mouse through the
// views is window_mouse.cpp's.
#include "graphics/graphics_state.h"

int32_t g_CurrentView = 0;
int32_t g_ApplicationSurface = static_cast<int32_t>(0xFEEEDEADu);
int32_t g_WorldMatrixDirtyCount = 0;

void GR_SetWorldMatrixDirty() { ++g_WorldMatrixDirtyCount; }
