// The geometry tests behind point_in_* and rectangle_in_*.
#include "world/geometry_tests.h"

#include <algorithm>
#include <cmath>

namespace geometry_tests_detail {

// Answers point and rectangle queries in float arithmetic, with no state kept between calls. The
// rectangle-in-rectangle and rectangle-in-triangle tests count the source corners inside the
// target, and CountToAnswer turns the count into the answer: 4 of 4 gives 1, 1 to 3 give 2, and 0
// gives 0. The rectangle test adds an overlap check for shapes that cross without a contained
// corner. The circle test first measures the nearest point, then looks for a corner outside.
int32_t CountToAnswer(int32_t inside, int32_t corners) {
    if (inside == corners) return 1;
    return inside > 0 ? 2 : 0;
}

}  // namespace geometry_tests_detail

using namespace geometry_tests_detail;

bool Geometry_PointInRectangle(float px, float py, float x1, float y1, float x2, float y2) {
    return !(py > y2 || py < y1 || px < x1 || px > x2);
}

bool Game_PointInTriangle(float px, float py, float x1, float y1, float x2, float y2, float x3, float y3) {
    const float ex = x3 - x1, ey = y3 - y1;
    const float fx = x2 - x1, fy = y2 - y1;
    const float gx = px - x1, gy = py - y1;
    const float ee = ex * ex + ey * ey, ef = ex * fx + ey * fy, eg = ex * gx + ey * gy;
    const float ff = fx * fx + fy * fy, fg = fx * gx + fy * gy;
    const float denominator = ee * ff - ef * ef;
    // A degenerate triangle: the inverse would be infinite or not a number.
    if (denominator == 0.0f) return false;
    const float inv = 1.0f / denominator;
    // Here u weighs the third vertex and w the second. For (0,0), (4,0), (0,4) and the point
    // (1,1), ee and ff are 16, ef is 0, eg and fg are 4, so both weights are 64/256 = 0.25 and the
    // point is inside.
    const float u = (ff * eg - ef * fg) * inv;
    const float w = (ee * fg - ef * eg) * inv;
    return u >= 0.0f && w >= 0.0f && u + w < 1.0f;
}

bool Geometry_PointInCircle(float px, float py, float cx, float cy, float r) {
    const float dx = px - cx, dy = py - cy;
    return std::sqrt(dy * dy + dx * dx) <= r;
}

int32_t Geometry_RectangleInRectangle(float sx1, float sy1, float sx2, float sy2, float dx1, float dy1, float dx2,
                                      float dy2) {
    const float sl = std::min(sx1, sx2), sr = std::max(sx1, sx2), st = std::min(sy1, sy2), sb = std::max(sy1, sy2);
    const float dl = std::min(dx1, dx2), dr = std::max(dx1, dx2), dt = std::min(dy1, dy2), db = std::max(dy1, dy2);
    const float xs[4] = {sl, sr, sr, sl}, ys[4] = {st, st, sb, sb};
    int32_t inside = 0;
    for (int k = 0; k < 4; ++k) inside += (dl <= xs[k] && xs[k] <= dr && dt <= ys[k] && ys[k] <= db) ? 1 : 0;
    if (inside > 0) return CountToAnswer(inside, 4);
    // Reached with no source corner inside. A source of (0,4)-(10,6) over a target of (4,0)-(6,10)
    // still meets it, since 4 <= 6 on both axes, and answers 2.
    const bool meet = std::max(sl, dl) <= std::min(sr, dr) && std::max(st, dt) <= std::min(sb, db);
    return meet ? 2 : 0;
}

int32_t Geometry_RectangleInTriangle(float sx1, float sy1, float sx2, float sy2, float x1, float y1, float x2, float y2,
                                     float x3, float y3) {
    const float xs[4] = {sx1, sx2, sx2, sx1}, ys[4] = {sy1, sy1, sy2, sy2};
    int32_t inside = 0;
    for (int k = 0; k < 4; ++k) inside += Game_PointInTriangle(xs[k], ys[k], x1, y1, x2, y2, x3, y3) ? 1 : 0;
    return CountToAnswer(inside, 4);
}

int32_t Geometry_RectangleInCircle(float sx1, float sy1, float sx2, float sy2, float cx, float cy, float r) {
    // Clamping the centre to the rectangle gives its nearest point, which needs sx1 <= sx2 and sy1
    // <= sy2.
    const float nx = std::min(std::max(sx1, cx), sx2), ny = std::min(std::max(sy1, cy), sy2);
    const float r2 = r * r;
    if ((nx - cx) * (nx - cx) + (ny - cy) * (ny - cy) > r2) return 0;
    const float xs[4] = {sx1, sx2, sx2, sx1}, ys[4] = {sy1, sy1, sy2, sy2};
    for (int k = 0; k < 4; ++k) {
        const float dx = xs[k] - cx, dy = ys[k] - cy;
        // A circle is convex, so one corner beyond the radius rules out full containment, and four
        // corners within it prove it.
        if (dx * dx + dy * dy > r2) return 2;
    }
    return 1;
}
