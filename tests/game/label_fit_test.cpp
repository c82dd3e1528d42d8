// Every text the menus draw inside a plate, button, cell or tab, measured with
// the engine's own text measure in the game's font against the box it must
// stay in, in English and in Spanish, at the window sizes the game supports.
// The rooms are entered for real (their create events place the buttons and
// set the texts); the window size is answered by the test, as the offscreen
// display cannot hold every window of the table.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/indices.h"
#include "fake_window.h"
#include "game_host.h"
#include "game_script_call.h"
#include "graphics/text_state.h"
#include "script/vm/builtin_functions.h"
#include "script/vm/builtin_variables.h"
#include "world/variable_access.h"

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

// One text in its box, named for the failure message.
struct Fit {
    std::string what;
    Text text;
    Rect box;
};

// What a screen shows at GUI size (w, h).
struct Screen {
    const char* name;
    int32_t room;
    std::function<std::vector<Fit>(GameHost&, double w, double h)> fits;
    // Boxes that must not cover one another (named).
    std::function<std::vector<std::pair<std::string, Rect>>(GameHost&, double w, double h)> apart;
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

// The hub's four buttons: caption offset and plate offset from the button.
struct HubButton {
    const char* kind;
    const char* caption;
    double px, py, tx, ty;
};
const HubButton kHubButtons[] = {
    {"obj_store", "str_store", 100, 50, 120, 50},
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
             out.push_back({std::string(b.kind) + "." + b.caption, Text{V(in, b.caption), X(in) + b.tx, Y(in) + b.ty},
                            Plate(host, X(in) + b.px, Y(in) + b.py)});
         }
         const char* names[] = {"str_planet1", "str_samiar", "str_vulcan", "str_planet_prime", "str_rii_gosa"};
         for (CInstance* in : host.Instances("obj_planets")) {
             const int frame = static_cast<int>(GameHost::Var(in, "image_index"));
             const Rect plate = Plate(host, X(in) - 65, Y(in) - 21);
             // The name's line starts 2 px above the plate; its capitals start
             // lower, so the line may stand the face's leading above it.
             Rect namePlate = plate;
             namePlate.y0 -= 4;
             out.push_back({std::string("obj_planets.") + names[frame],
                            Text{V(in, names[frame]), X(in) - 41, Y(in) - 23}, namePlate});
             out.push_back({"obj_planets.str_species",
                            Text{V(in, "str_species") + "38/38", X(in) - 41, Y(in) - 4}, plate});
             out.push_back({"obj_planets.str_look_for_tools",
                            Text{V(in, "str_look_for_tools"), X(in) - 37, Y(in) + 19}, plate});
         }
         return out;
     },
     [](GameHost& host, double, double) {
         std::vector<std::pair<std::string, Rect>> out;
         for (const HubButton& b : kHubButtons) {
             CInstance* in = First(host, b.kind);
             out.push_back({std::string(b.kind) + " plate", Plate(host, X(in) + b.px, Y(in) + b.py)});
             out.push_back({std::string(b.kind) + " picture", SpriteRect(host, in)});
         }
         int n = 0;
         for (CInstance* in : host.Instances("obj_planets")) {
             const std::string k = "planet " + std::to_string(n++);
             out.push_back({k + " plate", Plate(host, X(in) - 65, Y(in) - 21)});
         }
         return out;
     }},
    {"store", game_idx::rm_store,
     [](GameHost& host, double w, double h) {
         std::vector<Fit> out = {BackButton(host, "obj_store_control", w, h)};
         const bool es = host.Global("is_spanish") > 0.5;
         for (CInstance* in : host.Instances("obj_store_item")) {
             const Rect cell{X(in), Y(in), X(in) + 175, Y(in) + 50};
             const bool ship = GameHost::Var(in, "ship") != -1;
             Text equiped{V(in, "str_equiped"), X(in) + 96 - (ship ? 0 : 20 * es), Y(in)};
             if (ship) equiped.scale = 1 - 0.2 * es;
             out.push_back({"obj_store_item.str_equiped", equiped, cell});
             out.push_back({"obj_store_item.str_equip", Text{V(in, "str_equip"), X(in) + 96, Y(in)}, cell});
             out.push_back({"obj_store_item.cost", Text{"99999Ac", X(in) + 96, Y(in)}, cell});
         }
         return out;
     },
     nullptr},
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
};

// Windows: 1024x768, 1280x720, 1366x768, 1920x1080 and the widest aspect the
// display sizing keeps (2.1).
const struct { int w, h; } kWindows[] = {{1024, 768}, {1280, 720}, {1366, 768}, {1920, 1080}, {3000, 1000}};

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
                host.GotoRoom(screen.room);
                host.Step(3);
                ASSERT_EQ(host.Room(), screen.room);
                const double w = host.Global("width"), h = host.Global("height");
                const Rect window{0, 0, w, h};
                for (const Fit& f : screen.fits(host, w, h)) {
                    const Rect r = Measure(f.text);
                    EXPECT_TRUE(r.Inside(f.box)) << f.what << " \"" << f.text.text << "\" " << Show(r)
                                                 << " leaves its box " << Show(f.box);
                    EXPECT_TRUE(f.box.Inside(window)) << f.what << "'s box " << Show(f.box) << " leaves the window "
                                                      << Show(window);
                }
                if (!screen.apart) continue;
                const auto boxes = screen.apart(host, w, h);
                for (size_t i = 0; i < boxes.size(); ++i) {
                    EXPECT_TRUE(boxes[i].second.Inside(window)) << boxes[i].first << " " << Show(boxes[i].second)
                                                                << " leaves the window";
                    for (size_t j = i + 1; j < boxes.size(); ++j) {
                        // A button's own plate may lie on its own picture (the sun's does).
                        const std::string a = boxes[i].first, b = boxes[j].first;
                        if (a.substr(0, a.find(' ')) == b.substr(0, b.find(' '))) continue;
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
