// obj_touch_alpha: steps the on-screen buttons' opacity 25% -> 50% -> 75%
// -> 100% -> 25%; a value off those steps stays (and is stored again).
#include "option_button.h"
#include "world/game_api.h"

// Turns a press on an options button into one step of the global touch_alpha. Step and Draw 76 are
// two separate triggers, and both run user event 0, which is the Other 10 handler. That handler
// changes the global and saves it, and Draw 64 builds its caption from the same global, so the new
// percentage shows without being passed on.
LWL_VAR(mouse_on);
LWL_VAR(is_spanish);
LWL_VAR(touchscreen_is_connected);
LWL_VAR(touch_alpha);
LWL_VAR(str_label);
LWL_VAR(x);
LWL_VAR(y);

LWL_FUNC(event_inherited);
LWL_FUNC(event_user);
LWL_FUNC(instance_destroy);
LWL_FUNC(scr_input_act);
LWL_FUNC(scr_mouse_pressed);
LWL_FUNC(draw_self);
LWL_FUNC(draw_text_ext_transformed);
LWL_FUNC_AS(string_, "string");

LWL_OBJECT_EVENT(obj_touch_alpha, Create, 0) {
    event_inherited();
    // Destroying the instance doesn't leave the handler, so the label below is still set.
    if (!(global[touchscreen_is_connected] > 0.5)) instance_destroy();
    self[str_label] = global[is_spanish] > 0.5 ? "Transparencia del#control tactil: " : "Touch Controls#Transparency: ";
}

LWL_OBJECT_EVENT(obj_touch_alpha, Step, 0) {
    if (self[mouse_on] > 0.5 && scr_input_act() > 0.5) event_user(0);
}

LWL_OBJECT_EVENT(obj_touch_alpha, Other, 10) {
    const lwl::Value a = global[touch_alpha];
    if (a == 0.5)
        global[touch_alpha] = 0.75;
    else if (a == 0.75)
        global[touch_alpha] = 1;
    else if (a == 1)
        global[touch_alpha] = 0.25;
    else if (a == 0.25)
        global[touch_alpha] = 0.5;
    option_button::Save("touch_alpha", global[touch_alpha]);
}

LWL_OBJECT_EVENT(obj_touch_alpha, Draw, 76) {
    if (scr_mouse_pressed(1) > 0.5) event_user(0);
}

LWL_OBJECT_EVENT(obj_touch_alpha, Draw, 64) {
    draw_self();
    const lwl::Value es = global[is_spanish];
    // The Spanish flag is used as a number: 0 gives x + 10 at scale 0.8, 1 gives x + 3 at scale
    // 0.85.
    draw_text_ext_transformed(self[x] + 10 - 7 * es, self[y] + 1,
                              self[str_label] + string_(global[touch_alpha] * 100) + "%", 16, 300, 0.8 + 0.05 * es,
                              0.8 + 0.05 * es, 0);
}
