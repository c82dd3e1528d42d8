// obj_default: restores every setting of the settings screen. The defaults
// are written to the slot first, then set in the globals, then applied: the
// menu music's gains, full screen (where the game runs in a window) and the
// key caps, which go home and are placed on their rows again.
#include "game/indices.h"
#include "fullscreen_choice.h"
#include "settings_slot.h"
#include "../scripts/os_type.h"
#include "world/game_api.h"
#include "with_each.h"

// Gathers the whole reset in user event 0 (Other 10), which both the input check in Step and the
// press check in Draw 76 call. That event brings three things into line: the save file of the
// chosen slot, the globals and the instances of the key settings. Key codes and touch places come
// from one source for file and globals alike. The other defaults are spelled out once for each, so
// a changed default has to be edited in both halves.
LWL_VAR(mouse_on);
LWL_VAR(is_spanish);
LWL_VAR(str_label);
LWL_VAR(profile);
LWL_VAR(default_touch_size);
LWL_VAR(touch_size);
LWL_VAR(music);
LWL_VAR(fx_volume);
LWL_VAR(touch_alpha);
LWL_VAR(opt_gear);
LWL_VAR(voice_volume);
LWL_VAR(key_use);
LWL_VAR(key_interact);
LWL_VAR(key_gear_menu);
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
LWL_VAR(placed);
LWL_VAR(held);
LWL_VAR(set);
LWL_VAR(xstart);
LWL_VAR(ystart);
LWL_VAR(alarm);
LWL_VAR(x);
LWL_VAR(y);

LWL_FUNC(event_inherited);
LWL_FUNC(event_user);
LWL_FUNC(scr_input_act);
LWL_FUNC(scr_mouse_pressed);
LWL_FUNC(scr_dementions);
LWL_FUNC(open_savefile);
LWL_FUNC(ini_write_real2);
LWL_FUNC(ini_write_string);
LWL_FUNC(close_savefile);
LWL_FUNC(device_is_windowed);
LWL_FUNC(scr_play_menu_music);
LWL_FUNC(audio_sound_gain_2);
LWL_FUNC(instance_activate_object);
LWL_FUNC(instance_deactivate_object);
LWL_FUNC(draw_self);
LWL_FUNC(draw_text);

namespace {

constexpr int kOsAndroid = 4;

// One touch coordinate: the global to set, the key it is saved under and the value that goes to
// both.
struct Place {
    lwl::Var* var;
    const char* key;
    double value;
};
// The reset walks this table twice, for the file and for the globals, so a new row reaches both.
// The first row saves 0.04 under left_touch_x and sets that global to 0.04.
const Place kTouchPlaces[] = {
    {&left_touch_x, "left_touch_x", 0.04},         {&left_touch_y, "left_touch_y", 0.83},
    {&right_touch_x, "right_touch_x", 0.22},       {&right_touch_y, "right_touch_y", 0.83},
    {&up_touch_x, "up_touch_x", 0.82},             {&up_touch_y, "up_touch_y", 0.61},
    {&down_touch_x, "down_touch_x", 0.82},         {&down_touch_y, "down_touch_y", 0.74},
    {&use_touch_x, "use_touch_x", 0.82},           {&use_touch_y, "use_touch_y", 0.48},
    {&interact_touch_x, "interact_touch_x", 0.82}, {&interact_touch_y, "interact_touch_y", 0.35},
};

}  // namespace

LWL_OBJECT_EVENT(obj_default, Create, 0) {
    // Runs first so that the label set below has the last word over the inherited event.
    event_inherited();
    self[str_label] = global[is_spanish] > 0.5 ? "Resetear todos" : "Defaults";
}

LWL_OBJECT_EVENT(obj_default, Step, 0) {
    if (self[mouse_on] > 0.5 && scr_input_act() > 0.5) event_user(0);
}

LWL_OBJECT_EVENT(obj_default, Other, 10) {
    const bool android = game_scripts::OsType() == kOsAndroid;
    // The codes depend on the system, but the labels written further down are Z, X and SPACE in
    // either case. Off Android, 90, 88 and 32 are the codes of those same keys, so code and label
    // must change together.
    const int useCode = android ? 54 : 90, interactCode = android ? 52 : 88, gearCode = android ? 62 : 32;
    scr_dementions();
    // Before a slot is chosen there is no file to write; the globals still
    // take their defaults.
    const bool slot = settings_slot::Chosen(global[profile]);
    if (slot) {
        open_savefile(settings_slot::FileName(global[profile]));
        ini_write_real2("options", "touch_size", global[default_touch_size]);
        ini_write_real2("options", "music_volume", 1);
        ini_write_real2("options", "fx_volume", 1);
        ini_write_real2("options", "touch_alpha", 1);
        ini_write_real2("options", "gear_mode", 0);
        ini_write_real2("options", "voice_volume", 1);
        ini_write_real2("options", "key_use0", useCode);
        ini_write_real2("options", "key_interact0", interactCode);
        ini_write_real2("options", "key_gear_menu0", gearCode);
        ini_write_string("options", "key_use1", "Z");
        ini_write_string("options", "key_interact1", "X");
        ini_write_string("options", "key_gear_menu1", "SPACE");
        for (const Place& p : kTouchPlaces) ini_write_real2("options", p.key, p.value);
    }
    // Stands between opening and closing because the value goes into the same file. Full screen is
    // asked for even when no slot is chosen.
    if (device_is_windowed() > 0.5) {
        if (slot) ini_write_real2("options", "fullscreen", 1);
        fullscreen_choice::Ask(1);
    }
    if (slot) close_savefile(1);

    global[touch_size] = global[default_touch_size];
    // Read before the global is overwritten, so the menu music is started only if it was at 0.
    // Music at 0.5 keeps playing and only has its gain raised.
    const bool musicWasOff = global[music] == 0;
    global[music] = 1;
    if (musicWasOff) scr_play_menu_music();
    global[fx_volume] = 1;
    global[touch_alpha] = 1;
    global[opt_gear] = 0;
    global[voice_volume] = 1;
    global[key_use][0] = useCode;
    global[key_interact][0] = interactCode;
    global[key_gear_menu][0] = gearCode;
    global[key_use][1] = "Z";
    global[key_interact][1] = "X";
    global[key_gear_menu][1] = "SPACE";
    for (const Place& p : kTouchPlaces) global[*p.var] = p.value;
    // The global is already 1 here, so both sounds go to full gain, with no fade time.
    audio_sound_gain_2(game_idx::snd_intro, global[music], 0, "snd_intro");
    audio_sound_gain_2(game_idx::snd_game_finish, global[music], 0, "snd_game_finish");

    // A deactivated instance is not reached by a loop over its object, so both kinds are woken
    // first and put back to sleep at the end.
    instance_activate_object(game_idx::obj_key_option);
    instance_activate_object(game_idx::obj_keyboard_act);
    game_objects::WithEach("lwl_Object_obj_default_Other_10", self, game_idx::obj_key_option, [](lwl::Instance key) {
        key[placed] = 0;
        key[held] = 0;
        key[set] = 0;
        key[x] = key[xstart];
        key[y] = key[ystart];
    });
    // Alarms do not count down while an instance is deactivated, so each row's alarm 0 runs only
    // after the row is next activated.
    game_objects::WithEach("lwl_Object_obj_default_Other_10", self, game_idx::obj_keyboard_act,
                           [](lwl::Instance row) { row[alarm][0] = 1; });
    instance_deactivate_object(game_idx::obj_key_option);
    instance_deactivate_object(game_idx::obj_keyboard_act);
}

LWL_OBJECT_EVENT(obj_default, Draw, 76) {
    // Step may have run the reset in the same frame. A second pass writes the same values and
    // finds music at 1, so it does not start the music again.
    if (scr_mouse_pressed(1) > 0.5) event_user(0);
}

LWL_OBJECT_EVENT(obj_default, Draw, 64) {
    draw_self();
    draw_text(self[x] + 10, self[y] + 6, self[str_label]);
}
