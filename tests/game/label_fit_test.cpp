// Every text the menus draw inside a plate, button, cell, tab or panel,
// measured with the engine's own text measure in the game's font against the
// box it must stay in, in English and in Spanish, at the window sizes the game
// supports: the title, hub, store and statistics by their known boxes; the log
// book, the settings pages, the gear menu, the pause screen, the pop-ups, the
// story and the subtitles as drawn, each text in the box drawn around it.
// The rooms are entered for real (their create events place the buttons and
// set the texts); the window size is answered by the test, as the offscreen
// display cannot hold every window of the table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/indices.h"
#include "fake_window.h"
#include "game_host.h"
#include "assets/asset_tables.h"
#include "assets/image_decode.h"
#include "game_script_call.h"
#include "graphics/text_state.h"
#include "script/vm/builtin_functions.h"
#include "script/vm/builtin_variables.h"
#include "script/vm/global_variables.h"
#include "script/vm/variable_names.h"
#include "world/variable_access.h"

// The game's scripts the screens are opened with.
RValue* lwl_Script_scr_show_help(CInstance*, CInstance*, RValue*, int32_t, RValue**);
RValue* lwl_Script_scr_unpause_game(CInstance*, CInstance*, RValue*, int32_t, RValue**);

namespace {

using game_test::GameHost;

struct Rect {
    double x0, y0, x1, y1;
    bool Inside(const Rect& o) const { return x0 >= o.x0 && y0 >= o.y0 && x1 <= o.x1 && y1 <= o.y1; }
    bool Overlaps(const Rect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};
std::string Show(const Rect& r) {
    std::ostringstream s;
    s << "(" << r.x0 << ", " << r.y0 << ")-(" << r.x1 << ", " << r.y1 << ")";
    return s.str();
}

// One text as the game draws it: its position, alignment, scale and the
// separation and wrapping width of the draw_text_ext family (-1: none).
struct Text {
    std::string text;
    double x, y;
    int halign = 0, valign = 0;
    double scale = 1;
    int sep = -1, maxw = -1;
};

Rect Measure(const Text& t) {
    Text_SetFont(0);
    std::string copy = t.text;
    const double w = Text_Width(copy.data(), t.sep, t.maxw) * t.scale;
    copy = t.text;
    const double h = Text_Height(copy.data(), t.sep, t.maxw) * t.scale;
    const double x0 = t.x - (t.halign == 1 ? w / 2 : t.halign == 2 ? w : 0);
    const double y0 = t.y - (t.valign == 1 ? h / 2 : t.valign == 2 ? h : 0);
    return {x0, y0, x0 + w, y0 + h};
}

// One text in its box, named for the failure message. A box drawn in a
// scrolled view (the log book's page) lies in that view's room, not in the window.
struct Fit {
    std::string what;
    Text text;
    Rect box;
    bool inWindow = true;
    double margin = 0;  // room kept on the left and right between the text and its box
};

// Room kept between a picture and the box it stands in, on every side, and
// between a menu text and the sides of its button, cell or panel (a text's
// line already carries the face's leading above and below its letters).
constexpr double kMargin = 2;
Rect Shrunk(const Rect& r, double dx, double dy) { return {r.x0 + dx, r.y0 + dy, r.x1 - dx, r.y1 - dy}; }

// A picture the game draws inside a plate, cell, button or panel.
struct Pic {
    std::string what;
    Rect drawn, box;
};

// What a screen shows at GUI size (w, h).
struct Screen {
    const char* name;
    int32_t room;
    std::function<std::vector<Fit>(GameHost&, double w, double h)> fits;
    // Boxes that must not cover one another (named).
    std::function<std::vector<std::pair<std::string, Rect>>(GameHost&, double w, double h)> apart;
    // What the game holds before the room is entered (tools, options).
    std::function<void(GameHost&)> prepare = nullptr;
    // Pictures drawn inside plates, cells, buttons or panels.
    std::function<std::vector<Pic>(GameHost&, double w, double h)> pictures = nullptr;
};

double SpriteW(GameHost& host, double s) { return host.Call("sprite_get_width", {s}); }
double SpriteH(GameHost& host, double s) { return host.Call("sprite_get_height", {s}); }
double BackW(GameHost& host, double b) { return host.Call("background_get_width", {b}); }
double BackH(GameHost& host, double b) { return host.Call("background_get_height", {b}); }

// The rectangle an instance's own sprite covers (its origin, size and scale).
Rect SpriteRect(GameHost& host, CInstance* in) {
    const double s = GameHost::Var(in, "sprite_index");
    const double sx = GameHost::Var(in, "image_xscale"), sy = GameHost::Var(in, "image_yscale");
    const double x0 = GameHost::Var(in, "x") - host.Call("sprite_get_xoffset", {s}) * sx;
    const double y0 = GameHost::Var(in, "y") - host.Call("sprite_get_yoffset", {s}) * sy;
    return {x0, y0, x0 + SpriteW(host, s) * sx, y0 + SpriteH(host, s) * sy};
}

Rect Plate(GameHost& host, double x, double y) {
    return {x, y, x + BackW(host, game_idx::bg_label_plate), y + BackH(host, game_idx::bg_label_plate)};
}

CInstance* First(GameHost& host, const char* kind) {
    const auto all = host.Instances(kind);
    return all.empty() ? nullptr : all.front();
}
double X(CInstance* in) { return GameHost::Var(in, "x"); }
double Y(CInstance* in) { return GameHost::Var(in, "y"); }
std::string V(CInstance* in, const char* name) { return GameHost::VarText(in, name); }

// The box of what a sprite frame draws: its drawn (not fully clear) pixels,
// read from the built art as the game file holds it, placed at (x, y) at its
// scale; a turned picture by the circle about its origin that holds it at
// any turn.
Rect DrawnPicture(GameHost& host, double s, double frameIndex, double x, double y, double sx, double sy,
                  double angle) {
    const std::string file = Sprite_GetName(static_cast<int32_t>(s));
    std::ifstream png(std::string(ZIVUZO_GAME_STAGE) + "/sprites/" + file + ".png", std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(png), std::istreambuf_iterator<char>()};
    DecodedImage strip;
    EXPECT_TRUE(Image_DecodePNG(bytes.data(), bytes.size(), strip, false)) << file;
    const int w = static_cast<int>(SpriteW(host, s)), frame = static_cast<int>(frameIndex);
    const double ox = host.Call("sprite_get_xoffset", {s}), oy = host.Call("sprite_get_yoffset", {s});
    double x0 = w, y0 = strip.height, x1 = 0, y1 = 0, radius = 0;
    for (int py = 0; py < strip.height; ++py) {
        for (int px = 0; px < w; ++px) {
            if (strip.pixels[(static_cast<size_t>(py) * strip.width + frame * w + px) * 4 + 3] == 0) continue;
            x0 = std::min<double>(x0, px), y0 = std::min<double>(y0, py);
            x1 = std::max<double>(x1, px + 1), y1 = std::max<double>(y1, py + 1);
            const double dx = std::max(std::abs(px - ox), std::abs(px + 1 - ox));
            const double dy = std::max(std::abs(py - oy), std::abs(py + 1 - oy));
            radius = std::max(radius, std::hypot(dx, dy));
        }
    }
    if (std::fmod(angle, 360) != 0) {
        const double r = radius * std::max(std::abs(sx), std::abs(sy));
        return {x - r, y - r, x + r, y + r};
    }
    return {x + (x0 - ox) * sx, y + (y0 - oy) * sy, x + (x1 - ox) * sx, y + (y1 - oy) * sy};
}

// What an instance's own sprite frame draws where it stands.
Rect PictureRect(GameHost& host, CInstance* in) {
    return DrawnPicture(host, GameHost::Var(in, "sprite_index"), GameHost::Var(in, "image_index"), X(in), Y(in),
                        GameHost::Var(in, "image_xscale"), GameHost::Var(in, "image_yscale"),
                        GameHost::Var(in, "image_angle"));
}

// The pictures the next frame draws with draw_sprite and draw_sprite_ext by
// the instances of `object`, each against `boxOf` of the drawing instance.
std::vector<Pic> DrawnPictures(GameHost& host, int32_t object, const std::string& what,
                               const std::function<Rect(CInstance*)>& boxOf) {
    host.ClearLogs();
    host.Step();
    std::vector<Pic> out;
    for (const game_test::DrawCall& d : host.DrawLog()) {
        if (d.object != object || d.sprite < 0) continue;
        if (d.function != "draw_sprite" && d.function != "draw_sprite_ext") continue;
        CInstance* in = nullptr;
        for (CInstance* c : host.Instances(Variable_GetTargetObjectName(d.instance)))
            if (GameHost::Var(c, "id") == d.instance) in = c;
        if (in == nullptr) continue;
        out.push_back({what + " " + Sprite_GetName(d.sprite),
                       DrawnPicture(host, d.sprite, d.frame, d.x, d.y, d.xscale, d.yscale, d.angle), boxOf(in)});
    }
    return out;
}

// The hub's four buttons: caption offset and plate offset from the button.
struct HubButton {
    const char* kind;
    const char* caption;
    double px, py, tx, ty;
};
const HubButton kHubButtons[] = {
    {"obj_store", "str_store", 56, 50, 76, 50},
    {"obj_title_back", "str_title", 100, 40, 120, 40},
    {"obj_settings", "str_settings", 110, 50, 130, 50},
    {"obj_sun", "str_stats", -10, 30, 14, 30},
};

// A menu button that draws its texts over its own sprite: the text variables
// with their offsets from the instance and their scale.
struct SpriteLabel {
    const char* kind;
    const char* var;
    double dx, dy, dxSpanish, dySpanish, scale;
    int sep, maxw;
    int halign = 0, valign = 0;
};
const SpriteLabel kSpriteLabels[] = {
    {"obj_language", "str_label", 0, 0, 0, 0, 1, -1, -1},
    {"obj_language", "str_language", 0, 22, 0, 22, 1, -1, -1},
    {"obj_story_rewatch", "str_rewatch", 10, 10, 10, 2, 1, 19, 10000},
    {"obj_backup", "str_export", 10, 0, 10, 0, 1, -1, -1},
    {"obj_restore_save", "str_import", 10, 0, 10, 0, 1, -1, -1},
    {"obj_log_book", "str_log_book", 10, 10, 10, 10, 1, -1, -1},
    {"obj_profile_delete", "str_delete", 36, 14, 36, 14, 1, -1, -1, 1, 1},
};

std::vector<Fit> SpriteLabels(GameHost& host, bool es) {
    std::vector<Fit> out;
    for (const SpriteLabel& l : kSpriteLabels) {
        for (CInstance* in : host.Instances(l.kind, false, true)) {
            Text t{V(in, l.var), X(in) + (es ? l.dxSpanish : l.dx), Y(in) + (es ? l.dySpanish : l.dy), l.halign,
                   l.valign};
            t.scale = l.scale;
            t.sep = l.sep;
            t.maxw = l.maxw;
            out.push_back({std::string(l.kind) + "." + l.var, t, SpriteRect(host, in)});
        }
    }
    return out;
}

// The window's corner buttons of the store and the statistics screen.
Fit BackButton(GameHost& host, const char* kind, double w, double h) {
    return {std::string(kind) + ".str_back", Text{V(First(host, kind), "str_back"), w - 145, h - 70},
            Rect{w - 155, h - 80, w - 80, h - 30}};
}


// ---- Texts as drawn, each in the box drawn around it ----

// The window (GUI) size of the frame being checked, for texts in no box.
Rect WindowBox(GameHost& host) { return {0, 0, host.Global("width"), host.Global("height")}; }

// A box a frame draws: a rectangle (filled or outlined), a wide straight line
// (a band across the screen) or an instance's own sprite (a button drawn by
// draw_self or by default). Pictures drawn with draw_sprite are no boxes.
struct Drawn {
    int32_t view;
    Rect r;
};
std::vector<Drawn> DrawnBoxes(GameHost& host, const std::function<bool(const game_test::DrawCall&)>& counted) {
    std::vector<Drawn> out;
    for (const game_test::DrawCall& d : host.DrawLog()) {
        if (!counted(d)) continue;
        const std::vector<double>& a = d.args;
        if (d.function.rfind("draw_rectangle", 0) == 0 && a.size() >= 4) {
            out.push_back({d.view, {std::min(a[0], a[2]), std::min(a[1], a[3]), std::max(a[0], a[2]),
                                    std::max(a[1], a[3])}});
        } else if (d.function.rfind("draw_line_width", 0) == 0 && a.size() >= 5) {
            const double half = a[4] / 2;
            if (a[0] == a[2])
                out.push_back({d.view, {a[0] - half, std::min(a[1], a[3]), a[0] + half, std::max(a[1], a[3])}});
            else if (a[1] == a[3])
                out.push_back({d.view, {std::min(a[0], a[2]), a[1] - half, std::max(a[0], a[2]), a[1] + half}});
        } else if ((d.function == "draw_self" || d.function == "default") && d.sprite >= 0) {
            const double x0 = d.x - host.Call("sprite_get_xoffset", {double(d.sprite)}) * d.xscale;
            const double y0 = d.y - host.Call("sprite_get_yoffset", {double(d.sprite)}) * d.yscale;
            out.push_back({d.view, {x0, y0, x0 + SpriteW(host, d.sprite) * d.xscale,
                                    y0 + SpriteH(host, d.sprite) * d.yscale}});
        }
    }
    return out;
}

// Every text the next frame draws by the instances of `objects` (every one
// when empty), each against the smallest box drawn in the same frame and view
// around the point it is drawn at; a text in no box must stay in the window.
std::vector<Fit> DrawnFits(GameHost& host, const std::string& state, const std::vector<int32_t>& objects,
                           double margin = 0) {
    host.ClearLogs();
    host.Step();
    auto counted = [&](const game_test::DrawCall& d) {
        return objects.empty() || std::find(objects.begin(), objects.end(), d.object) != objects.end();
    };
    const std::vector<Drawn> boxes = DrawnBoxes(host, counted);
    std::vector<Fit> out;
    for (const game_test::DrawCall& d : host.DrawLog()) {
        if (!counted(d) || d.function.rfind("draw_text", 0) != 0) continue;
        if (d.text.find_first_not_of(" #") == std::string::npos) continue;
        Text t{d.text, d.x, d.y, d.halign, d.valign};
        t.scale = d.xscale;
        if (d.function.find("_ext") != std::string::npos && d.args.size() >= 5) {
            t.sep = static_cast<int>(d.args[3]);
            t.maxw = static_cast<int>(d.args[4]);
        }
        const Drawn* box = nullptr;
        for (const Drawn& b : boxes) {
            if (b.view != d.view || d.x < b.r.x0 || d.x > b.r.x1 || d.y < b.r.y0 || d.y > b.r.y1) continue;
            const double area = (b.r.x1 - b.r.x0) * (b.r.y1 - b.r.y0);
            if (box == nullptr || area < (box->r.x1 - box->r.x0) * (box->r.y1 - box->r.y0)) box = &b;
        }
        const char* kind = d.instance > 0 ? Variable_GetTargetObjectName(d.instance) : nullptr;
        // A box drawn past the window's edge (the pause band) ends at the edge.
        const Rect w = WindowBox(host);
        Rect r = box != nullptr ? box->r : w;
        if (box != nullptr && r.Overlaps(w))
            r = {std::max(r.x0, w.x0), std::max(r.y0, w.y0), std::min(r.x1, w.x1), std::min(r.y1, w.y1)};
        Fit f{state + ": " + (kind != nullptr ? kind : "?") + " text", t, r};
        if (box != nullptr) f.margin = margin;
        // Texts drawn left of the window belong to the log book's page, which
        // its own view shows: they are held to their boxes only.
        f.inWindow = d.x >= w.x0 && d.x <= w.x1 && d.y >= w.y0 && d.y <= w.y1;
        out.push_back(f);
    }
    return out;
}

template <typename T>
void Append(std::vector<T>& to, const std::vector<T>& from) {
    to.insert(to.end(), from.begin(), from.end());
}

// An element of a global array (texts too), and a global's element as an
// instance variable.
void SetGlobalAt(const char* name, int index, double value) {
    RValue v = RValue_MakeReal(value);
    Variable_SetGlobal(Variable_FindUser(name), static_cast<uint32_t>(index), &v);
}
void SetGlobalTextAt(const char* name, int index, const char* text) {
    RValue v = RValue_MakeUndefined();
    RValue_SetString(&v, text);
    Variable_SetGlobal(Variable_FindUser(name), static_cast<uint32_t>(index), &v);
    RValue_Release(&v);
}
void SetVarFromGlobal(CInstance* in, const char* var, const char* global, int index) {
    RValue v = RValue_MakeUndefined();
    Variable_GetGlobal(Variable_FindUser(global), static_cast<uint32_t>(index), &v);
    Variable_SetValue(in, Variable_FindOrAddUser(var), lwl::NO_INDEX, &v);
    RValue_Release(&v);
}

// The tools found, and every species logged (`got` of 38 in the count).
void Tools(int count) {
    for (int t = 0; t < 20; ++t) SetGlobalAt("gear", t, t < count ? 1 : 0);
    GameHost::Current()->SetGlobal("total_tools", count);
}
void Species(int got) {
    SetGlobalAt("species_got", 0, got);
    for (int k = 1; k <= 38; ++k) SetGlobalAt("species_got", k, got > 0 ? 1 : 0);
}

// Planet 1 as a slot with `tools` tools enters it: keyboard and mouse, no
// sound, key names as the settings give them.
void PreparePlanet(GameHost& host, int tools) {
    host.SetGlobal("music", 0);
    host.SetGlobal("fx_volume", 0);
    host.SetGlobal("profile", 3);
    host.SetGlobal("gp", -1);
    host.SetGlobal("input_mode", 0);
    host.SetGlobal("touch_cons", 0);
    host.SetGlobal("touch_alpha", 1);
    host.SetGlobal("opt_gear", 0);
    host.SetGlobal("achorn", 99999);
    host.SetGlobal("equip", -1);
    SetGlobalAt("key_gear_menu", 0, 32);
    SetGlobalTextAt("key_gear_menu", 1, "SPACE");
    SetGlobalTextAt("key_interact", 1, "X");
    SetGlobalTextAt("key_use", 1, "Z");
    Tools(tools);
    Species(0);
}
CInstance* Control(GameHost& host) { return First(host, "obj_control"); }
// The hero's spark particles, which the hub makes before a planet is entered.
void HeroSparks(GameHost& host) {
    for (CInstance* hero : host.Instances("obj_hero")) {
        const double spark = host.Call("part_system_create");
        GameHost::SetVar(hero, "pt_spark", spark);
        GameHost::SetVar(hero, "em_spark", host.Call("part_emitter_create", {spark}));
        GameHost::SetVar(hero, "species_find", 0);
    }
}

// The log book's tabs whose pictures are held to their entries: tools, planets.
const int kLogBookPictureTabs[] = {1, 2};

// The pictures the next frame of the open log book draws, each against its
// entry's box left of the entry's text: entry i from y 180 i + 100 to
// 180 i + 270, from x -980 to the text's start at -900.
std::vector<Pic> EntryPictures(GameHost& host, const std::string& what) {
    host.ClearLogs();
    host.Step();
    std::vector<Pic> out;
    for (const game_test::DrawCall& d : host.DrawLog()) {
        if (d.object != game_idx::obj_log_book || d.function != "draw_sprite_ext" || d.sprite < 0 || d.x > -440)
            continue;
        const double number = host.Call("sprite_get_number", {double(d.sprite)});
        const double frame = d.frame < 0 ? 0 : std::fmod(std::trunc(d.frame), number);
        const double i = std::floor((d.y - 100) / 180);
        out.push_back({what + " entry " + std::to_string(int(i)) + " " + Sprite_GetName(d.sprite),
                       DrawnPicture(host, d.sprite, frame, d.x, d.y, d.xscale, d.yscale, d.angle),
                       Rect{-980, i * 180 + 100, -900, i * 180 + 270}});
    }
    return out;
}

// The gear menu's tool pictures of the next frame, each against its slot's
// cell: slot k from (cx, cy) to (cx + iw - 4, cy + 64), cx = grid x + column
// x iw, cy = row x 67 (the box: 5 columns from x 90, iw 66, rows from y 5;
// the bar: one row, iw = width / 20). The slot is the tool the sprite and frame show.
std::vector<Pic> GearPictures(GameHost& host, const std::string& what) {
    host.ClearLogs();
    host.Step();
    const int32_t sprites[20] = {
        game_idx::spr_levitation_pad_icon, game_idx::spr_shovel_icon,         game_idx::spr_oxygen_mask_icon,
        game_idx::spr_mining_laser_icon,   game_idx::spr_inflatable_raft_icon, game_idx::spr_invisibility_cloak_icon,
        game_idx::spr_jetpack_icon,        game_idx::spr_electric_shield_icon, game_idx::spr_wooden_crates_icon,
        game_idx::spr_c4_icon,             game_idx::spr_speed_boots_icon,     game_idx::spr_shrinking_device_icon,
        game_idx::spr_teleporter_icon,     game_idx::spr_electric_magnet_icon, game_idx::spr_electric_key_icon,
        game_idx::spr_flashlight_icon,     game_idx::spr_heat_resistant_raft_icon, game_idx::spr_electric_fan_icon,
        game_idx::spr_pipe_icon,           game_idx::spr_pipe_icon};
    CInstance* control = First(host, "obj_control");
    const double iw = GameHost::Var(control, "iw");
    const bool box = host.Global("opt_gear") == 1 || host.Global("height") > host.Global("width");
    std::vector<Pic> out;
    for (const game_test::DrawCall& d : host.DrawLog()) {
        if (d.object != game_idx::obj_control || d.function != "draw_sprite_ext") continue;
        int slot = -1;
        for (int k = 0; k < 20 && slot < 0; ++k)
            if (sprites[k] == d.sprite) slot = k;
        if (slot < 0) continue;
        if (slot == 18 && d.frame == 1) slot = 19;
        const int col = box ? slot % 5 : slot, row = box ? slot / 5 : 0;
        const double cx = (box ? 90 : 0) + col * iw, cy = (box ? 5 : 0) + row * 67;
        out.push_back({what + " slot " + std::to_string(slot) + " " + Sprite_GetName(d.sprite),
                       DrawnPicture(host, d.sprite, d.frame, d.x, d.y, d.xscale, d.yscale, d.angle),
                       Rect{cx, cy, cx + iw - 4, cy + 64}});
    }
    return out;
}

// A planet's label card: the lower rows of its frame, from 21 px above its
// origin to the frame's foot, as wide as the frame.
Rect PlanetCard(GameHost& host, CInstance* in) {
    const double s = game_idx::spr_planets;
    const double left = X(in) - host.Call("sprite_get_xoffset", {s});
    const double foot = Y(in) - host.Call("sprite_get_yoffset", {s}) + SpriteH(host, s);
    return {left, Y(in) - 21, left + SpriteW(host, s), foot};
}
// A planet's picture: 64 px square, centred over the origin in the frame's top rows.
Rect PlanetPicture(CInstance* in) { return {X(in) - 32, Y(in) - 91, X(in) + 32, Y(in) - 27}; }
// The box of a speaker's remark as the next frame draws it: the outer frame
// scr_subtitles draws (the one plain rectangle the speaker draws), with line
// 1 of the speaker's remarks shown.
Rect RemarkBox(GameHost& host, const char* speaker) {
    CInstance* in = First(host, speaker);
    GameHost::SetVar(in, "text", 1);
    host.ClearLogs();
    host.Step();
    std::vector<Rect> frames;
    for (const Drawn& d : DrawnBoxes(host, [&](const game_test::DrawCall& c) {
             return c.function == "draw_rectangle" && c.instance == GameHost::Var(in, "id");
         }))
        frames.push_back(d.r);
    EXPECT_EQ(frames.size(), 1u) << speaker << " drew no remark box";
    return frames.empty() ? Rect{0, 0, 0, 0} : frames.front();
}

// A store item's cell.
Rect StoreCell(CInstance* in) { return {X(in), Y(in), X(in) + 175, Y(in) + 50}; }
// The statistics panel.
Rect StatsPanel(GameHost& host) { return {100, 100, host.Global("width") - 100, host.Global("height") - 100}; }

const Screen kScreens[] = {
    {"title", game_idx::rm_title,
     [](GameHost& host, double w, double h) {
         CInstance* title = First(host, "obj_title");
         std::vector<Fit> out = {
             {"obj_title.str_quit_game", Text{V(title, "str_quit_game"), w - 145, h - 70, 1},
              Rect{w - 220, h - 83, w - 220 + SpriteW(host, 5), h - 83 + SpriteH(host, 5)}},
             {"obj_title.str_select_file", Text{V(title, "str_select_file"), X(title), Y(title) + 50, 1},
              Rect{0, 0, w, h}},
         };
         for (const Fit& f : SpriteLabels(host, host.Global("is_spanish") > 0.5)) out.push_back(f);
         return out;
     },
     nullptr},
    {"hub", game_idx::rm_space,
     [](GameHost& host, double, double) {
         std::vector<Fit> out;
         for (const HubButton& b : kHubButtons) {
             CInstance* in = First(host, b.kind);
             Fit f{std::string(b.kind) + "." + b.caption, Text{V(in, b.caption), X(in) + b.tx, Y(in) + b.ty},
                   Plate(host, X(in) + b.px, Y(in) + b.py)};
             f.margin = kMargin;
             out.push_back(f);
         }
         const char* names[] = {"str_planet1", "str_samiar", "str_vulcan", "str_planet_prime", "str_rii_gosa"};
         for (CInstance* in : host.Instances("obj_planets")) {
             const int frame = static_cast<int>(GameHost::Var(in, "image_index"));
             const Rect card = PlanetCard(host, in);
             // The name's line starts 2 px above the card; its capitals start
             // lower, so the line may stand the face's leading above it.
             Rect nameCard = card;
             nameCard.y0 -= 4;
             const std::pair<Text, Rect> lines[] = {
                 {Text{V(in, names[frame]), X(in) - 41, Y(in) - 23}, nameCard},
                 {Text{V(in, "str_species") + "38/38", X(in) - 41, Y(in) - 4}, card},
                 {Text{V(in, "str_look_for_tools"), X(in) - 37, Y(in) + 19}, card},
             };
             const char* what[] = {names[frame], "str_species", "str_look_for_tools"};
             for (int k = 0; k < 3; ++k) {
                 Fit f{std::string("obj_planets.") + what[k], lines[k].first, lines[k].second};
                 f.margin = kMargin;
                 out.push_back(f);
             }
         }
         return out;
     },
     [](GameHost& host, double, double) {
         std::vector<std::pair<std::string, Rect>> out;
         std::vector<std::pair<std::string, Rect>> pictures;
         for (const HubButton& b : kHubButtons) {
             CInstance* in = First(host, b.kind);
             const Rect plate = Plate(host, X(in) + b.px, Y(in) + b.py), picture = PictureRect(host, in);
             out.push_back({std::string(b.kind) + " plate", plate});
             out.push_back({std::string(b.kind) + " picture", picture});
             pictures.push_back({b.kind, picture});
         }
         for (CInstance* in : host.Instances("obj_planets")) {
             const std::string k = "planet" + std::to_string(static_cast<int>(GameHost::Var(in, "image_index")) + 1);
             const Rect card = PlanetCard(host, in), picture = PlanetPicture(in);
             out.push_back({k + " card", card});
             out.push_back({k + " picture", picture});
             pictures.push_back({k, picture});
             // A click on the picture or on the card chooses the planet (the
             // collision box lies on whole pixels, the planet between them).
             const Rect mask{GameHost::Var(in, "bbox_left") - 0.5, GameHost::Var(in, "bbox_top") - 0.5,
                             GameHost::Var(in, "bbox_right") + 1.5, GameHost::Var(in, "bbox_bottom") + 1.5};
             EXPECT_TRUE(card.Inside(mask) && picture.Inside(mask))
                 << k << "'s mask " << Show(mask) << " misses its card " << Show(card) << " or picture "
                 << Show(picture);
         }
         // The boss's remark on entering the hub, as drawn, covers no
         // button's caption plate or picture, nor any planet's card.
         out.push_back({"the boss's remark box", RemarkBox(host, "obj_space")});
         // Each caption plate reads as its own button's: it stands at most a
         // few pixels from that button's picture, and nearer to it than to
         // any other picture of the hub.
         for (const HubButton& b : kHubButtons) {
             CInstance* in = First(host, b.kind);
             const Rect plate = Plate(host, X(in) + b.px, Y(in) + b.py);
             auto gap = [&](const Rect& r) {
                 const double dx = std::max({0.0, r.x0 - plate.x1, plate.x0 - r.x1});
                 const double dy = std::max({0.0, r.y0 - plate.y1, plate.y0 - r.y1});
                 return std::hypot(dx, dy);
             };
             const Rect own = PictureRect(host, in);
             EXPECT_LE(gap(own), 6) << b.kind << "'s plate " << Show(plate) << " stands apart from its picture "
                                    << Show(own);
             for (const auto& p : pictures) {
                 if (p.first == b.kind) continue;
                 EXPECT_LT(gap(own), gap(p.second)) << b.kind << "'s plate " << Show(plate) << " is nearer to "
                                                    << p.first << " " << Show(p.second);
             }
         }
         return out;
     },
     nullptr,
     [](GameHost& host, double, double) {
         // A locked planet's lock mark stands on its card.
         std::vector<Pic> out;
         for (CInstance* in : host.Instances("obj_planets")) {
             if (GameHost::Var(in, "lock") == 0) continue;
             out.push_back({"obj_planets lock mark", DrawnPicture(host, game_idx::spr_lock, 0, X(in), Y(in), 2, 2, 0),
                            PlanetCard(host, in)});
         }
         EXPECT_FALSE(out.empty()) << "no planet locked";
         return out;
     }},
    {"store", game_idx::rm_store,
     [](GameHost& host, double w, double h) {
         std::vector<Fit> out = {BackButton(host, "obj_store_control", w, h)};
         const bool es = host.Global("is_spanish") > 0.5;
         for (CInstance* in : host.Instances("obj_store_item")) {
             const Rect cell = StoreCell(in);
             const bool ship = GameHost::Var(in, "ship") != -1;
             Text equiped{V(in, "str_equiped"), X(in) + 96 - (ship ? 0 : 20 * es), Y(in)};
             if (ship) equiped.scale = 1 - 0.2 * es;
             out.push_back({"obj_store_item.str_equiped", equiped, cell, true, kMargin});
             out.push_back({"obj_store_item.str_equip", Text{V(in, "str_equip"), X(in) + 96, Y(in)}, cell, true, kMargin});
             out.push_back({"obj_store_item.cost", Text{"99999Ac", X(in) + 96, Y(in)}, cell, true, kMargin});
         }
         return out;
     },
     [](GameHost& host, double w, double h) {
         // The shopkeeper's greeting, as drawn, covers no cell (its price,
         // its picture), nor the title, the acorns held or the back button.
         CInstance* control = First(host, "obj_store_control");
         std::vector<std::pair<std::string, Rect>> out = {
             {"the shopkeeper's greeting box", RemarkBox(host, "obj_store_control")},
             {"the back button", BackButton(host, "obj_store_control", w, h).box},
             {"the title", Measure(Text{V(control, "str_store"), 110, 110})},
             {"the acorns held", Measure(Text{"99999", 165, 150})},
         };
         for (CInstance* in : host.Instances("obj_store_item"))
             out.push_back({GameHost::Var(in, "ship") != -1
                                ? "ship " + std::to_string(static_cast<int>(GameHost::Var(in, "ship"))) + "'s cell"
                                : "suit " + std::to_string(static_cast<int>(GameHost::Var(in, "costume"))) + "'s cell",
                            StoreCell(in)});
         return out;
     },
     nullptr,
     [](GameHost& host, double, double) {
         // Every ship and suit picture inside its own cell.
         std::vector<Pic> out = DrawnPictures(host, game_idx::obj_store_item, "store item", StoreCell);
         EXPECT_EQ(out.size(), 16u) << "not every store picture drawn";
         return out;
     }},
    {"statistics", game_idx::rm_statistics,
     [](GameHost& host, double w, double h) {
         std::vector<Fit> out = {BackButton(host, "obj_stats_control", w, h)};
         for (const Fit& f : SpriteLabels(host, host.Global("is_spanish") > 0.5)) out.push_back(f);
         // The log book's three tabs, opened and drawn: each caption as
         // drawn (place, alignment, scale) against its tab.
         CInstance* book = First(host, "obj_log_book");
         GameHost::SetVar(book, "logb", 1);
         host.Step();
         host.ClearLogs();
         host.Step();
         const double cx = w / 2;
         const char* tabs[] = {"str_species", "str_tools", "str_planets"};
         for (int k = 0; k < 3; ++k) {
             const std::string caption = V(book, tabs[k]);
             const Rect tab{cx + 100 + 60.0 * k, 50, cx + 155 + 60.0 * k, 80};
             int drawn = 0;
             for (const game_test::DrawCall& d : host.DrawLog()) {
                 if (d.view != 0 || d.text != caption || d.y > 100) continue;
                 Text t{d.text, d.x, d.y, d.halign, d.valign};
                 t.scale = d.xscale;
                 out.push_back({std::string("log book tab ") + tabs[k], t, tab});
                 ++drawn;
             }
             EXPECT_EQ(drawn, 1) << "log book tab " << tabs[k] << " \"" << caption << "\"";
         }
         return out;
     },
     nullptr},
    {"statistics panel", game_idx::rm_statistics,
     [](GameHost& host, double, double) {
         // Every line on the panel (the back button's caption in its button).
         return DrawnFits(host, "statistics panel", {game_idx::obj_stats_control}, kMargin);
     },
     [](GameHost& host, double, double) {
         // The lines, the flying ship, the log book and the rewatch button
         // cover none of one another.
         std::vector<std::pair<std::string, Rect>> out;
         for (const Fit& f : DrawnFits(host, "statistics panel", {game_idx::obj_stats_control}))
             if (f.box.Inside(StatsPanel(host))) out.push_back({"line \"" + f.text.text + "\"", Measure(f.text)});
         out.push_back({"flying ship", PictureRect(host, First(host, "obj_stats_control"))});
         for (const char* kind : {"obj_log_book", "obj_story_rewatch"})
             for (CInstance* in : host.Instances(kind)) out.push_back({kind, SpriteRect(host, in)});
         return out;
     },
     nullptr,
     [](GameHost& host, double, double) {
         // The flying ship and the panel's buttons stand on the panel.
         const Rect panel = StatsPanel(host);
         std::vector<Pic> out = {{"flying ship", PictureRect(host, First(host, "obj_stats_control")), panel}};
         for (const char* kind : {"obj_log_book", "obj_story_rewatch", "obj_backup", "obj_restore_save"})
             for (CInstance* in : host.Instances(kind)) out.push_back({kind, SpriteRect(host, in), panel});
         EXPECT_EQ(out.size(), 3u) << "the log book or the rewatch button is missing";
         return out;
     }},
    {"log book", game_idx::rm_statistics,
     [](GameHost& host, double w, double h) {
         // Every entry written: all species logged and all tools found.
         CInstance* book = First(host, "obj_log_book");
         GameHost::SetVar(book, "logb", 1);
         std::vector<Fit> out;
         for (int tab = 0; tab < 3; ++tab) {
             GameHost::SetVar(book, "tab", tab);
             host.Step();
             Append(out, DrawnFits(host, "log book tab " + std::to_string(tab), {}));
             // The dimming behind the book covers the whole screen, also
             // where a full-screen switch made it larger than the room.
             bool dimmed = false;
             for (const game_test::DrawCall& d : host.DrawLog()) {
                 if (d.view != 0 || d.object != game_idx::obj_log_book || d.function != "draw_rectangle_color" ||
                     std::abs(d.alpha - 0.5) > 0.01 || d.args.size() < 4)
                     continue;
                 const Rect dim{d.args[0], d.args[1], d.args[2], d.args[3]};
                 EXPECT_TRUE((Rect{0, 0, w, h}).Inside(dim))
                     << "log book tab " << tab << ": the dimming " << Show(dim) << " leaves part of the screen "
                     << Show(Rect{0, 0, w, h}) << " undimmed";
                 dimmed = true;
             }
             EXPECT_TRUE(dimmed) << "log book tab " << tab << " dims nothing";
         }
         return out;
     },
     nullptr,
     [](GameHost&) {
         Tools(20);
         Species(38);
     },
     [](GameHost& host, double, double) {
         // The tools' and the planets' pictures inside their entries' boxes,
         // left of the entries' texts (which start at x -900).
         CInstance* book = First(host, "obj_log_book");
         std::vector<Pic> out;
         for (int tab : kLogBookPictureTabs) {
             GameHost::SetVar(book, "tab", tab);
             host.Step();
             Append(out, EntryPictures(host, "log book tab " + std::to_string(tab)));
         }
         EXPECT_EQ(out.size(), 20u + 5u) << "not every tool's and planet's picture drawn";
         return out;
     }},
    {"settings", game_idx::rm_settings,
     [](GameHost& host, double, double) {
         CInstance* control = First(host, "obj_settings_control");
         CInstance* cursor = First(host, "obj_mouse");
         std::vector<Fit> out;
         // The main page with each credits page, with the back button and
         // with the keyboard's back line.
         for (int page = 1; page <= 3; ++page) {
             GameHost::SetVar(control, "page", page);
             GameHost::SetVar(cursor, "mouse_mode", page == 3 ? 1 : 0);
             Append(out, DrawnFits(host, "settings main page " + std::to_string(page), {}, kMargin));
         }
         GameHost::SetVar(cursor, "mouse_mode", 0);
         GameHost::SetVar(control, "touch", 1);
         host.Step();
         Append(out, DrawnFits(host, "settings touch page", {}, kMargin));
         GameHost::SetVar(control, "touch", 0);
         GameHost::SetVar(control, "keyboard", 1);
         host.Step();
         Append(out, DrawnFits(host, "settings keys page", {}, kMargin));
         GameHost::SetVar(control, "keyboard", 0);
         return out;
     },
     [](GameHost& host, double, double) {
         // The main page's ship stands whole: clear of the title and of
         // every option button.
         CInstance* control = First(host, "obj_settings_control");
         GameHost::SetVar(control, "page", 1);
         host.Step();
         const Rect ship = PictureRect(host, control);
         const Rect title = Measure(Text{V(control, "str_settings"), 110, 110});
         EXPECT_FALSE(ship.Overlaps(title)) << "the ship " << Show(ship) << " meets the title " << Show(title);
         for (CInstance* in : host.Instances("obj_par_menu_item", true)) {
             if (!GameHost::Active(in)) continue;
             const Rect button = SpriteRect(host, in);
             EXPECT_FALSE(ship.Overlaps(button)) << "the ship " << Show(ship) << " lies under "
                                                 << Variable_GetTargetObjectName(static_cast<int32_t>(GameHost::Var(in, "id"))) << " "
                                                 << Show(button);
         }
         return std::vector<std::pair<std::string, Rect>>{{"the settings ship", ship}};
     }},
    {"gear menu", game_idx::rm_planet_1,
     [](GameHost& host, double, double) {
         HeroSparks(host);
         std::vector<Fit> out;
         for (int box = 0; box <= 1; ++box) {
             host.SetGlobal("opt_gear", box);
             host.SetGlobal("equip", 3);
             GameHost::SetVar(Control(host), "gear_menu", 1);
             host.Step();
             Append(out, DrawnFits(host, box ? "gear box" : "gear bar", {game_idx::obj_control}));
         }
         return out;
     },
     nullptr, [](GameHost& host) { PreparePlanet(host, 20); },
     [](GameHost& host, double, double) {
         // Every tool's picture inside its cell, in the bar and in the box,
         // found and (for the seven that have one) switched off in red.
         HeroSparks(host);
         std::vector<Pic> out;
         for (int box = 0; box <= 1; ++box) {
             for (int off = 0; off <= 1; ++off) {
                 for (int t = 0; t < 20; ++t) SetGlobalAt("gear", t, off ? -1 : 1);
                 host.SetGlobal("opt_gear", box);
                 GameHost::SetVar(Control(host), "gear_menu", 1);
                 host.Step();
                 Append(out, GearPictures(host, std::string(box ? "gear box" : "gear bar") + (off ? " (red)" : "")));
             }
         }
         Tools(20);
         EXPECT_EQ(out.size(), 2u * (20 + 7)) << "not every tool's picture drawn";
         return out;
     }},
    {"pause", game_idx::rm_planet_1,
     [](GameHost& host, double, double) {
         HeroSparks(host);
         std::vector<Fit> out;
         host.PressKey(27);
         host.Step(2);
         CInstance* pause = First(host, "obj_pause");
         EXPECT_EQ(GameHost::Var(pause, "pause"), 1) << "Escape paused nothing";
         for (int mode = 1; mode >= 0; --mode) {
             GameHost::SetVar(First(host, "obj_mouse"), "mouse_mode", mode);
             Append(out, DrawnFits(host, mode ? "pause (keys)" : "pause (pointer)", {game_idx::obj_pause}));
         }
         host.PressKey(27);
         host.Step(2);
         return out;
     },
     nullptr, [](GameHost& host) { PreparePlanet(host, 20); }},
    {"pop-ups", game_idx::rm_planet_1,
     [](GameHost& host, double, double) {
         HeroSparks(host);
         std::vector<Fit> out;
         CInstance* control = Control(host);
         // Fewer than two tools: the instructions.
         EXPECT_EQ(GameHost::Var(control, "show_pop"), 1);
         const std::vector<Fit> instructions = DrawnFits(host, "instructions pop-up", {game_idx::obj_control});
         const std::string enter = V(control, "str_press_enter");
         EXPECT_TRUE(std::any_of(instructions.begin(), instructions.end(),
                                 [&](const Fit& f) { return f.text.text == enter; }))
             << "no \"" << enter << "\" on the pop-up's button";
         Append(out, instructions);
         // Each tool's pop-up, as the hero opens it on picking the tool up.
         for (int t = 0; t < 20; ++t) {
             SetVarFromGlobal(control, "show_title", "str_tool_name", t);
             SetVarFromGlobal(control, "show_body", "str_tool_info", t);
             GameHost::SetVar(control, "show_pop", 1);
             Append(out, DrawnFits(host, "tool " + std::to_string(t) + " pop-up", {game_idx::obj_control}));
         }
         // The help with each of its hints: a tool in reach missing, tools
         // missing, the planet's species, every species, the acorns, all done.
         struct Hint {
             int tools, species, acorns;
         };
         const Hint hints[] = {{0, 0, 0}, {19, 0, 0}, {20, 0, 0}, {20, 37, 0}, {20, 38, 0}, {20, 38, 9999}};
         std::vector<std::string> bodies;
         GameHost::SetVar(control, "show_pop", 0);
         game_script::Run(lwl_Script_scr_unpause_game, {}, control);
         host.Step();
         for (const Hint& hint : hints) {
             Tools(hint.tools);
             if (hint.tools == 19) {
                 for (int t = 0; t < 20; ++t) SetGlobalAt("gear", t, 1);
             }
             Species(hint.species);
             host.SetGlobal("total_acorns", hint.acorns);
             game_script::Run(lwl_Script_scr_show_help, {}, control);
             bodies.push_back(GameHost::VarText(control, "show_body"));
             Append(out, DrawnFits(host, "help pop-up " + std::to_string(bodies.size()), {game_idx::obj_control}));
             GameHost::SetVar(control, "show_pop", 0);
             game_script::Run(lwl_Script_scr_unpause_game, {}, control);
         }
         std::sort(bodies.begin(), bodies.end());
         EXPECT_EQ(std::unique(bodies.begin(), bodies.end()) - bodies.begin(), 6) << "not every hint shown";
         return out;
     },
     nullptr, [](GameHost& host) { PreparePlanet(host, 0); }},
    {"story", game_idx::rm_story,
     [](GameHost& host, double, double) {
         std::vector<Fit> out;
         for (int line = 1; line <= 5; ++line) {
             GameHost::SetVar(First(host, "obj_story_start"), "text", line);
             GameHost::SetVar(First(host, "obj_story_start"), "voice", 1);
             Append(out, DrawnFits(host, "story line " + std::to_string(line), {game_idx::obj_story_start}));
         }
         return out;
     },
     nullptr},
    {"subtitles", game_idx::rm_planet_1,
     [](GameHost& host, double, double) {
         HeroSparks(host);
         std::vector<Fit> out;
         // The controller's remarks in play, the boss's in the hub, the
         // shopkeeper's in the store.
         const struct {
             int32_t room;
             const char* speaker;
             int32_t object;
             int lines;
         } speakers[] = {{game_idx::rm_planet_1, "obj_control", game_idx::obj_control, 11},
                         {game_idx::rm_space, "obj_space", game_idx::obj_space, 2},
                         {game_idx::rm_store, "obj_store_control", game_idx::obj_store_control, 11}};
         for (const auto& s : speakers) {
             if (host.Room() != s.room) {
                 host.GotoRoom(s.room);
                 host.Step(2);
             }
             for (int line = 1; line <= s.lines; ++line) {
                 CInstance* speaker = First(host, s.speaker);
                 GameHost::SetVar(speaker, "show_pop", 0);
                 GameHost::SetVar(speaker, "text", line);
                 GameHost::SetVar(speaker, "voice", 1);
                 const std::vector<Fit> drawn =
                     DrawnFits(host, std::string(s.speaker) + " line " + std::to_string(line), {s.object});
                 EXPECT_FALSE(drawn.empty()) << s.speaker << " line " << line << " shows no subtitle";
                 Append(out, drawn);
             }
         }
         return out;
     },
     nullptr, [](GameHost& host) { PreparePlanet(host, 20); }},
};

// Windows: 1024x768, 1280x720, 1366x768, 1920x1080, the widest aspect the
// display sizing keeps (2.1), and the windows the fitting to a smaller
// screen makes of them (1280x720 on a 1024x768 screen, the widest on a
// 1050-px one), whose GUI the sizing raises to 600 px high.
const struct { int w, h; } kWindows[] = {{1024, 768}, {1280, 720}, {1366, 768}, {1920, 1080},
                                         {3000, 1000}, {1024, 576}, {1050, 500}};

class LabelFitTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(host.Start());
        window = std::make_unique<game_test::FakeWindow>();
    }
    void TearDown() override {
        window.reset();
        if (host.Running()) {
            host.Call("window_set_fullscreen", {0});
            host.Step();
        }
        host.Stop();
    }
    GameHost host;
    std::unique_ptr<game_test::FakeWindow> window;
};

TEST_F(LabelFitTest, EveryLabelFitsItsBoxInBothLanguagesAtEveryWindow) {
    host.SetDpi(96, 96);
    for (const auto& win : kWindows) {
        for (int es = 0; es <= 1; ++es) {
            for (const Screen& screen : kScreens) {
                const std::string where = std::string(screen.name) + (es ? " (Spanish)" : " (English)") + " at " +
                                          std::to_string(win.w) + "x" + std::to_string(win.h);
                SCOPED_TRACE(where);
                window->Set(win.w, win.h);
                host.SetGlobal("is_spanish", es);
                game_script::Run(lwl_Script_scr_dementions, {});
                if (screen.prepare) screen.prepare(host);
                host.GotoRoom(screen.room);
                host.Step(3);
                ASSERT_EQ(host.Room(), screen.room);
                const double w = host.Global("width"), h = host.Global("height");
                const Rect window{0, 0, w, h};
                for (const Fit& f : screen.fits(host, w, h)) {
                    const Rect r = Measure(f.text);
                    EXPECT_TRUE(r.Inside(Shrunk(f.box, f.margin, 0)))
                        << f.what << " \"" << f.text.text << "\" " << Show(r) << " leaves its box " << Show(f.box)
                        << (f.margin > 0 ? " or comes within " + std::to_string(int(f.margin)) + " px of its side" : "");
                    EXPECT_TRUE(!f.inWindow || f.box.Inside(window)) << f.what << "'s box " << Show(f.box) << " leaves the window "
                                                      << Show(window);
                }
                if (screen.pictures) {
                    for (const Pic& p : screen.pictures(host, w, h)) {
                        EXPECT_TRUE(p.drawn.Inside(Shrunk(p.box, kMargin, kMargin)))
                            << p.what << " " << Show(p.drawn) << " leaves its box " << Show(p.box)
                            << " or comes within " << kMargin << " px of its edge";
                    }
                }
                if (!screen.apart) continue;
                const auto boxes = screen.apart(host, w, h);
                for (size_t i = 0; i < boxes.size(); ++i) {
                    EXPECT_TRUE(boxes[i].second.Inside(window)) << boxes[i].first << " " << Show(boxes[i].second)
                                                                << " leaves the window";
                    for (size_t j = i + 1; j < boxes.size(); ++j) {
                        EXPECT_FALSE(boxes[i].second.Overlaps(boxes[j].second))
                            << boxes[i].first << " " << Show(boxes[i].second) << " covers " << boxes[j].first << " "
                            << Show(boxes[j].second);
                    }
                }
            }
        }
    }
}

}  // namespace
