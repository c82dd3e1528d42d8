// The red node: one of the three lock entries (`index`) of a red door,
// switched on for good by the Electric Key with "snd_node".
#include "game/indices.h"
#include "world/game_api.h"
#include "world_links.h"

LWL_VAR(active);
LWL_VAR(x);
LWL_VAR(y);
LWL_VAR(image_xscale);
LWL_VAR(image_yscale);
LWL_VAR(image_angle);
LWL_VAR_AS(i_, "i");
LWL_VAR(equip);
LWL_VAR(fx_volume);
LWL_FUNC(distance_to_object);
LWL_FUNC(audio_play_sound_2);
LWL_FUNC(draw_sprite_ext);

LWL_OBJECT_EVENT(obj_node_red, Create, 0) { self[active] = 0; }

LWL_OBJECT_EVENT(obj_node_red, Step, 0) {
    if (!(global[equip] == 14 && self[active] == 0 && distance_to_object(game_idx::obj_hero) - 16 < 0)) return;
    double counter = 0;
    const bool held = world_links::HeldUse(counter);
    self[i_] = counter;
    if (!held) return;
    self[active] = 1;
    if (global[fx_volume] > 0) audio_play_sound_2(game_idx::snd_node, 1, false, "snd_node");
}

LWL_OBJECT_EVENT(obj_node_red, Draw, 0) {
    draw_sprite_ext(game_idx::spr_lights, -1, self[x], self[y], self[image_xscale], self[image_yscale],
                    self[image_angle], 255, 1);
}
