// Bounding polygons of a posed skeleton and the point and segment tests on
// them (even-odd rule).
#include <algorithm>

#include "assets/skeleton/skeleton_pose.h"

namespace skel {

// Gathers the world-space polygons of the bounding-box attachments now shown in a skeleton's
// slots, then answers point and segment tests against them. Update has to run again after each
// change of pose, because the tests read only the stored points. Points lie flat as x, y pairs,
// and the counts passed to the polygon functions are numbers of floats, not of points.
void SkeletonBounds::Update(const Skeleton& skeleton, bool rectangle) {
    size_t used = 0;
    for (const Slot& slot : skeleton.slots) {
        const Attachment* a = slot.attachment;
        if (a == nullptr || a->kind != ATTACHMENT_BOUNDING_BOX) continue;
        // Entries from the last update are reused, along with their point storage; the resize
        // after the loop drops those left over.
        if (used == polygons.size()) polygons.emplace_back();
        BoundsPolygon& p = polygons[used++];
        p.attachment = a;
        p.points.resize(static_cast<size_t>(a->vertexCount) * 2);
        Vertices_World(*a, skeleton, slot, p.points.data());
    }
    polygons.resize(used);
    // The rectangle then keeps the values of an earlier update.
    if (!rectangle) return;
    bool any = false;
    for (const BoundsPolygon& p : polygons)
        for (size_t i = 0; i + 1 < p.points.size(); i += 2) {
            const float x = p.points[i], y = p.points[i + 1];
            if (!any) {
                minX = maxX = x;
                minY = maxY = y;
                any = true;
            }
            minX = std::min(minX, x);
            minY = std::min(minY, y);
            maxX = std::max(maxX, x);
            maxY = std::max(maxY, y);
        }
    if (!any) minX = minY = maxX = maxY = 0;
}

bool Polygon_ContainsPoint(const float* p, size_t count, float px, float py) {
    bool inside = false;
    if (count < 6) return false;
    // j starts at the last point, so the closing edge is tested too.
    for (size_t i = 0, j = count - 2; i < count; j = i, i += 2) {
        const float xi = p[i], yi = p[i + 1], xj = p[j], yj = p[j + 1];
        // An end exactly at py counts as above, so a corner shared by two edges is not counted
        // twice. Level edges never pass, which keeps yj - yi from being zero.
        if ((yi < py && yj >= py) || (yj < py && yi >= py)) {
            // Counts edges left of the point: in a square from 0 to 10, the point 5, 5 has only
            // the edge at x = 0 to its left, and one crossing means inside.
            if (xi + (py - yi) / (yj - yi) * (xj - xi) < px) inside = !inside;
        }
    }
    return inside;
}

bool Polygon_IntersectsSegment(const float* p, size_t count, float x1, float y1, float x2, float y2) {
    if (count < 4) return false;
    const float width12 = x1 - x2, height12 = y1 - y2, det1 = x1 * y2 - y1 * x2;
    float x3 = p[count - 2], y3 = p[count - 1];
    for (size_t i = 0; i < count; i += 2) {
        const float x4 = p[i], y4 = p[i + 1];
        const float det2 = x3 * y4 - y3 * x4, width34 = x3 - x4, height34 = y3 - y4;
        const float det3 = width12 * height34 - height12 * width34;
        // Zero means parallel, so an edge lying along the segment is no hit by itself.
        if (det3 != 0) {
            // Where the two endless lines meet; the segment 0, 5 to 10, 5 and an edge from 5, 0 to
            // 5, 10 give det3 = 100 and the point 5, 5.
            const float x = (det1 * width34 - width12 * det2) / det3;
            const float y = (det1 * height34 - height12 * det2) / det3;
            // Despite the names, onFirst checks x against both pieces and onSecond checks y
            // against both.
            const bool onFirst = ((x >= x3 && x <= x4) || (x >= x4 && x <= x3)) && ((x >= x1 && x <= x2) || (x >= x2 && x <= x1));
            const bool onSecond = ((y >= y3 && y <= y4) || (y >= y4 && y <= y3)) && ((y >= y1 && y <= y2) || (y >= y2 && y <= y1));
            if (onFirst && onSecond) return true;
        }
        x3 = x4;
        y3 = y4;
    }
    // A segment wholly inside crosses no edge and ends up here.
    return false;
}

bool SkeletonBounds::ContainsPoint(float px, float py) const {
    for (const BoundsPolygon& p : polygons)
        if (Polygon_ContainsPoint(p.points.data(), p.points.size(), px, py)) return true;
    return false;
}

bool SkeletonBounds::IntersectsSegment(float x1, float y1, float x2, float y2) const {
    for (const BoundsPolygon& p : polygons)
        if (Polygon_IntersectsSegment(p.points.data(), p.points.size(), x1, y1, x2, y2)) return true;
    return false;
}

}  // namespace skel
