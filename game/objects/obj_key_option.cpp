// obj_key_option: a key cap of the settings screen's key page (its key name
// in `but_id`, from its creation code). Picked up with the mouse, or with a
// pick key under the menu cursor, it follows the pointer until it touches an
// action row; there it drops into the row's key slot, binds its key to the
// row's action and stores the binding in the slot, and pushes out the cap
// that held the row. One cap is carried at a time (the controller's `held`).
#include <string>

#include "game/indices.h"
#include "settings_slot.h"
#include "../scripts/os_type.h"
#include "world/game_api.h"

LWL_VAR(image_speed);
LWL_VAR(image_index);
LWL_VAR(depth);
LWL_VAR(placed);
LWL_VAR(held);
LWL_VAR(set);
LWL_VAR(mouse_on);
LWL_VAR(but_id);
LWL_VAR(str_space);
LWL_VAR(str_shift);
LWL_VAR(str_enter);
LWL_VAR(str_control);
LWL_VAR(is_spanish);
LWL_VAR(item_is_locked);
LWL_VAR(profile);
LWL_VAR(key_use);
LWL_VAR(key_interact);
LWL_VAR(key_gear_menu);
LWL_VAR(mouse_x);
LWL_VAR(mouse_y);
LWL_VAR(xstart);
LWL_VAR(ystart);
LWL_VAR(x);
LWL_VAR(y);

LWL_FUNC(event_inherited);
LWL_FUNC(event_user);
LWL_FUNC(place_meeting);
LWL_FUNC(keyboard_check_2);
LWL_FUNC(keyboard_check_released_2);
LWL_FUNC(device_mouse_check_button);
LWL_FUNC(device_mouse_check_button_pressed);
LWL_FUNC(device_mouse_check_button_released);
LWL_FUNC(scr_get_key);
LWL_FUNC(open_savefile);
LWL_FUNC(ini_write_real2);
LWL_FUNC(ini_write_string);
LWL_FUNC(close_savefile);
LWL_FUNC(draw_self);
LWL_FUNC(draw_text);
LWL_FUNC(draw_text_transformed);

namespace {

constexpr int kOsAndroid = 4;
constexpr int mb_left = 1;

bool Android() { return game_scripts::OsType() == kOsAndroid; }

lwl::Target Control() { return lwl::Target(game_idx::obj_settings_control); }
lwl::Target Cursor() { return lwl::Target(game_idx::obj_mouse); }

// Space, Enter, Z (and keypad Enter on Android), first answer wins.
template <class Check>
bool PickKey(Check check) {
    if (check(-1, Android() ? 62 : 32) > 0.5) return true;
    if (check(-1, Android() ? 66 : 13) > 0.5) return true;
    if (check(-1, Android() ? 54 : 90) > 0.5) return true;
    return Android() && check(-1, 160) > 0.5;
}
bool PickKeyHeld() {
    return PickKey([](int d, int k) { return keyboard_check_2(d, k); });
}
bool PickKeyReleased() {
    return PickKey([](int d, int k) { return keyboard_check_released_2(d, k); });
}

bool OnRow(lwl::Instance self) { return place_meeting(self[x], self[y], game_idx::obj_keyboard_act) > 0.5; }

void Carry(lwl::Instance self, const lwl::Value& px, const lwl::Value& py) {
    self[x] = px - 16;
    self[y] = py - 16;
    Control()[held] = 1;
    self[held] = 1;
}

// The code of a key name: the long keys are fixed, letters come from
// scr_get_key.
lwl::Value KeyCode(const lwl::Value& name) {
    const bool a = Android();
    if (name == lwl::Value("SPACE")) return a ? 62 : 32;
    if (name == lwl::Value("SHIFT")) return a ? 59 : 16;
    if (name == lwl::Value("ENTER")) return a ? 66 : 13;
    if (name == lwl::Value("CONTROL")) return a ? 113 : 17;
    return scr_get_key(name);
}

}  // namespace

LWL_OBJECT_EVENT(obj_key_option, Create, 0) {
    self[image_speed] = 0;
    self[placed] = 0;
    self[held] = 0;
    self[set] = 0;
    self[mouse_on] = 0;
    event_inherited();
    const bool es = global[is_spanish] > 0.5;
    self[str_space] = es ? "ESPACIO" : "SPACE";
    self[str_shift] = es ? "MAYÚS" : "SHIFT";
    self[str_enter] = es ? "INTRO" : "ENTER";
    self[str_control] = "CTRL";
}

LWL_OBJECT_EVENT(obj_key_option, Step, 0) {
    if (self[set] == 1 && !OnRow(self)) self[set] = 0;
    if (place_meeting(self[x], self[y], game_idx::obj_mouse) > 0.5) {
        self[mouse_on] = 1;
        Cursor()[item_is_locked] = 0;
    } else {
        self[mouse_on] = 0;
    }
    if (self[mouse_on] == 1 && self[placed] == 0 && PickKeyHeld() && (Control()[held] == 0 || self[held] == 1) &&
        !OnRow(self))
        Carry(self, Cursor()[x], Cursor()[y]);
    if (self[placed] == 0 && self[held] == 1 && PickKeyHeld() && !OnRow(self)) Carry(self, Cursor()[x], Cursor()[y]);
    if ((Control()[held] != 0 || self[held] != 0) && PickKeyReleased()) {
        Control()[held] = 0;
        self[held] = 0;
    }
}

// The drop on a row (other): into its key slot, bound and stored once.
LWL_OBJECT_EVENT(obj_key_option, Collision, 92) {
    if (self[set] != 0) return;
    const bool slot = settings_slot::Chosen(global[profile]);
    if (slot) open_savefile(settings_slot::FileName(global[profile]));
    self[x] = other[x] + 82;
    self[y] = other[y] + 5;
    const lwl::Value row = other[but_id];
    lwl::Var* binding = nullptr;
    const char* key = nullptr;
    if (row == lwl::Value("Use#Tool")) {
        binding = &key_use;
        key = "key_use";
    } else if (row == lwl::Value("Interact")) {
        binding = &key_interact;
        key = "key_interact";
    } else if (row == lwl::Value("Gear Menu")) {
        binding = &key_gear_menu;
        key = "key_gear_menu";
    }
    if (binding != nullptr) {
        global[*binding][0] = KeyCode(self[but_id]);
        global[*binding][1] = self[but_id];
        if (slot) {
            ini_write_real2("options", (std::string(key) + "0").c_str(), global[*binding][0]);
            ini_write_string("options", (std::string(key) + "1").c_str(), global[*binding][1]);
        }
    }
    if (slot) close_savefile(1);
    self[set] = 1;
}

// An unplaced cap dropped on a row pushes out the cap it overlaps there.
LWL_OBJECT_EVENT(obj_key_option, Collision, 93) {
    if (self[placed] == 0 && OnRow(self)) {
        other[x] = other[xstart];
        other[y] = other[ystart];
        other[placed] = 0;
        self[placed] = 1;
    }
}

// The mouse pick-up.
LWL_OBJECT_EVENT(obj_key_option, Other, 10) {
    if (self[placed] == 0 && (Control()[held] == 0 || self[held] == 1) && !OnRow(self))
        Carry(self, self[mouse_x], self[mouse_y]);
}

LWL_OBJECT_EVENT(obj_key_option, Draw, 76) {
    if (device_mouse_check_button_pressed(0, mb_left) > 0.5 &&
        place_meeting(self[x], self[y], game_idx::obj_mouse) > 0.5)
        event_user(0);
    if (self[placed] == 0 && self[held] == 1 && device_mouse_check_button(0, mb_left) > 0.5 && !OnRow(self))
        Carry(self, self[mouse_x], self[mouse_y]);
    if (device_mouse_check_button_released(0, mb_left) > 0.5) {
        Control()[held] = 0;
        self[held] = 0;
    }
}

LWL_OBJECT_EVENT(obj_key_option, Draw, 64) {
    self[depth] = self[held] == 1 ? -3 : -2;
    draw_self();
    const lwl::Value name = self[but_id];
    const lwl::Value es = global[is_spanish];
    if (name == lwl::Value("SPACE")) {
        self[image_index] = 1;
        draw_text_transformed(self[x] + 5 - 4 * es, self[y] + 5, self[str_space], 1 - 0.2 * es, 1 - 0.2 * es, 0);
    } else if (name == lwl::Value("SHIFT")) {
        self[image_index] = 1;
        draw_text_transformed(self[x] + 5, self[y] + 5, self[str_shift], 1 - 0.1 * es, 1 - 0.1 * es, 0);
    } else if (name == lwl::Value("ENTER")) {
        self[image_index] = 1;
        draw_text(self[x] + 5, self[y] + 5, self[str_enter]);
    } else if (name == lwl::Value("CONTROL")) {
        self[image_index] = 1;
        draw_text(self[x] + 5, self[y] + 5, self[str_control]);
    } else {
        draw_text(self[x] + 5, self[y] + 5, name);
    }
}
