// The game's own on-screen touch keys: rectangles in GUI coordinates by key
// code, brought up to date from touch devices 0-2 once per step by the tick,
// and asked by key code whether held, pressed or released. Two-dimensional
// entries [code, device] are flat index code * 32000 + device.
#include "world/game_api.h"

LWL_VAR(virtual_key_x);
LWL_VAR(virtual_key_y);
LWL_VAR(virtual_key_w);
LWL_VAR(virtual_key_h);
LWL_VAR(virtual_key_exists);
LWL_VAR(virtual_key_down);
LWL_VAR(virtual_key_pressed);
LWL_VAR(virtual_key_released);
LWL_VAR(virtual_key_last);

LWL_FUNC(device_mouse_check_button);
LWL_FUNC(device_mouse_check_button_pressed);
LWL_FUNC(device_mouse_x_to_gui_2);
LWL_FUNC(device_mouse_y_to_gui_2);
LWL_FUNC(virtual_key_hit_2);

namespace {
constexpr int kDevices = 3;
int Code(const lwl::Value& v) { return v.int32(); }
int Cell(int code, int device) { return code * 32000 + device; }

// Whether any device's entry of a state array is set, for a present key.
lwl::Value AnyDevice(lwl::Var& states, const lwl::Value& key) {
    lwl::Globals global;
    if (global[virtual_key_last] < key) return 0;
    const int k = Code(key);
    if (!(global[virtual_key_exists][k] > 0.5)) return 0;
    for (int d = 0; d < kDevices; ++d)
        if (global[states][Cell(k, d)] > 0.5) return 1;
    return 0;
}
}  // namespace

LWL_SCRIPT(virtual_key_add_2) {
    const int k = Code(args[4]);
    global[virtual_key_x][k] = args[0];
    global[virtual_key_y][k] = args[1];
    global[virtual_key_w][k] = args[2];
    global[virtual_key_h][k] = args[3];
    for (int d = kDevices - 1; d >= 0; --d) {
        global[virtual_key_down][Cell(k, d)] = 0;
        global[virtual_key_pressed][Cell(k, d)] = 0;
        global[virtual_key_released][Cell(k, d)] = 0;
    }
    global[virtual_key_exists][k] = 1;
    if (global[virtual_key_last] < args[4]) global[virtual_key_last] = args[4];
    return args[4];
}

LWL_SCRIPT(virtual_key_delete_2) {
    global[virtual_key_exists][Code(args[0])] = 0;
    return 0;
}

LWL_SCRIPT(virtual_key_delete_all_2) {
    for (int k = global[virtual_key_last].get().int32(); k >= 0; --k) global[virtual_key_exists][k] = 0;
    return 0;
}

// Edges included: x <= px <= x + w and y <= py <= y + h.
LWL_SCRIPT(virtual_key_hit_2) {
    const int k = Code(args[0]);
    const lwl::Value px = args[1], py = args[2];
    if (!(global[virtual_key_exists][k] > 0.5)) return 0;
    if (global[virtual_key_x][k] > px) return 0;
    if (global[virtual_key_y][k] > py) return 0;
    if (global[virtual_key_x][k] + global[virtual_key_w][k] < px) return 0;
    if (global[virtual_key_y][k] + global[virtual_key_h][k] < py) return 0;
    return 1;
}

LWL_SCRIPT(virtual_key_check) { return AnyDevice(virtual_key_down, args[0]); }
LWL_SCRIPT(virtual_key_check_pressed) { return AnyDevice(virtual_key_pressed, args[0]); }
LWL_SCRIPT(virtual_key_check_released) { return AnyDevice(virtual_key_released, args[0]); }

// Each key and device steps through up, just pressed, held, just released.
LWL_SCRIPT(virtual_key_tick) {
    for (int k = global[virtual_key_last].get().int32(); k >= 0; --k) {
        if (!(global[virtual_key_exists][k] > 0.5)) continue;
        for (int d = 0; d < kDevices; ++d) {
            const bool touching = device_mouse_check_button(d, 1) > 0.5 || device_mouse_check_button_pressed(d, 1) > 0.5;
            bool on = false;
            if (touching) on = virtual_key_hit_2(k, device_mouse_x_to_gui_2(d), device_mouse_y_to_gui_2(d)) > 0.5;
            const int c = Cell(k, d);
            if (on) {
                if (!(global[virtual_key_down][c] > 0.5)) {
                    global[virtual_key_pressed][c] = 1;
                    global[virtual_key_down][c] = 1;
                } else {
                    global[virtual_key_pressed][c] = 0;
                }
                global[virtual_key_released][c] = 0;
            } else {
                if (global[virtual_key_down][c] > 0.5) {
                    global[virtual_key_released][c] = 1;
                    global[virtual_key_down][c] = 0;
                } else if (global[virtual_key_released][c] > 0.5) {
                    global[virtual_key_released][c] = 0;
                }
                global[virtual_key_pressed][c] = 0;
            }
        }
    }
    return 0;
}
