// The elevator: started by the interact input of a hero standing on it, it
// carries him at 5 pixels a step in its direction until it meets the ground,
// where it steps back, reverses and stops. It stops when the rider leaves and
// reverses when he is pressed against ground above. Reset pads send it at 10.
#include "game/indices.h"
#include "with_each.h"
#include "world/game_api.h"
#include "world_links.h"

LWL_VAR(x);
LWL_VAR(y);
LWL_VAR(xprevious);
LWL_VAR(yprevious);
LWL_VAR(speed);
LWL_VAR(direction);
LWL_VAR(vspeed);
LWL_VAR(image_xscale);
LWL_VAR(image_yscale);
LWL_VAR_AS(i_, "i");
LWL_VAR(gamepad_devices);
LWL_VAR(touch_cons);
LWL_VAR(key_interact);
LWL_VAR(gp_face3_2);
LWL_VAR(equip);
LWL_FUNC(place_meeting);
LWL_FUNC(instance_exists);
LWL_FUNC(virtual_key_check_pressed);
LWL_FUNC(keyboard_check_pressed_2);
LWL_FUNC(device_mouse_check_button_pressed);
LWL_FUNC(gamepad_is_supported_2);
LWL_FUNC(gamepad_button_check_2);

namespace {
constexpr int kJetpack = 6;

bool InteractPressed(lwl::Globals global, int slot) {
    if (slot == 0) {
        if (lwl::Value(global[touch_cons]).int32() > 0 && virtual_key_check_pressed(5) > 0.5) return true;
        if (keyboard_check_pressed_2(-1, global[key_interact][0]) > 0.5) return true;
        if (device_mouse_check_button_pressed(0, 3) > 0.5) return true;
    }
    return gamepad_is_supported_2() > 0.5 && gamepad_button_check_2(slot, global[gp_face3_2][slot]) > 0.5;
}
}  // namespace

LWL_OBJECT_EVENT(obj_elevader, Step, 0) {
    if (!(instance_exists(game_idx::obj_hero) > 0.5)) return;
    lwl::Target hero(game_idx::obj_hero);
    if (!(place_meeting(self[x], self[y] - 2, game_idx::obj_hero) > 0.5)) {
        if (self[speed] == 5) self[speed] = 0;
    } else {
        game_objects::WithEach("lwl_Object_obj_elevader_Step_0", self, game_idx::obj_hero, [&](lwl::Instance h) {
            if (place_meeting(h[x], h[y] - 5, game_idx::obj_ground) > 0.5) {
                self[direction] += 180;
                self[speed] = 5;
                h[vspeed] = self[vspeed];
            }
            return true;
        });
    }
    for (self[i_] = 0; self[i_] < global[gamepad_devices]; self[i_] += 1) {
        const int slot = lwl::Value(self[i_]).int32();
        if (self[y] < hero[y] && hero[image_yscale] == 1 && InteractPressed(global, slot) &&
            place_meeting(self[x], self[y] - 1, game_idx::obj_hero) > 0.5) {
            self[speed] = 5;
            hero[vspeed] = self[vspeed];
            if (global[equip] == kJetpack) global[equip] = -1;
            return;
        }
    }
    if (self[speed] == 5) hero[x] = self[x] + 16 * self[image_xscale] - 8;
}

LWL_OBJECT_EVENT(obj_elevader, Collision, 9) {
    self[speed] = 0;
    self[x] = self[x] - 3 * (self[x] - self[xprevious]);
    self[y] = self[y] - 3 * (self[y] - self[yprevious]);
    self[direction] += 180;
    if (place_meeting(self[x], self[y] - 5, game_idx::obj_hero) > 0.5) {
        lwl::Target hero(game_idx::obj_hero);
        hero[vspeed] = 0;
        hero[y] -= 5;
    }
}
