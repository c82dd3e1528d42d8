// The red door: opens only when its three red nodes (one per lock entry, by
// their `index`) are all on, sounding "snd_door" in each step of opening; a
// red light shows each node still off.
#include "door_rules.h"

LWL_OBJECT_EVENT(obj_door_red, Create, 0) {
    self[door_rules::lock][2] = 1;
    self[door_rules::lock][1] = 1;
    self[door_rules::lock][0] = 1;
}

LWL_OBJECT_EVENT(obj_door_red, Step, 0) {
    door_rules::Step("lwl_Object_obj_door_red_Step_0", self, game_idx::obj_node_red, door_rules::Rule::Red);
}

LWL_OBJECT_EVENT(obj_door_red, Draw, 0) {
    using namespace door_rules;
    Draw(self, 255);
    for (int i = 0; i < 3; ++i)
        if (self[lock][i] == 1)
            draw_sprite_ext(game_idx::spr_lights, -1, self[x], self[y] + 4 + 8 * i, self[image_xscale],
                            self[image_yscale], self[image_angle], 255, 1);
}
