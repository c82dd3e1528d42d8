// The menu screens' back button test and the decimal text of the stats
// screen.
#include "game/indices.h"
#include "world/game_api.h"

LWL_VAR(width);
LWL_VAR(height);
LWL_VAR(room);
LWL_VAR(touch);
LWL_VAR(x);
LWL_VAR(y);
LWL_VAR(is_spanish);

LWL_FUNC(device_mouse_check_button_released);
LWL_FUNC(string_length);
LWL_FUNC(string_char_at);
LWL_FUNC(string_copy);
LWL_FUNC(string_replace_all);

// scr_back_button_click(): 1 when the left button of device 0 was released
// this step with obj_mouse strictly inside the 75 x 50 back button box
// (bottom right, or the screen's centre while the settings' touch layout
// editor is open).
LWL_SCRIPT(scr_back_button_click) {
    lwl::Value bx = 155;
    lwl::Value by = 80;
    if (self[room].get() == game_idx::rm_settings && lwl::Target(game_idx::obj_settings_control)[touch].get() == 1) {
        bx = global[width] / 2 + 25;
        by = global[height] / 2 + 38;
    }
    if (!device_mouse_check_button_released(0, 1)) return 0;
    const lwl::Value mx = lwl::Target(game_idx::obj_mouse)[x];
    const lwl::Value my = lwl::Target(game_idx::obj_mouse)[y];
    const lwl::Value w = global[width];
    const lwl::Value h = global[height];
    if (mx > w - bx && mx < w - (bx - 75) && my > h - by && my < h - (by - 50)) return 1;
    return 0;
}

// scr_spanish_decimals(text): "12.50" shows as "12.5"; in Spanish the point
// becomes a comma.
LWL_SCRIPT(scr_spanish_decimals) {
    lwl::Value s = args[0];
    const lwl::Value n = string_length(s);
    if (string_char_at(s, n) == lwl::Value("0") && string_char_at(s, n - 2) == lwl::Value("."))
        s = string_copy(s, 0, n - 1);
    if (global[is_spanish] > 0.5) return string_replace_all(s, ".", ",");
    return s;
}
