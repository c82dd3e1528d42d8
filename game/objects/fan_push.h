// How a running Electric Fan moves the loose things it blows on: the first
// fan's x, y and frame (1 blows right, 0 left) against the thing's position.
#pragma once
#include "game/indices.h"
#include "gate_solids.h"
#include "world/game_api.h"

namespace fan_drift {
LWL_VAR_AS(vx, "x");
LWL_VAR_AS(vy, "y");
LWL_VAR_AS(vframe, "image_index");
LWL_FUNC(instance_exists);
}  // namespace fan_drift

namespace game_objects {

// Pixels to move this step: +step when a right-blowing fan lies within
// `reachBehind` on the left (and below `reachAhead` past the thing's own x),
// -step for the mirror case; 0 otherwise. Both must be within 32 pixels of
// height.
inline double FanPush(const lwl::Value& fx, const lwl::Value& fy, const lwl::Value& frame, const lwl::Value& x,
                      const lwl::Value& y, double ahead, double behind, double step) {
    const lwl::Value dy = fy - y;
    const bool level = dy < 32 && dy > -32;
    if (fx < x + ahead && fx > x - behind && level && frame == 1) return step;
    if (fx > x - ahead && fx < x + behind && level && frame == 0) return -step;
    return 0;
}

// The running instance blown on by the first fan, if one is set down: it
// moves by the push unless that takes its box into a shut door or the lock
// (the ground puts it back by its own collision event; a door has none).
inline void FanDrift(lwl::Instance self, double ahead, double behind, double step) {
    using namespace fan_drift;
    if (!(instance_exists(game_idx::obj_fan) > 0.5)) return;
    const lwl::Target fan(game_idx::obj_fan);
    const double push = FanPush(fan[vx], fan[vy], fan[vframe], self[vx], self[vy], ahead, behind, step);
    if (push == 0) return;
    const lwl::Value x = self[vx], y = self[vy];
    if (gate_solids::MovesIntoShutGate(x, y, x + push, y)) return;
    self[vx] = x + push;
}

}  // namespace game_objects
