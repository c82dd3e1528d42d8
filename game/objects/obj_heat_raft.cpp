// obj_heat_raft: the Heat Resistant Raft. It floats up through lava and rests
// in its top band, stops on blocks, dissolves in water, puts out fires, and
// the Electric Magnet pulls it towards a hero facing it. At most two stay.
#include "game/indices.h"
#include "world/game_api.h"

LWL_VAR(x);
LWL_VAR(y);
LWL_VAR(id);
LWL_VAR(hspeed);
LWL_VAR(vspeed);
LWL_VAR(gravity);
LWL_VAR(gravity_direction);
LWL_VAR(sprite_index);
LWL_VAR_AS(i_, "i");
LWL_VAR(equip);
LWL_VAR(gamepad_devices);
LWL_VAR(gp_face2_2);

LWL_FUNC(instance_destroy);
LWL_FUNC(instance_number);
LWL_FUNC(place_meeting);
LWL_FUNC(distance_to_object);
LWL_FUNC(is_array);
LWL_FUNC(scr_use_keys_down);
LWL_FUNC(gamepad_is_supported_2);
LWL_FUNC(gamepad_button_check_2);

namespace {

void Stop(lwl::Instance self) {
    self[vspeed] = 0;
    self[hspeed] = 0;
    self[gravity] = 0;
}

// One pass of the magnet: half a pixel towards a hero that faces the raft
// when the side away from the hero is clear and the hero is within 200.
void Pull(lwl::Instance self) {
    const lwl::Target hero(game_idx::obj_hero);
    auto clear = [&](double dx) {
        return !(place_meeting(self[x] + dx, self[y], game_idx::obj_hero) > 0.5) &&
               !(place_meeting(self[x] + dx, self[y], game_idx::obj_ground) > 0.5) &&
               distance_to_object(game_idx::obj_hero) < 200;
    };
    if (hero[x] < self[x] && hero[sprite_index] == game_idx::spr_hero_right && clear(2)) self[x] -= 0.5;
    else if (hero[x] > self[x] && hero[sprite_index] == game_idx::spr_hero_left && clear(-2)) self[x] += 0.5;
}

}  // namespace

LWL_OBJECT_EVENT(obj_heat_raft, Create, 0) {
    self[gravity_direction] = 270;
    self[gravity] = 0.5;
}

LWL_OBJECT_EVENT(obj_heat_raft, Step, 0) {
    if (place_meeting(self[x], self[y], game_idx::obj_water) > 0.5) instance_destroy();
    if (instance_number(game_idx::obj_heat_raft) > 2) instance_destroy();
    if (!(global[equip] == 13)) return;
    // Pads count once the input-mode object has laid out their buttons.
    const bool pads = gamepad_is_supported_2() > 0.5 && is_array(global[gp_face2_2]) > 0.5;
    for (self[i_] = 0; self[i_] < global[gamepad_devices]; self[i_] += 1) {
        const int32_t slot = self[i_].get().int32();
        const bool held = (slot == 0 && scr_use_keys_down(0) > 0.5) ||
                          (pads && gamepad_button_check_2(slot, global[gp_face2_2][slot]) > 0.5);
        if (held) Pull(self);
    }
}

// In lava: rest in the top 10 pixels, rise below them.
LWL_OBJECT_EVENT(obj_heat_raft, Collision, 12) {
    if (!(place_meeting(self[x], self[y] - 10, game_idx::obj_lava) > 0.5)) {
        Stop(self);
    } else {
        self[gravity] = 0.2;
        self[gravity_direction] = 90;
    }
}

LWL_OBJECT_EVENT(obj_heat_raft, Collision, 8) { Stop(self); }

LWL_OBJECT_EVENT(obj_heat_raft, Collision, 7) { Stop(self); }

LWL_OBJECT_EVENT(obj_heat_raft, Collision, 5) { Stop(self); }

LWL_OBJECT_EVENT(obj_heat_raft, Collision, 73) { instance_destroy(other[id]); }
