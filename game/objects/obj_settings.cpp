// obj_settings: the hub's button to the settings screen; it shows the
// equipped ship.
#include "game/indices.h"
#include "world/game_api.h"

LWL_VAR(mouse_on);
LWL_VAR(lock);
LWL_VAR(str_settings);
LWL_VAR(is_spanish);
LWL_VAR(width);
LWL_VAR(height);
LWL_VAR(x);
LWL_VAR(y);
LWL_VAR(xstart);
LWL_VAR(ystart);
LWL_VAR(image_speed);
LWL_VAR(image_index);
LWL_VAR(ship_mod);

LWL_FUNC(scr_input_act);
LWL_FUNC(event_user);
LWL_FUNC(device_mouse_check_button_released);
LWL_FUNC(place_meeting);
LWL_FUNC(room_goto);
LWL_FUNC(draw_background);
LWL_FUNC(draw_text);

LWL_OBJECT_EVENT(obj_settings, Create, 0) {
    self[image_speed] = 0;
    self[x] = global[width] * (self[xstart] / 640);
    self[y] = global[height] * (self[ystart] / 480);
    // The first equipped ship; with none the frame stays as it was.
    for (int k = 0; k < 8; ++k) {
        if (global[ship_mod][k] == 2) {
            self[image_index] = k;
            break;
        }
    }
    self[lock] = 0;
    self[str_settings] = global[is_spanish] > 0.5 ? "Ajustes" : "Settings";
}

LWL_OBJECT_EVENT(obj_settings, Step, 0) {
    if (self[mouse_on] == 1 && scr_input_act() > 0.5) event_user(0);
}

// Pre-draw: a left release (or touch) over the button, hovered or not.
LWL_OBJECT_EVENT(obj_settings, Draw, 76) {
    if (device_mouse_check_button_released(0, 1) > 0.5 &&
        place_meeting(self[x], self[y], game_idx::obj_mouse) > 0.5)
        event_user(0);
}

LWL_OBJECT_EVENT(obj_settings, Other, 10) { room_goto(game_idx::rm_settings); }

// The label plate and the caption in the GUI layer.
LWL_OBJECT_EVENT(obj_settings, Draw, 64) {
    draw_background(game_idx::bg_label_plate, self[x] + 110, self[y] + 50);
    draw_text(self[x] + 130, self[y] + 50, self[str_settings]);
}
