// The diamond: lit by the Flashlight of a hero facing it within 300 pixels, it
// reflects the beam about its horizontal and drives the nearest orb: filling
// while the beam points within 10 degrees of it, still otherwise. The angle
// difference is taken as it is, without reduction modulo 360.
#include "game/indices.h"
#include "world/game_api.h"

LWL_VAR(new_direct);
LWL_VAR(lighting);
LWL_VAR(max_y);
LWL_VAR(x);
LWL_VAR(y);
LWL_VAR(yprevious);
LWL_VAR(sprite_index);
LWL_VAR(image_index);
LWL_VAR(image_speed);
LWL_VAR(equip);
LWL_FUNC(instance_exists);
LWL_FUNC(instance_nearest);
LWL_FUNC(distance_to_object);
LWL_FUNC(place_meeting);
LWL_FUNC(point_direction);
LWL_FUNC(draw_self);
LWL_FUNC(draw_sprite_ext);
LWL_FUNC_AS(abs_, "abs");

namespace {
constexpr int kFlashlight = 15;
}

LWL_OBJECT_EVENT(obj_diamond, Create, 0) {
    self[new_direct] = 0;
    self[lighting] = 0;
    self[max_y] = 10000;
}

LWL_OBJECT_EVENT(obj_diamond, Step, 0) {
    if (self[y] > self[max_y]) self[y] = self[max_y];
    self[lighting] = 0;
    if (!(global[equip] == kFlashlight) || !(instance_exists(game_idx::obj_hero) > 0.5)) return;
    lwl::Target hero(game_idx::obj_hero);
    const bool facing = (hero[sprite_index] == game_idx::spr_hero_left && hero[x] > self[x]) ||
                        (hero[sprite_index] == game_idx::spr_hero_right && hero[x] < self[x]);
    if (!facing || !(distance_to_object(game_idx::obj_hero) < 300) ||
        place_meeting(self[x] - 10, self[y], game_idx::obj_block) > 0.5)
        return;
    self[new_direct] = 360 - point_direction(self[x], self[y], hero[x], hero[y]);
    self[lighting] = 1;
    const lwl::Value n = instance_nearest(self[x], self[y], game_idx::obj_orb);
    if (!(n > 0)) return;
    lwl::Target orb(n);
    if (orb[image_index] < 7 && abs_(point_direction(self[x], self[y], orb[x], orb[y]) - self[new_direct]) < 10)
        orb[image_speed] = 1;
    else
        orb[image_speed] = 0;
}

LWL_OBJECT_EVENT(obj_diamond, Collision, 5) { self[y] = self[yprevious]; }

LWL_OBJECT_EVENT(obj_diamond, Draw, 0) {
    draw_self();
    if (global[equip] == kFlashlight && self[lighting] == 1)
        draw_sprite_ext(game_idx::spr_beam, 0, self[x], self[y], 0.5, 1.5, self[new_direct] - 270, 16777215, 1);
}
