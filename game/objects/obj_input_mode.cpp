// obj_input_mode: decides whether the keyboard and mouse (0), a gamepad (1)
// or touch (2) drives the game, and keeps the pad bookkeeping every other
// object polls: the number of pad slots, the current pad, the touch-screen
// flag and the pads' button layouts (matched again at every begin step).
// A step's tests may pass through several modes; the settings file is
// written once, and only when the mode the step ends with is new.
#include "game/indices.h"
#include "../scripts/os_type.h"
#include "world/game_api.h"

LWL_VAR(input_mode);
LWL_VAR(touchscreen_is_connected);
LWL_VAR(gamepad_devices);
LWL_VAR(gp);
LWL_VAR(spr_gp_buttons_current);
LWL_VAR(old_gamepad_count);
LWL_VAR(gp_face1_2);
LWL_VAR(gp_face2_2);
LWL_VAR(gp_face3_2);
LWL_VAR(gp_face4_2);
LWL_VAR(gp_padl_2);
LWL_VAR(gp_padd_2);
LWL_VAR(gp_padr_2);
LWL_VAR(gp_padu_2);
LWL_VAR(gp_select_2);
LWL_VAR(gp_start_2);
LWL_VAR(gp_axislh_2);
LWL_VAR(gp_axislv_2);
LWL_VAR(gp_axisrh_2);
LWL_VAR(gp_axisrv_2);

LWL_FUNC(device_touch);
LWL_FUNC(gamepad_is_supported_2);
LWL_FUNC(gamepad_is_connected_2);
LWL_FUNC(gamepad_button_check_2);
LWL_FUNC(gamepad_axis_value_2);
LWL_FUNC(device_gamepad_last);
LWL_FUNC(extension_stubfunc_real);
LWL_FUNC(scr_remap_gamepads);
LWL_FUNC(scr_set_current_gamepad);
LWL_FUNC(scr_change_input_mode);
LWL_FUNC(keyboard_check_2);
LWL_FUNC(device_mouse_check_button);
LWL_FUNC(device_mouse_check_button_released);
LWL_FUNC(is_array);
LWL_FUNC(max);
LWL_FUNC_AS(abs_, "abs");

namespace {

constexpr int kOsMacOsX = 1;
constexpr int kOsAndroid = 4;
constexpr int mb_left = 1;
constexpr double kDeadZone = 0.35;

bool Android() { return game_scripts::OsType() == kOsAndroid; }

// The fixed keys (never the remappable ones) that hand the game to the
// keyboard, in the order they are asked: space, Enter (twice; keypad Enter
// on Android), A, left, S, down, D, right, W, up, Z, X, Escape, Backspace,
// keypad 2, 4, 6, 8.
bool FixedKeyHeld() {
    static constexpr int kDesktop[] = {32, 13, 13, 65, 37, 83, 40, 68, 39, 87, 38, 90, 88, 27, 8, 98, 100, 102, 104};
    static constexpr int kAndroid[] = {62, 66, 160, 29, 37, 47, 40, 32, 39, 51, 38, 54, 52, 111, 67, 146, 148, 150, 152};
    const int* keys = Android() ? kAndroid : kDesktop;
    for (int k = 0; k < 19; ++k)
        if (keyboard_check_2(-1, keys[k]) > 0.5) return true;
    return false;
}

// A face, d-pad, select or start button held, a left stick (or, on macOS,
// a right stick) pushed past the dead zone. Shoulders and triggers do not count.
bool PadActive(lwl::Globals global, const lwl::Value& slot) {
    const int k = slot.int32();
    for (const lwl::Var* table : {&gp_face1_2, &gp_face2_2, &gp_face3_2, &gp_face4_2, &gp_padl_2, &gp_padd_2,
                                   &gp_padr_2, &gp_padu_2, &gp_select_2, &gp_start_2})
        if (gamepad_button_check_2(slot, global[*table][k]) > 0.5) return true;
    auto deflected = [&](const lwl::Var& axis) { return abs_(gamepad_axis_value_2(slot, global[axis][k])) > kDeadZone; };
    if (deflected(gp_axislh_2) || deflected(gp_axislv_2)) return true;
    if (game_scripts::OsType() == kOsMacOsX && (deflected(gp_axisrh_2) || deflected(gp_axisrv_2))) return true;
    return false;
}

}  // namespace

LWL_OBJECT_EVENT(obj_input_mode, Create, 0) {
    if (game_scripts::OsType() == kOsMacOsX) self[old_gamepad_count] = 0;
    global[touchscreen_is_connected] = device_touch();
    global[input_mode] = global[touchscreen_is_connected] > 0.5 ? 2 : 0;
    global[spr_gp_buttons_current] = game_idx::spr_gp_buttons_generic;
    global[gp] = -1;
}

// Begin step: the pad slots to poll, the touch screen, the pads' layouts.
LWL_OBJECT_EVENT(obj_input_mode, Step, 1) {
    if (gamepad_is_supported_2() > 0.5)
        global[gamepad_devices] = max(device_gamepad_last() + 1, 1);
    else
        global[gamepad_devices] = 1;
    global[touchscreen_is_connected] = device_touch();
    if (Android()) extension_stubfunc_real();
    scr_remap_gamepads();
}

LWL_OBJECT_EVENT(obj_input_mode, Step, 0) {
    // Each test sees the mode the earlier ones left; the result is applied
    // (and stored) once at the end.
    const lwl::Value start = global[input_mode];
    lwl::Value mode = start;
    if (mode != 0 && FixedKeyHeld()) mode = 0;
    if (mode != 1 && gamepad_is_supported_2() > 0.5 && is_array(global[gp_face1_2]) > 0.5) {
        for (lwl::Value i = 0; i < global[gamepad_devices]; ++i) {
            if (PadActive(global, i)) {
                scr_set_current_gamepad(i);
                mode = 1;
                break;
            }
        }
    }
    for (int device = 0; device < 2; ++device) {
        if (device_mouse_check_button(device, mb_left) > 0.5 ||
            device_mouse_check_button_released(device, mb_left) > 0.5) {
            mode = global[touchscreen_is_connected] > 0.5 ? 2 : 0;
            break;
        }
    }
    if (mode != start) scr_change_input_mode(mode);
}

// End step: a current pad that is gone is current no longer.
LWL_OBJECT_EVENT(obj_input_mode, Step, 2) {
    if (gamepad_is_supported_2() > 0.5 && global[gp] + 1 > 1e-10 && !(gamepad_is_connected_2(global[gp]) > 0.5))
        global[gp] = -1;
}
