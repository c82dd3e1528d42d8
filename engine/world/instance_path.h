// Instances on paths: putting an instance on a path asset and moving it one
// step along it, with the four end actions (stop, restart, continue,
// reverse).
#pragma once
#include <cstdint>

struct CInstance;

// End actions of i_pathend.
enum : int32_t {
    PATH_END_STOP = 0,
    PATH_END_RESTART = 1,
    PATH_END_CONTINUE = 2,
    PATH_END_REVERSE = 3,
};

// Puts the instance on a path (a negative path takes it off). A relative
// start lays the path's first point on the instance; an absolute one moves
// the instance onto the path where it was drawn.
void CInstance_StartPath(CInstance* self, int32_t path, bool relative, int32_t endAction, float speed,
                         float scale, float orientation);
// One step along the path; true when the step reached an end of the path
// while the path speed is not 0.
bool CInstance_AdvancePath(CInstance* self);
// The room position of relative position t with the instance's path start,
// scale and orientation.
void CInstance_PathPlace(const CInstance* self, float t, float* x, float* y);
