// The questions the menus and the hero ask of the player's input: go back,
// confirm, the pointer's button on an item, the right button, the use
// control. Key codes follow the platform (Android's own codes there).
#include "os_type.h"
#include "world/game_api.h"

LWL_VAR(gamepad_devices);
LWL_VAR(gp_face1_2);
LWL_VAR(gp_start_2);
LWL_VAR(touch_cons);
LWL_VAR(key_use);
LWL_VAR(x);
LWL_VAR(y);
LWL_VAR(sprite_width);
LWL_VAR(sprite_height);

LWL_FUNC(device_mouse_check_button);
LWL_FUNC(device_mouse_check_button_pressed);
LWL_FUNC(device_mouse_check_button_released);
LWL_FUNC(extension_stubfunc_real);
LWL_FUNC(keyboard_check_2);
LWL_FUNC(keyboard_check_pressed_2);
LWL_FUNC(keyboard_check_released_2);
LWL_FUNC(gamepad_is_supported_2);
LWL_FUNC(is_array);
LWL_FUNC(gamepad_button_check_released_2);
LWL_FUNC(virtual_key_check);
LWL_FUNC(virtual_key_check_pressed);
LWL_FUNC(scr_right_click);

namespace {
constexpr int kOsAndroid = 4;
constexpr int kMouseCursor = 116;  // obj_mouse
constexpr int mb_left = 1, mb_right = 2;
bool Android() { return game_scripts::OsType() == kOsAndroid; }
bool Released(int key) { return static_cast<bool>(keyboard_check_released_2(-1, key)); }
}  // namespace

LWL_SCRIPT(scr_menu_back_keys) {
    if (Released(Android() ? 111 : 27)) return 1;
    if (Released(Android() ? 67 : 8)) return 1;
    if (Android() && Released(8)) return 1;
    return 0;
}

LWL_SCRIPT(scr_input_act) {
    for (lwl::Value i = 0; i < global[gamepad_devices]; ++i) {
        // The pads' layout arrays exist once the input-mode object has mapped
        // the pads; before that no pad button is known to confirm with.
        if (gamepad_is_supported_2() && is_array(global[gp_face1_2])) {
            if (gamepad_button_check_released_2(i, global[gp_face1_2][i.int32()]) ||
                gamepad_button_check_released_2(i, global[gp_start_2][i.int32()]))
                return 1;
        }
        if (i == 0) {
            if (Released(Android() ? 62 : 32) || Released(Android() ? 66 : 13) || Released(Android() ? 54 : 90))
                return 1;
            if (Android() && Released(160)) return 1;
        }
    }
    return 0;
}

// The pointer strictly inside the calling item's sprite box (from its
// position, whatever the origin) and the left button in the asked state.
LWL_SCRIPT(scr_mouse_pressed) {
    const lwl::Value mode = args[0];
    const lwl::Function* test = mode == 0   ? &device_mouse_check_button
                                : mode == 1 ? &device_mouse_check_button_pressed
                                : mode == 2 ? &device_mouse_check_button_released
                                            : nullptr;
    if (test == nullptr) return 0;
    const lwl::Value px = lwl::Target(kMouseCursor)[x];
    const lwl::Value py = lwl::Target(kMouseCursor)[y];
    const bool inside = px > self[x] && py > self[y] && px < self[x] + self[sprite_width] &&
                        py < self[y] + self[sprite_height];
    if (!inside) return 0;
    return (*test)(0, mb_left) ? 1 : 0;
}

LWL_SCRIPT(scr_right_click) {
    if (!Android()) {
        const lwl::Value down = args[0] > 0.5 ? device_mouse_check_button_pressed(0, mb_right)
                                              : device_mouse_check_button(0, mb_right);
        if (down) return 1;
        return 0;
    }
    return extension_stubfunc_real() ? 1 : 0;
}

LWL_SCRIPT(scr_use_keys_down) {
    const bool pressed = args[0] > 0.5;
    if (global[touch_cons].get().int32() >= 1) {
        if (pressed ? static_cast<bool>(virtual_key_check_pressed(4)) : static_cast<bool>(virtual_key_check(4)))
            return 1;
    }
    for (const lwl::Value& key : {lwl::Value(global[key_use][0]), lwl::Value(Android() ? 153 : 105)}) {
        if (pressed ? static_cast<bool>(keyboard_check_pressed_2(-1, key))
                    : static_cast<bool>(keyboard_check_2(-1, key)))
            return 1;
    }
    if (global[touch_cons] == 0) return scr_right_click(pressed ? 1 : 0);
    return 0;
}
