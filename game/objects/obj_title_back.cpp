// obj_title_back: the hub's button back to the title screen.
#include "game/indices.h"
#include "world/game_api.h"

LWL_VAR(mouse_on);
LWL_VAR(lock);
LWL_VAR(str_title);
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

LWL_OBJECT_EVENT(obj_title_back, Create, 0) {
    self[image_speed] = 0.1;
    self[x] = global[width] * (self[xstart] / 640);
    self[y] = global[height] * (self[ystart] / 480);
    self[lock] = 0;
    self[str_title] = global[is_spanish] > 0.5 ? "Pantalla de título" : "Title Screen";
}

LWL_OBJECT_EVENT(obj_title_back, Step, 0) {
    if (self[mouse_on] == 1 && scr_input_act() > 0.5) event_user(0);
}

// Pre-draw: a left release (or touch) over the button, hovered or not.
LWL_OBJECT_EVENT(obj_title_back, Draw, 76) {
    if (device_mouse_check_button_released(0, 1) > 0.5 &&
        place_meeting(self[x], self[y], game_idx::obj_mouse) > 0.5)
        event_user(0);
}

LWL_OBJECT_EVENT(obj_title_back, Other, 10) { room_goto(game_idx::rm_title); }

// The label plate and the caption in the GUI layer.
LWL_OBJECT_EVENT(obj_title_back, Draw, 64) {
    draw_background(game_idx::bg_label_plate, self[x] + 100, self[y] + 40);
    draw_text(self[x] + 120, self[y] + 40, self[str_title]);
}
