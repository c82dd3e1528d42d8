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
LWL_VAR(sprite_index);
LWL_VAR(view_yview);
LWL_VAR(view_hview);

LWL_FUNC(draw_text);
LWL_FUNC(draw_sprite);
LWL_FUNC(collision_rectangle);
LWL_FUNC(place_meeting);
LWL_FUNC(instance_nearest);
LWL_FUNC(string_height);
LWL_FUNC(string_width);
LWL_FUNC(draw_set_alpha);
LWL_FUNC(draw_rectangle_color);
LWL_FUNC(sprite_get_yoffset);

namespace game_hud {

// Room between the prompt's text and the ends of the band under it.
constexpr double kPromptPad = 6;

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

// Where a prompt of `text` starts down the screen: the middle, or higher
// where the middle would put it over the hero (the view follows him, so his
// head is about at the middle), its last line then 6 px above his head; a
// head too near the top for that leaves it in the middle, clear of him.
lwl::Value PromptTop(lwl::Instance hero, lwl::Value h, const lwl::Value& text) {
    const lwl::Value vy = hero[view_yview][0], vh = hero[view_hview][0];
    const lwl::Value head = hero[y] - sprite_get_yoffset(hero[sprite_index]);
    const lwl::Value headOnScreen = (head - vy) * h / vh;
    const lwl::Value above = headOnScreen - string_height(text) - 6;
    return above < h / 2 && above >= 0 ? above : h / 2;
}

// The interaction prompt in the middle of the screen, by the input in use.
void DrawPrompt(lwl::Instance self) {
    game_objects::WithEach("lwl_Object_obj_control_Draw_64", self, game_idx::obj_hero, [](lwl::Instance hero) {
        if (!CanInteract(hero, 1)) return;
        game_objects::WithEach("lwl_Object_obj_control_Draw_64", hero, game_idx::obj_control, [hero](lwl::Instance ctl) {
            lwl::Globals global;
            const lwl::Value w = global[width], h = global[height];
            const bool pad = !(global[gamepad_go] == 0);
            lwl::Value text = ctl[str_mouse_interact];
            double left = 100;
            if (pad || OnAndroid()) {
                text = pad ? ctl[str_gp_interact] : ctl[str_press_interact];
                left = 70;
            }
            const lwl::Value top = PromptTop(hero, h, text);
            // A dark band under the line, so the level behind it (a starry
            // sky, leaves, acorns) never shows among its letters.
            draw_set_alpha(0.6);
            draw_rectangle_color(w / 2 - left - kPromptPad, top - 2, w / 2 - left + string_width(text) + kPromptPad,
                                 top + string_height(text) + 2, 0, 0, 0, 0, 0);
            draw_set_alpha(1);
            draw_text(w / 2 - left, top, text);
            // The controller's button goes into the gap of the text's spaces.
            if (pad) draw_sprite(global[spr_gp_buttons_current], 3, w / 2, top + 15);
        });
    });
}

}  // namespace game_hud
