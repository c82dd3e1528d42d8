// Instances on paths: start, one step along the path with the end actions,
// and the placement of the path in the room.
#include "world/instance_path.h"

#include <cmath>

#include "world/instance.h"
#include "motion/path.h"
#include "motion/path_table.h"
#include "world/instance_motion.h"

namespace instance_path_detail {

// The path the instance follows, when it exists and has a length.
CPath* FollowedPath(const CInstance* self) {
    if (self->i_pathindex < 0) return nullptr;
    CPath* path = Path_Get(self->i_pathindex);
    // Written as a negated comparison so that a NaN length is refused along with 0 and negative
    // ones. CInstance_AdvancePath divides by this length.
    if (path == nullptr || !(path->GetLength() > 0.0f)) return nullptr;
    return path;
}

// (dx, dy) turned by the instance's path orientation and scaled.
void Orient(const CInstance* self, float dx, float dy, float* ox, float* oy) {
    // A positive orientation turns counterclockwise on screen, where y grows downward: at 90
    // degrees and scale 1, the offset (10, 0) becomes (0, -10).
    const float a = self->i_pathorientation * MOTION_DEG_TO_RAD;
    const float c = std::cos(a), n = std::sin(a), s = self->i_pathscale;
    *ox = s * (c * dx + n * dy);
    *oy = s * (c * dy - n * dx);
}

}  // namespace instance_path_detail

void CInstance_PathPlace(const CInstance* self, float t, float* x, float* y) {
    using namespace instance_path_detail;
    const CPath* path = Path_Get(self->i_pathindex);
    float px = 0.0f, py = 0.0f, x0 = 0.0f, y0 = 0.0f, speed;
    // Without a path both points stay (0, 0), and the answer is the instance's path start.
    if (path != nullptr) {
        path->GetPosition(t, &px, &py, &speed);
        path->GetPosition(0.0f, &x0, &y0, &speed);
    }
    float ox, oy;
    // Offsets are measured from the path's first point, so t = 0 lands on i_pathxstart,
    // i_pathystart whatever the scale and orientation.
    Orient(self, px - x0, py - y0, &ox, &oy);
    *x = self->i_pathxstart + ox;
    *y = self->i_pathystart + oy;
}

void CInstance_StartPath(CInstance* self, int32_t path, bool relative, int32_t endAction, float speed,
                         float scale, float orientation) {
    self->i_pathindex = path;
    // CInstance_MotionStep looks at the path index only while this flag is set; without it the
    // instance would never advance. CInstance_RecordPrevious works the flag out afresh at a later
    // step start.
    self->Hot().m_stepExtras = 1;
    if (path < 0) return;
    CPath* record = Path_Get(path);
    if (record == nullptr || !(record->GetLength() > 0.0f)) {
        self->i_pathindex = -1;
        return;
    }
    self->i_pathspeed = speed;
    // A negative speed travels backward and so begins at the far end, position 1. The previous
    // position is set too, so the start does not look like a movement along the path.
    self->i_pathposition = self->i_pathpositionprevious = speed < 0.0f ? 1.0f : 0.0f;
    self->i_pathscale = scale;
    // Refuses negative and NaN scales. The speed, position and scale written above stay; only the
    // index is reset.
    if (!(scale >= 0.0f)) {
        self->i_pathindex = -1;
        return;
    }
    self->i_pathorientation = orientation;
    self->i_pathend = endAction;
    if (relative) {
        self->i_pathxstart = self->i_x();
        self->i_pathystart = self->i_y();
    } else {
        const float t0 = speed >= 0.0f ? 0.0f : 1.0f;
        self->SetPosition(record->GetX(t0), record->GetY(t0));
        // The anchor is the path's first point even when a backward start has just put the
        // instance on the last one, because offsets are always taken from position 0.
        self->i_pathxstart = record->GetX(0.0f);
        self->i_pathystart = record->GetY(0.0f);
    }
}

bool CInstance_AdvancePath(CInstance* self) {
    using namespace instance_path_detail;
    CPath* path = FollowedPath(self);
    if (path == nullptr) return false;
    const float t = self->i_pathposition;
    const float factor = path->GetSpeed(t);
    const float speed = self->i_pathspeed;
    // Position is a fraction of the path's length, and a point speed of 100 means the full path
    // speed. With factor 100, speed 4, scale 1 and length 200 the step is 0.02. Scale 2 halves it
    // to 0.01, since the path laid out in the room is twice as long.
    const float next = t + (factor / (100.0f * self->i_pathscale)) * speed / path->GetLength();
    self->i_pathposition = next;

    bool ended = false;
    // A position of exactly 0 counts as passing the start only when moving
    // backward: an instance resting at 0 with speed 0 stays where it is.
    const bool pastEnd = next >= 1.0f;
    const bool pastStart = next < 0.0f || (next == 0.0f && speed < 0.0f);
    if (pastEnd || next <= 0.0f) {
        // Position 0 with speed 0 enters this block as well, but must not report an end at every
        // step.
        ended = speed != 0.0f;
        switch (self->i_pathend) {
            case PATH_END_STOP:
                if (speed > 0.0f) {
                    self->i_pathindex = -1;
                    self->i_pathposition = 1.0f;
                } else if (speed < 0.0f) {
                    self->i_pathindex = -1;
                    self->i_pathposition = 0.0f;
                }
                break;
            case PATH_END_RESTART:
                // The overshoot is carried over, so no distance is lost: 1.02 becomes 0.02, and
                // -0.02 becomes 0.98.
                if (pastEnd) self->i_pathposition = next - 1.0f;
                else if (pastStart) self->i_pathposition = next + 1.0f;
                break;
            case PATH_END_CONTINUE: {
                float rx, ry;
                // The vector from first to last point, as laid out in the room. Moving the anchor
                // by it makes the next lap begin where this one ended; for a path that closes on
                // itself it is (0, 0) and this equals a restart.
                Orient(self, path->GetX(1.0f) - path->GetX(0.0f), path->GetY(1.0f) - path->GetY(0.0f), &rx, &ry);
                if (pastEnd) {
                    self->i_pathxstart += rx;
                    self->i_pathystart += ry;
                    self->i_pathposition = next - 1.0f;
                } else if (pastStart) {
                    self->i_pathxstart -= rx;
                    self->i_pathystart -= ry;
                    self->i_pathposition = next + 1.0f;
                }
                break;
            }
            case PATH_END_REVERSE:
                if (pastEnd) {
                    // Reflects the overshoot at the end: 1.02 becomes 0.98. The speed's sign is
                    // set from the end reached, not flipped.
                    self->i_pathposition = 2.0f - next;
                    self->i_pathspeed = -std::fabs(speed);
                } else if (pastStart) {
                    self->i_pathposition = -next;
                    self->i_pathspeed = std::fabs(speed);
                }
                break;
            default:
                self->i_pathindex = -1;
                self->i_pathposition = 1.0f;
                break;
        }
    }

    // The path still counts after a stop in this step: place on its end.
    float x = 0.0f, y = 0.0f;
    {
        // Uses the path pointer fetched at the top, because i_pathindex may be -1 by now and
        // CInstance_PathPlace would find no path.
        const float px = path->GetX(self->i_pathposition), py = path->GetY(self->i_pathposition);
        float ox, oy;
        Orient(self, px - path->GetX(0.0f), py - path->GetY(0.0f), &ox, &oy);
        x = self->i_pathxstart + ox;
        y = self->i_pathystart + oy;
    }
    const float dx = x - self->i_x(), dy = y - self->i_y();
    // The displacement passes through the components only to turn the direction toward the travel.
    if (dx != self->i_hspeed()) {
        self->i_hspeed() = dx;
        CInstance_Compute_SpeedDirection(self);
    }
    if (dy != self->i_vspeed()) {
        self->i_vspeed() = dy;
        CInstance_Compute_SpeedDirection(self);
    }
    // The components are cleared again while the direction stays; otherwise the move at the end of
    // CInstance_MotionStep would add the same displacement a second time.
    if (self->i_speed() != 0.0f) {
        self->SetPolarKept(self->i_direction(), 0.0f);
        self->i_hspeed() = 0.0f;
        self->i_vspeed() = 0.0f;
        CInstance_MarkBoxStale(self);
    }
    self->SetPosition(x, y);
    return ended;
}
