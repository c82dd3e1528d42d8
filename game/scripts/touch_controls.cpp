// The touch controls switch: flips touch_cons, takes the six on-screen
// controls out of the key table and, when switching on, lays them out again
// from their positions (fractions of the GUI size) and touch_size; the new
// value is kept in the current slot's save file.
#include "world/game_api.h"

LWL_VAR(touch_cons);
LWL_VAR(touch_size);
LWL_VAR(width);
LWL_VAR(height);
LWL_VAR(profile);
LWL_VAR(vir_left);
LWL_VAR(vir_right);
LWL_VAR(vir_up);
LWL_VAR(vir_down);
LWL_VAR(vir_use);
LWL_VAR(vir_interact);
LWL_VAR(left_touch_x);
LWL_VAR(left_touch_y);
LWL_VAR(right_touch_x);
LWL_VAR(right_touch_y);
LWL_VAR(up_touch_x);
LWL_VAR(up_touch_y);
LWL_VAR(down_touch_x);
LWL_VAR(down_touch_y);
LWL_VAR(use_touch_x);
LWL_VAR(use_touch_y);
LWL_VAR(interact_touch_x);
LWL_VAR(interact_touch_y);

LWL_FUNC(virtual_key_add_2);
LWL_FUNC(virtual_key_delete_2);
LWL_FUNC(open_savefile);
LWL_FUNC(ini_write_real2);
LWL_FUNC(close_savefile);
LWL_FUNC_AS(string_of, "string");

namespace {
// The six controls' key-code globals, in key-code order.
lwl::Var* const kCodes[] = {&vir_left, &vir_right, &vir_up, &vir_down, &vir_use, &vir_interact};

void RemoveControls() {
    lwl::Globals global;
    if (global[vir_left] == -1) return;
    for (lwl::Var* code : kCodes) virtual_key_delete_2(global[*code]);
    global[vir_left] = -1;
}

void AddControls() {
    lwl::Globals global;
    struct Place {
        lwl::Var* x;
        lwl::Var* y;
    };
    const Place places[] = {{&left_touch_x, &left_touch_y}, {&right_touch_x, &right_touch_y},
                            {&up_touch_x, &up_touch_y},     {&down_touch_x, &down_touch_y},
                            {&use_touch_x, &use_touch_y},   {&interact_touch_x, &interact_touch_y}};
    for (int i = 0; i < 6; ++i)
        global[*kCodes[i]] = virtual_key_add_2(global[*places[i].x] * global[width], global[*places[i].y] * global[height],
                                               75 * global[touch_size], 50 * global[touch_size], i);
}

void SaveSetting(int on) {
    lwl::Globals global;
    open_savefile(lwl::Value("Voidtrekker_Save_") + string_of(global[profile]));
    ini_write_real2("controls", "touch_cons", on);
    close_savefile(1);
}
}  // namespace

LWL_SCRIPT(scr_toggle_touch_cons) {
    if (global[touch_cons] == 1) {
        global[touch_cons] = 0;
        RemoveControls();
        SaveSetting(0);
    } else {
        global[touch_cons] = 1;
        RemoveControls();
        AddControls();
        SaveSetting(1);
    }
    return 0;
}
