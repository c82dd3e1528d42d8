// The graphics state read by the built-in variables (the view being drawn, the
// application surface, the mouse mapped through the views, the world-matrix
// mark) and the shader name lookup. Until the subsystem is built,
// null/graphics_state.cpp stands in.
#pragma once
#include <cstdint>

extern int32_t g_CurrentView;
extern int32_t g_ApplicationSurface;  // 0xFEEEDEAD until the surface is made
// Number of times the world matrix was marked as changed.
extern int32_t g_WorldMatrixDirtyCount;

void GR_SetWorldMatrixDirty();
// The device's mouse position in the room (the stand-in keeps the last set one).
int32_t GR_ViewsMouseGetX(int32_t device);
int32_t GR_ViewsMouseGetY(int32_t device);
void GR_ViewsMouseSet(int32_t x, int32_t y);
int32_t Shader_Find(const char* name);
