// The place and move commands over the instance lists and the collision tree.
#include "world/instance_place_move.h"

#include <cmath>

#include "assets/asset_tables.h"
#include "base/random.h"
#include "world/collision_tree.h"
#include "world/instance.h"
#include "world/instance_collision.h"
#include "world/instance_iterator.h"
#include "world/instance_lists.h"
#include "world/instance_motion.h"
#include "world/instance_queries.h"

namespace instance_place_move_detail {

// Answers whether an instance could stand somewhere else, and builds the movement commands on that
// answer. The free tests end in PlaceClear, which puts self at the candidate place, looks for an
// overlapping instance through the collision tree or the active list, and puts self back. Contact,
// outside, bounce and random moves repeat that test and then commit a position or a new motion,
// while snapping and wrapping are arithmetic on the position alone. Self is therefore briefly
// elsewhere during a test, and its position must be read before or after it.
constexpr float kDegreesToRadians = 0.017453292f;

// Context of one free test. It starts with free set, and the first blocking instance clears it.
struct FreeSearch {
    CInstance* self;
    bool solidOnly;
    bool free;
};

// Returns true to go on searching and false to stop at the first blocker. The cheap checks come
// first, so the collision test runs only for live candidates that pass the solid filter.
bool FreeVisit(CInstance* i, void* context) {
    auto* s = static_cast<FreeSearch*>(context);
    // Records are one an instance: the address tells self apart without
    // reading the candidate's id, a line of its record the test may not need.
    if (!i->IsLive() || i == s->self) return true;
    if (s->solidOnly && i->i_solid == 0) return true;
    if (!CInstance_Collision_Instance(i, s->self, true)) return true;
    s->free = false;
    return false;
}

// A null self counts as free. The old position is kept first and restored on the single way out,
// since callers such as Command_MoveContact go on stepping from self's own position.
bool PlaceClear(CInstance* self, float x, float y, bool solidOnly) {
    if (self == nullptr) return true;
    const float oldX = self->i_x(), oldY = self->i_y();
    // Must come before the box is computed: the search below uses self's box at the tested place,
    // not at the old one.
    self->SetPosition(x, y);
    FreeSearch s{self, solidOnly, true};
    if (Collision_TreeInUse()) {
        // Brings self's box and tree entry up to date with the others.
        Collision_PrepareQuery(kTargetAll);
        if (self->m_bboxDirty()) self->Compute_BoundingBox(1);
        const int32_t* b = self->i_bbox;
        Collision_SearchRect(b[0], b[1], b[2], b[3], FreeVisit, &s);
    } else if (g_RunInstances != nullptr) {
        CInstance* next = nullptr;
        // Without the tree the active list is walked. The visitor's return value is not used here;
        // s.free in the loop condition ends the walk after a hit. The next record is prefetched
        // while the current one is tested, including i_solid, which the visitor reads.
        for (CInstance* i = g_RunInstances->m_pActiveFirst; s.free && i != nullptr; i = next) {
            next = i->m_pNext();
            if (next != nullptr) {
                CInstance_PrefetchForCollision(next);
                __builtin_prefetch(&next->i_solid);
            }
            if (i != self) FreeVisit(i, &s);
        }
    }
    self->SetPosition(oldX, oldY);
    return s.free;
}

// Unit step for a direction in degrees. Callers add c to x and subtract s from y, so direction 90
// gives c near 0 and s near 1 and moves y down by one.
void Step(float direction, float* c, float* s) {
    const float r = direction * kDegreesToRadians;
    *c = std::cos(r);
    *s = std::sin(r);
}

// Rounds to the nearest whole number, so 0.4 gives no steps at all, while 0 or a negative distance
// gives 1000.
int32_t StepCount(float maxdist) { return maxdist > 0.0f ? static_cast<int32_t>(std::lrint(maxdist)) : 1000; }

// The precise bounce's probe: free at speed along the angle a (degrees).
bool ProbeFree(CInstance* self, bool all, float x, float y, float a) {
    const float r = a * kDegreesToRadians;
    const double speed = self->i_speed();
    // At speed 4 and angle 90 from (10, 10) the place tested is about (10, 6).
    const auto px = static_cast<float>(x + std::cos(static_cast<double>(r)) * speed);
    const auto py = static_cast<float>(y - std::sin(static_cast<double>(r)) * speed);
    return Command_PlaceTest(self, all, px, py);
}

// A random offset below |range|, or 0 for an empty range.
int32_t RandomOffset(int32_t range) { return range == 0 ? 0 : static_cast<int32_t>(Random_Int(range)); }

}  // namespace instance_place_move_detail

using namespace instance_place_move_detail;

bool Command_PlaceFree(CInstance* self, float x, float y) { return PlaceClear(self, x, y, true); }

bool Command_PlaceEmpty(CInstance* self, float x, float y) { return PlaceClear(self, x, y, false); }

bool Command_PlaceTest(CInstance* self, bool all, float x, float y) {
    return all ? Command_PlaceEmpty(self, x, y) : Command_PlaceFree(self, x, y);
}

bool Command_PlaceMeeting(CInstance* self, int32_t target, float x, float y) {
    // With no list the query stops at its first hit, which is enough for a yes or no.
    return Command_InstancePlace(self, target, nullptr, x, y) != nullptr;
}

bool Command_PlaceSnapped(CInstance* self, double hsnap, double vsnap) {
    const double x = self->i_x(), y = self->i_y();
    if (hsnap > 0.0) {
        // Compares the position with its nearest grid line and allows under 0.001 of drift. With a
        // snap of 16, x = 32.0005 gives k = 2 and passes; x = 33 also gives k = 2 but is off by 1
        // and fails.
        const double k = static_cast<double>(std::lrint(x / hsnap));
        if (std::fabs(x - k * hsnap) >= 0.001) return false;
    }
    if (vsnap > 0.0) {
        const double k = static_cast<double>(std::lrint(y / vsnap));
        if (std::fabs(y - k * vsnap) >= 0.001) return false;
    }
    return true;
}

void Command_MoveContact(CInstance* self, bool all, float direction, float maxdist) {
    const int32_t steps = StepCount(maxdist);
    float c, s;
    Step(direction, &c, &s);
    // If self already overlaps something it does not move; Command_MoveOutside covers that case.
    if (steps <= 0 || !Command_PlaceTest(self, all, self->i_x(), self->i_y())) return;
    for (int32_t k = 0; k < steps; ++k) {
        const float nx = self->i_x() + c, ny = self->i_y() - s;
        // Each place is tested before it is taken, so self ends on the last free one, less than a
        // full step from whatever blocks the next.
        if (!Command_PlaceTest(self, all, nx, ny)) return;
        self->SetPosition(nx, ny);
    }
}

bool Command_MoveOutside(CInstance* self, bool all, float direction, float maxdist) {
    const int32_t steps = StepCount(maxdist);
    float c, s;
    Step(direction, &c, &s);
    bool free = Command_PlaceTest(self, all, self->i_x(), self->i_y());
    if (free || steps <= 0) return free;
    for (int32_t k = 0; k < steps && !free; ++k) {
        // Here the step is taken before the test, the reverse of Command_MoveContact. If the steps
        // run out, self stays at the last place reached and the answer is false.
        self->SetPosition(self->i_x() + c, self->i_y() - s);
        free = Command_PlaceTest(self, all, self->i_x(), self->i_y());
    }
    return free;
}

void Command_MoveBounce(CInstance* self, bool precise, bool all) {
    bool stuck = false;
    if (!Command_PlaceTest(self, all, self->i_x(), self->i_y())) {
        // Starting inside something, self goes back to its previous position, and the probes below
        // run from there. The stuck flag matters only to the precise branch.
        self->SetPosition(self->i_xprevious(), self->i_yprevious());
        stuck = true;
    }
    const float x = self->i_x(), y = self->i_y();
    if (!precise) {
        const float hs = self->i_hspeed(), vs = self->i_vspeed();
        // Tests each axis alone and then both together. Against a wall on the right with speeds
        // (4, 3), a is false and b is true, so only the horizontal speed flips, giving (-4, 3). If
        // each axis is free but the diagonal is not, self is heading into a corner and both flip.
        const bool a = Command_PlaceTest(self, all, x + hs, y);
        const bool b = Command_PlaceTest(self, all, x, y + vs);
        const bool c = Command_PlaceTest(self, all, x + hs, y + vs);
        if (a && b) {
            if (!c) {
                self->SetHspeed(-hs);
                self->SetVspeed(-vs);
            }
        } else if (a) {
            self->SetVspeed(-vs);
        } else if (b) {
            self->SetHspeed(-hs);
        } else {
            self->SetHspeed(-hs);
            self->SetVspeed(-vs);
        }
        return;
    }
    // Rounded to the nearest ten degrees: 47 becomes 50. Both searches fan out from this heading
    // in steps of 10, up to 350 degrees each way.
    const float d0 = static_cast<float>(std::lrint(self->i_direction() * 0.1f)) * 10.0f;
    float left = d0, right = d0;
    for (int32_t k = 0; k < 35; ++k) {
        left -= 10.0f;
        if (ProbeFree(self, all, x, y, left)) break;
        stuck = true;
    }
    for (int32_t k = 0; k < 35; ++k) {
        right += 10.0f;
        if (ProbeFree(self, all, x, y, right)) {
            // The nearest heading on each side was free at once and self did not start blocked, so
            // there is nothing to bounce off and the direction stays.
            if (!stuck) return;
            break;
        }
        stuck = true;
    }
    // Mirrors the heading about the surface found between the two free angles. Heading 300 onto a
    // flat floor, with the first free angles at 180 and 360, gives 180 - 300 + 180 + 360 = 420,
    // the same heading as 60.
    self->SetDirection(180.0f - d0 + left + right);
}

void Command_MoveSnap(CInstance* self, float hsnap, float vsnap) {
    float x = self->i_x(), y = self->i_y();
    // Goes to the nearest grid line: x = 25 with a snap of 16 becomes 32. A snap of 0 or less
    // leaves that axis alone, which also avoids dividing by zero.
    if (hsnap > 0.0f) x = static_cast<float>(std::lrint(x / hsnap)) * hsnap;
    if (vsnap > 0.0f) y = static_cast<float>(std::lrint(y / vsnap)) * vsnap;
    self->SetPosition(x, y);
}

void Command_MoveTowardsPoint(CInstance* self, float x, float y, float speed) {
    self->SetHspeed(x - self->i_x());
    self->SetVspeed(y - self->i_y());
    // Comes last because the offset stored above only supplies the heading: a point 30 right and
    // 40 down would otherwise mean a speed of 50.
    self->SetSpeed(speed);
}

void Command_MoveWrap(CInstance* self, bool horizontal, bool vertical, float margin, int32_t roomWidth,
                      int32_t roomHeight) {
    const auto w = static_cast<float>(roomWidth), h = static_cast<float>(roomHeight);
    if (horizontal) {
        // The shift covers the room and both margins. With margin 10 and width 640, x = -11 lands
        // on 649, still under the far limit of 650, so the next line does not send it back.
        if (self->i_x() < -margin) self->SetPosition(self->i_x() + 2.0f * margin + w, self->i_y());
        if (self->i_x() > w + margin) self->SetPosition(self->i_x() - 2.0f * margin - w, self->i_y());
    }
    if (vertical) {
        if (self->i_y() < -margin) self->SetPosition(self->i_x(), self->i_y() + 2.0f * margin + h);
        if (self->i_y() > h + margin) self->SetPosition(self->i_x(), self->i_y() - 2.0f * margin - h);
    }
}

void Command_WrapBySprite(CInstance* self, bool horizontal, bool vertical, int32_t roomWidth, int32_t roomHeight) {
    const auto w = static_cast<float>(roomWidth), h = static_cast<float>(roomHeight);
    const CSprite* sprite = Sprite_Data(self->i_spriteindex());
    const float sw = sprite != nullptr ? static_cast<float>(sprite->m_width) * self->i_imagescalex : 0.0f;
    const float sh = sprite != nullptr ? static_cast<float>(sprite->m_height) * self->i_imagescaley : 0.0f;
    if (horizontal) {
        // The motion check keeps the two tests apart. With width 640 and a 32 pixel sprite, x = -1
        // moving left lands on 671, past the right edge, but is not wrapped back because it moves
        // left. Without sprite data the shift is the room size alone.
        if (self->i_hspeed() < 0.0f && self->i_x() < 0.0f) self->SetPosition(self->i_x() + sw + w, self->i_y());
        if (self->i_hspeed() > 0.0f && self->i_x() >= w) self->SetPosition(self->i_x() - sw - w, self->i_y());
    }
    if (vertical) {
        if (self->i_vspeed() < 0.0f && self->i_y() < 0.0f) self->SetPosition(self->i_x(), self->i_y() + sh + h);
        if (self->i_vspeed() > 0.0f && self->i_y() >= h) self->SetPosition(self->i_x(), self->i_y() - sh - h);
    }
}

void Command_MoveRandom(CInstance* self, int32_t hsnap, int32_t vsnap, int32_t roomWidth, int32_t roomHeight,
                        int32_t tries) {
    int32_t xmin = 0, xmax = roomWidth, ymin = 0, ymax = roomHeight;
    if (Sprite_Exists(self->i_spriteindex()) || Sprite_Exists(self->i_maskindex)) {
        if (self->m_bboxDirty()) self->Compute_BoundingBox(1);
        const int32_t* b = self->i_bbox;
        const float x = self->i_x(), y = self->i_y();
        // Bounds for the origin that keep the box in the room. With x = 100, a box from 84 to 116
        // and width 640, xmin is 16 and xmax is 624. Without sprite or mask the whole room is the
        // range.
        xmin = static_cast<int32_t>(std::lrint(x - static_cast<float>(b[0])));
        xmax = static_cast<int32_t>(std::lrint(static_cast<float>(roomWidth) + x - static_cast<float>(b[2])));
        ymin = static_cast<int32_t>(std::lrint(y - static_cast<float>(b[1])));
        ymax = static_cast<int32_t>(std::lrint(static_cast<float>(roomHeight) + y - static_cast<float>(b[3])));
    }
    for (int32_t k = 0; k < tries; ++k) {
        auto cx = static_cast<float>(xmin + RandomOffset(xmax - xmin));
        auto cy = static_cast<float>(ymin + RandomOffset(ymax - ymin));
        // Snapping comes before the free test, so the place tested is exactly the place taken.
        if (hsnap > 0) cx = std::floor(cx / static_cast<float>(hsnap)) * static_cast<float>(hsnap);
        if (vsnap > 0) cy = std::floor(cy / static_cast<float>(vsnap)) * static_cast<float>(vsnap);
        if (Command_PlaceFree(self, cx, cy)) {
            self->SetPosition(cx, cy);
            return;
        }
    }
}

bool Game_PlaceFree(CInstance* self, float x, float y) { return Command_PlaceFree(self, x, y); }

void Game_MoveSnap(CInstance* self, float hsnap, float vsnap) { Command_MoveSnap(self, hsnap, vsnap); }

void Game_MotionSet(CInstance* self, float direction, float speed) {
    self->SetDirection(direction);
    self->SetSpeed(speed);
}
