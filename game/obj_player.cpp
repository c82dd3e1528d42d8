// The player: arrow keys move it around the play room (kept inside the room);
// the view follows it. Escape goes back to the title.
#include "world/game_api.h"

LWL_VAR(x);
LWL_VAR(y);
LWL_VAR(room_width);
LWL_VAR(room_height);
LWL_FUNC(keyboard_check);
LWL_FUNC(keyboard_check_pressed);
LWL_FUNC(room_goto);
LWL_FUNC(clamp);

namespace {
constexpr int kLeft = 37, kUp = 38, kRight = 39, kDown = 40, kEscape = 27;
constexpr int kSpeed = 3;
constexpr int kTitleRoom = 0;
}  // namespace

LWL_OBJECT_EVENT(obj_player, Step, 0) {
    if (keyboard_check_pressed(kEscape)) {
        room_goto(kTitleRoom);
        return;
    }
    if (keyboard_check(kLeft)) self[x] = self[x] - kSpeed;
    if (keyboard_check(kRight)) self[x] = self[x] + kSpeed;
    if (keyboard_check(kUp)) self[y] = self[y] - kSpeed;
    if (keyboard_check(kDown)) self[y] = self[y] + kSpeed;
    self[x] = clamp(self[x], 16, global[room_width] - 16);
    self[y] = clamp(self[y], 16, global[room_height] - 16);
}
