// The title screen: the game's name in the TrueType title font, how to play
// in the built-in font. Enter, Space or the gamepad's start (or A) button
// goes to the play room.
#include "world/game_api.h"
#include "game_assets.h"

LWL_FUNC(draw_set_colour);
LWL_FUNC(draw_set_font);
LWL_FUNC(draw_set_halign);
LWL_FUNC(draw_text);
LWL_FUNC(gamepad_button_check_pressed);
LWL_FUNC(keyboard_check_pressed);
LWL_FUNC(room_goto);

LWL_OBJECT_EVENT(obj_title, Step, 0) {
    if (keyboard_check_pressed(vk_enter) || keyboard_check_pressed(vk_space) ||
        gamepad_button_check_pressed(0, gp_start) || gamepad_button_check_pressed(0, gp_face1))
        room_goto(rm_demo);
}

LWL_OBJECT_EVENT(obj_title, Draw, 0) {
    draw_set_halign(fa_center);
    draw_set_font(fnt_title);
    draw_set_colour(c_title);
    draw_text(320, 100, "ZIVUZO DEMO");
    draw_set_font(-1);
    draw_set_colour(c_white);
    draw_text(320, 200, "Press Enter to play");
    draw_set_colour(c_hint);
    draw_text(320, 220, "Arrows or a gamepad move, Escape returns here");
    draw_set_halign(fa_left);
}
