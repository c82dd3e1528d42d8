// obj_store_item: one ship or suit variant of the store. It places itself in
// four columns (two when the screen is not wider than tall), draws its box
// with the variant's picture and its price or equip label, and, activated by
// a confirm input while hovered or by a left release over it, buys, equips
// or refuses the variant, sets the shopkeeper's answer and saves the slot.
//
// One activation writes the slot once: the store keys and the acorn count
// go into the same open INI and reach the file in one atomic write, so a
// stop between them can never leave a variant owned and unpaid.
#include "game/indices.h"
#include "world/game_api.h"

LWL_VAR(ship);
LWL_VAR(costume);
LWL_VAR(cost);
LWL_VAR(mouse_on);
LWL_VAR(str_equip);
LWL_VAR(str_equiped);
LWL_VAR(i);
LWL_VAR(x);
LWL_VAR(y);
LWL_VAR(depth);
LWL_VAR(image_xscale);
LWL_VAR(text);
LWL_VAR(voice);
LWL_VAR(width);
LWL_VAR(height);
LWL_VAR(is_spanish);
LWL_VAR(achorn);
LWL_VAR(profile);
LWL_VAR(fx_volume);
LWL_VAR(ship_mod);
LWL_VAR(costume_mod);

LWL_FUNC(event_inherited);
LWL_FUNC(choose);
LWL_FUNC(scr_input_act);
LWL_FUNC(scr_mouse_pressed);
LWL_FUNC(audio_stop_sound_2);
LWL_FUNC(audio_play_sound_2);
LWL_FUNC(open_savefile);
LWL_FUNC(ini_write_real2);
LWL_FUNC(close_savefile);
LWL_FUNC(draw_rectangle_color);
LWL_FUNC(draw_sprite);
LWL_FUNC(draw_sprite_ext);
LWL_FUNC(draw_text);
LWL_FUNC(draw_text_transformed);
LWL_FUNC_AS(string_, "string");

namespace obj_store_item_detail {

constexpr double c_black = 0;
constexpr double c_purple = 8388736;
constexpr double c_dark_purple = 4784201;
// The suit tints by variant, the colours the hub gives the hero's suit.
// Where the suit picture stands in its box: left of the 96-px label column.
constexpr double kSuitDx = 24;
constexpr double kSuitTint[8] = {16777215, 255, 16711680, 32768, 4210752, 65535, 4235519, 65280};

const char* const kStoreVoices[11] = {"snd_store1", "snd_store2", "snd_store3", "snd_store4",
                                      "snd_store5", "snd_store6", "snd_store7", "snd_store8",
                                      "snd_store9", "snd_store10", "snd_store11"};

// The row of ownership states an item belongs to.
const lwl::Var& Row(bool isShip) { return isShip ? ship_mod : costume_mod; }

// Makes entry v the equipped one: the lowest entry at 2 goes back to 1, and
// both changes are written into the open slot.
void Equip(lwl::Instance self, lwl::Globals global, bool isShip, int32_t v) {
    const lwl::Var& row = Row(isShip);
    const char* prefix = isShip ? "ship" : "suit";
    for (int k = 0; k < 8; ++k) {
        if (global[row][k] == 2) {
            global[row][k] = 1;
            ini_write_real2("store", lwl::Value(prefix) + string_(k), 1);
            break;
        }
    }
    global[row][v] = 2;
    ini_write_real2("store", lwl::Value(prefix) + string_(isShip ? self[ship] : self[costume]), 2);
}

// Activating the item: silence the keeper, then buy, equip or refuse, and
// save the store keys and the acorns in one write of the slot.
void Activate(lwl::Instance self, lwl::Globals global) {
    for (int n = 0; n < 11; ++n) audio_stop_sound_2(game_idx::snd_store1 + n, kStoreVoices[n]);
    lwl::Target keeper(game_idx::obj_store_control);
    keeper[text] = 0;
    keeper[voice] = 1;
    const bool isShip = self[ship] != -1;
    const int32_t v = lwl::Value(isShip ? self[ship] : self[costume]).int32();
    const lwl::Value entry = global[Row(isShip)][v];
    open_savefile(lwl::Value("Voidtrekker_Save_") + string_(global[profile]));
    if (global[achorn] >= self[cost] && entry == 0) {
        Equip(self, global, isShip, v);
        global[achorn] = global[achorn] - self[cost];
        if (global[fx_volume] > 0) audio_play_sound_2(game_idx::snd_cash, 1, 0, "snd_cash");
        lwl::Value owned = 0;
        for (int k = 0; k < 8; ++k) owned = owned + global[ship_mod][k] + global[costume_mod][k];
        if (owned == 18)
            keeper[text] = choose(11);
        else
            keeper[text] = isShip ? choose(2, 7) : choose(2, 3, 7);
    } else if (entry == 1) {
        Equip(self, global, isShip, v);
    } else if (entry == 0) {
        keeper[text] = choose(5, 6);
    }
    ini_write_real2("acorns", "current", global[achorn]);
    close_savefile(1);
}

// The text right of the picture for ownership state `entry`.
void Label(lwl::Instance self, lwl::Globals global, const lwl::Value& entry, bool isShip) {
    if (entry == 0) {
        draw_text(self[x] + 96, self[y], string_(self[cost]) + lwl::Value("Ac"));
    } else if (entry == 1) {
        draw_text(self[x] + 96, self[y], self[str_equip]);
    } else if (entry == 2) {
        if (isShip) {
            const lwl::Value scale = 1 - 0.2 * global[is_spanish];
            draw_text_transformed(self[x] + 96, self[y], self[str_equiped], scale, scale, 0);
        } else {
            draw_text(self[x] + 96 - 20 * global[is_spanish], self[y], self[str_equiped]);
        }
    }
}

}  // namespace obj_store_item_detail

// Create: runs inside instance_create, before the controller gives the item
// its variant and price; the labels keep the language of this moment.
LWL_OBJECT_EVENT(obj_store_item, Create, 0) {
    event_inherited();
    self[image_xscale] = 1.06666666666667;
    self[depth] = -1;
    self[mouse_on] = 0;
    const bool spanish = global[is_spanish] > 0.5;
    self[str_equip] = spanish ? "Equipar" : "Equip";
    self[str_equiped] = spanish ? "EQUIPADO" : "EQUIPED";
}

// Step: a confirm input (pad face 1 or start, Space, Enter, Z) on the hovered item.
LWL_OBJECT_EVENT(obj_store_item, Step, 0) {
    if (self[mouse_on] == 1 && scr_input_act() > 0.5) obj_store_item_detail::Activate(self, global);
}

// Pre-draw: a left release with the menu cursor inside the item's box.
LWL_OBJECT_EVENT(obj_store_item, Draw, 76) {
    if (scr_mouse_pressed(2) > 0.5) obj_store_item_detail::Activate(self, global);
}

// End step: suits on the left, ships on the right; four columns of four
// rows on a wide screen (55 px apart from 175, so that the shopkeeper's
// greeting box, 203 px above the bottom of a GUI as short as 600 px, stays
// below the last row), two columns of eight otherwise.
LWL_OBJECT_EVENT(obj_store_item, Step, 2) {
    const lwl::Value half = global[width] / 2;
    const bool isShip = self[ship] != -1;
    const lwl::Value n = isShip ? self[ship] : self[costume];
    if (global[height] < global[width]) {
        const bool first = n < 4;
        self[x] = half + (isShip ? (first ? 25 : 225) : (first ? -375 : -175));
        self[y] = 175 + 55 * (first ? n : n - 4);
    } else {
        self[x] = half + (isShip ? 25 : -175);
        self[y] = 180 + 60 * n;
    }
}

// GUI: the black border, the purple box, the picture and the label.
LWL_OBJECT_EVENT(obj_store_item, Draw, 64) {
    using namespace obj_store_item_detail;
    const lwl::Value x0 = self[x], y0 = self[y];
    draw_rectangle_color(x0 - 3, y0 - 3, x0 + 178, y0 + 53, c_black, c_black, c_black, c_black, 0);
    draw_rectangle_color(x0, y0, x0 + 175, y0 + 50, c_purple, c_purple, c_dark_purple, c_dark_purple, 0);
    if (self[ship] != -1) {
        for (self[i] = 0; self[i] < 8; self[i] += 1) {
            if (self[ship] == self[i]) {
                draw_sprite(game_idx::spr_ships, self[i], x0, y0);
                Label(self, global, global[ship_mod][lwl::Value(self[i]).int32()], true);
                break;
            }
        }
    } else {
        // The suit picture is the hero's own (24 px tall): at twice its size
        // it stands inside the 50-px box, 2 px clear of its top and bottom.
        for (int k = 0; k < 8; ++k) {
            if (self[costume] == k)
                draw_sprite_ext(game_idx::spr_hero_right, 0, x0 + kSuitDx, y0, 2, 2, 0, kSuitTint[k], 1);
        }
        Label(self, global, global[costume_mod][lwl::Value(self[costume]).int32()], false);
    }
}
