// The plain node: switched on for good by the Electric Key held next to it or
// by a ball rolled within 16 pixels; opens the blue door with its `num`.
#include "game/indices.h"
#include "world/game_api.h"
#include "world_links.h"

LWL_VAR(active);
LWL_VAR(equip);
LWL_VAR(fx_volume);
LWL_FUNC(distance_to_object);
LWL_FUNC(audio_play_sound_2);

namespace {
constexpr int kKey = 14;
void SwitchOn(lwl::Instance self, lwl::Globals global) {
    self[active] = 1;
    if (global[fx_volume] > 0) audio_play_sound_2(game_idx::snd_door, 1, false, "snd_door");
}
}  // namespace

LWL_OBJECT_EVENT(obj_node, Create, 0) { self[active] = 0; }

LWL_OBJECT_EVENT(obj_node, Step, 0) {
    double counter = 0;
    if (self[active] == 0 && distance_to_object(game_idx::obj_hero) - 16 < 0 && global[equip] == kKey &&
        world_links::HeldUse(counter))
        SwitchOn(self, global);
    if (self[active] == 0 && distance_to_object(game_idx::obj_ball) - 16 < 0) SwitchOn(self, global);
}
