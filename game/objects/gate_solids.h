// The doors and the lock are solid but not ground: nothing that stops at the
// ground by its own ground collision event stops at them. Placed and blown
// things ask these tests so that a shut door or the lock holds them as the
// ground does: a tool is not set down across one, and a blown or falling
// thing does not move into one.
#pragma once
#include <cstdint>

#include "game/indices.h"
#include "world/game_api.h"

namespace gate_solids {

LWL_VAR(solid);
LWL_FUNC(instance_number);
LWL_FUNC(instance_find);
LWL_FUNC(place_meeting);
LWL_FUNC(collision_line);

inline constexpr int32_t kGateKinds[] = {game_idx::obj_door,        game_idx::obj_door_blue,  game_idx::obj_door_red,
                                         game_idx::obj_door_green,  game_idx::obj_door_yellow, game_idx::obj_door_black,
                                         game_idx::obj_lock};

// Calls `test(gate)` for every door and lock that stands solid; the first
// that answers true ends the walk and makes the answer true.
template <class Test>
bool AnyShutGate(Test test) {
    for (int32_t kind : kGateKinds) {
        const int n = lwl::Value(instance_number(kind)).int32();
        for (int k = 0; k < n; ++k) {
            const lwl::Value gate = instance_find(kind, k);
            if (lwl::Target(gate)[solid] > 0.5 && test(gate)) return true;
        }
    }
    return false;
}

// The running instance's box at (nx, ny) meets a shut door or lock that its
// box does not meet at (x, y) (one shut over it does not hold it there).
inline bool MovesIntoShutGate(const lwl::Value& x, const lwl::Value& y, const lwl::Value& nx, const lwl::Value& ny) {
    return AnyShutGate([&](const lwl::Value& gate) {
        return place_meeting(nx, ny, gate) > 0.5 && !(place_meeting(x, y, gate) > 0.5);
    });
}

// A shut door or lock on the segment from (x1, y1) to (x2, y2).
inline bool ShutGateOnLine(const lwl::Value& x1, const lwl::Value& y1, const lwl::Value& x2, const lwl::Value& y2) {
    return AnyShutGate(
        [&](const lwl::Value& gate) { return collision_line(x1, y1, x2, y2, gate, false, true) > 0; });
}

}  // namespace gate_solids
