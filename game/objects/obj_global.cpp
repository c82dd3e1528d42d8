// obj_global: the game's one persistent controller, placed in rm_setup so it
// exists before the title's first frame. At creation it gives the game-wide
// globals their first values, sets the render state for the whole run, loads
// the chosen language from the settings file and fills the text tables in it.
// Then, for the whole run: the game's touch keys are ticked in the begin
// step, `gamepad_go` follows the input mode, `has_keys` is renewed at every
// room start (and every 30 steps on Android), and particle effects are
// removed when a room ends.
#include "fullscreen_choice.h"
#include "world/game_api.h"

LWL_VAR(gamepad_go);
LWL_VAR(dialogTime);
LWL_VAR(virtual_key_last);
LWL_VAR(is_spanish);
LWL_VAR(has_keys);
LWL_VAR(input_mode);
LWL_VAR(os_type);
LWL_VAR(alarm);
LWL_VAR(current_file);

LWL_FUNC(d3d_set_lighting);
LWL_FUNC(d3d_set_depth);
LWL_FUNC(d3d_set_hidden);
LWL_FUNC(d3d_set_perspective);
LWL_FUNC(d3d_set_zwriteenable);
LWL_FUNC(texture_set_repeat);
LWL_FUNC(open_savefile);
LWL_FUNC(ini_read_real);
LWL_FUNC(close_savefile);
LWL_FUNC(clamp);
// round names the C library function here.
LWL_FUNC_AS(round_value, "round");
LWL_FUNC(set_language);
LWL_FUNC(scr_log_book_strings_en);
LWL_FUNC(scr_log_book_strings_es);
LWL_FUNC(device_keyboard);
LWL_FUNC(virtual_key_tick);
LWL_FUNC(scr_destroy_particles);

namespace {

constexpr int kOsAndroid = 4;
// Steps between two keyboard checks on Android.
constexpr int kKeyboardCheckSteps = 30;

bool OnAndroid(lwl::Instance self) { return lwl::Value(self[os_type]) == kOsAndroid; }

// open_savefile names the file it opened in `current_file`; a call that
// opened nothing leaves it unset.
bool SettingsFileOpen(lwl::Globals global) {
    const uint32_t kind = lwl::Value(global[current_file]).kind();
    return kind != VALUE_UNSET && kind != VALUE_UNDEFINED;
}

}  // namespace

LWL_OBJECT_EVENT(obj_global, Create, 0) {
    global[gamepad_go] = 0;
    global[dialogTime] = 0;
    d3d_set_lighting(0);
    d3d_set_depth(0);
    d3d_set_hidden(0);
    d3d_set_perspective(0);
    d3d_set_zwriteenable(0);
    texture_set_repeat(0);
    global[virtual_key_last] = -1;
    fullscreen_choice::Start(self);

    // The stored language: -1 (none chosen yet), 0 English, 1 Spanish. A
    // missing file or key reads as -1; any other number is rounded and
    // clamped, so a damaged value still names a language.
    open_savefile("Voidtrekker_Temp");
    if (SettingsFileOpen(global)) {
        global[is_spanish] = clamp(round_value(ini_read_real("Info", "lang", -1)), -1, 1);
        close_savefile(0);
    } else {
        // Stand-in while the save-file script open_savefile has no compiled
        // body (its call then opens nothing): no language is chosen yet.
        global[is_spanish] = -1;
    }
    if (OnAndroid(self)) set_language(global[is_spanish]);

    if (global[is_spanish]) {
        scr_log_book_strings_es();
    } else {
        scr_log_book_strings_en();
    }
}

LWL_OBJECT_EVENT(obj_global, Alarm, 0) {
    global[has_keys] = device_keyboard();
    self[alarm][0] = kKeyboardCheckSteps;
}

// Begin step: the touch keys are brought up to date before any step event.
LWL_OBJECT_EVENT(obj_global, Step, 1) { virtual_key_tick(); }

// Step: also the full-screen state, stored in the slot when it changed
// without the game asking (the window manager's own switch).
LWL_OBJECT_EVENT(obj_global, Step, 0) {
    global[gamepad_go] = lwl::Value(global[input_mode]) == 1 ? 1 : 0;
    fullscreen_choice::Follow(self);
}

// Room Start.
LWL_OBJECT_EVENT(obj_global, Other, 4) {
    global[has_keys] = device_keyboard();
    if (OnAndroid(self)) self[alarm][0] = kKeyboardCheckSteps;
}

// Room End: no particle effect outlives its room.
LWL_OBJECT_EVENT(obj_global, Other, 5) { scr_destroy_particles(); }
