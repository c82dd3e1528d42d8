// The held-use test of the hero's tool input over the polled pad slots,
// shared by the switches, doors and machines of the planet rooms.
#pragma once
#include "world/game_api.h"

namespace world_links {

namespace held {
LWL_VAR(gamepad_devices);
LWL_VAR(gp_face2_2);
LWL_FUNC(scr_use_keys_down);
LWL_FUNC(gamepad_is_supported_2);
LWL_FUNC(gamepad_button_check_2);
}  // namespace held

// The held-use test: the keyboard, mouse or on-screen use input on slot 0, or
// face button 2 on any polled pad slot, tested in that order for each slot.
// Answers whether it holds; `counter` gets the slot the loop stopped at.
inline bool HeldUse(double& counter) {
    lwl::Globals global;
    counter = 0;
    while (counter < global[held::gamepad_devices].get().real()) {
        if (counter == 0 && held::scr_use_keys_down(0) > 0.5) return true;
        if (held::gamepad_is_supported_2() > 0.5 &&
            held::gamepad_button_check_2(counter, global[held::gp_face2_2][static_cast<int32_t>(counter)]) > 0.5)
            return true;
        counter += 1;
    }
    return false;
}

}  // namespace world_links
