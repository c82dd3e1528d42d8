// Copying one surface's pixels into another (surface_copy, surface_copy_part).
#pragma once
#include <cstdint>

// Draws the source texture's rectangle (sx, sy, sw, sh) unscaled and white at
// (x, y) of the destination texture, which must be the current render target
// (the caller sets it); the matrices and the viewport are restored after.
void GR_SurfaceCopy(int32_t destination, int32_t x, int32_t y, int32_t source, int32_t sx, int32_t sy, int32_t sw,
                    int32_t sh);
// The whole copy with its checks: both surfaces must exist ("Trying to use
// non-existing surface." otherwise); the destination becomes the target
// for the copy, which runs without blending or depth test (the render states
// are pushed and popped around it). False when nothing was copied.
bool GR_Surface_Copy(int32_t destination, int32_t x, int32_t y, int32_t source, int32_t sx, int32_t sy, int32_t sw,
                     int32_t sh);
bool GR_Surface_CopyWhole(int32_t destination, int32_t x, int32_t y, int32_t source);
