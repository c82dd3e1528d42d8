// obj_sun: the hub's button to the statistics screen, a sun at twice
// its size that turns a degree clockwise every step.
#include "game/indices.h"
#include "world/game_api.h"

LWL_VAR(mouse_on);
LWL_VAR(lock);
LWL_VAR(str_stats);
LWL_VAR(is_spanish);
LWL_VAR(width);
LWL_VAR(height);
LWL_VAR(x);
LWL_VAR(y);
LWL_VAR(xstart);
LWL_VAR(ystart);
LWL_VAR(image_xscale);
LWL_VAR(image_yscale);
LWL_VAR(image_angle);
LWL_VAR(direction);

LWL_FUNC(scr_input_act);
LWL_FUNC(event_user);
LWL_FUNC(device_mouse_check_button_released);
LWL_FUNC(place_meeting);
LWL_FUNC(room_goto);
LWL_FUNC(draw_background);
LWL_FUNC(draw_text);

LWL_OBJECT_EVENT(obj_sun, Create, 0) {
    self[x] = global[width] * (self[xstart] / 640);
    self[y] = global[height] * (self[ystart] / 480);
    self[image_xscale] = 2;
    self[image_yscale] = 2;
    self[lock] = 0;
    self[str_stats] = global[is_spanish] > 0.5 ? "Estadísticas" : "Stats";
}

LWL_OBJECT_EVENT(obj_sun, Step, 0) {
    if (self[mouse_on] == 1 && scr_input_act() > 0.5) event_user(0);
    self[direction] = self[direction] - 1;
    self[image_angle] = self[direction];
}

// Pre-draw: a left release (or touch) over the button, hovered or not.
LWL_OBJECT_EVENT(obj_sun, Draw, 76) {
    if (device_mouse_check_button_released(0, 1) > 0.5 &&
        place_meeting(self[x], self[y], game_idx::obj_mouse) > 0.5)
        event_user(0);
}

LWL_OBJECT_EVENT(obj_sun, Other, 10) { room_goto(game_idx::rm_statistics); }

// The label plate and the caption in the GUI layer.
LWL_OBJECT_EVENT(obj_sun, Draw, 64) {
    draw_background(game_idx::bg_label_plate, self[x] - 10, self[y] + 30);
    draw_text(self[x] + 14, self[y] + 30, self[str_stats]);
}
