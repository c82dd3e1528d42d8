// obj_set_touch: opens the settings screen's touch layout page; present
// only with a touch screen.
#include "game/indices.h"
#include "world/game_api.h"

// A confirm while the button is hovered writes 1 to touch on obj_settings_control directly; a left
// press seen in pre-draw reaches the same write through user event 0. That object then shows its
// layout page.
LWL_VAR(mouse_on);
LWL_VAR(is_spanish);
LWL_VAR(touchscreen_is_connected);
LWL_VAR(str_label);
LWL_VAR(touch);
LWL_VAR(x);
LWL_VAR(y);

LWL_FUNC(event_inherited);
LWL_FUNC(event_user);
LWL_FUNC(instance_destroy);
LWL_FUNC(scr_input_act);
LWL_FUNC(scr_mouse_pressed);
LWL_FUNC(draw_self);
LWL_FUNC(draw_text_ext_transformed);

LWL_OBJECT_EVENT(obj_set_touch, Create, 0) {
    event_inherited();
    if (!(global[touchscreen_is_connected] > 0.5)) instance_destroy();
    self[str_label] = global[is_spanish] > 0.5 ? "Personalizar#controles táctiles" : "Customize#Touch Controls";
}

LWL_OBJECT_EVENT(obj_set_touch, Step, 0) {
    if (self[mouse_on] > 0.5 && scr_input_act() > 0.5) lwl::Target(game_idx::obj_settings_control)[touch] = 1;
}

LWL_OBJECT_EVENT(obj_set_touch, Other, 10) { lwl::Target(game_idx::obj_settings_control)[touch] = 1; }

LWL_OBJECT_EVENT(obj_set_touch, Draw, 76) {
    if (scr_mouse_pressed(1) > 0.5) event_user(0);
}

LWL_OBJECT_EVENT(obj_set_touch, Draw, 64) {
    draw_self();
    const lwl::Value es = global[is_spanish];
    // With is_spanish at 1 the offset is 10 - 10 = 0 and the scale 0.95; at 0 the label starts 10
    // further right at full size.
    draw_text_ext_transformed(self[x] + 10 - 10 * es, self[y] - 3, self[str_label], 18, 300, 1 - 0.05 * es,
                              1 - 0.05 * es, 0);
}
