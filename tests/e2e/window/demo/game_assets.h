// The demo's asset indices, key codes and colours under the names the game's
// script uses for them (the data in data/ fixes the indices).
#pragma once

// Rooms, fonts, sprites, sounds (in the order of data/*.json).
constexpr int rm_title = 0, rm_demo = 1;
constexpr int fnt_title = 0;
constexpr int snd_beep = 0;

// Keys.
constexpr int vk_enter = 13, vk_escape = 27, vk_space = 32;
constexpr int vk_left = 37, vk_up = 38, vk_right = 39, vk_down = 40;

// Gamepad buttons and axes.
constexpr int gp_face1 = 32769, gp_start = 32778;
constexpr int gp_padu = 32781, gp_padd = 32782, gp_padl = 32783, gp_padr = 32784;
constexpr int gp_axislh = 32785, gp_axislv = 32786;

// Text alignment.
constexpr int fa_left = 0, fa_center = 1;

// Colours are written blue-green-red.
constexpr int c_white = 0xFFFFFF;
constexpr int c_title = 0x40C8FF;  // gold
constexpr int c_hint = 0xFFC040;   // light blue
