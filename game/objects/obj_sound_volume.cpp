// obj_sound_volume: steps the effects volume 0 -> 25% ... 100% -> 0 and
// plays the laser as a sample of the new volume.
#include "game/indices.h"
#include "option_button.h"
#include "world/game_api.h"

LWL_VAR(mouse_on);
LWL_VAR(is_spanish);
LWL_VAR(fx_volume);
LWL_VAR(str_label);
LWL_VAR(x);
LWL_VAR(y);

LWL_FUNC(event_inherited);
LWL_FUNC(event_user);
LWL_FUNC(scr_input_act);
LWL_FUNC(scr_mouse_pressed);
LWL_FUNC(scr_fx_volume);
LWL_FUNC(audio_play_sound_2);
LWL_FUNC(draw_self);
LWL_FUNC(draw_text_transformed);
LWL_FUNC_AS(string_, "string");

namespace {
// 0, a quarter ... 1, then 0 again; a value off the steps stays.
lwl::Value NextVolume(const lwl::Value& v) {
    // Quarters are exact in binary floating point, so these equality tests hold after any number
    // of steps.
    if (v == 0.5) return 0.75;
    if (v == 0.75) return 1;
    if (v == 1) return 0;
    if (v == 0) return 0.25;
    if (v == 0.25) return 0.5;
    return v;
}
}  // namespace

LWL_OBJECT_EVENT(obj_sound_volume, Create, 0) {
    event_inherited();
    // The language is read once here, so a later change shows only on an instance created after
    // it.
    self[str_label] = global[is_spanish] > 0.5 ? "Efectos: " : "FX Volume: ";
}

LWL_OBJECT_EVENT(obj_sound_volume, Step, 0) {
    // User event 0 is the Other 10 event below, which holds the whole volume change for both input
    // routes.
    if (self[mouse_on] > 0.5 && scr_input_act() > 0.5) event_user(0);
}

LWL_OBJECT_EVENT(obj_sound_volume, Other, 10) {
    global[fx_volume] = NextVolume(global[fx_volume]);
    option_button::Save("fx_volume", global[fx_volume]);
    // Runs after the global is updated and before the sample plays; at 0 the sample is skipped.
    scr_fx_volume();
    if (global[fx_volume] > 0) audio_play_sound_2(game_idx::snd_laser, 1, 0, "snd_laser");
}

LWL_OBJECT_EVENT(obj_sound_volume, Draw, 76) {
    if (scr_mouse_pressed(1) > 0.5) event_user(0);
}

LWL_OBJECT_EVENT(obj_sound_volume, Draw, 64) {
    draw_self();
    // The stored fraction becomes a percentage: 0.25 gives "FX Volume: 25%" in English.
    draw_text_transformed(self[x] + 10, self[y] + 6, self[str_label] + string_(global[fx_volume] * 100) + "%", 0.9,
                          0.9, 0);
}
