// The lever: the hero facing it within 150 pixels with the Electric Magnet
// and the use input held swings its handle over (from the left, to +40:
// `active` 1) or back (from the right, to -40: `active` 0), 2 degrees a step.
#include "game/indices.h"
#include "world/game_api.h"
#include "world_links.h"

LWL_VAR(active);
LWL_VAR(move);
LWL_VAR_AS(i_, "i");
LWL_VAR(image_angle);
LWL_VAR(x);
LWL_VAR(y);
LWL_VAR(sprite_index);
LWL_VAR(equip);
LWL_FUNC(distance_to_object);
LWL_FUNC(instance_exists);
LWL_FUNC(draw_sprite_ext);

LWL_OBJECT_EVENT(obj_lever, Create, 0) {
    self[active] = 0;
    self[image_angle] = -40;
    self[move] = 0;
}

LWL_OBJECT_EVENT(obj_lever, Step, 0) {
    double counter = 0;
    const bool held = world_links::HeldUse(counter);
    self[i_] = counter;
    if (held && instance_exists(game_idx::obj_hero) > 0.5) {
        lwl::Target hero(game_idx::obj_hero);
        if (hero[x] < self[x] && distance_to_object(game_idx::obj_hero) < 150) {
            if (global[equip] == 13 && hero[sprite_index] == game_idx::spr_hero_right && self[image_angle] < 40)
                self[move] = 1;
        } else if (hero[x] > self[x] && distance_to_object(game_idx::obj_hero) < 150) {
            if (global[equip] == 13 && hero[sprite_index] == game_idx::spr_hero_left && self[image_angle] > -40)
                self[move] = 2;
        }
    }
    if (self[move] == 2) {
        if (self[image_angle] > -40) {
            self[image_angle] -= 2;
            self[active] = 0;
        } else {
            self[move] = 0;
        }
    }
    if (self[move] == 1) {
        if (self[image_angle] < 40) {
            self[image_angle] += 2;
            self[active] = 1;
        } else {
            self[move] = 0;
        }
    }
}

LWL_OBJECT_EVENT(obj_lever, Draw, 0) {
    draw_sprite_ext(game_idx::spr_lever, 0, self[x], self[y], 1, 1, self[image_angle], 16777215, 1);
    draw_sprite_ext(game_idx::spr_lever, 1, self[x], self[y], 1, 1, 0, 16777215, 1);
}
