// The player: arrow keys move it around the play room (kept inside the room);
// the view follows it. Escape goes back to the title.
#include <algorithm>

#include "world/game_api.h"

LWL_FUNC(keyboard_check);
LWL_FUNC(keyboard_check_pressed);
LWL_FUNC(room_goto);

namespace {
constexpr int kLeft = 37, kUp = 38, kRight = 39, kDown = 40, kEscape = 27;
constexpr int kSpeed = 3;
constexpr int kTitleRoom = 0;
// The play room's size less the sprite's half width.
constexpr int kMinX = 16, kMaxX = 640 - 16, kMinY = 16, kMaxY = 360 - 16;
}  // namespace

LWL_OBJECT_EVENT(obj_player, Step, 0) {
    if (keyboard_check_pressed(kEscape)) {
        room_goto(kTitleRoom);
        return;
    }
    float px = self->i_x, py = self->i_y;
    if (keyboard_check(kLeft)) px -= kSpeed;
    if (keyboard_check(kRight)) px += kSpeed;
    if (keyboard_check(kUp)) py -= kSpeed;
    if (keyboard_check(kDown)) py += kSpeed;
    self->SetPosition(std::clamp<float>(px, kMinX, kMaxX), std::clamp<float>(py, kMinY, kMaxY));
}
