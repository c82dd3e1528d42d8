// obj_voice_volume: steps the voice volume 0 -> 25% ... 100% -> 0 and plays
// a voice line as a sample, unless it is still playing.
#include "game/indices.h"
#include "option_button.h"
#include "world/game_api.h"

// Advances the global voice_volume through NextVolume whenever user event 0 runs, raised from Step
// or from Draw 76. The handler stores the new value before it saves, applies and samples it, so
// those later steps all work from the new volume. Draw 64 shows the same global as a percentage.
LWL_VAR(mouse_on);
LWL_VAR(is_spanish);
LWL_VAR(voice_volume);
LWL_VAR(str_label_1);
LWL_VAR(str_label_2);
LWL_VAR(x);
LWL_VAR(y);

LWL_FUNC(event_inherited);
LWL_FUNC(event_user);
LWL_FUNC(scr_input_act);
LWL_FUNC(scr_mouse_pressed);
LWL_FUNC(scr_voice_volume);
LWL_FUNC(audio_is_playing_2);
LWL_FUNC(audio_play_sound_2);
LWL_FUNC(draw_self);
LWL_FUNC(draw_text_transformed);
LWL_FUNC_AS(string_, "string");

namespace {
lwl::Value NextVolume(const lwl::Value& v) {
    if (v == 0.5) return 0.75;
    if (v == 0.75) return 1;
    if (v == 1) return 0;
    if (v == 0) return 0.25;
    if (v == 0.25) return 0.5;
    // A value that matches no step comes back unchanged, so the button can't move it.
    return v;
}
}  // namespace

LWL_OBJECT_EVENT(obj_voice_volume, Create, 0) {
    event_inherited();
    const bool es = global[is_spanish] > 0.5;
    self[str_label_1] = es ? "Volumen" : "Voice";
    self[str_label_2] = es ? "de voz: " : "Volume: ";
}

LWL_OBJECT_EVENT(obj_voice_volume, Step, 0) {
    if (self[mouse_on] > 0.5 && scr_input_act() > 0.5) event_user(0);
}

LWL_OBJECT_EVENT(obj_voice_volume, Other, 10) {
    global[voice_volume] = NextVolume(global[voice_volume]);
    option_button::Save("voice_volume", global[voice_volume]);
    // Takes no argument, so the global has to be updated before this call.
    scr_voice_volume();
    // Tests the new volume: going from 1 to 0 starts no sample, while 0 to 0.25 does. Quick
    // repeated presses don't stack copies of the line.
    if (global[voice_volume] > 0 && !(audio_is_playing_2(game_idx::snd_store6, "snd_store6") > 0.5))
        audio_play_sound_2(game_idx::snd_store6, 1, 0, "snd_store6");
}

LWL_OBJECT_EVENT(obj_voice_volume, Draw, 76) {
    if (scr_mouse_pressed(1) > 0.5) event_user(0);
}

LWL_OBJECT_EVENT(obj_voice_volume, Draw, 64) {
    draw_self();
    draw_text_transformed(self[x] + 10, self[y] - 1, self[str_label_1], 0.9, 0.9, 0);
    // The second caption line sits 16 px below the first; a volume of 0.25 reads "Volume: 25%".
    draw_text_transformed(self[x] + 10, self[y] + 15, self[str_label_2] + string_(global[voice_volume] * 100) + "%",
                          0.9, 0.9, 0);
}
