// Bitmaps to and from the graphics layer: the screen and surfaces read into
// bitmaps, bitmaps made into textures and written as PNG files. Graphics
// hands out red-first RGBA bytes; the conversion to the bitmap's blue-first
// words happens here and nowhere else.
#pragma once
#include <cstdint>
#include <memory>

#include "assets/bitmap.h"

// A 32-bit bitmap of the back buffer's rectangle, clipped to the view's cull
// size; null when nothing is left or graphics is not running.
std::unique_ptr<IBitmap> GR_Screen_GrabBitmap(int32_t x, int32_t y, int32_t w, int32_t h);
// A 32-bit bitmap of the surface's rectangle; the part outside the surface is
// transparent black. Null for a missing surface or an empty size.
std::unique_ptr<IBitmap> GR_Surface_GrabPixels(int32_t id, int32_t x, int32_t y, int32_t w, int32_t h);

// A texture of the bitmap's pixels; -1 for a null or empty bitmap.
int32_t GR_Texture_CreateFromBitmap(const CBitmap32* bitmap);
// The same through a temporary CBitmap32 made with the two options.
int32_t GR_Texture_CreateFromIBitmap(IBitmap* image, bool removeBackground, bool smooth);

// The bitmap's pixels as red-first RGBA bytes (width x height x 4).
std::unique_ptr<uint8_t[]> Bitmap_ToRGBA(const CBitmap32& bitmap);
// Writes the bitmap as an RGBA PNG file in the save area.
bool Bitmap_WritePNG(const CBitmap32& bitmap, const char* name);
