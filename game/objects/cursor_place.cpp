// The menu cursor after a layout pass (see cursor_place.h).
#include "cursor_place.h"

#include "game/indices.h"

LWL_VAR(x);
LWL_VAR(y);
LWL_VAR(mouse_mode);
LWL_VAR(input_mode);
LWL_FUNC(device_mouse_x_to_gui);
LWL_FUNC(device_mouse_y_to_gui);
LWL_FUNC(instance_exists);

namespace cursor_place {

void AfterLayout(lwl::Globals global, const lwl::Value& px, const lwl::Value& py) {
    if (!(instance_exists(game_idx::obj_mouse) > 0.5)) return;
    lwl::Target cursor(game_idx::obj_mouse);
    const lwl::Value mx = device_mouse_x_to_gui(0), my = device_mouse_y_to_gui(0);
    // The pointer on the window (the mouse object's own test) and the mouse
    // driving the cursor.
    if (global[input_mode] == 0 && cursor[mouse_mode] == 0 && (mx > 0 || my > 0)) {
        cursor[x] = mx;
        cursor[y] = my;
        return;
    }
    cursor[x] = px;
    cursor[y] = py;
}

}  // namespace cursor_place
