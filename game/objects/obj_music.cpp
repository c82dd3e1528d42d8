// obj_music: steps the music volume by a quarter up to 100%, then off; the
// menu music stops at 0 and starts again from it.
#include "game/indices.h"
#include "option_button.h"
#include "world/game_api.h"

LWL_VAR(mouse_on);
LWL_VAR(is_spanish);
LWL_VAR(music);
LWL_VAR(str_label);
LWL_VAR(x);
LWL_VAR(y);

LWL_FUNC(event_inherited);
LWL_FUNC(event_user);
LWL_FUNC(scr_input_act);
LWL_FUNC(scr_mouse_pressed);
LWL_FUNC(audio_stop_sound_2);
LWL_FUNC(scr_play_menu_music);
LWL_FUNC(draw_self);
LWL_FUNC(draw_text);
LWL_FUNC_AS(string_, "string");
LWL_FUNC_AS(round_, "round");

LWL_OBJECT_EVENT(obj_music, Create, 0) {
    event_inherited();
    self[str_label] = global[is_spanish] > 0.5 ? "Música: " : "Music: ";
}

LWL_OBJECT_EVENT(obj_music, Step, 0) {
    // Keys and pads come through here and clicks through the Draw 76 event; both run user event 0,
    // the Other 10 event below, so the volume changes in one place.
    if (self[mouse_on] > 0.5 && scr_input_act() > 0.5) event_user(0);
}

LWL_OBJECT_EVENT(obj_music, Other, 10) {
    // The equality test is sound because quarters are exact in floating point: 0.75 + 0.25 gives
    // exactly 1. A value off the quarters, such as 0.9, goes to 1.15 and is cut to 1 below, so the
    // next press turns the music off.
    if (global[music] == 1) {
        global[music] = 0;
        audio_stop_sound_2(game_idx::snd_intro, "snd_intro");
        audio_stop_sound_2(game_idx::snd_game_finish, "snd_game_finish");
    } else {
        global[music] = global[music] + 0.25;
        if (global[music] > 1) global[music] = 1;
        scr_play_menu_music();
    }
    // Saved after either branch, so the new volume is stored, 0 included.
    option_button::Save("music_volume", global[music]);
}

LWL_OBJECT_EVENT(obj_music, Draw, 76) {
    if (scr_mouse_pressed(1) > 0.5) event_user(0);
}

LWL_OBJECT_EVENT(obj_music, Draw, 64) {
    draw_self();
    draw_text(self[x] + 10, self[y] + 6, self[str_label] + string_(round_(global[music] * 100)) + "%");
}
