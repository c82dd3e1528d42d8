// The other-event phase: outside room, intersect boundary, outside view v and
// intersect view boundary v, raised from where each instance is.
#pragma once
#include <cstdint>

struct CRoom;

// The geometry of one view for the view events: its corners in order around
// it, its integer bounds and whether the exact (slanted edge) test applies.
struct ViewBounds {
    float corners[4][2] = {};
    int32_t minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool exact = false;
};

// The view's geometry in the room (camera of new-format data, else the view
// rectangle, rotated by its angle).
ViewBounds Run_ComputeViewBounds(const CRoom* room, int32_t view);

// Outside-view and view-boundary tests of a box (left, top, right, bottom)
// and of a point against a view.
bool Run_BoxOutsideView(const ViewBounds& v, const int32_t* box);
bool Run_PointOutsideView(const ViewBounds& v, float x, float y);
bool Run_BoxOnViewBoundary(const ViewBounds& v, const int32_t* box);

void Run_OtherEvents();
