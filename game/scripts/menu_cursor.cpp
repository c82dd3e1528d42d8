// The menu pointer without a mouse: scr_gamepad_mouse steers obj_mouse with
// any pad's sticks (and its d-pad in gamepad mode) and makes the pad that
// moved it the current one; scr_keyboard_mouse steers it with the arrows,
// WASD and the keypad. Both keep the pointer 6 pixels inside the GUI area.
#include "game/indices.h"
#include "world/game_api.h"

LWL_VAR(gamepad_devices);
LWL_VAR(gp);
LWL_VAR(gp_axislh_2);
LWL_VAR(gp_axislv_2);
LWL_VAR(gp_axisrh_2);
LWL_VAR(gp_axisrv_2);
LWL_VAR(gp_padl_2);
LWL_VAR(gp_padr_2);
LWL_VAR(gp_padu_2);
LWL_VAR(gp_padd_2);
LWL_VAR(input_mode);
LWL_VAR(width);
LWL_VAR(height);
LWL_VAR(room);
// logb names the C library function here.
LWL_VAR_AS(log_open, "logb");
LWL_VAR(touch);
LWL_VAR(x);
LWL_VAR(y);
LWL_VAR(xold);
LWL_VAR(yold);
LWL_VAR(i);
LWL_VAR(tmp_axish);

LWL_FUNC(gamepad_is_supported_2);
LWL_FUNC(is_array);
LWL_FUNC(gamepad_axis_value_2);
LWL_FUNC(gamepad_button_check_2);
LWL_FUNC(keyboard_check_2);
LWL_FUNC(scr_set_current_gamepad);
LWL_FUNC(instance_exists);
LWL_FUNC(instance_number);
LWL_FUNC(instance_find);
LWL_FUNC(clamp);
LWL_FUNC_AS(abs_, "abs");

namespace {

constexpr double kDeadZone = 0.35;
constexpr double kStep = 15;
constexpr double kMargin = 6;

lwl::Target Cursor() { return lwl::Target(game_idx::obj_mouse); }

// The log book open over the menu stops both scripts.
bool LogBookOpen() {
    return instance_exists(game_idx::obj_log_book) && lwl::Target(game_idx::obj_log_book)[log_open] != 0;
}

void ClampCursor(lwl::Globals global) {
    Cursor()[x] = clamp(Cursor()[x], kMargin, global[width] - kMargin);
    Cursor()[y] = clamp(Cursor()[y], kMargin, global[height] - kMargin);
}

bool Held(const lwl::Value& slot, const lwl::Value& button) {
    return gamepad_button_check_2(slot, button) > 0.5;
}

bool AnyKeyHeld(std::initializer_list<int> keys) {
    for (int key : keys)
        if (keyboard_check_2(-1, key) > 0.5) return true;
    return false;
}

}  // namespace

LWL_SCRIPT(scr_gamepad_mouse) {
    if (LogBookOpen()) return 0;
    // Before the pads' layouts are matched (no layout arrays yet) no pad
    // moves the cursor, rather than the step failing on a missing array.
    if (gamepad_is_supported_2() > 0.5 && !instance_exists(game_idx::obj_pause) &&
        is_array(global[gp_axislh_2]) > 0.5) {
        for (self[i] = 0; self[i] < global[gamepad_devices]; self[i] += 1) {
            const lwl::Value slot = self[i];
            const int k = slot.int32();
            const lwl::Value lh = global[gp_axislh_2][k], lv = global[gp_axislv_2][k];
            const lwl::Value rh = global[gp_axisrh_2][k], rv = global[gp_axisrv_2][k];
            const lwl::Value pl = global[gp_padl_2][k], pr = global[gp_padr_2][k];
            const lwl::Value pu = global[gp_padu_2][k], pd = global[gp_padd_2][k];
            auto axis = [&](const lwl::Value& a) { return gamepad_axis_value_2(slot, a); };
            auto button = [&](const lwl::Value& b) { return lwl::Value(Held(slot, b) ? 1 : 0); };

            bool moves = abs_(axis(rh)) + abs_(axis(rv)) > kDeadZone;
            if (!moves) moves = abs_(axis(lh)) + abs_(axis(lv)) > kDeadZone;
            if (!moves && global[input_mode] == 1)
                moves = Held(slot, pd) || Held(slot, pl) || Held(slot, pu) || Held(slot, pr);
            if (!moves) continue;

            Cursor()[xold] = Cursor()[x];
            Cursor()[yold] = Cursor()[y];
            self[tmp_axish] = axis(rh);
            const lwl::Value axisrv = axis(rv);
            const lwl::Value dx = clamp(-button(pl) + button(pr) + axis(lh) + self[tmp_axish], -1, 1);
            Cursor()[x] = Cursor()[x] + kStep * dx;
            const lwl::Value dy = clamp(-button(pu) + button(pd) + axis(lv) + axisrv, -1, 1);
            Cursor()[y] = Cursor()[y] + kStep * dy;
            if (global[gp] != slot) scr_set_current_gamepad(slot);
        }
    }
    ClampCursor(global);
    return 0;
}

LWL_SCRIPT(scr_keyboard_mouse) {
    // Outside the settings screen the keyboard always steers; there, only
    // while the touch layout editor is closed.
    bool steer = false;
    if (self[room] != game_idx::rm_settings) steer = true;
    const int n = instance_number(game_idx::obj_settings_control).int32();
    for (int k = 0; k < n; ++k)
        if (lwl::Target(instance_find(game_idx::obj_settings_control, k))[touch] == 0) steer = true;
    if (!steer || LogBookOpen()) return 0;

    if (Cursor()[x] > kMargin && AnyKeyHeld({37, 65, 100}))
        Cursor()[x] = Cursor()[x] - kStep;
    else if (Cursor()[x] < global[width] - kMargin && AnyKeyHeld({39, 68, 102}))
        Cursor()[x] = Cursor()[x] + kStep;
    if (Cursor()[y] > kMargin && AnyKeyHeld({38, 87, 104}))
        Cursor()[y] = Cursor()[y] - kStep;
    else if (Cursor()[y] < global[height] - kMargin && AnyKeyHeld({40, 83, 98}))
        Cursor()[y] = Cursor()[y] + kStep;
    ClampCursor(global);
    return 0;
}
