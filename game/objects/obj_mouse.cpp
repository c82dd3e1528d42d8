// obj_mouse: the menu pointer. Its x and y (GUI pixels) are what every menu
// tests. It follows the real mouse while the mouse drives it (mouse_mode 0),
// hands over to the keyboard when a cursor key is held in a menu
// (mouse_mode 1) and takes the pointer back once the mouse moves on both
// axes. In the GUI-end pass it draws the pointer and, over a button, the
// select prompt (the select key's name, or the pad's first face button).
#include "game/indices.h"
#include "../scripts/os_type.h"
#include "world/game_api.h"

LWL_VAR(has_keys);
LWL_VAR(mouse_mode);
LWL_VAR(item_is_locked);
LWL_VAR(button_hover);
LWL_VAR(os_draw_custom_cursor);
LWL_VAR(should_hide_android_cursor);
LWL_VAR(first_frame);
LWL_VAR(cursor_x);
LWL_VAR(cursor_y);
LWL_VAR(xold);
LWL_VAR(yold);
LWL_VAR(str_key_select);
LWL_VAR(visible);
LWL_VAR(room);
LWL_VAR(x);
LWL_VAR(y);
LWL_VAR(image_index);
LWL_VAR(input_mode);
LWL_VAR(gamepad_go);
LWL_VAR(touchscreen_is_connected);
LWL_VAR(spr_gp_buttons_current);
LWL_VAR(width);
LWL_VAR(height);
LWL_VAR(is_spanish);
// logb names the C library function here.
LWL_VAR_AS(log_open, "logb");

LWL_FUNC(device_keyboard);
LWL_FUNC(scr_os);
LWL_FUNC(device_mouse_x_to_gui_2);
LWL_FUNC(device_mouse_y_to_gui_2);
LWL_FUNC(keyboard_check_2);
LWL_FUNC(extension_stubfunc_real);
LWL_FUNC(instance_exists);
LWL_FUNC(place_meeting);
LWL_FUNC(draw_sprite);
LWL_FUNC(draw_text);
LWL_FUNC(draw_set_halign);

namespace {

constexpr int kOsAndroid = 4, kOsWinPhone = 7, kOsWin8Native = 9, kOsUwp = 18;
constexpr int kStoryRoom = 11;
constexpr int kCursorPicture = 13;  // the pointer
constexpr int kKeyCapPicture = 21;  // the key cap behind the select key's name
constexpr int fa_left = 0;

bool Android() { return game_scripts::OsType() == kOsAndroid; }

// Arrows, A S D W and keypad 2 4 6 8 hand the pointer to the keyboard.
bool CursorKeyHeld() {
    static constexpr int kDesktop[] = {37, 39, 38, 40, 65, 83, 68, 87, 98, 100, 102, 104};
    static constexpr int kAndroid[] = {37, 39, 38, 40, 29, 47, 32, 51, 146, 148, 150, 152};
    for (int k = 0; k < 12; ++k)
        if (keyboard_check_2(-1, (Android() ? kAndroid : kDesktop)[k]) > 0.5) return true;
    return false;
}

}  // namespace

LWL_OBJECT_EVENT(obj_mouse, Create, 0) {
    global[has_keys] = device_keyboard();
    self[mouse_mode] = 0;
    self[item_is_locked] = 0;
    self[button_hover] = 0;
    bool custom = true;
    if (Android())
        custom = false;
    else if (scr_os(kOsWinPhone) > 0.5)
        custom = false;
    else if ((scr_os(kOsWin8Native) > 0.5 || scr_os(kOsUwp) > 0.5) && global[touchscreen_is_connected] > 0.5)
        custom = false;
    self[os_draw_custom_cursor] = custom ? 1 : 0;
    self[should_hide_android_cursor] = 1;
    self[first_frame] = 1;
}

// Room start: the mouse's place now is the reference for "it moved".
LWL_OBJECT_EVENT(obj_mouse, Other, 4) {
    global[has_keys] = device_keyboard();
    self[visible] = self[room] == kStoryRoom ? 0 : 1;
    self[cursor_x] = device_mouse_x_to_gui_2(0);
    self[cursor_y] = device_mouse_y_to_gui_2(0);
    self[first_frame] = 1;
    self[str_key_select] = global[is_spanish] > 0.5 ? "Intro" : "Space";
}

LWL_OBJECT_EVENT(obj_mouse, Step, 1) { self[button_hover] = 0; }

LWL_OBJECT_EVENT(obj_mouse, Step, 0) {
    const lwl::Value mx = device_mouse_x_to_gui_2(0);
    const lwl::Value my = device_mouse_y_to_gui_2(0);
    const bool onScreen = mx > 0 || my > 0;

    // The mouse takes the pointer back once it moved on both axes.
    bool moved = !(self[first_frame] > 0.5) && onScreen && mx != self[cursor_x] && my != self[cursor_y];
    if (!moved && Android() && lwl::Value(self[mouse_mode]).int32() > 0 && extension_stubfunc_real() > 0.5)
        moved = true;
    if (moved) {
        self[mouse_mode] = 0;
        // Set directly: a mouse move is not a mode the settings file keeps.
        if (global[input_mode] == 1) global[input_mode] = 0;
    }
    self[first_frame] = 0;

    if (global[input_mode] == 0 && CursorKeyHeld() && !(instance_exists(game_idx::obj_hero) > 0.5)) {
        self[mouse_mode] = 1;
        if (!(self[os_draw_custom_cursor] > 0.5) && (self[x] < 2 || self[y] < 2)) {
            self[x] = global[width] / 2;
            self[y] = global[height] / 2;
            self[cursor_x] = self[x];
            self[cursor_y] = self[y];
        }
    }

    if (global[gamepad_go] == 0 && self[mouse_mode] == 0 && onScreen) {
        self[xold] = mx;
        self[yold] = my;
        self[x] = mx;
        self[y] = my;
        self[cursor_x] = self[x];
        self[cursor_y] = self[y];
    } else if (self[room] != kStoryRoom && global[gamepad_go] == 1) {
        self[visible] = 1;
    }
}

// End step: on Android the system pointer is shown while the mouse drives
// and hidden while keys or a pad do. Elsewhere the query answers 0.
LWL_OBJECT_EVENT(obj_mouse, Step, 2) {
    if (!Android() || !(extension_stubfunc_real() > 0.5)) return;
    if (!(self[should_hide_android_cursor] > 0.5) && self[mouse_mode] == 0 && global[input_mode] != 1) {
        extension_stubfunc_real(2);
        self[should_hide_android_cursor] = 1;
    } else if (lwl::Value(self[should_hide_android_cursor]).int32() > 0 &&
               (self[mouse_mode] == 1 || global[input_mode] == 1)) {
        extension_stubfunc_real(-1);
        self[should_hide_android_cursor] = 0;
    }
}

// Nothing in the room pass: the pointer is drawn in the GUI.
LWL_OBJECT_EVENT(obj_mouse, Draw, 0) {}

LWL_OBJECT_EVENT(obj_mouse, Draw, 75) {
    const bool driven = self[mouse_mode] == 1 || global[input_mode] == 1;
    const bool paused = instance_exists(game_idx::obj_pause) > 0.5;
    bool draw = driven && !paused;
    if (!draw)
        draw = lwl::Value(self[os_draw_custom_cursor]).int32() > 0 && !(global[input_mode] == 1 && paused);
    if (draw && driven && instance_exists(game_idx::obj_log_book) > 0.5 &&
        lwl::Target(game_idx::obj_log_book)[log_open] != 0)
        draw = false;
    if (!draw) return;

    draw_sprite(kCursorPicture, self[image_index], self[x], self[y]);
    const bool over = lwl::Value(self[button_hover]).int32() > 0 ||
                      place_meeting(self[x], self[y], game_idx::obj_par_menu_item) > 0.5 ||
                      place_meeting(self[x], self[y], game_idx::obj_log_book) > 0.5 ||
                      place_meeting(self[x], self[y], game_idx::obj_key_option) > 0.5;
    if (!over) {
        self[item_is_locked] = 1;
        return;
    }
    if (self[item_is_locked] > 0.5) return;
    if (global[gamepad_go] > 0.5) {
        draw_sprite(global[spr_gp_buttons_current], 0, self[x] + 48, self[y] + 16);
    } else if (self[mouse_mode] > 0.5) {
        draw_set_halign(fa_left);
        draw_sprite(kKeyCapPicture, 0, self[x] + 32, self[y]);
        draw_text(self[x] + 39, self[y] + 2, self[str_key_select]);
    }
}
