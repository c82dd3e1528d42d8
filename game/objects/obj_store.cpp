// obj_store: the hub's button to the store.
#include "game/indices.h"
#include "world/game_api.h"

LWL_VAR(mouse_on);
LWL_VAR(lock);
LWL_VAR(str_store);
LWL_VAR(is_spanish);
LWL_VAR(width);
LWL_VAR(height);
LWL_VAR(x);
LWL_VAR(y);
LWL_VAR(xstart);
LWL_VAR(ystart);
LWL_VAR(image_speed);

LWL_FUNC(scr_input_act);
LWL_FUNC(event_user);
LWL_FUNC(device_mouse_check_button_released);
LWL_FUNC(place_meeting);
LWL_FUNC(room_goto);
LWL_FUNC(draw_background);
LWL_FUNC(draw_text);
LWL_FUNC(event_inherited);

LWL_OBJECT_EVENT(obj_store, Create, 0) {
    event_inherited();
    self[image_speed] = 0.1;
    self[x] = global[width] * (self[xstart] / 640);
    self[y] = global[height] * (self[ystart] / 480);
    self[str_store] = global[is_spanish] > 0.5 ? "Tienda" : "Store";
}

LWL_OBJECT_EVENT(obj_store, Step, 0) {
    if (self[mouse_on] == 1 && scr_input_act() > 0.5) event_user(0);
}

// Pre-draw: a left release (or touch) over the button, hovered or not.
LWL_OBJECT_EVENT(obj_store, Draw, 76) {
    if (device_mouse_check_button_released(0, 1) > 0.5 &&
        place_meeting(self[x], self[y], game_idx::obj_mouse) > 0.5)
        event_user(0);
}

LWL_OBJECT_EVENT(obj_store, Other, 10) { room_goto(game_idx::rm_store); }

// The label plate and the caption in the GUI layer, under the picture
// (56 px right of the button's place, as its sprite's origin puts it): at a
// GUI 1024 px wide the plate ends left of the boss's remark box.
LWL_OBJECT_EVENT(obj_store, Draw, 64) {
    draw_background(game_idx::bg_label_plate, self[x] + 56, self[y] + 50);
    draw_text(self[x] + 76, self[y] + 50, self[str_store]);
}
