// obj_darkness: darkens the deep parts of a planet room. After everything
// else has drawn it lays sprite 105 over the whole view, more opaque the
// deeper the hero is (clear above y 450, opaque from 650); with the
// Flashlight held the overlay shows the beam frame for the hero's facing.
#include "game/indices.h"
#include "world/game_api.h"

LWL_VAR(y);
LWL_VAR(flash_light);
LWL_VAR(image_alpha);
LWL_VAR(sprite_index);
LWL_VAR(equip);
LWL_VAR(view_xview);
LWL_VAR(view_yview);
LWL_VAR(view_wview);
LWL_VAR(view_hview);

LWL_FUNC(instance_exists);
LWL_FUNC(texture_set_interpolation);
LWL_FUNC(draw_sprite_ext);
LWL_FUNC_AS(min_, "min");
LWL_FUNC_AS(floor_, "floor");

namespace {
constexpr int kFlashlight = 15;
}

LWL_OBJECT_EVENT(obj_darkness, Step, 0) {
    if (global[equip] == kFlashlight && instance_exists(game_idx::obj_hero) > 0.5) {
        const lwl::Value facing = lwl::Target(game_idx::obj_hero)[sprite_index];
        if (facing == game_idx::spr_hero_left) self[flash_light] = 1;
        else if (facing == game_idx::spr_hero_right) self[flash_light] = 2;
    } else {
        self[flash_light] = 0;
    }
}

LWL_OBJECT_EVENT(obj_darkness, Draw, 73) {
    if (instance_exists(game_idx::obj_hero) > 0.5)
        self[image_alpha] = (lwl::Target(game_idx::obj_hero)[y] - 450) / 200;
    if (self[image_alpha] > 0) {
        texture_set_interpolation(true);
        const lwl::Value vw = self[view_wview][0], vh = self[view_hview][0];
        draw_sprite_ext(game_idx::spr_backdrop, floor_(self[flash_light]), self[view_xview][0] + vw / 2,
                        self[view_yview][0] + vh / 2, (vw + 2) / 64, (vh + 2) / 64, 0, 16777215,
                        min_(1, self[image_alpha]));
        texture_set_interpolation(false);
    }
}
