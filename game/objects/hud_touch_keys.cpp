// The HUD's on-screen touch keys.
#include "hud.h"

#include "game/indices.h"
#include "with_each.h"
#include "world/game_api.h"

// Turns each key's stored screen fractions into a pixel box, then paints a black frame, a blue
// face and a label or arrow on it. The walking keys depend on nothing, Use on the equipped tool
// alone, while Interact and Down are decided inside a loop over the heroes, so without a hero
// neither appears. Only drawing happens here; no press is read.
LWL_VAR(x);
LWL_VAR(y);
LWL_VAR(width);
LWL_VAR(height);
LWL_VAR(touch_size);
LWL_VAR(left_touch_x);
LWL_VAR(left_touch_y);
LWL_VAR(right_touch_x);
LWL_VAR(right_touch_y);
LWL_VAR(up_touch_x);
LWL_VAR(up_touch_y);
LWL_VAR(down_touch_x);
LWL_VAR(down_touch_y);
LWL_VAR(use_touch_x);
LWL_VAR(use_touch_y);
LWL_VAR(interact_touch_x);
LWL_VAR(interact_touch_y);
LWL_VAR(is_spanish);
LWL_VAR(equip);
LWL_VAR(str_use);
LWL_VAR(str_interact);

LWL_FUNC(draw_set_alpha);
LWL_FUNC(draw_set_halign);
LWL_FUNC(draw_set_valign);
LWL_FUNC(draw_rectangle_color);
LWL_FUNC(draw_text);
LWL_FUNC(draw_text_transformed);
LWL_FUNC(draw_sprite);
LWL_FUNC(collision_point);

namespace game_hud {

namespace {

// One touch key's box from its stored fractions: left, top and size.
struct KeyBox {
    lwl::Value x, y, w, h;
    lwl::Value cx() const { return x + w / 2; }
    lwl::Value cy() const { return y + h / 2; }
};
KeyBox TouchKeyBox(lwl::Globals global, lwl::Var& fx, lwl::Var& fy) {
    const lwl::Value size = global[touch_size];
    return {global[fx] * global[width], global[fy] * global[height], 75 * size, 50 * size};
}
void KeyFrame(const KeyBox& k) {
    draw_rectangle_color(k.x - 3, k.y - 3, k.x + k.w + 3, k.y + k.h + 3, c_black, c_black, c_black, c_black, 0);
}
void KeyFace(const KeyBox& k) {
    draw_rectangle_color(k.x, k.y, k.x + k.w, k.y + k.h, c_blue, c_blue, c_dark_blue, c_dark_blue, 0);
}

// The tools whose use the Use key carries.
bool UseKeyTool(const lwl::Value& tool) {
    // Tool 2 is left out because it brings up the Down key instead, and then only in water.
    for (int t : {0, 1, 3, 4, 8, 9, 11, 12, 13, 14, 16, 17, 18, 19})
        if (tool == t) return true;
    return false;
}

}  // namespace

// The six touch keys: left, right and up always, Use for the tools that
// need it, Interact where the prompt would show (an elevator within 5 px),
// Down with the Jetpack or the mask in water.
void DrawTouchKeys(lwl::Instance self, lwl::Globals global) {
    const KeyBox left = TouchKeyBox(global, left_touch_x, left_touch_y);
    const KeyBox right = TouchKeyBox(global, right_touch_x, right_touch_y);
    const KeyBox up = TouchKeyBox(global, up_touch_x, up_touch_y);
    // All three frames go down before any face, so the 3-pixel border of one key cannot cover the
    // face of a close neighbour.
    KeyFrame(left);
    KeyFrame(right);
    KeyFrame(up);
    KeyFace(left);
    KeyFace(right);
    KeyFace(up);
    // Centres text both ways on the given point, which is why labels are placed at cx and cy. The
    // setting outlasts this function, so it is put back to 0 below.
    draw_set_halign(1);
    draw_set_valign(1);
    if (UseKeyTool(global[equip])) {
        const KeyBox use = TouchKeyBox(global, use_touch_x, use_touch_y);
        KeyFrame(use);
        KeyFace(use);
        draw_text(use.cx(), use.cy(), self[str_use]);
    }
    game_objects::WithEach("lwl_Object_obj_control_Draw_64", self, game_idx::obj_hero, [](lwl::Instance hero) {
        lwl::Globals global;
        if (CanInteract(hero, 5)) {
            // The label belongs to the control object, so the loop switches to it. The lambdas
            // capture nothing and fetch their own global.
            game_objects::WithEach("lwl_Object_obj_control_Draw_64", hero, game_idx::obj_control, [](lwl::Instance ctl) {
                lwl::Globals global;
                const KeyBox k = TouchKeyBox(global, interact_touch_x, interact_touch_y);
                KeyFrame(k);
                KeyFace(k);
                // The Spanish label shrinks to 0.8 on keys narrower than 97.5 pixels (75 * 1.3).
                if (global[is_spanish] > 0.5 && global[touch_size] < 1.3)
                    draw_text_transformed(k.cx(), k.cy(), ctl[str_interact], 0.8, 0.8, 0);
                else
                    draw_text(k.cx(), k.cy(), ctl[str_interact]);
            });
        }
        // collision_point gives an instance id or a negative number for no hit, hence the test
        // above 0.
        const bool down = global[equip] == kJetpack ||
                          (global[equip] == 2 &&
                           collision_point(hero[x], hero[y], game_idx::obj_water, 1, 1) > 0);
        if (down) {
            game_objects::WithEach("lwl_Object_obj_control_Draw_64", hero, game_idx::obj_control, [](lwl::Instance) {
                lwl::Globals global;
                const KeyBox k = TouchKeyBox(global, down_touch_x, down_touch_y);
                KeyFrame(k);
                KeyFace(k);
                draw_sprite(game_idx::spr_touch_arrows, 3, k.cx(), k.cy());
            });
        }
    });
    draw_set_valign(0);
    draw_set_halign(0);
    // Arrows come after the faces, which would otherwise hide them.
    draw_sprite(game_idx::spr_touch_arrows, 0, left.cx(), left.cy());
    draw_sprite(game_idx::spr_touch_arrows, 1, right.cx(), right.cy());
    draw_sprite(game_idx::spr_touch_arrows, 2, up.cx(), up.cy());
    draw_set_alpha(1);
}

}  // namespace game_hud
