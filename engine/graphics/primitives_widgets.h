// Shapes built from several primitives: rounded rectangles, the bevelled
// button and the health bar. Written into the vertex batch like the plain
// shapes of primitives.h, at the 2-D depth with the white texture.
#pragma once
#include <cstdint>

// The rounded rectangle as a fan round its centre (or, outlined, a strip
// round its border); the corner radii are rx' / 2 and ry' / 2 with rx' =
// min(rx, width) and ry' = min(ry, height). Colours carry their alpha.
void GR_DrawRoundRectCore(uint32_t centre, uint32_t edge, bool outline, float x1, float y1, float x2, float y2,
                          float rx, float ry);
// Corners in any order; far edges of whole numbers move in by 0.01.
void GR_DrawRoundRect(bool outline, float x1, float y1, float x2, float y2, float rx, float ry);
void GR_DrawRoundRectColour(uint32_t c1, uint32_t c2, bool outline, float x1, float y1, float x2, float y2, float rx,
                            float ry);
// Light and dark bevel triangles (swapped when down) and a face in the draw
// colour inset by 2 pixels.
void GR_DrawButton(bool up, float x1, float y1, float x2, float y2);
// A bar filled to amount percent (0..100) in direction 0 (left to right), 1
// (right to left), 2 (top down) or 3 (bottom up), coloured from the minimum
// through the middle to the maximum colour; with a back and a black border.
void GR_DrawHealthbar(uint32_t back, uint32_t cMin, uint32_t cMid, uint32_t cMax, int32_t direction, bool showBack,
                      bool showBorder, float x1, float y1, float x2, float y2, float amount);
