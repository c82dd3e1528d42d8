// obj_intro: the title's opening. With no language chosen yet it shows the
// language box and waits for a choice, which is stored and restarts the
// title; with a language it holds the splash for 60 steps, fades it over 20,
// then fades the title in, brings the save-slot and delete buttons back and
// plays the voice line.
#include "game/indices.h"
#include "world/game_api.h"

LWL_VAR(fade);
LWL_VAR(alarm);
LWL_VAR(image_alpha);
LWL_VAR(x);
LWL_VAR(y);
LWL_VAR(is_spanish);
LWL_VAR(start);
LWL_VAR(width);
LWL_VAR(height);
LWL_VAR(voice_volume);
LWL_VAR(os_type);
LWL_VAR(button_hover);
LWL_VAR(item_is_locked);
LWL_VAR(str_key_select);

LWL_FUNC(audio_stop_sound_2);
LWL_FUNC(audio_play_sound_2);
LWL_FUNC(audio_sound_gain_2);
LWL_FUNC(device_mouse_check_button_released);
LWL_FUNC(scr_input_act);
LWL_FUNC(scr_log_book_strings_en);
LWL_FUNC(scr_log_book_strings_es);
LWL_FUNC(extension_stubfunc_real);
LWL_FUNC(open_savefile);
LWL_FUNC(ini_write_real2);
LWL_FUNC(close_savefile);
LWL_FUNC(room_goto);
LWL_FUNC(instance_activate_object);
LWL_FUNC(instance_destroy);
LWL_FUNC(draw_self);
LWL_FUNC(draw_set_colour);
LWL_FUNC(draw_rectangle_color);
LWL_FUNC(draw_rectangle);
LWL_FUNC(draw_set_halign);
LWL_FUNC(draw_text_ext);
LWL_FUNC(draw_text);

namespace {

constexpr int kOsAndroid = 4;
constexpr double c_black = 0;
constexpr double c_white = 16777215;
constexpr double c_blue = 16711680;

// Marks the cursor as over a usable button with the given select-key hint.
void Hover(const char* hint) {
    lwl::Target cursor(game_idx::obj_mouse);
    cursor[button_hover] = 1;
    cursor[item_is_locked] = 0;
    cursor[str_key_select] = hint;
}

}  // namespace

LWL_OBJECT_EVENT(obj_intro, Create, 0) {
    self[alarm][0] = 60;
    self[fade] = 0;
}

LWL_OBJECT_EVENT(obj_intro, Alarm, 0) { self[fade] = 1; }

LWL_OBJECT_EVENT(obj_intro, Step, 0) {
    if (global[is_spanish] == -1) {
        self[alarm][0] = -2;
        audio_stop_sound_2(game_idx::snd_intro, "snd_intro");
        const lwl::Value mx = lwl::Target(game_idx::obj_mouse)[x];
        const lwl::Value my = lwl::Target(game_idx::obj_mouse)[y];
        const lwl::Value w = global[width] / 2;
        const lwl::Value h = global[height] / 2;
        const bool rowHit = my > h - 10 && my < h + 30;
        const bool english = mx > w - 95 && mx < w - 10 && rowHit;
        if (english) Hover("Space");
        const bool spanish = mx < w + 95 && mx > w + 10 && rowHit;
        if (spanish) Hover("Intro");
        if ((english || spanish) &&
            (device_mouse_check_button_released(0, 1) > 0.5 || scr_input_act() > 0.5)) {
            global[is_spanish] = english ? 0 : 1;
            global[start] = 1;
            if (global[is_spanish] == 1)
                scr_log_book_strings_es();
            else
                scr_log_book_strings_en();
            if (self[os_type] == kOsAndroid) extension_stubfunc_real(global[is_spanish]);
            open_savefile("Voidtrekker_Temp");
            ini_write_real2("Info", "lang", global[is_spanish]);
            close_savefile(1);
            room_goto(game_idx::rm_title);
        }
    }
    if (self[fade] == 1) self[image_alpha] = self[image_alpha] - 0.05;
    if (self[image_alpha] <= 0) {
        lwl::Target(game_idx::obj_title)[fade] = 1;
        instance_activate_object(game_idx::obj_profile);
        instance_activate_object(game_idx::obj_profile_delete);
        if (global[voice_volume] > 0) {
            audio_play_sound_2(game_idx::snd_start, 1, 0, "snd_start");
            audio_sound_gain_2(game_idx::snd_start, global[voice_volume], 0, "snd_start");
        }
        instance_destroy();
    }
    self[x] = global[width] / 2;
    self[y] = global[height] / 2;
}

LWL_OBJECT_EVENT(obj_intro, Draw, 0) {
    if (global[is_spanish] != -1) draw_self();
}

// The language box, drawn in the GUI layer while no language is chosen.
LWL_OBJECT_EVENT(obj_intro, Draw, 64) {
    if (global[is_spanish] != -1) return;
    const lwl::Value w = global[width] / 2;
    const lwl::Value h = global[height] / 2;
    draw_set_colour(c_black);
    draw_rectangle_color(w - 200, h - 100, w + 200, h + 100, c_blue, c_blue, c_blue, c_blue, 0);
    draw_rectangle(w - 200, h - 100, w + 200, h + 100, 1);
    draw_set_colour(c_white);
    draw_set_halign(1);
    draw_text_ext(w, h - 90, "Text Language / Idioma de texto#(El audio es solo en inglés.)", 18, 350);
    draw_text(w - 50, h, "English");
    draw_text(w + 50, h, "Español");
}
