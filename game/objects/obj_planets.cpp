// obj_planets: one planet of the hub, told apart by its frame (image_index 0
// to 4 for planets 1 to 5). One step after creation it works out from the
// tools found whether it is locked and whether it shows the tool hint, and
// counts the species found on it. An open planet, chosen, flies to its room.
#include "game/indices.h"
#include "world/game_api.h"

LWL_VAR(mouse_on);
LWL_VAR(lock);
LWL_VAR(warn);
LWL_VAR(planet_species);
LWL_VAR(total_s);
LWL_VAR(str_planet1);
LWL_VAR(str_species);
LWL_VAR(str_look_for_tools);
LWL_VAR(str_samiar);
LWL_VAR(str_vulcan);
LWL_VAR(str_rii_gosa);
LWL_VAR(str_planet_prime);
LWL_VAR(is_spanish);
LWL_VAR(width);
LWL_VAR(height);
LWL_VAR(gear);
LWL_VAR(species_got);
LWL_VAR(image_index);
LWL_VAR(sprite_index);
LWL_VAR(image_speed);
LWL_VAR(alarm);
LWL_VAR(x);
LWL_VAR(y);
LWL_VAR(xstart);
LWL_VAR(ystart);

LWL_FUNC(event_inherited);
LWL_FUNC(event_user);
LWL_FUNC(room_goto);
LWL_FUNC(place_meeting);
LWL_FUNC(device_mouse_check_button_released);
LWL_FUNC(scr_input_act);
LWL_FUNC(draw_self);
LWL_FUNC(draw_background);
LWL_FUNC(draw_text);
LWL_FUNC(draw_sprite);
LWL_FUNC(draw_sprite_ext);
LWL_FUNC(string);

namespace {

constexpr double c_white = 16777215;
// The cards follow the five planet pictures in the planets' sprite.
constexpr int kCardFrames = 5;

// The species entries counted on each planet and their number as text.
// Species 10 lives on planets 1 and 5 alike.
const std::initializer_list<int> kSpecies[5] = {
    {2, 3, 7, 9, 10, 22, 23},
    {1, 5, 8, 13, 16, 18, 21},
    {17, 20, 27, 29, 33, 34, 36, 37},
    {4, 6, 19, 25, 28, 38, 35},
    {10, 11, 12, 14, 15, 24, 26, 30, 31, 32},
};
const char* const kTotal[5] = {"7", "7", "8", "7", "10"};

}  // namespace

LWL_OBJECT_EVENT(obj_planets, Create, 0) {
    event_inherited();
    self[image_speed] = 0;
    self[x] = global[width] * (self[xstart] / 640);
    self[y] = global[height] * (self[ystart] / 480);
    self[lock] = 0;
    self[warn] = 0;
    self[planet_species] = 0;
    self[total_s] = "0";
    self[alarm][0] = 1;
    if (global[is_spanish] > 0.5) {
        self[str_planet1] = "Planeta1";
        self[str_species] = "Especies: ";
        self[str_look_for_tools] = "Busca equipo";
    } else {
        self[str_planet1] = "Planet1";
        self[str_species] = "Species: ";
        self[str_look_for_tools] = "Look for tools";
    }
    self[str_samiar] = "Samiar";
    self[str_vulcan] = "Vulcan";
    self[str_rii_gosa] = "Rii-Gosa";
    self[str_planet_prime] = "Dihydrogen Monoxide Prime";
}

// Alarm 0: the lock, the hint and the species count, once per visit.
LWL_OBJECT_EVENT(obj_planets, Alarm, 0) {
    auto has = [&](int t) { return global[gear][t] > 0.5; };
    auto missing = [&](int t) { return global[gear][t] == 0; };  // the lock rules' test
    const lwl::Value frame = self[image_index];
    self[lock] = 0;
    if ((missing(2) && frame == 1) || (missing(4) && frame == 4) ||
        ((missing(5) || missing(4)) && (frame == 3 || frame == 2)))
        self[lock] = 1;
    int planet = -1;
    for (int k = 0; k < 5; ++k) {
        if (frame == k) planet = k;
    }
    if (planet < 0) return;
    bool hint = false;
    switch (planet) {
    case 0:
        hint = !has(0) || (has(0) && !has(1)) || (has(1) && !has(2)) || (has(3) && !has(4)) ||
               (has(12) && has(14) && has(8) && !has(9));
        break;
    case 1:
        hint = (has(2) && !has(3)) || (has(10) && !has(13)) || (has(13) && has(5) && !has(8)) ||
               (has(6) && has(8) && !has(15)) || (!has(11) && has(6) && has(14));
        break;
    case 2:
        hint = (has(5) && !has(14)) || (has(10) && !has(16)) || (has(16) && !has(6)) || (has(18) && !has(17));
        break;
    case 3:
        hint = !has(10) || (has(13) && !has(18));
        break;
    case 4:
        hint = !has(5) || (has(3) && !has(12)) || (has(19) && has(6) && !has(7)) || (has(8) && !has(19));
        break;
    }
    if (hint) self[warn] = 1;
    lwl::Value sum = 0;
    for (int s : kSpecies[planet]) sum = sum + global[species_got][s];
    self[planet_species] = sum;
    self[total_s] = kTotal[planet];
}

// Alarm 1: the journey asked for by a release over the planet.
LWL_OBJECT_EVENT(obj_planets, Alarm, 1) { event_user(0); }

LWL_OBJECT_EVENT(obj_planets, Step, 0) {
    if (self[mouse_on] == 1 && scr_input_act() > 0.5) event_user(0);
}

// Pre-draw: a left release (or touch) over the planet starts the journey a
// step later; the lock is looked at only then.
LWL_OBJECT_EVENT(obj_planets, Draw, 76) {
    if (device_mouse_check_button_released(0, 1) > 0.5 &&
        place_meeting(self[x], self[y], game_idx::obj_mouse) > 0.5)
        self[alarm][1] = 1;
}

// User event 0: planet 1 is always open; the others only when unlocked.
LWL_OBJECT_EVENT(obj_planets, Other, 10) {
    const lwl::Value frame = self[image_index];
    if (frame == 0) {
        room_goto(game_idx::rm_planet_1);
        return;
    }
    for (int k = 1; k <= 4; ++k) {
        if (frame == k && self[lock] == 0) room_goto(game_idx::rm_planet_1 + k);
    }
}

// The planet's label card (frames 5-9 of its sprite, under the picture
// frames 0-4), then the planet itself and what the card holds.
LWL_OBJECT_EVENT(obj_planets, Draw, 0) {
    draw_sprite(self[sprite_index], self[image_index] + kCardFrames, self[x], self[y]);
    draw_self();
    if (self[lock] != 0) {
        draw_sprite_ext(game_idx::spr_lock, 0, self[x], self[y], 2, 2, 0, c_white, 1);
        return;
    }
    draw_background(game_idx::bg_label_plate, self[x] - 65, self[y] - 21);
    const lwl::Value frame = self[image_index];
    if (frame == 0)
        draw_text(self[x] - 41, self[y] - 23, self[str_planet1]);
    else if (frame == 1)
        draw_text(self[x] - 41, self[y] - 23, self[str_samiar]);
    else if (frame == 2)
        draw_text(self[x] - 41, self[y] - 23, self[str_vulcan]);
    else if (frame == 3)
        draw_text(self[x] - 41, self[y] - 23, self[str_planet_prime]);
    else if (frame == 4)
        draw_text(self[x] - 41, self[y] - 23, self[str_rii_gosa]);
    draw_text(self[x] - 41, self[y] - 4, self[str_species] + string(self[planet_species]) + "/" + self[total_s]);
    if (self[warn] == 1) {
        draw_sprite_ext(game_idx::spr_tool_hint, 0, self[x] - 41, self[y] + 21, 1, 1, 0, c_white, 1);
        draw_text(self[x] - 37, self[y] + 19, self[str_look_for_tools]);
    }
}
