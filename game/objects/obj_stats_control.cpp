// obj_stats_control: the statistics screen. Room start reads the slot in
// play (never writing it), counts the store items and builds every line in
// the player's language; each step keeps view and GUI at the window's size,
// turns the sprite and watches the back inputs (keys, the back button, pads),
// which act two steps later: leave for the hub, or close an open log book.
#include "game/indices.h"
#include "world/game_api.h"

LWL_VAR(orient);
LWL_VAR(cur_orient);
LWL_VAR(laid_width);
LWL_VAR(laid_height);
LWL_VAR(room_started);
LWL_VAR(tools_id);
LWL_VAR(species_id);
LWL_VAR(acorns_id);
LWL_VAR(items_total);
LWL_VAR(str_stats);
LWL_VAR(str_species);
LWL_VAR(str_tools);
LWL_VAR(str_total_space_acorns);
LWL_VAR(str_store_items);
LWL_VAR(str_space_acorns);
LWL_VAR(str_deaths);
LWL_VAR(str_progress);
LWL_VAR(str_back);
LWL_VAR(str_press_escape);
LWL_VAR(str_file_loc);
LWL_VAR(string_save_location);
LWL_VAR(image_index);
LWL_VAR(image_speed);
LWL_VAR(image_angle);
LWL_VAR(direction);
LWL_VAR(alarm);
LWL_VAR(x);
LWL_VAR(y);
LWL_VAR(mouse_mode);
LWL_VAR_AS(log_open, "logb");
LWL_VAR(os_type);
LWL_VAR(application_surface);
LWL_VAR(view_wport);
LWL_VAR(view_hport);
LWL_VAR(view_wview);
LWL_VAR(view_hview);
LWL_VAR(view_enabled);
LWL_VAR(view_visible);
LWL_VAR(view_current);
// Game globals.
LWL_VAR(width);
LWL_VAR(height);
LWL_VAR(profile);
LWL_VAR(is_spanish);
LWL_VAR(species_got);
LWL_VAR(total_tools);
LWL_VAR(total_acorns);
LWL_VAR(achorn);
LWL_VAR(death_count);
LWL_VAR(gamepad_devices);
LWL_VAR(gamepad_go);
LWL_VAR(gp_face1_2);
LWL_VAR(gp_face2_2);
LWL_VAR(gp_start_2);
LWL_VAR(gp_select_2);
LWL_VAR(spr_gp_buttons_current);
LWL_VAR(ship_mod);
LWL_VAR(costume_mod);

LWL_FUNC(scr_dementions);
LWL_FUNC(scr_menu_back_keys);
LWL_FUNC(scr_gamepad_mouse);
LWL_FUNC(scr_keyboard_mouse);
LWL_FUNC(scr_back_button_click);
LWL_FUNC(scr_spanish_decimals);
LWL_FUNC(keep_screen_on);
LWL_FUNC(gamepad_is_supported_2);
LWL_FUNC(gamepad_button_check_released_2);
LWL_FUNC(open_savefile);
LWL_FUNC(close_savefile);
LWL_FUNC(ini_read_real);
LWL_FUNC(filename_path);
LWL_FUNC(instance_exists);
LWL_FUNC(is_array);
LWL_FUNC(is_real);
LWL_FUNC(clamp);
LWL_FUNC_AS(round_, "round");
LWL_FUNC_AS(floor_, "floor");
LWL_FUNC_AS(string_, "string");
LWL_FUNC(event_user);
LWL_FUNC(room_goto);
LWL_FUNC(surface_resize);
LWL_FUNC(display_set_gui_size);
LWL_FUNC(draw_sprite_ext);
LWL_FUNC(draw_sprite);
LWL_FUNC(draw_self);
LWL_FUNC(draw_set_alpha);
LWL_FUNC(draw_rectangle_color);
LWL_FUNC(draw_text);
LWL_FUNC(string_height);

namespace {

constexpr double c_white = 16777215;
constexpr double c_blue = 16711680;
constexpr double c_dark_blue = 11468800;
constexpr double c_purple = 8388736;
constexpr double c_dark_purple = 4784201;
// Room between the panel's bottom edge and the lowest line on it.
constexpr double kPanelPad = 4;
constexpr double kOsWindows = 0, kOsMac = 1, kOsLinux = 6, kOsWin8Native = 9, kOsUwp = 18;

// The log book is open over the screen. A room without one reads as closed.
bool LogBookOpen() {
    return instance_exists(game_idx::obj_log_book) > 0.5 && lwl::Target(game_idx::obj_log_book)[log_open] > 0.5;
}

lwl::Value ReadClamped(const char* section, const lwl::Value& key, double d, double hi) {
    return round_(clamp(ini_read_real(section, key, d), 0, hi));
}

void LayOutView(lwl::Instance self, lwl::Globals global) {
    self[view_wport][0] = global[width];
    self[view_wview][0] = global[width];
    self[view_hport][0] = global[height];
    self[view_hview][0] = global[height];
}

}  // namespace

LWL_OBJECT_EVENT(obj_stats_control, Create, 0) {
    scr_dementions();
    surface_resize(self[application_surface], global[width], global[height]);
    display_set_gui_size(global[width], global[height]);
    self[orient] = global[height] > global[width] ? 1 : 0;
    self[laid_width] = 0;
    self[laid_height] = 0;
    LayOutView(self, global);
    if (global[ship_mod][0] == 2)
        self[image_index] = 0;
    else if (global[ship_mod][1] == 2)
        self[image_index] = 1;
    self[image_speed] = 0;
    self[room_started] = 0;
}

// Room start: the statistics of the slot in play.
LWL_OBJECT_EVENT(obj_stats_control, Other, 4) {
    const lwl::Value name = lwl::Value("Voidtrekker_Save_") + string_(global[profile]);
    open_savefile(name);
    self[tools_id] = ReadClamped("tools", "total", 0, 20);
    self[species_id] = ReadClamped("species", "total", 0, 39);
    self[acorns_id] = ReadClamped("acorns", "total", 0, 535);
    for (int n = 0; n < 8; ++n)
        global[ship_mod][n] = ReadClamped("store", lwl::Value("ship") + string_(n), n == 0 ? 2 : 0, 2);
    for (int n = 0; n < 8; ++n)
        global[costume_mod][n] = ReadClamped("store", lwl::Value("suit") + string_(n), n == 0 ? 2 : 0, 2);
    close_savefile(0);
    lwl::Value sum = 0;
    for (int n = 0; n < 8; ++n) sum = sum + global[ship_mod][n] + global[costume_mod][n];
    self[items_total] = sum - 2;
    self[view_enabled] = 1;
    self[view_visible][0] = 1;
    keep_screen_on(1);

    const bool es = global[is_spanish] > 0.5;
    self[str_stats] = es ? "Estadísticas" : "Stats";
    self[str_species] = lwl::Value(es ? "Especies encontradas: " : "Species Found: ") + string_(global[species_got][0]) + "/38";
    self[str_tools] = lwl::Value(es ? "Equipo recolectado: " : "Tools Collected: ") + string_(global[total_tools]) + "/20";
    self[str_total_space_acorns] =
        lwl::Value(es ? "Bellotas espaciales únicas recolectadas: " : "Unique Space Acorns Collected: ") +
        string_(global[total_acorns]) + "/535";
    self[str_store_items] = lwl::Value(es ? "Artículos de la tienda comprados: " : "Store Items Purchased: ") +
                            string_(self[items_total]) + "/16";
    self[str_space_acorns] =
        lwl::Value(es ? "Bellotas espaciales actuales disponibles: " : "Current Space Acorns On Hand: ") +
        string_(global[achorn]);
    self[str_deaths] = lwl::Value(es ? "Muertes totales: " : "Total Deaths: ") + string_(global[death_count]);
    const lwl::Value p =
        (self[tools_id] / 20 + self[species_id] / 38 + self[acorns_id] / 535 + (self[items_total] - 2) / 14) / 4;
    const lwl::Value v = floor_(p * 1000) / 10;
    self[str_progress] = lwl::Value(es ? "Progreso " : "Progress ") + scr_spanish_decimals(string_(v)) + "%";
    self[str_back] = es ? "Volver" : "Back";
    self[str_press_escape] = es ? "Pulse (Escape) para volver." : "Press (Escape) to go back.";
    self[str_file_loc] = es ? "Ubicación del archivo:#" : "Save File Location:#";

    const lwl::Value os = self[os_type];
    if (os == kOsWindows || os == kOsMac || os == kOsLinux || os == kOsWin8Native || os == kOsUwp)
        self[string_save_location] = self[str_file_loc] + filename_path(name) + name;
    else
        self[string_save_location] = "";
}

LWL_OBJECT_EVENT(obj_stats_control, Other, 5) { keep_screen_on(0); }

LWL_OBJECT_EVENT(obj_stats_control, Step, 0) {
    if (scr_menu_back_keys() > 0.5) self[alarm][0] = 2;
    self[direction] = self[direction] - 1;
    self[image_angle] = self[direction];
    scr_gamepad_mouse();
    scr_keyboard_mouse();
    scr_dementions();
    display_set_gui_size(global[width], global[height]);

    self[cur_orient] = global[height] / global[width];
    if (self[cur_orient] != self[orient] || self[laid_width] != global[width] ||
        self[laid_height] != global[height]) {
        if (self[room_started] > 0.5) {
            lwl::Target cursor(game_idx::obj_mouse);
            cursor[x] = global[width] / 2;
            cursor[y] = global[height] / 2;
        }
        self[room_started] = 1;
        surface_resize(self[application_surface], global[width], global[height]);
        LayOutView(self, global);
        self[orient] = self[cur_orient];
        self[laid_width] = global[width];
        self[laid_height] = global[height];
    }

    // Pads: face 2 or select goes back anywhere, face 1 or start only on the
    // back button. No pad counts before the pads' layout tables exist.
    if (gamepad_is_supported_2() > 0.5 && is_array(global[gp_face1_2]) > 0.5) {
        const lwl::Value mx = lwl::Target(game_idx::obj_mouse)[x];
        const lwl::Value my = lwl::Target(game_idx::obj_mouse)[y];
        const bool onBack = global[width] - 155 < mx && mx < global[width] - 80 && global[height] - 80 < my &&
                            my < global[height] - 30;
        for (lwl::Value i = 0; i < global[gamepad_devices]; ++i) {
            const int32_t k = i.int32();
            if (onBack && (gamepad_button_check_released_2(i, global[gp_face1_2][k]) > 0.5 ||
                           gamepad_button_check_released_2(i, global[gp_start_2][k]) > 0.5)) {
                self[alarm][0] = 2;
                break;
            }
            if (gamepad_button_check_released_2(i, global[gp_face2_2][k]) > 0.5 ||
                gamepad_button_check_released_2(i, global[gp_select_2][k]) > 0.5) {
                self[alarm][0] = 2;
                break;
            }
        }
    }
    if (scr_back_button_click() > 0.5) self[alarm][0] = 2;
}

// Two steps after the last back input: close the open log book, else leave.
LWL_OBJECT_EVENT(obj_stats_control, Alarm, 0) {
    if (!LogBookOpen()) {
        room_goto(game_idx::rm_space);
    } else {
        lwl::Target(game_idx::obj_log_book)[log_open] = 0;
        self[view_visible][1] = 0;
    }
}

LWL_OBJECT_EVENT(obj_stats_control, Draw, 76) {}

LWL_OBJECT_EVENT(obj_stats_control, Draw, 0) {
    if (self[view_current] == 0) {
        draw_sprite_ext(game_idx::spr_backdrop, 0, global[width] / 2, global[height] / 2, (global[width] + 2) / 64,
                        (global[height] + 2) / 64, 0, c_white, 0.9);
        draw_self();
    }
    draw_set_alpha(0.5);
    draw_rectangle_color(100, 100, global[width] - 100, global[height] - 100, c_blue, c_blue, c_dark_blue,
                         c_dark_blue, 0);
    draw_set_alpha(1);
    draw_text(110, 110, self[str_stats]);
    draw_text(110, 150, self[str_species]);
    draw_text(110, 180, self[str_tools]);
    draw_text(110, 210, self[str_total_space_acorns]);
    draw_text(110, 240, self[str_store_items]);
    draw_text(110, 270, self[str_space_acorns]);
    draw_text(110, 300, self[str_deaths]);
    draw_text(110, 330, self[str_progress]);
    // The save folder's two lines stand at y 520, or higher where the panel
    // ends above them (a window under about 660 px high), so they stay on it.
    if (self[string_save_location] != "") {
        const lwl::Value bottom = global[height] - 100 - kPanelPad - string_height(self[string_save_location]);
        draw_text(110, bottom < 520 ? bottom : lwl::Value(520), self[string_save_location]);
    }
    if (!LogBookOpen()) event_user(0);
}

// Draw end: with the log book open the back button goes over it.
LWL_OBJECT_EVENT(obj_stats_control, Draw, 73) {
    if (LogBookOpen()) event_user(0);
}

// User event 0: the back button, or the keyboard hint, and the pad's button.
LWL_OBJECT_EVENT(obj_stats_control, Other, 10) {
    if (lwl::Target(game_idx::obj_mouse)[mouse_mode] == 0 || global[gamepad_go] == 1) {
        draw_rectangle_color(global[width] - 155, global[height] - 80, global[width] - 80, global[height] - 30,
                             c_purple, c_purple, c_dark_purple, c_dark_purple, 0);
        draw_text(global[width] - 145, global[height] - 70, self[str_back]);
    } else {
        draw_text(global[width] - 230, global[height] - 25, self[str_press_escape]);
    }
    // The pad's picture once a pad family is known (none before any pad was used).
    if (global[gamepad_go] == 1 && is_real(global[spr_gp_buttons_current]) > 0.5)
        draw_sprite(global[spr_gp_buttons_current], 1, global[width] - 180, global[height] - 55);
}
