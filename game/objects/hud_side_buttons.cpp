// The HUD's left column (Gear in the box layout, Help, Pause, the
// Show/Hide Controls button) with the pad's pictures and the acorn counter,
// the button boxes and the fade near the top of the room, and the switching
// of the touch controls by the devices.
#include "hud.h"

#include "game/indices.h"
#include "world/game_api.h"

LWL_VAR(y);
LWL_VAR(room);
LWL_VAR(has_keys);
LWL_VAR(touchscreen_is_connected);
LWL_VAR(str_gear);
LWL_VAR(str_help);
LWL_VAR(str_pause);
LWL_VAR(str_hide_controls);
LWL_VAR(str_show_controls);
LWL_VAR(gamepad_go);
LWL_VAR(touch_cons);
LWL_VAR(spr_gp_buttons_current);
LWL_VAR(gear);
LWL_VAR(touch_alpha);
LWL_VAR(input_mode);
LWL_VAR(gp);
LWL_VAR(achorn);

LWL_FUNC(instance_exists);
LWL_FUNC(draw_set_alpha);
LWL_FUNC(draw_rectangle_color);
LWL_FUNC(draw_text);
LWL_FUNC(draw_sprite_ext);
LWL_FUNC(draw_text_ext);
LWL_FUNC(device_mouse_check_button_pressed);
LWL_FUNC(device_mouse_x_to_gui_2);
LWL_FUNC(device_mouse_y_to_gui_2);
LWL_FUNC(scr_toggle_touch_cons);
LWL_FUNC(scr_using_am_controller);
LWL_FUNC(extension_stubfunc_real);

namespace game_hud {

void ButtonBox(double l, double t, double r, double b, double top, double bottom) {
    draw_rectangle_color(l, t, r, b, c_black, c_black, c_black, c_black, 0);
    draw_rectangle_color(l + 3, t + 3, r - 3, b - 3, top, top, bottom, bottom, 0);
}

namespace {

// The first hero's y, or nothing without a hero.
bool HeroY(lwl::Value* out) {
    if (!(instance_exists(game_idx::obj_hero) > 0.5)) return false;
    *out = lwl::Target(game_idx::obj_hero)[y];
    return true;
}

}  // namespace

void FadeByHero(lwl::Globals global, bool keepVisible) {
    lwl::Value hy;
    if (HeroY(&hy) && hy < 100) {
        const lwl::Value a = global[touch_alpha] * hy / 100;
        if (!keepVisible || a > 0.1) draw_set_alpha(a);
        else draw_set_alpha(0.1);
    } else {
        draw_set_alpha(global[touch_alpha]);
    }
}

// The touch controls switched by the devices: the Show/Hide tap, on for a
// touch screen without keys, Android's keyboard, off while a pad is in use.
void SwitchTouchControls(lwl::Globals global) {
    const bool android = OnAndroid();
    const bool touch = Holds(global[touchscreen_is_connected]);
    const bool keys = Holds(global[has_keys]);
    if (!android && touch && keys && device_mouse_x_to_gui_2(0) < 83 && device_mouse_x_to_gui_2(0) > 2 &&
        device_mouse_y_to_gui_2(0) < 243 && device_mouse_y_to_gui_2(0) > 192 &&
        Holds(device_mouse_check_button_pressed(0, 1)))
        scr_toggle_touch_cons();
    if (touch && !keys && global[touch_cons] == 0 && global[gamepad_go] == 0) scr_toggle_touch_cons();
    if (android && touch && keys) {
        lwl::Value ext = 0;
        if (android) ext = extension_stubfunc_real();
        if ((global[touch_cons] == 1 && (ext == 2 || global[input_mode] == 0)) ||
            (global[touch_cons] == 0 && ext == 1 && !(global[input_mode] == 0)))
            scr_toggle_touch_cons();
    }
    if (global[gamepad_go] == 1) global[touch_cons] = 0;
}

// The column at the left edge (Gear in the box layout, Help, Pause), the
// pad's button pictures beside it, the Show/Hide Controls button on touch
// screens with keys, and the space-acorn counter.
void DrawSideButtons(lwl::Instance self, lwl::Globals global, bool isBox) {
    FadeByHero(global, false);
    if (isBox) {
        ButtonBox(2, 18, 83, 69, c_blue, c_dark_blue);
        draw_text(10, 26, self[str_gear]);
    }
    ButtonBox(2, 76, 83, 127, c_blue, c_dark_blue);
    draw_text(10, 84, self[str_help]);
    ButtonBox(2, 134, 83, 185, c_blue, c_dark_blue);
    draw_text(10, 142, self[str_pause]);
    if (global[gamepad_go] > 0.5) {
        const lwl::Value pad = global[spr_gp_buttons_current];
        if (isBox) draw_sprite_ext(pad, 8, 70, 63, 2, 2, 0, c_white, 1);
        draw_sprite_ext(pad, 2, 73, 114, 1, 1, 0, c_white, 1);
        draw_sprite_ext(pad, scr_using_am_controller(global[gp]) > 0.5 ? 11 : 5, 90, 175, 2, 2, 0, c_white, 1);
    }
    double acornY = 212;
    if (!OnAndroid() && Holds(global[has_keys]) && Holds(global[touchscreen_is_connected]) &&
        global[gamepad_go] == 0) {
        ButtonBox(2, 192, 83, 243, c_blue, c_dark_blue);
        draw_text_ext(7, 196, global[touch_cons] > 0.5 ? self[str_hide_controls] : self[str_show_controls], 17,
                      200);
        acornY = 270;
    }
    draw_sprite_ext(game_idx::spr_acorn_icon, 0, 25, acornY, 4, 4, 30, c_white, 1);
    draw_set_alpha(1);
    draw_text(55, acornY, global[achorn]);
}

}  // namespace game_hud
