// Pixel transfer between GL and memory: the back buffer, surfaces and
// textures. Buffers are RGBA bytes (red first) and freed with std::free.
#pragma once
#include <cstdint>

// The back buffer's rectangle, top row first; null when empty or unreadable.
uint8_t* GR_ReadBackbufferPixels(int32_t x, int32_t y, int32_t width, int32_t height);
// One back-buffer pixel, red in the low byte (0 when the read fails).
uint32_t GR_GetPixel(int32_t x, int32_t y);
// The surface texture's rectangle read from its framebuffer, row 0 first.
uint8_t* Graphics_ReadSurfacePixels(int32_t texture, int32_t x, int32_t y, int32_t width, int32_t height);
// A texture's rectangle, row 0 first: from its own pixels (decoded from its
// sheet when needed) while it has no GL texture or images are scaled,
// else from the GL texture. Null when the rectangle is empty or leaves the
// texture, or when there is nothing to read.
uint8_t* Graphics_ReadTexturePixels(int32_t texture, int32_t x, int32_t y, int32_t width, int32_t height);
// Writes RGBA pixels into a texture, clipped to it.
void Graphics_WriteSurfacePixels(const uint8_t* data, int32_t texture, int32_t x, int32_t y, int32_t width,
                                 int32_t height);
