// PNG files of pixels: the one writer, and the screen captures that feed it.
// Files are written whole to a temporary file and renamed, so a failed write
// leaves any old file as it was.
#pragma once
#include <cstdint>
#include <vector>

// 8-bit RGBA PNG of width x height pixels (rows top first, stride width x 4).
bool GR_EncodePNG(const uint8_t* pixels, int32_t width, int32_t height, std::vector<uint8_t>* out);
// Writes the PNG under the name in the save area (folders made as needed).
bool write_png_file(const char* name, const uint8_t* pixels, int32_t width, int32_t height);

// screen_save: the letterboxed game area, fully opaque.
bool GR_ScreenSave(const char* name);
// screen_save_part: a back-buffer rectangle, clipped, fully opaque.
bool GR_ScreenSavePart(const char* name, int32_t x, int32_t y, int32_t width, int32_t height);
// action_snapshot: the whole window as the back buffer holds it, alpha kept;
// an empty name is a runtime error.
bool GR_ActionSnapshot(const char* name);
// surface_save / surface_save_part: the surface's pixels as they are; the
// part is cut to the surface (nothing is written when nothing is left).
bool GR_SurfaceSave(int32_t surface, const char* name);
bool GR_SurfaceSavePart(int32_t surface, const char* name, int32_t x, int32_t y, int32_t width, int32_t height);
// The part of the rectangle inside (0, 0, limit width, limit height), worked
// out in 64 bits; false when that part is empty.
bool GR_ClampRect(int32_t x, int32_t y, int32_t width, int32_t height, int32_t limitWidth, int32_t limitHeight,
                  int32_t* outX, int32_t* outY, int32_t* outWidth, int32_t* outHeight);
