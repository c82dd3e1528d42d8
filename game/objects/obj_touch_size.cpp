// obj_touch_size: steps the on-screen buttons' size 100% ... 225% by 25%,
// then back to 100%; a value off those steps stays (and is stored again).
#include "option_button.h"
#include "world/game_api.h"

// Cycles the global touch_size through a fixed table each time user event 0 runs. Step raises that
// event when the button is hovered and input acts, Draw 76 on a mouse press alone. The handler
// saves the result under the key "touch_size", and Draw 64 reads the global again for its caption.
LWL_VAR(mouse_on);
LWL_VAR(is_spanish);
LWL_VAR(touchscreen_is_connected);
LWL_VAR(touch_size);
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

LWL_OBJECT_EVENT(obj_touch_size, Create, 0) {
    event_inherited();
    if (!(global[touchscreen_is_connected] > 0.5)) instance_destroy();
    self[str_label] = global[is_spanish] > 0.5 ? "Tamaño del#control tactil: " : "Touch Controls#Size: ";
}

LWL_OBJECT_EVENT(obj_touch_size, Step, 0) {
    if (self[mouse_on] > 0.5 && scr_input_act() > 0.5) event_user(0);
}

LWL_OBJECT_EVENT(obj_touch_size, Other, 10) {
    static constexpr double kSteps[] = {1, 1.25, 1.5, 1.75, 2, 2.25};
    const lwl::Value s = global[touch_size];
    for (int k = 0; k < 6; ++k) {
        // Exact comparison works because quarter steps have exact binary forms.
        if (s == kSteps[k]) {
            // The modulo wraps the last entry to the first: 1.5 (k = 2) becomes 1.75, and 2.25 (k
            // = 5) gives index 0, so 1.
            global[touch_size] = kSteps[(k + 1) % 6];
            break;
        }
    }
    option_button::Save("touch_size", global[touch_size]);
}

LWL_OBJECT_EVENT(obj_touch_size, Draw, 76) {
    if (scr_mouse_pressed(1) > 0.5) event_user(0);
}

LWL_OBJECT_EVENT(obj_touch_size, Draw, 64) {
    draw_self();
    draw_text_ext_transformed(self[x] + 10 - 5 * global[is_spanish], self[y] + 1,
                              self[str_label] + string_(global[touch_size] * 100) + "%", 16, 300, 0.85, 0.85, 0);
}
