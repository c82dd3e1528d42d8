// Linear and potential steps towards a goal, and the planners that record
// them into a path.
#include "motion/motion_planning.h"

#include <cmath>

#include "motion/motion_instance_hooks.h"
#include "motion/path.h"

// Moves an instance towards a goal through the hook table: a step reads the pose, computes a
// candidate position, asks placeClear about it and writes the pose back when it is clear. The
// planners run the same steps on the real instance, read its position after each one to record a
// point, and finally put the starting pose back. Any exit added after the start pose is taken must
// therefore still pass through Restore. The potential steps also share g_PotentialSettings, so a
// change there affects later steps of every instance.
PotentialSettings g_PotentialSettings;

namespace motion_planning_detail {

constexpr float kDegToRad = 0.017453292f;
constexpr float kRadToDeg = 57.295776f;
constexpr int32_t kAll = -3;

struct Pose {
    float x, y, direction;
};

Pose Get(CInstance* self) {
    Pose p;
    g_MotionInstanceHooks.getPosition(self, &p.x, &p.y, &p.direction);
    return p;
}

bool Clear(CInstance* self, int32_t target, bool checkAll, float x, float y) {
    return g_MotionInstanceHooks.placeClear(self, x, y, target, checkAll);
}

void MoveTo(CInstance* self, float direction, float x, float y) {
    g_MotionInstanceHooks.setDirection(self, direction);
    g_MotionInstanceHooks.setPosition(self, x, y);
}

// Empties the path for a new route from the instance's position.
void ResetPath(CPath* path, const Pose& start) {
    path->Clear();
    path->SetKind(PATH_KIND_STRAIGHT);
    path->SetClosed(false);
    path->AddPoint(start.x, start.y, 100.0f);
}

// A goal, step or limit that is not a finite number would let a plan walk
// without end; such plans are refused like other invalid arguments.
bool Finite(float xgoal, float ygoal, float stepSize) {
    return std::isfinite(xgoal) && std::isfinite(ygoal) && std::isfinite(stepSize);
}

void Restore(CInstance* self, const Pose& start) {
    g_MotionInstanceHooks.setPosition(self, start.x, start.y);
    g_MotionInstanceHooks.setDirection(self, start.direction);
}

}  // namespace motion_planning_detail

float Motion_PointDirection(float x1, float y1, float x2, float y2) {
    const float dx = x2 - x1, dy = y2 - y1;
    // Vertical lines are answered exactly, without atan2 rounding; two equal points give 0.
    if (dx == 0.0f) {
        if (dy > 0.0f) return 270.0f;
        if (dy < 0.0f) return 90.0f;
        return 0.0f;
    }
    // atan2 gives -180..180 with y growing downward, and the sign flip makes 90 point up. From (0,
    // 0) to (10, 10) a is 45 and the result 315; to (10, -10) a is -45 and the result 45.
    const float a = std::atan2(dy, dx) * motion_planning_detail::kRadToDeg;
    return a > 0.0f ? 360.0f - a : -a;
}

float Motion_AngleDifference(float a, float b) {
    // Whole turns are taken off in one go, so huge angles cannot loop.
    auto wrap = [](float d) {
        // fmod of an infinity is NaN, which would spoil the comparisons that follow, so such
        // angles count as 0.
        if (!std::isfinite(d)) return 0.0f;
        d = std::fmod(d, 360.0f);
        if (d < 0.0f) d += 360.0f;
        // A tiny negative remainder plus 360 can round to exactly 360, which is the same direction
        // as 0.
        return d >= 360.0f ? 0.0f : d;
    };
    const float d = std::fabs(wrap(a) - wrap(b));
    // Takes the short way round: 350 and 10 differ by 340 here, which becomes 20.
    return d > 180.0f ? 360.0f - d : d;
}

void Motion_PotentialSettings(bool turnOnSpot, float maxTurn, float turnStep, float lookAhead) {
    PotentialSettings& s = g_PotentialSettings;
    s.turnOnSpot = turnOnSpot;
    // Phrased with >= so that a NaN fails the test and becomes 1 too.
    s.maxTurn = maxTurn >= 1.0f ? maxTurn : 1.0f;
    s.turnStep = turnStep >= 1.0f ? turnStep : 1.0f;
    s.lookAhead = lookAhead >= 1.0f ? lookAhead : 1.0f;
}

bool Motion_LinearStep(CInstance* self, int32_t target, bool checkAll, float xgoal, float ygoal, float stepSize) {
    using namespace motion_planning_detail;
    const Pose p = Get(self);
    if (p.x == xgoal && p.y == ygoal) return true;
    const float dx = xgoal - p.x, dy = ygoal - p.y;
    const float dist = std::sqrt(dx * dx + dy * dy);
    float tx = xgoal, ty = ygoal;
    bool reached = true;
    if (dist > stepSize) {
        // Scales the offset to the length of one step: from (0, 0) to (30, 40) with stepSize 10,
        // dist is 50 and the target is (6, 8).
        tx = p.x + dx * stepSize / dist;
        ty = p.y + dy * stepSize / dist;
        reached = false;
    }
    if (!Clear(self, target, checkAll, tx, ty)) return reached;
    MoveTo(self, Motion_PointDirection(p.x, p.y, tx, ty), tx, ty);
    return reached;
}

bool Motion_TryDirection(CInstance* self, int32_t target, bool checkAll, float direction, float stepSize) {
    using namespace motion_planning_detail;
    const PotentialSettings& s = g_PotentialSettings;
    const Pose p = Get(self);
    // The limit is measured against the present facing, not the goal direction, so an instance
    // facing away may have to turn over several steps.
    if (Motion_AngleDifference(direction, p.direction) > s.maxTurn) return false;
    const float r = direction * kDegToRad;
    const float c = std::cos(r), n = std::sin(r);
    // The sine is subtracted because y grows downward. With lookAhead 3 and stepSize 4 the first
    // point tested lies 12 away and the second 4 away; both must be clear.
    const float ax = p.x + s.lookAhead * stepSize * c, ay = p.y - s.lookAhead * stepSize * n;
    const float sx = p.x + stepSize * c, sy = p.y - stepSize * n;
    if (!Clear(self, target, checkAll, ax, ay)) return false;
    if (!Clear(self, target, checkAll, sx, sy)) return false;
    MoveTo(self, direction, sx, sy);
    return true;
}

bool Motion_PotentialStep(CInstance* self, int32_t target, bool checkAll, float xgoal, float ygoal, float stepSize) {
    using namespace motion_planning_detail;
    const PotentialSettings& s = g_PotentialSettings;
    const Pose p = Get(self);
    if (p.x == xgoal && p.y == ygoal) return true;
    const float dx = xgoal - p.x, dy = ygoal - p.y;
    const float dist = std::sqrt(dx * dx + dy * dy);
    // The last step goes straight to the goal, without the turn limit or the look-ahead test.
    if (dist <= stepSize) {
        if (Clear(self, target, checkAll, xgoal, ygoal)) MoveTo(self, Motion_PointDirection(p.x, p.y, xgoal, ygoal), xgoal, ygoal);
        return true;
    }
    const float dir = Motion_PointDirection(p.x, p.y, xgoal, ygoal);
    // The fan is bounded by the angle count, not by float steps: a turn step
    // of at least 1 gives at most 180 rounds.
    const float step = s.turnStep >= 1.0f ? s.turnStep : 1.0f;
    // Tries directions in growing distance from the straight one, and the first that is free wins.
    // With dir 90 and step 10 the order is 90, 90, 80, 100, 70, 110 and so on; values outside
    // 0..360 are wrapped by Motion_AngleDifference.
    for (float a = 0.0f; a < 180.0f; a += step) {
        if (Motion_TryDirection(self, target, checkAll, dir - a, stepSize)) return false;
        if (Motion_TryDirection(self, target, checkAll, dir + a, stepSize)) return false;
    }
    // The position stays, but the new facing brings other directions within maxTurn for the next
    // call.
    if (s.turnOnSpot) g_MotionInstanceHooks.setDirection(self, p.direction + s.maxTurn);
    return false;
}

bool Motion_LinearPath(CInstance* self, CPath* path, int32_t target, bool checkAll, float xgoal, float ygoal,
                       float stepSize) {
    using namespace motion_planning_detail;
    // The negated comparison also refuses a NaN step. Refusal comes before ResetPath, so the
    // caller's path is left as it was.
    if (path == nullptr || !(stepSize > 0.0f) || !Finite(xgoal, ygoal, stepSize)) return false;
    const Pose start = Get(self);
    ResetPath(path, start);
    bool result = false;
    for (;;) {
        const Pose before = Get(self);
        if (Motion_LinearStep(self, target, checkAll, xgoal, ygoal, stepSize)) {
            path->AddPoint(xgoal, ygoal, 100.0f);
            result = true;
            break;
        }
        const Pose after = Get(self);
        // An unchanged position means the step was blocked or too small to alter the float
        // coordinates; repeating it would give the same result without end.
        if (after.x == before.x && after.y == before.y) break;
        path->AddPoint(after.x, after.y, 100.0f);
    }
    Restore(self, start);
    return result;
}

bool Motion_PotentialPath(CInstance* self, CPath* path, int32_t target, bool checkAll, float xgoal, float ygoal,
                          float stepSize, float maxFactor) {
    using namespace motion_planning_detail;
    if (!(stepSize > 0.0f) || path == nullptr || !(maxFactor >= 1.0f)) return false;
    if (!Finite(xgoal, ygoal, stepSize) || !std::isfinite(maxFactor)) return false;
    const Pose start = Get(self);
    ResetPath(path, start);
    bool result = false;
    // The first step is taken ahead of the loop, so a goal within one step yields just the start
    // and goal points.
    if (Motion_PotentialStep(self, target, checkAll, xgoal, ygoal, stepSize)) {
        path->AddPoint(xgoal, ygoal, 100.0f);
        result = true;
    } else {
        const float dx = xgoal - start.x, dy = ygoal - start.y;
        // Bounds detours: a straight distance of 200 with maxFactor 4 stops the search once the
        // path is longer than 800.
        const float limit = maxFactor * std::sqrt(dx * dx + dy * dy);
        float previous = 0.0f;
        int32_t stalls = 0;
        for (;;) {
            const Pose now = Get(self);
            path->AddPoint(now.x, now.y, 100.0f);
            const float length = path->GetLength();
            if (length > limit) break;
            // A turn on the spot adds a point but no length, and several in a row may be needed
            // before a direction opens. The 101st consecutive round without growth ends the
            // search, since the length limit alone would not stop endless turning.
            if (length == previous) {
                if (stalls > 99) break;
                ++stalls;
            } else {
                stalls = 0;
            }
            previous = length;
            if (Motion_PotentialStep(self, target, checkAll, xgoal, ygoal, stepSize)) {
                path->AddPoint(xgoal, ygoal, 100.0f);
                result = true;
                break;
            }
        }
    }
    // Reached on failure as well; the path then keeps the points recorded so far.
    Restore(self, start);
    return result;
}
