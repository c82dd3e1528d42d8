// The HUD's interaction prompt and the test of what the hero may interact
// with, shared with the touch keys.
#include "hud.h"

#include "game/indices.h"
#include "with_each.h"
#include "world/game_api.h"

LWL_VAR(x);
LWL_VAR(y);
LWL_VAR(width);
LWL_VAR(height);
LWL_VAR(str_press_interact);
LWL_VAR(str_mouse_interact);
LWL_VAR(str_gp_interact);
LWL_VAR(gamepad_go);
LWL_VAR(spr_gp_buttons_current);
LWL_VAR(speed);
LWL_VAR(image_yscale);
LWL_VAR(interactable);

LWL_FUNC(draw_text);
LWL_FUNC(draw_sprite);
LWL_FUNC(collision_rectangle);
LWL_FUNC(place_meeting);
LWL_FUNC(instance_nearest);

namespace game_hud {

bool CanInteract(lwl::Instance hero, double reach) {
    const lwl::Value hx = hero[x], hy = hero[y];
    const lwl::Value found =
        collision_rectangle(hx + 3, hy + 3, hx + 10, hy + 16, game_idx::obj_par_interactable, 1, 1);
    if (found > 0 && lwl::Target(found)[interactable] == 1) return true;
    if (!(lwl::Target(game_idx::obj_hero)[image_yscale] == 1)) return false;
    if (!Holds(place_meeting(hx, hy + reach, game_idx::obj_elevader))) return false;
    if (!(hy > lwl::Target(instance_nearest(hx, hy, game_idx::obj_elevader))[y])) return false;
    return lwl::Target(instance_nearest(hx, hy, game_idx::obj_elevader))[speed] == 0;
}

// The interaction prompt in the middle of the screen, by the input in use.
void DrawPrompt(lwl::Instance self) {
    game_objects::WithEach("lwl_Object_obj_control_Draw_64", self, game_idx::obj_hero, [](lwl::Instance hero) {
        if (!CanInteract(hero, 1)) return;
        game_objects::WithEach("lwl_Object_obj_control_Draw_64", hero, game_idx::obj_control, [](lwl::Instance ctl) {
            lwl::Globals global;
            const lwl::Value w = global[width], h = global[height];
            if (global[gamepad_go] == 0) {
                if (OnAndroid()) draw_text(w / 2 - 70, h / 2, ctl[str_press_interact]);
                else draw_text(w / 2 - 100, h / 2, ctl[str_mouse_interact]);
            } else {
                draw_text(w / 2 - 70, h / 2, ctl[str_gp_interact]);
                draw_sprite(global[spr_gp_buttons_current], 3, w / 2, h / 2 + 15);
            }
        });
    });
}

}  // namespace game_hud
