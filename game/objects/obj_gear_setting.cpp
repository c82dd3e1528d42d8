// obj_gear_setting: the settings screen's button for the in-game gear menu's
// style, box (opt_gear 1) or bar (0); the choice is stored in the slot.
#include "option_button.h"
#include "world/game_api.h"

// Flips opt_gear and labels the button with the current style. Input seen in the step or the
// pre-draw event runs user event 0, which flips and saves the global; the label reads it afresh at
// each draw.
LWL_VAR(mouse_on);
LWL_VAR(is_spanish);
LWL_VAR(opt_gear);
LWL_VAR(str_gear_box);
LWL_VAR(str_gear_bar);
LWL_VAR(x);
LWL_VAR(y);

LWL_FUNC(event_inherited);
LWL_FUNC(event_user);
LWL_FUNC(scr_input_act);
LWL_FUNC(scr_mouse_pressed);
LWL_FUNC(draw_self);
LWL_FUNC(draw_text_ext_transformed);

LWL_OBJECT_EVENT(obj_gear_setting, Create, 0) {
    event_inherited();
    const bool es = global[is_spanish] > 0.5;
    self[str_gear_box] = es ? "Menú de#equipo: Caja" : "Gear Menu: Box";
    self[str_gear_bar] = es ? "Menú de#equipo: Barra" : "Gear Menu: Bar";
}

LWL_OBJECT_EVENT(obj_gear_setting, Step, 0) {
    if (self[mouse_on] == 1 && scr_input_act() > 0.5) event_user(0);
}

LWL_OBJECT_EVENT(obj_gear_setting, Other, 10) {
    // Only 1 turns into 0; any other value becomes 1.
    global[opt_gear] = global[opt_gear] == 1 ? 0 : 1;
    option_button::Save("gear_mode", global[opt_gear]);
}

LWL_OBJECT_EVENT(obj_gear_setting, Draw, 76) {
    if (scr_mouse_pressed(1) > 0.5) event_user(0);
}

LWL_OBJECT_EVENT(obj_gear_setting, Draw, 64) {
    draw_self();
    const lwl::Value es = global[is_spanish];
    // The # in the Spanish texts breaks the line, so they start 8 pixels higher (y - 2 instead of
    // y + 6) and are drawn at 0.85 scale.
    draw_text_ext_transformed(self[x] + 10, self[y] + 6 - 8 * es,
                              global[opt_gear] == 0 ? self[str_gear_bar] : self[str_gear_box], 19, 10000,
                              1 - 0.15 * es, 1 - 0.15 * es, 0);
}
