// The bottom of the game's input layer: the gamepad and keyboard wrappers
// (each hands its arguments to the built-in of the same name), the devices
// a platform has, the input mode, key names and the mouse-to-GUI wrappers.
#include <cmath>
#include <cstring>

#include "platform/input_checks.h"
#include "os_type.h"
#include "world/game_api.h"

LWL_VAR(input_mode);


LWL_FUNC(gamepad_axis_value);
LWL_FUNC(gamepad_axis_count);
LWL_FUNC(gamepad_button_check);
LWL_FUNC(gamepad_button_check_pressed);
LWL_FUNC(gamepad_button_check_released);
LWL_FUNC(gamepad_button_count);
LWL_FUNC(gamepad_get_description);
LWL_FUNC(gamepad_get_device_count);
LWL_FUNC(gamepad_is_supported);
LWL_FUNC(gamepad_is_connected);
LWL_FUNC(gamepad_set_button_threshold);
LWL_FUNC(keyboard_check_pressed);
LWL_FUNC(keyboard_check_released);
LWL_FUNC(device_mouse_x_to_gui);
LWL_FUNC(device_mouse_y_to_gui);
LWL_FUNC(win8_device_touchscreen_available);
LWL_FUNC(extension_stubfunc_real);

LWL_FUNC(gamepad_is_supported_2);
LWL_FUNC(gamepad_get_device_count_2);
LWL_FUNC(gamepad_is_connected_2);
LWL_FUNC(open_savefile);
LWL_FUNC(ini_write_real2);
LWL_FUNC(close_savefile);

// ---- Gamepad wrappers: the built-in's answer, copied ----

LWL_SCRIPT(gamepad_axis_value_2) { return gamepad_axis_value(args[0], args[1]); }
LWL_SCRIPT(gamepad_axis_count_2) { return gamepad_axis_count(args[0]); }
LWL_SCRIPT(gamepad_button_check_2) { return gamepad_button_check(args[0], args[1]); }
LWL_SCRIPT(gamepad_button_check_pressed_2) { return gamepad_button_check_pressed(args[0], args[1]); }
LWL_SCRIPT(gamepad_button_check_released_2) { return gamepad_button_check_released(args[0], args[1]); }
LWL_SCRIPT(gamepad_button_count_2) { return gamepad_button_count(args[0]); }
LWL_SCRIPT(gamepad_get_description_2) { return gamepad_get_description(args[0]); }
LWL_SCRIPT(gamepad_get_device_count_2) { return gamepad_get_device_count(); }
LWL_SCRIPT(gamepad_is_supported_2) { return gamepad_is_supported(); }
LWL_SCRIPT(gamepad_is_connected_2) { return gamepad_is_connected(args[0]); }
LWL_SCRIPT(gamepad_set_button_threshold_2) {
    gamepad_set_button_threshold(args[0], args[1]);
    return 0;
}

// ---- Keyboard wrappers: the keyboard number (argument0) is never read ----

// The key is truncated toward zero; keys outside 0-255 are never held.
LWL_SCRIPT(keyboard_check_2) {
    const double key = args[1].real();
    const bool inRange = std::isfinite(key) && key > -2147483649.0 && key < 2147483648.0;
    return KeyboardCheck(inRange ? static_cast<int32_t>(std::trunc(key)) : -1) ? 1 : 0;
}
LWL_SCRIPT(keyboard_check_pressed_2) { return keyboard_check_pressed(args[1]); }
LWL_SCRIPT(keyboard_check_released_2) { return keyboard_check_released(args[1]); }
LWL_SCRIPT(keyboard_connected_2) { return 0; }
LWL_SCRIPT(keyboard_get_description_2) { return ""; }
LWL_SCRIPT(keyboard_get_id_2) { return -1; }
LWL_SCRIPT(keyboard_get_count_2) { return 1; }

// ---- Devices ----

namespace {
constexpr int kOsAndroid = 4, kOsWinPhone = 7, kOsWin8Native = 9, kOsUwp = 18;
bool IsOs(int os) { return game_scripts::OsType() == os; }
}  // namespace

LWL_SCRIPT(device_touch) {
    if (IsOs(kOsWinPhone)) return 1;
    if (IsOs(kOsWin8Native) && win8_device_touchscreen_available()) return 1;
    if (IsOs(kOsAndroid) && extension_stubfunc_real()) return 1;
    if (IsOs(kOsUwp) && win8_device_touchscreen_available()) return 1;
    return 0;
}

LWL_SCRIPT(device_keyboard) {
    if (IsOs(kOsWinPhone)) return 0;
    if (IsOs(kOsAndroid)) return extension_stubfunc_real() ? 1 : 0;
    return 1;
}

// The highest connected pad slot, or -1. Each free slot moves the end of the
// scan one slot on, up to slot 32.
LWL_SCRIPT(device_gamepad_last) {
    if (!gamepad_is_supported_2()) return -1;
    const lwl::Value count = gamepad_get_device_count_2();
    if (!(count > 0)) return -1;
    lwl::Value last = -1;
    lwl::Value skipped = 0;
    for (lwl::Value slot = 0; slot < count + skipped; ++slot) {
        if (gamepad_is_connected_2(slot))
            last = slot;
        else
            ++skipped;
        if (slot >= 32) break;
    }
    return last;
}

// Sets the input mode; a changed mode is also kept in the settings file.
LWL_SCRIPT(scr_change_input_mode) {
    if (global[input_mode] != args[0]) {
        open_savefile("Voidtrekker_Temp");
        ini_write_real2("options", "InputMode", args[0]);
        close_savefile(1);
    }
    global[input_mode] = args[0];
    return 0;
}

// A key name as the save slots store bindings -> the key code, or -1.
LWL_SCRIPT(scr_get_key) {
    struct Row {
        const char* name;
        int android, other;
    };
    static constexpr Row kKeys[] = {
        {"A", 29, 65},  {"B", 30, 66},  {"C", 31, 67},  {"D", 32, 68},  {"E", 33, 69},      {"F", 34, 70},
        {"G", 35, 71},  {"H", 36, 72},  {"I", 37, 73},  {"J", 38, 74},  {"K", 39, 75},      {"L", 40, 76},
        {"M", 41, 77},  {"N", 42, 78},  {"O", 43, 79},  {"P", 44, 80},  {"Q", 45, 81},      {"R", 46, 82},
        {"S", 47, 83},  {"T", 48, 84},  {"U", 49, 85},  {"V", 50, 86},  {"W", 51, 87},      {"X", 52, 88},
        {"Y", 53, 89},  {"Z", 54, 90},  {"SPACE", 62, 32}, {"SHIFT", 59, 16}, {"ENTER", 66, 13},
        {"CONTROL", 113, 17}};
    const lwl::Value name = args[0];
    if (name.kind() != VALUE_STRING || name.text() == nullptr) return -1;
    for (const Row& row : kKeys)
        if (std::strcmp(row.name, name.text()) == 0) return IsOs(kOsAndroid) ? row.android : row.other;
    return -1;
}

LWL_SCRIPT(device_mouse_x_to_gui_2) { return device_mouse_x_to_gui(args[0]); }
LWL_SCRIPT(device_mouse_y_to_gui_2) { return device_mouse_y_to_gui(args[0]); }

LWL_SCRIPT(scr_right_glitch) { return 0; }
LWL_SCRIPT(scr_YB_glitch) { return 0; }

