// The graphics state read by the built-in variables (the view being drawn, the
// application surface, the mouse mapped through the views, the world-matrix
// mark) and the shader name lookup.
#pragma once
#include <cstdint>

extern int32_t g_CurrentView;
extern int32_t g_ApplicationSurface;  // 0xFEEEDEAD until the surface is made
// Number of times the world matrix was marked as changed.
extern int32_t g_WorldMatrixDirtyCount;

void GR_SetWorldMatrixDirty();
// The device's (0..9) mouse position in the room, through the views under it;
// 0 for another device (window_mouse.cpp).
int32_t GR_ViewsMouseGetX(int32_t device);
int32_t GR_ViewsMouseGetY(int32_t device);
// Moves the mouse to the room point through the lowest view drawn this frame.
void GR_ViewsMouseSet(int32_t x, int32_t y);
int32_t Shader_Find(const char* name);
