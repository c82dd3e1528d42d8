// The player: the arrow keys, the gamepad's d-pad or its left stick (past a
// dead zone) move it around the play room, kept inside the room; the view
// follows it. Touching a coin beeps, counts it and sends the coin elsewhere.
// Escape goes back to the title.
#include "world/game_api.h"
#include "game_assets.h"

LWL_VAR(x);
LWL_VAR(y);
LWL_VAR(coins);
LWL_FUNC(audio_play_sound);
LWL_FUNC(clamp);
LWL_FUNC(draw_set_colour);
LWL_FUNC(draw_text);
LWL_FUNC(gamepad_axis_value);
LWL_FUNC(gamepad_button_check);
LWL_FUNC(irandom_range);
LWL_FUNC(keyboard_check);
LWL_FUNC(keyboard_check_pressed);
LWL_FUNC(point_distance);
LWL_FUNC(room_goto);
LWL_FUNC(string);

namespace {
constexpr int kSpeed = 3;
// Stick values nearer the centre than this are taken as rest.
constexpr double kDeadZone = 0.25;
// The play room's size less the sprite's half width.
constexpr int kMinX = 16, kMaxX = 640 - 16, kMinY = 16, kMaxY = 360 - 16;

// One stick axis of pad 0, zero inside the dead zone.
lwl::Value Stick(int axis) {
    lwl::Value v = gamepad_axis_value(0, axis);
    return v > -kDeadZone && v < kDeadZone ? lwl::Value(0) : v;
}
}  // namespace

LWL_OBJECT_EVENT(obj_player, Create, 0) { global[coins] = 0; }

LWL_OBJECT_EVENT(obj_player, Step, 0) {
    if (keyboard_check_pressed(vk_escape)) {
        room_goto(rm_title);
        return;
    }
    lwl::Value h = Stick(gp_axislh), v = Stick(gp_axislv);
    if (keyboard_check(vk_left) || gamepad_button_check(0, gp_padl)) h -= 1;
    if (keyboard_check(vk_right) || gamepad_button_check(0, gp_padr)) h += 1;
    if (keyboard_check(vk_up) || gamepad_button_check(0, gp_padu)) v -= 1;
    if (keyboard_check(vk_down) || gamepad_button_check(0, gp_padd)) v += 1;
    self[x] = clamp(self[x] + clamp(h, -1, 1) * kSpeed, kMinX, kMaxX);
    self[y] = clamp(self[y] + clamp(v, -1, 1) * kSpeed, kMinY, kMaxY);
}

LWL_OBJECT_EVENT(obj_player, Collision, obj_coin) {
    audio_play_sound(snd_beep, 10, false);
    global[coins] += 1;
    // The coin moves on to a free spot away from the player.
    do {
        other[x] = irandom_range(kMinX, kMaxX);
        other[y] = irandom_range(kMinY, kMaxY - 64);
    } while (point_distance(other[x], other[y], self[x], self[y]) < 96);
}

LWL_OBJECT_EVENT(obj_player, Draw, 64) {
    draw_set_colour(c_white);
    draw_text(8, 8, "Coins: " + string(global[coins]));
}
