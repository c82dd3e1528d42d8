// scr_log_book: draws the open log book from the book's draw event, once per
// visible view. In view 0 (window pixels, centred on width / 2) the screen is
// dimmed and the panel, title and tab strip are drawn; the page view (view 1)
// is placed inside the panel and looks at the chosen tab's column of entries,
// drawn left of the room from x -990: one 540 x 170 box every 180 pixels,
// holding the entry's pictures and text once it is found.
#include <algorithm>

#include "world/game_api.h"

LWL_VAR(tab);
LWL_VAR(str_log_book);
LWL_VAR(str_species);
LWL_VAR(str_tools);
LWL_VAR(str_planets);
LWL_VAR(str_spacies_entry);
LWL_VAR(str_tool_entry);
LWL_VAR(width);
LWL_VAR(height);
LWL_VAR(is_spanish);
LWL_VAR(species_got);
LWL_VAR(gear);
LWL_VAR(str_planet_info);
LWL_VAR(str_same_as_species_8);
LWL_VAR(str_same_as_species_18);
LWL_VAR(room_width);
LWL_VAR(room_height);
LWL_VAR(view_xview);
LWL_VAR(view_yview);
LWL_VAR(view_wview);
LWL_VAR(view_hview);
LWL_VAR(view_hport);
LWL_VAR(view_xport);
LWL_VAR(view_yport);

LWL_FUNC(scr_dementions);
LWL_FUNC(draw_set_alpha);
LWL_FUNC(draw_rectangle_color);
LWL_FUNC(draw_text);
LWL_FUNC(draw_text_transformed);
LWL_FUNC(draw_set_halign);
LWL_FUNC(draw_set_valign);
LWL_FUNC(string_width);
LWL_FUNC(draw_text_ext);
LWL_FUNC(draw_sprite_ext);
LWL_FUNC(sprite_exists);
LWL_FUNC(sprite_get_yoffset);

namespace {

constexpr double c_white = 16777215;
constexpr double c_black = 0;
constexpr double kPanelTop = 8388736, kPanelBottom = 4784201;
constexpr double kChosenTop = 16756736, kChosenBottom = 16711680;
constexpr double kTabTop = 16711680, kTabBottom = 11468800;
constexpr double kPageTop = 8388608, kPageBottom = 4784128;

// One picture of an entry: sprite, sub-image (-1: the book's own frame),
// x, y below the entry's top (i * 180), scale on both axes.
struct Picture {
    int sprite;
    int frame;
    double x;
    double y;
    double scale;
};
// An entry's pictures (sprite -1: none) and its text's x and wrap width.
struct EntryLayout {
    Picture pictures[2];
    double text_x = -900;
    double text_width = 450;
};

constexpr Picture kNone = {-1, 0, 0, 0, 0};

const EntryLayout kSpeciesLayout[38] = {
    {{{48, -1, -969, 105, 2}, kNone}},
    {{{49, -1, -967, 105, 4}, kNone}},
    {{{46, -1, -972, 100, 2}, kNone}},
    {{{57, -1, -970, 105, 1}, kNone}},
    {{{47, -1, -972, 110, 2}, kNone}},
    {{{56, -1, -946, 110, 2}, kNone}},
    {{{53, -1, -944, 110, 2}, kNone}},
    {{{50, -1, -925, 133, 1}, kNone}, -860, 410},
    {{{66, -1, -973, 115, 0.5}, kNone}},
    {{kNone, kNone}},
    {{{63, -1, -980, 105, 0.25}, kNone}},
    {{{45, -1, -969, 105, 2}, kNone}},
    {{{64, -1, -940, 130, 2}, kNone}},
    {{{52, -1, -970, 105, 1}, kNone}},
    {{{55, -1, -960, 105, 2}, kNone}},
    {{{58, -1, -970, 105, 1}, kNone}},
    {{{59, 1, -940, 130, 4}, kNone}},
    {{{51, -1, -968, 121, 2}, kNone}},
    {{{65, -1, -973, 105, 1}, kNone}},
    {{{62, -1, -971, 115, 4}, kNone}},
    {{{61, -1, -964, 115, 1}, kNone}},
    {{{60, -1, -971, 115, 2}, kNone}},
    {{{54, 1, -945, 110, 2}, kNone}},
    {{{37, -1, -942, 115, 1}, kNone}},
    {{{39, 1, -943, 115, 2}, kNone}},
    {{{43, -1, -975, 105, 1}, {42, -1, -927, 153, 1}}},
    {{{40, 2, -969, 115, 4}, kNone}},
    {{{69, -1, -950, 140, 0.5}, kNone}},
    {{{44, -1, -938, 125, 2}, kNone}},
    {{kNone, kNone}},
    {{{38, -1, -940, 140, 0.5}, kNone}},
    {{{36, 0, -920, 235, 0.25}, {36, 1, -920, 235, 0.25}}, -860, 420},
    {{{76, -1, -937, 140, 2}, kNone}},
    {{{73, -1, -940, 120, 2}, kNone}},
    {{{75, -1, -940, 120, 1}, kNone}},
    {{{77, -1, -965, 120, 0.75}, kNone}},
    {{{68, -1, -969, 120, 2}, kNone}},
    {{{74, -1, -940, 120, 8}, kNone}},
};

const Picture kToolPictures[20] = {
    {80, -1, -972, 115, 2}, {82, -1, -973, 115, 4}, {79, -1, -957, 115, 4}, {84, -1, -961, 115, 4},
    {87, -1, -969, 102, 2}, {85, -1, -969, 113, 2}, {88, 1, -961, 115, 4},  {89, -1, -945, 121, 2},
    {90, -1, -959, 115, 2}, {91, -1, -957, 115, 4}, {94, -1, -965, 115, 4}, {86, -1, -969, 115, 8},
    {81, -1, -969, 115, 2}, {95, -1, -957, 115, 2}, {97, -1, -969, 115, 8}, {99, -1, -969, 115, 8},
    {103, -1, -963, 115, 1}, {102, -1, -957, 115, 2}, {101, 1, -959, 115, 2}, {101, 0, -957, 115, 2},
};

constexpr int kSpeciesCount = 38;
constexpr int kToolCount = 20;
constexpr int kPlanetCount = 5;
constexpr int kPlanetSprite = 7;

double Top(int i) { return i * 180.0; }

void EntryBox(int i) {
    draw_rectangle_color(-980, Top(i) + 100, -440, Top(i) + 270, c_black, c_black, c_black, c_black, 1);
}

// A picture missing from the game data is left out.
void Draw(const Picture& p, int i) {
    if (p.sprite < 0 || !(sprite_exists(p.sprite) > 0.5)) return;
    draw_sprite_ext(p.sprite, p.frame, p.x, Top(i) + p.y, p.scale, p.scale, 0, c_white, 1);
}

void EntryText(int i, const lwl::Value& text, double x = -900, double w = 450) {
    draw_text_ext(x, Top(i) + 105, text, 20, w);
}

void SpeciesTab(lwl::Instance self, lwl::Globals global, lwl::Value& i) {
    for (i = 0; i < kSpeciesCount; i += 1) {
        const int k = i.int32();
        EntryBox(k);
        if (!(global[species_got][k + 1] == 1)) continue;
        const EntryLayout& e = kSpeciesLayout[k];
        for (const Picture& p : e.pictures) Draw(p, k);
        EntryText(k, self[str_spacies_entry][k], e.text_x, e.text_width);
        // The two Fat Lip entries name each other once both are found.
        if (k == 7 && global[species_got][18] > 0.5) draw_text(-900, Top(k) + 205, global[str_same_as_species_18]);
        if (k == 17 && global[species_got][8] > 0.5) draw_text(-900, Top(k) + 205, global[str_same_as_species_8]);
    }
}

void ToolsTab(lwl::Instance self, lwl::Globals global, lwl::Value& i) {
    for (i = 0; i < kToolCount; i += 1) {
        const int k = i.int32();
        EntryBox(k);
        if (!(global[gear][k] == 1)) continue;
        Draw(kToolPictures[k], k);
        EntryText(k, self[str_tool_entry][k]);
    }
}

// A planet shows once travel to it is open: planet 1 always, planet 2 with
// the oxygen mask, planets 3 and 4 with the cloak and the raft, planet 5 with
// the raft.
bool PlanetOpen(lwl::Globals global, int k) {
    switch (k) {
        case 0: return true;
        case 1: return global[gear][2] == 1;
        case 2:
        case 3: return global[gear][5] == 1 && global[gear][4] == 1;
        case 4: return global[gear][4] == 1;
        default: return false;
    }
}

void PlanetsTab(lwl::Globals global, lwl::Value& i) {
    for (i = 0; i < kPlanetCount; i += 1) {
        const int k = i.int32();
        EntryBox(k);
        if (!PlanetOpen(global, k)) continue;
        // The planet's picture fills the top rows of its frame (the hub's
        // label cards are frames of their own): drawn with its top 13 px
        // inside the entry.
        draw_sprite_ext(kPlanetSprite, k, -940, Top(k) + 113 + sprite_get_yoffset(kPlanetSprite), 1, 1, 0, c_white,
                        1);
        EntryText(k, global[str_planet_info][k]);
    }
}

}  // namespace

LWL_SCRIPT(scr_log_book) {
    lwl::Value i;
    draw_set_alpha(0.5);
    // The whole screen: the room, or the screen where a full-screen switch
    // made it larger than the room (the rooms keep the size of the start).
    const lwl::Value roomW = self[room_width], roomH = self[room_height], screenW = global[width],
                     screenH = global[height];
    const lwl::Value dimRight = std::max(roomW.real(), screenW.real()) + 2;
    const lwl::Value dimBottom = std::max(roomH.real(), screenH.real()) + 2;
    draw_rectangle_color(-2, -2, dimRight, dimBottom, c_black, c_black, c_black, c_black, 0);
    draw_set_alpha(1);
    scr_dementions();
    const lwl::Value cx = global[width] / 2;
    const lwl::Value h = global[height];
    draw_rectangle_color(cx - 293, 37, cx + 293, h - 47, c_black, c_black, c_black, c_black, 0);
    draw_rectangle_color(cx - 290, 40, cx + 290, h - 50, kPanelTop, kPanelTop, kPanelBottom, kPanelBottom, 0);
    draw_text(cx - 280, 50, self[str_log_book]);
    for (int k = 0; k < 3; ++k)
        draw_rectangle_color(cx + 99 + 60 * k, 49, cx + 156 + 60 * k, 81, c_black, c_black, c_black, c_black, 0);
    for (int k = 0; k < 3; ++k) {
        const bool chosen = self[tab] == k;
        const double top = chosen ? kChosenTop : kTabTop;
        const double bottom = chosen ? kChosenBottom : kTabBottom;
        draw_rectangle_color(cx + 100 + 60 * k, 50, cx + 155 + 60 * k, 80, top, top, bottom, bottom, 0);
    }
    // Each caption centred in its 55 x 30 tab, shrunk where it is wider
    // than the tab's inside (the Spanish ones are longer).
    const lwl::Value captions[3] = {self[str_species], self[str_tools], self[str_planets]};
    draw_set_halign(1);
    draw_set_valign(1);
    for (int k = 0; k < 3; ++k) {
        const double wide = string_width(captions[k]).real();
        const double scale = wide > 0 ? std::min(0.9, 51.0 / wide) : 0.9;
        draw_text_transformed(cx + 127.5 + 60 * k, 65, captions[k], scale, scale, 0);
    }
    draw_set_halign(0);
    draw_set_valign(0);
    self[view_hview][1] = h - 180;
    self[view_hport][1] = h - 180;
    self[view_xport][1] = cx - 280;
    self[view_yport][1] = 90;
    const lwl::Value vx = self[view_xview][1];
    const lwl::Value vy = self[view_yview][1];
    draw_rectangle_color(vx, vy, vx + self[view_wview][1], vy + self[view_hview][1], kPageTop, kPageTop,
                         kPageBottom, kPageBottom, 0);
    if (self[tab] == 0)
        SpeciesTab(self, global, i);
    else if (self[tab] == 1)
        ToolsTab(self, global, i);
    else if (self[tab] == 2)
        PlanetsTab(global, i);
    return 0;
}
