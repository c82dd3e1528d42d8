// The key: pulled toward a hero who faces it with the Electric Magnet and the
// use input held, carried beside him once it touches him, and let go when the
// magnet is put away or the use input is held again.
#include "game/indices.h"
#include "world/game_api.h"
#include "world_links.h"

LWL_VAR(stuck);
LWL_VAR_AS(i_, "i");
LWL_VAR(friction);
LWL_VAR(speed);
LWL_VAR(x);
LWL_VAR(y);
LWL_VAR(sprite_index);
LWL_VAR(using_tool);
LWL_VAR(equip);
LWL_VAR(gamepad_devices);
LWL_VAR(gp_face2_2);
LWL_FUNC(instance_exists);
LWL_FUNC(distance_to_object);
LWL_FUNC(move_towards_point);
LWL_FUNC(scr_use_keys_down);
LWL_FUNC(gamepad_is_supported_2);
LWL_FUNC(gamepad_button_check_2);

namespace {
constexpr int kMagnet = 13;
bool UseOn(lwl::Globals global, int slot) {
    return (slot == 0 && scr_use_keys_down(0) > 0.5) ||
           (gamepad_is_supported_2() > 0.5 && gamepad_button_check_2(slot, global[gp_face2_2][slot]) > 0.5);
}
}  // namespace

LWL_OBJECT_EVENT(obj_key, Create, 0) {
    self[stuck] = 0;
    self[friction] = 0.2;
}

LWL_OBJECT_EVENT(obj_key, Step, 2) {
    if (!(instance_exists(game_idx::obj_hero) > 0.5)) return;
    lwl::Target hero(game_idx::obj_hero);
    if (global[equip] == kMagnet && self[stuck] == 0) {
        for (self[i_] = 0; self[i_] < global[gamepad_devices]; self[i_] += 1) {
            const int slot = lwl::Value(self[i_]).int32();
            // The conditions stop at the first false one, in this order.
            if ((hero[x] < self[x] && hero[sprite_index] == game_idx::spr_hero_right && UseOn(global, slot) &&
                 distance_to_object(game_idx::obj_hero) < 200) ||
                (hero[x] > self[x] && hero[sprite_index] == game_idx::spr_hero_left && UseOn(global, slot) &&
                 distance_to_object(game_idx::obj_hero) < 200)) {
                move_towards_point(hero[x], hero[y], 3);
                break;
            }
        }
    }
    if (self[stuck] == 1) {
        if (hero[sprite_index] == game_idx::spr_hero_left) self[x] = hero[x] - 32;
        if (hero[sprite_index] == game_idx::spr_hero_right) self[x] = hero[x] + 32;
        self[y] = hero[y];
        lwl::Target(game_idx::obj_hero)[using_tool] = 1;
    }
    if (self[stuck] != 0 && (global[equip] != kMagnet || scr_use_keys_down(0) > 0.5)) self[stuck] = 0;
}

LWL_OBJECT_EVENT(obj_key, Collision, 0) {
    if (global[equip] == kMagnet) self[stuck] = 1;
    self[speed] = 0;
}
