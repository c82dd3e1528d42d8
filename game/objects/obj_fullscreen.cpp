// obj_fullscreen: switches the window between full screen and windowed, and
// shows a switch made any other way within one step (obj_global stores it).
#include "fullscreen_choice.h"
#include "option_button.h"
#include "world/game_api.h"

// The label is drawn from was_fullscreen, a cached copy of the window's mode. Create fills it and
// picks the texts, the step refreshes it, and input seen in the step or the pre-draw event runs
// user event 0, which switches the mode and saves it.
LWL_VAR(mouse_on);
LWL_VAR(is_spanish);
LWL_VAR(was_fullscreen);
LWL_VAR(str_label);
LWL_VAR(str_on);
LWL_VAR(str_off);
LWL_VAR(x);
LWL_VAR(y);

LWL_FUNC(event_inherited);
LWL_FUNC(event_user);
LWL_FUNC(instance_destroy);
LWL_FUNC(device_is_windowed);
LWL_FUNC(window_get_fullscreen);
LWL_FUNC(scr_input_act);
LWL_FUNC(scr_mouse_pressed);
LWL_FUNC(draw_self);
LWL_FUNC(draw_text_transformed);

LWL_OBJECT_EVENT(obj_fullscreen, Create, 0) {
    event_inherited();
    // Without a windowed device the button removes itself, but instance_destroy does not end the
    // event, so the texts below are still set.
    if (device_is_windowed() > 0.5)
        self[was_fullscreen] = window_get_fullscreen();
    else
        instance_destroy();
    const bool es = global[is_spanish] > 0.5;
    self[str_label] = es ? "Pantalla completa" : "Fullscreen";
    self[str_on] = es ? "Prendido" : "On";
    self[str_off] = es ? "Apagado" : "Off";
}

LWL_OBJECT_EVENT(obj_fullscreen, Step, 0) {
    if (self[mouse_on] > 0.5 && scr_input_act() > 0.5) event_user(0);
    if (self[was_fullscreen] != window_get_fullscreen()) self[was_fullscreen] = window_get_fullscreen();
}

LWL_OBJECT_EVENT(obj_fullscreen, Other, 10) {
    fullscreen_choice::Ask(window_get_fullscreen() > 0.5 ? 0 : 1);
    // Read back after the request, so the cached and saved value is what the window reports, not
    // what was asked for.
    self[was_fullscreen] = window_get_fullscreen();
    option_button::Save("fullscreen", self[was_fullscreen]);
}

LWL_OBJECT_EVENT(obj_fullscreen, Draw, 76) {
    if (scr_mouse_pressed(1) > 0.5) event_user(0);
}

LWL_OBJECT_EVENT(obj_fullscreen, Draw, 64) {
    draw_self();
    // Texts start 10 pixels in for English (0), 5 for Spanish (1).
    const lwl::Value dx = self[x] + 10 - 5 * global[is_spanish];
    draw_text_transformed(dx, self[y] - 1, self[str_label], 0.9, 0.9, 0);
    draw_text_transformed(dx, self[y] + 15, self[was_fullscreen] > 0.5 ? self[str_on] : self[str_off], 0.9, 0.9, 0);
}
