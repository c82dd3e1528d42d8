// The 2-D view set-up: view and projection for a view area, the cull
// rectangle of the view, the world cull box, and several matrices at once.
#pragma once
#include <cstdint>

// Any of the three may be null.
void GR_SetMatrices(const float* world, const float* view, const float* projection);
void GR_SetViewArea(float x, float y, float width, float height, float angle);
void GR_SetViewCullRect(float x, float y, float width, float height, float angle);
// left, top, right, bottom
void GR_GetViewCullRect(int32_t out[4]);
// The last view area: x, y, width, height, angle.
void GR_GetViewArea(float out[5]);
// Recomputes the world cull box when the world matrix changed since the
// last call; min x, min y, max x, max y.
void GR_WorldMatrixCull();
void GR_GetWorldCullBox(int32_t out[4]);
// Sets the cull rectangle as it is (left, top, right, bottom): the room
// drawing hands each view's and the GUI's rectangle on this way.
void GR_SetViewCullRectExact(const int32_t rect[4]);
