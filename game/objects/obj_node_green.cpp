// The green node: the Electric Key switches on every green node with its
// `num` for 90 steps (the switched node's alarm), opening the green door.
#include "game/indices.h"
#include "with_each.h"
#include "world/game_api.h"
#include "world_links.h"

LWL_VAR(active);
LWL_VAR(num);
LWL_VAR(alarm);
LWL_VAR(x);
LWL_VAR(y);
LWL_VAR_AS(i_, "i");
LWL_VAR(equip);
LWL_VAR(fx_volume);
LWL_FUNC(distance_to_object);
LWL_FUNC(audio_play_sound_2);
LWL_FUNC(draw_sprite_ext);

namespace {
void SetGroup(const char* where, lwl::Instance self, double value) {
    game_objects::WithEach(where, self, game_idx::obj_node_green, [&](lwl::Instance node) {
        if (node[num] == self[num]) node[active] = value;
        return true;
    });
}
}  // namespace

LWL_OBJECT_EVENT(obj_node_green, Create, 0) { self[active] = 0; }

LWL_OBJECT_EVENT(obj_node_green, Alarm, 0) {
    // Only the node that was used has its alarm set, so this one timer switches the whole group
    // off together.
    self[active] = 0;
    SetGroup("lwl_Object_obj_node_green_Alarm_0", self, 0);
}

LWL_OBJECT_EVENT(obj_node_green, Step, 0) {
    // A node switched on through its group also has `active` at 1, so using it cannot start a
    // second timer or lengthen the first. The distance must be under 16: 15.9 passes, 16 does not.
    if (!(global[equip] == 14 && self[active] == 0 && distance_to_object(game_idx::obj_hero) - 16 < 0)) return;
    double counter = 0;
    const bool held = world_links::HeldUse(counter);
    self[i_] = counter;
    if (!held) return;
    self[active] = 1;
    if (global[fx_volume] > 0) audio_play_sound_2(game_idx::snd_door, 1, false, "snd_door");
    SetGroup("lwl_Object_obj_node_green_Step_0", self, 1);
    self[alarm][0] = 90;
}

LWL_OBJECT_EVENT(obj_node_green, Draw, 0) {
    // Colours are stored blue, green, red from the high byte down: 32768 is 128 * 256, a
    // half-strength green. It is the same whether the node is on or off.
    draw_sprite_ext(game_idx::spr_lights, 0, self[x], self[y], 1, 1, 0, 32768, 1);
}
