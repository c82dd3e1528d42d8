// Coins wander about the play room: each keeps its heading for a while, then
// turns, and turns back from the room's edges.
#include "world/game_api.h"
#include "game_assets.h"

LWL_VAR(x);
LWL_VAR(y);
LWL_VAR(speed);
LWL_VAR(direction);
LWL_VAR(turn_timer);
LWL_FUNC(irandom);
LWL_FUNC(irandom_range);
LWL_FUNC(random_range);

namespace {
// How far from the room's edges a coin keeps (the ground row included).
constexpr int kMinX = 16, kMaxX = 640 - 16, kMinY = 16, kMaxY = 360 - 16;
}  // namespace

LWL_OBJECT_EVENT(obj_coin, Create, 0) {
    self[speed] = 1;
    self[direction] = irandom(359);
    self[turn_timer] = irandom_range(30, 90);
}

LWL_OBJECT_EVENT(obj_coin, Step, 0) {
    if (--self[turn_timer] <= 0) {
        self[direction] += random_range(-90, 90);
        self[turn_timer] = irandom_range(30, 90);
    }
    // Heading out of the room: turn to face back in.
    if ((self[x] < kMinX && self[direction] > 90 && self[direction] < 270) ||
        (self[x] > kMaxX && (self[direction] < 90 || self[direction] > 270)))
        self[direction] = 180 - self[direction];
    if ((self[y] < kMinY && self[direction] > 0 && self[direction] < 180) ||
        (self[y] > kMaxY && self[direction] > 180))
        self[direction] = 360 - self[direction];
}
