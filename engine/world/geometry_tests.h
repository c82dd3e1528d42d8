// Points and rectangles against rectangles, triangles and circles, in single
// precision. The rectangle tests answer 0 (apart), 1 (wholly inside) or 2
// (partly overlapping).
#pragma once
#include <cstdint>

// Edges count as inside; the corners are not reordered.
bool Geometry_PointInRectangle(float px, float py, float x1, float y1, float x2, float y2);
// Barycentric: inside when u >= 0, w >= 0 and u + w < 1, so the edge from the
// second to the third vertex is outside. A degenerate triangle holds nothing.
bool Game_PointInTriangle(float px, float py, float x1, float y1, float x2, float y2, float x3, float y3);
bool Geometry_PointInCircle(float px, float py, float cx, float cy, float r);
int32_t Geometry_RectangleInRectangle(float sx1, float sy1, float sx2, float sy2, float dx1, float dy1, float dx2,
                                      float dy2);
// Only the rectangle's corners are tested.
int32_t Geometry_RectangleInTriangle(float sx1, float sy1, float sx2, float sy2, float x1, float y1, float x2, float y2,
                                     float x3, float y3);
int32_t Geometry_RectangleInCircle(float sx1, float sy1, float sx2, float sy2, float cx, float cy, float r);
