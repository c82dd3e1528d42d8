// Least stand-in for the graphics state read by the built-in variables.
#include "graphics/graphics_state.h"

// Keeps graphics state in plain variables: GR_ViewsMouseSet stores one position, which the getters
// report for device 0 while other devices read 0, and marking the world matrix dirty only raises a
// counter.
int32_t g_CurrentView = 0;
int32_t g_ApplicationSurface = static_cast<int32_t>(0xFEEEDEADu);
int32_t g_WorldMatrixDirtyCount = 0;

namespace graphics_null_detail {
int32_t g_MouseX = 0, g_MouseY = 0;
}

void GR_SetWorldMatrixDirty() { ++g_WorldMatrixDirtyCount; }

int32_t GR_ViewsMouseGetX(int32_t device) { return device == 0 ? graphics_null_detail::g_MouseX : 0; }
int32_t GR_ViewsMouseGetY(int32_t device) { return device == 0 ? graphics_null_detail::g_MouseY : 0; }

void GR_ViewsMouseSet(int32_t x, int32_t y) {
    graphics_null_detail::g_MouseX = x;
    graphics_null_detail::g_MouseY = y;
}

