// Boundary and view events of the other-event phase.
#include "runner/step/boundary_events.h"

#include <cmath>

#include "assets/asset_tables.h"
#include "world/instance.h"
#include "graphics/camera_views.h"
#include "room/room.h"
#include "gamedata/general_info.h"
#include "runner/step/step_events.h"
#include "world/events.h"

namespace boundary_events_detail {

// Once per phase, Run_OtherEvents compares instances with the room's edges and then with the
// views, and raises the event whose condition holds. Each test takes the instance's bounding box
// when a sprite gives it one; without one, the room and outside-view tests use its position
// instead. Views are first turned into a ViewBounds, whose integer bounds give a quick answer and
// whose corners settle slanted views when exact is set. The room phases run first, then
// outside-view for the views, then view-boundary, with the view geometry kept between those last
// two.
constexpr int32_t kOutsideRoom = 0;
constexpr int32_t kIntersectBoundary = 1;
constexpr int32_t kOutsideView0 = 40;
constexpr int32_t kViewBoundary0 = 50;

// The instance's box, brought up to date; false when it has none (neither
// its sprite nor its mask names a sprite): it is then tested as a point.
bool InstanceBox(CInstance* i, int32_t box[4]) {
    if (!Sprite_Exists(i->i_spriteindex()) && !Sprite_Exists(i->i_maskindex)) return false;
    // The box is refreshed before it is copied, since a dirty one may still describe an earlier
    // position.
    if (i->m_bboxDirty()) i->Compute_BoundingBox(1);
    for (int k = 0; k < 4; ++k) box[k] = i->i_bbox[k];
    return true;
}

// Twice the signed area of (a, b, p): the side of p against the edge a->b.
double Side(const float* a, const float* b, double px, double py) {
    // For the edge (0,0) to (100,0), the point (50,25) gives 2500 and (50,-5) gives -500. The sign
    // means inside or outside only after multiplying by InnerSign.
    return (static_cast<double>(b[0]) - a[0]) * (py - a[1]) - (static_cast<double>(b[1]) - a[1]) * (px - a[0]);
}

// +1 or -1: the sign of the side of the quadrilateral's interior (its
// winding), so that "outer" is the other sign.
double InnerSign(const ViewBounds& v) {
    // Sums the cross products around the corners, which is twice the signed area. The winding must
    // be measured because Run_ComputeViewBounds lists an unrotated view from its top left but a
    // rotated one from its bottom left, running the other way round.
    double area = 0.0;
    for (int k = 0; k < 4; ++k) {
        const float* a = v.corners[k];
        const float* b = v.corners[(k + 1) & 3];
        area += static_cast<double>(a[0]) * b[1] - static_cast<double>(b[0]) * a[1];
    }
    return area >= 0.0 ? 1.0 : -1.0;
}

// True when the point lies on edge k's line or on its outer side.
bool OnOrOutside(const ViewBounds& v, int k, double px, double py, double inner) {
    return Side(v.corners[k], v.corners[(k + 1) & 3], px, py) * inner <= 0.0;
}

bool StrictlyOutside(const ViewBounds& v, int k, double px, double py, double inner) {
    return Side(v.corners[k], v.corners[(k + 1) & 3], px, py) * inner < 0.0;
}

void BoxCorners(const int32_t* box, double c[4][2]) {
    c[0][0] = box[0], c[0][1] = box[1];
    c[1][0] = box[2], c[1][1] = box[1];
    c[2][0] = box[2], c[2][1] = box[3];
    c[3][0] = box[0], c[3][1] = box[3];
}

// Some edge has all four box corners on its line or outer side.
bool SomeEdgeSeparates(const ViewBounds& v, const int32_t* box) {
    // This covers only the directions of the view's own edges. The box's horizontal and vertical
    // directions are left to OutsideBounds, which callers run first.
    const double inner = InnerSign(v);
    double c[4][2];
    BoxCorners(box, c);
    for (int k = 0; k < 4; ++k) {
        bool all = true;
        for (int j = 0; j < 4 && all; ++j) all = OnOrOutside(v, k, c[j][0], c[j][1], inner);
        if (all) return true;
    }
    return false;
}

bool OutsideBounds(const ViewBounds& v, const int32_t* box) {
    // Strict comparisons: a box whose right side equals minX still touches the view and is not
    // outside.
    return box[2] < v.minX || box[0] > v.maxX || box[3] < v.minY || box[1] > v.maxY;
}

void BoundsFromCorners(ViewBounds& v) {
    float lo[2] = {v.corners[0][0], v.corners[0][1]}, hi[2] = {lo[0], lo[1]};
    for (int k = 1; k < 4; ++k) {
        for (int a = 0; a < 2; ++a) {
            lo[a] = std::fmin(lo[a], v.corners[k][a]);
            hi[a] = std::fmax(hi[a], v.corners[k][a]);
        }
    }
    // The casts cut towards zero, so a range of -3.7 to 10.9 becomes -3 to 10.
    v.minX = static_cast<int32_t>(lo[0]);
    v.minY = static_cast<int32_t>(lo[1]);
    v.maxX = static_cast<int32_t>(hi[0]);
    v.maxY = static_cast<int32_t>(hi[1]);
}

void OutsideRoomPhase(const CRoom* room) {
    const uint64_t stamp = EventPhase_Begin();
    EventPhase_ForEachListed(EVENT_OTHER, kOutsideRoom, stamp, [room](CInstance* i, CObject*) {
        int32_t b[4];
        bool outside;
        if (InstanceBox(i, b)) outside = b[2] < 0 || b[0] > room->m_width || b[3] < 0 || b[1] > room->m_height;
        else outside = i->i_x() < 0 || i->i_x() > room->m_width || i->i_y() < 0 || i->i_y() > room->m_height;
        if (outside && !i->m_outsideRoom) Perform_Event(i, i, EVENT_OTHER, kOutsideRoom);
        // The event fires on the change from inside to outside, not on each step spent outside.
        // The flag stores the result worked out before the event ran, so a move made by the event
        // is noticed at the next phase.
        i->m_outsideRoom = outside ? 1 : 0;
    });
}

void IntersectBoundaryPhase(const CRoom* room) {
    const uint64_t stamp = EventPhase_Begin();
    EventPhase_ForEachListed(EVENT_OTHER, kIntersectBoundary, stamp, [room](CInstance* i, CObject*) {
        int32_t b[4];
        bool hit;
        // One side past an edge is enough, and no flag is kept, so this repeats while it holds. In
        // a room 640 wide, a box from 630 to 650 hits here but is not outside the room.
        if (InstanceBox(i, b)) hit = b[0] < 0 || b[2] > room->m_width || b[1] < 0 || b[3] > room->m_height;
        else hit = i->i_x() < 0 || i->i_x() > room->m_width || i->i_y() < 0 || i->i_y() > room->m_height;
        if (hit) Perform_Event(i, i, EVENT_OTHER, kIntersectBoundary);
    });
}

// Also spares computing the geometry of a view when no object is listed for the event.
bool ViewTakesPart(const CRoom* room, int32_t v, int32_t sub) {
    return room->m_enableViews && room->m_pViews[v] != nullptr && room->m_pViews[v]->visible &&
           EventObjectLists[EVENT_OTHER][sub].m_count > 0;
}

}  // namespace boundary_events_detail

ViewBounds Run_ComputeViewBounds(const CRoom* room, int32_t view) {
    using namespace boundary_events_detail;
    ViewBounds v;
    const RoomView* rv = room != nullptr && view >= 0 && view < ROOM_VIEW_COUNT ? room->m_pViews[view] : nullptr;
    // No view, or below a camera without an inverse matrix, yields the default: zero bounds and
    // exact false.
    if (rv == nullptr) return v;
    if (g_GeneralInfo.newFormat) {
        float m[16];
        if (!Camera_GetInverseViewProj(rv->cameraId, m)) return v;
        static const float kClip[4][2] = {{-1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, -1.0f}, {-1.0f, -1.0f}};
        for (int k = 0; k < 4; ++k) {
            const float x = kClip[k][0], y = kClip[k][1];
            // Maps a clip-space corner back to the room with z taken as 0 and no division by w.
            v.corners[k][0] = m[0] * x + m[4] * y + m[12];
            v.corners[k][1] = m[1] * x + m[5] * y + m[13];
        }
        BoundsFromCorners(v);
        v.exact = true;
        return v;
    }
    if (rv->angle <= 0.0001f) {
        v.minX = static_cast<int32_t>(std::nearbyint(rv->xview));
        v.minY = static_cast<int32_t>(std::nearbyint(rv->yview));
        // The far edge is rounded from the sum, not from a rounded width: x 0.4 and width 100.4
        // give 101, not 100.
        v.maxX = static_cast<int32_t>(std::nearbyint(rv->xview + rv->wview));
        v.maxY = static_cast<int32_t>(std::nearbyint(rv->yview + rv->hview));
        const float c[4][2] = {{(float)v.minX, (float)v.minY},
                               {(float)v.maxX, (float)v.minY},
                               {(float)v.maxX, (float)v.maxY},
                               {(float)v.minX, (float)v.maxY}};
        for (int k = 0; k < 4; ++k) v.corners[k][0] = c[k][0], v.corners[k][1] = c[k][1];
        return v;
    }
    // Degrees become radians with the sign turned. A 100 by 50 view at (0,0) with angle 90 keeps
    // its centre (50,25) and spans about 25 to 75 across and -25 to 75 down.
    const float r = rv->angle * -0.017453292f;
    const float s = std::sin(r), c = std::cos(r);
    const float hw = rv->wview * 0.5f, hh = rv->hview * 0.5f;
    const float cx = rv->xview + hw, cy = rv->yview + hh;
    v.corners[0][0] = cx - hw * c + hh * s, v.corners[0][1] = cy + hw * s + hh * c;
    v.corners[1][0] = cx + hw * c + hh * s, v.corners[1][1] = cy - hw * s + hh * c;
    v.corners[2][0] = cx + hw * c - hh * s, v.corners[2][1] = cy - hw * s - hh * c;
    v.corners[3][0] = cx - hw * c - hh * s, v.corners[3][1] = cy + hw * s - hh * c;
    BoundsFromCorners(v);
    v.exact = true;
    return v;
}

bool Run_BoxOutsideView(const ViewBounds& v, const int32_t* box) {
    using namespace boundary_events_detail;
    if (OutsideBounds(v, box)) return true;
    return v.exact && SomeEdgeSeparates(v, box);
}

bool Run_PointOutsideView(const ViewBounds& v, float x, float y) {
    using namespace boundary_events_detail;
    if (x < v.minX || x > v.maxX || y < v.minY || y > v.maxY) return true;
    if (!v.exact) return false;
    const double inner = InnerSign(v);
    for (int k = 0; k < 4; ++k)
        if (OnOrOutside(v, k, x, y, inner)) return true;
    return false;
}

bool Run_BoxOnViewBoundary(const ViewBounds& v, const int32_t* box) {
    using namespace boundary_events_detail;
    if (OutsideBounds(v, box)) return false;
    // Anything not strictly within the bounds is on the boundary: in a view from 0 to 100, a box
    // ending at 100 qualifies.
    if (!v.exact) return !(box[2] < v.maxX && box[0] > v.minX && box[3] < v.maxY && box[1] > v.minY);
    if (SomeEdgeSeparates(v, box)) return false;
    const double inner = InnerSign(v);
    double c[4][2];
    BoxCorners(box, c);
    // No edge separates the box by now, so a corner strictly beyond an edge means the box crosses
    // the outline. Merely touching it from inside does not count.
    for (int k = 0; k < 4; ++k)
        for (int j = 0; j < 4; ++j)
            if (StrictlyOutside(v, k, c[j][0], c[j][1], inner)) return true;
    return false;
}

void Run_OtherEvents() {
    using namespace boundary_events_detail;
    const CRoom* room = g_RunRoom;
    if (room == nullptr) return;
    OutsideRoomPhase(room);
    IntersectBoundaryPhase(room);

    ViewBounds views[ROOM_VIEW_COUNT];
    bool computed[ROOM_VIEW_COUNT] = {};
    // Geometry is computed on first use and reused by both loops, so an event that moves a view
    // already computed does not affect the rest of this phase.
    auto bounds = [&](int32_t v) -> const ViewBounds& {
        if (!computed[v]) {
            views[v] = Run_ComputeViewBounds(room, v);
            computed[v] = true;
        }
        return views[v];
    };

    uint64_t stamp = EventPhase_Begin();
    for (int32_t v = 0; v < ROOM_VIEW_COUNT; ++v) {
        const int32_t sub = kOutsideView0 + v;
        if (!ViewTakesPart(room, v, sub)) continue;
        const ViewBounds& vb = bounds(v);
        EventPhase_ForEachListed(EVENT_OTHER, sub, stamp, [&vb, sub](CInstance* i, CObject*) {
            int32_t b[4];
            const bool outside = InstanceBox(i, b) ? Run_BoxOutsideView(vb, b) : Run_PointOutsideView(vb, i->i_x(), i->i_y());
            if (outside) Perform_Event(i, i, EVENT_OTHER, sub);
        });
    }
    stamp = EventPhase_Begin();
    for (int32_t v = 0; v < ROOM_VIEW_COUNT; ++v) {
        const int32_t sub = kViewBoundary0 + v;
        if (!ViewTakesPart(room, v, sub)) continue;
        const ViewBounds& vb = bounds(v);
        EventPhase_ForEachListed(EVENT_OTHER, sub, stamp, [&vb, sub](CInstance* i, CObject*) {
            int32_t b[4];
            // An instance without a box gets no view-boundary event, as there is no point test
            // here.
            if (InstanceBox(i, b) && Run_BoxOnViewBoundary(vb, b)) Perform_Event(i, i, EVENT_OTHER, sub);
        });
    }
}
