// The ball: rolls (turning as a 32-pixel disc) at the speed a fan on its left
// or the Electric Magnet last gave it, falls off edges and stops dead against
// the ground. A plain node switches on when a ball comes near.
#include "game/indices.h"
#include "world/game_api.h"
#include "world_links.h"

LWL_VAR(image_direction);
LWL_VAR_AS(i_, "i");
LWL_VAR(x);
LWL_VAR(y);
LWL_VAR(xprevious);
LWL_VAR(yprevious);
LWL_VAR(hspeed);
LWL_VAR(vspeed);
LWL_VAR(gravity);
LWL_VAR(gravity_direction);
LWL_VAR(friction);
LWL_VAR(sprite_index);
LWL_VAR(equip);
LWL_FUNC(instance_exists);
LWL_FUNC(place_free);
LWL_FUNC(distance_to_object);
LWL_FUNC(draw_sprite_ext);
LWL_FUNC_AS(abs_, "abs");

LWL_OBJECT_EVENT(obj_ball, Create, 0) {
    self[gravity_direction] = 270;
    self[gravity] = 0.5;
    self[image_direction] = 0;
}

LWL_OBJECT_EVENT(obj_ball, Step, 0) {
    self[image_direction] += self[hspeed] / 100.530964914873 * -360;
    if (instance_exists(game_idx::obj_fan) > 0.5) {
        lwl::Target fan(game_idx::obj_fan);
        if (fan[x] < self[x] && fan[x] > self[x] - 128 && abs_(fan[y] - self[y]) < 32) self[hspeed] = 1;
    }
    if (place_free(self[x], self[y] + 1) > 0.5) {
        self[gravity_direction] = 270;
        self[gravity] = 0.9;
        self[friction] = 0;
    }
    double counter = 0;
    const bool held = world_links::HeldUse(counter);
    self[i_] = counter;
    if (!held || !(instance_exists(game_idx::obj_hero) > 0.5)) return;
    lwl::Target hero(game_idx::obj_hero);
    if (hero[x] < self[x] && distance_to_object(game_idx::obj_hero) < 200) {
        if (global[equip] == 13 && hero[sprite_index] == game_idx::spr_hero_right) self[hspeed] = -1;
    } else if (hero[x] > self[x] && distance_to_object(game_idx::obj_hero) < 200) {
        if (global[equip] == 13 && hero[sprite_index] == game_idx::spr_hero_left) self[hspeed] = 1;
    }
}

LWL_OBJECT_EVENT(obj_ball, Collision, 9) {
    self[vspeed] = 0;
    self[hspeed] = 0;
    self[gravity] = 0;
    self[x] = self[xprevious];
    self[y] = self[yprevious];
}

LWL_OBJECT_EVENT(obj_ball, Draw, 0) {
    draw_sprite_ext(game_idx::spr_ball, 0, self[x], self[y], 1, 1, self[image_direction], 16777215, 1);
}
