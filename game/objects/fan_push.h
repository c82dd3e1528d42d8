// How a running Electric Fan moves the loose things it blows on: the first
// fan's x, y and frame (1 blows right, 0 left) against the thing's position.
#pragma once
#include "game/indices.h"
#include "world/game_api.h"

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

}  // namespace game_objects
