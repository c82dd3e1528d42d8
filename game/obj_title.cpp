// The title screen: the game's name and how to start; Enter or Space goes to
// the play room.
#include "world/game_api.h"

LWL_FUNC(draw_set_colour);
LWL_FUNC(draw_set_halign);
LWL_FUNC(draw_text);
LWL_FUNC(keyboard_check_pressed);
LWL_FUNC(room_goto);

namespace {
constexpr int kEnter = 13;
constexpr int kSpace = 32;
constexpr int kAlignCentre = 1;
constexpr int kAlignLeft = 0;
constexpr int kPlayRoom = 1;
}  // namespace

LWL_OBJECT_EVENT(obj_title, Step, 0) {
    if (keyboard_check_pressed(kEnter) || keyboard_check_pressed(kSpace)) room_goto(kPlayRoom);
}

LWL_OBJECT_EVENT(obj_title, Draw, 0) {
    draw_set_halign(kAlignCentre);
    draw_set_colour(0xFFFFFF);
    draw_text(320, 120, "ZIVUZO DEMO");
    draw_set_colour(0x40C0FF);
    draw_text(320, 200, "Press Enter to play");
    draw_text(320, 220, "Arrows move, Escape returns here");
    draw_set_halign(kAlignLeft);
}
