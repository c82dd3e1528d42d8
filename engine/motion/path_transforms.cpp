// The geometric transforms of a path: reverse, mirror, flip, shift, rotate
// and scale. Mirror, flip, rotate and scale work about the centre of the
// control points' bounding box; speeds never change.
#include <cmath>

#include "motion/path.h"

// The transforms rewrite the control points in place and finish with Recompute, which has to come
// after the last point is changed. Mirror, Flip, Rotate and Scale first ask Centre for the middle
// of the bounding box, which is not the average of the points. A path without points gets the
// centre (0, 0), and their loops then do nothing.
void CPath::Centre(float* cx, float* cy) const {
    if (m_pointCount == 0) {
        *cx = *cy = 0.0f;
        return;
    }
    float minX = 100000000.0f, minY = 100000000.0f, maxX = -100000000.0f, maxY = -100000000.0f;
    for (int32_t i = 0; i < m_pointCount; ++i) {
        const PathPoint& p = m_pPoints[i];
        if (p.x < minX) minX = p.x;
        if (p.x > maxX) maxX = p.x;
        if (p.y < minY) minY = p.y;
        if (p.y > maxY) maxY = p.y;
    }
    *cx = (minX + maxX) / 2.0f;
    *cy = (minY + maxY) / 2.0f;
}

void CPath::Reverse() {
    if (m_pointCount < 2) return;
    // Whole points are swapped, so each speed travels with its position; with an odd count the
    // middle point stays where it is.
    for (int32_t i = 0, j = m_pointCount - 1; i < j; ++i, --j) {
        const PathPoint t = m_pPoints[i];
        m_pPoints[i] = m_pPoints[j];
        m_pPoints[j] = t;
    }
    Recompute();
}

void CPath::Mirror() {
    float cx, cy;
    Centre(&cx, &cy);
    // With x values 0, 4 and 10 the centre is 5, so they become 10, 6 and 0 and the bounding box
    // stays the same.
    for (int32_t i = 0; i < m_pointCount; ++i) m_pPoints[i].x = -(m_pPoints[i].x - cx) + cx;
    Recompute();
}

void CPath::Flip() {
    float cx, cy;
    Centre(&cx, &cy);
    for (int32_t i = 0; i < m_pointCount; ++i) m_pPoints[i].y = -(m_pPoints[i].y - cy) + cy;
    Recompute();
}

void CPath::Shift(float dx, float dy) {
    for (int32_t i = 0; i < m_pointCount; ++i) {
        m_pPoints[i].x += dx;
        m_pPoints[i].y += dy;
    }
    Recompute();
}

void CPath::Rotate(float degrees) {
    float cx, cy;
    Centre(&cx, &cy);
    const float a = degrees * 0.017453292f;
    const float c = std::cos(a), s = std::sin(a);
    for (int32_t i = 0; i < m_pointCount; ++i) {
        const float x = m_pPoints[i].x - cx, y = m_pPoints[i].y - cy;
        // Both old offsets are read before either coordinate is written. At 90 degrees the offset
        // (1, 0) becomes (0, -1), which is upwards where y grows downwards.
        m_pPoints[i].x = x * c + y * s + cx;
        m_pPoints[i].y = y * c - x * s + cy;
    }
    Recompute();
}

void CPath::Scale(float sx, float sy) {
    float cx, cy;
    Centre(&cx, &cy);
    for (int32_t i = 0; i < m_pointCount; ++i) {
        m_pPoints[i].x = (m_pPoints[i].x - cx) * sx + cx;
        m_pPoints[i].y = (m_pPoints[i].y - cy) * sy + cy;
    }
    Recompute();
}
