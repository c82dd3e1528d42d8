// obj_key_setup: opens the settings screen's key page; present only with a
// keyboard.
#include "game/indices.h"
#include "world/game_api.h"

LWL_VAR(mouse_on);
LWL_VAR(is_spanish);
LWL_VAR(has_keys);
LWL_VAR(depth);
LWL_VAR(str_label);
LWL_VAR(keyboard);
LWL_VAR(x);
LWL_VAR(y);

LWL_FUNC(event_inherited);
LWL_FUNC(event_user);
LWL_FUNC(instance_destroy);
LWL_FUNC(scr_input_act);
LWL_FUNC(scr_mouse_pressed);
LWL_FUNC(draw_self);
LWL_FUNC(draw_text_ext_transformed);

LWL_OBJECT_EVENT(obj_key_setup, Create, 0) {
    event_inherited();
    self[depth] = -1;
    if (!(global[has_keys] > 0.5)) instance_destroy();
    self[str_label] =
        global[is_spanish] > 0.5 ? "Personalizar los#controles del teclado" : "Customize#Keyboard Controls";
}

LWL_OBJECT_EVENT(obj_key_setup, Step, 0) {
    if (self[mouse_on] > 0.5 && scr_input_act() > 0.5) event_user(0);
}

LWL_OBJECT_EVENT(obj_key_setup, Other, 10) { lwl::Target(game_idx::obj_settings_control)[keyboard] = 1; }

LWL_OBJECT_EVENT(obj_key_setup, Draw, 76) {
    if (scr_mouse_pressed(1) > 0.5) event_user(0);
}

LWL_OBJECT_EVENT(obj_key_setup, Draw, 64) {
    draw_self();
    // Two lines at the size and spacing of the other two-line buttons
    // (voice volume, full screen): 0.9 of the font, 16 px apart.
    draw_text_ext_transformed(self[x] + 10 - 9 * global[is_spanish], self[y] + 1, self[str_label], 18, 300, 0.9, 0.9,
                              0);
}
