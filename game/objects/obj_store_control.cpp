// obj_store_control: the store room's controller. It sizes the GUI layer,
// the application surface and view 0 to the screen, stocks the sixteen
// store items at room start, moves the menu cursor by pads and keys, leaves
// for the space hub on every back input, draws the backdrop and the screen's
// frame (title, back button or key hint, acorns) and shows the shopkeeper's
// current line with its voice clip.
#include "game/indices.h"
#include "world/game_api.h"

LWL_VAR(text);
LWL_VAR(voice);
LWL_VAR(orient);
LWL_VAR(cur_orient);
LWL_VAR(laid_width);
LWL_VAR(laid_height);
LWL_VAR(room_started);
LWL_VAR(str_store);
LWL_VAR(str_back);
LWL_VAR(str_press_escape);
LWL_VAR(image_speed);
LWL_VAR(x);
LWL_VAR(y);
LWL_VAR(cost);
LWL_VAR(ship);
LWL_VAR(costume);
LWL_VAR(mouse_mode);
LWL_VAR(width);
LWL_VAR(height);
LWL_VAR(is_spanish);
LWL_VAR(achorn);
LWL_VAR(gamepad_go);
LWL_VAR(gamepad_devices);
LWL_VAR(spr_gp_buttons_current);
LWL_VAR(gp_face1_2);
LWL_VAR(gp_face2_2);
LWL_VAR(gp_select_2);
LWL_VAR(gp_start_2);
LWL_VAR(application_surface);
LWL_VAR(view_wport);
LWL_VAR(view_hport);
LWL_VAR(view_wview);
LWL_VAR(view_hview);
LWL_VAR(view_enabled);
LWL_VAR(view_visible);

LWL_FUNC(scr_dementions);
LWL_FUNC(surface_resize);
LWL_FUNC(display_set_gui_size);
LWL_FUNC(choose);
LWL_FUNC(event_user);
LWL_FUNC(room_goto);
LWL_FUNC(instance_create);
LWL_FUNC(scr_menu_back_keys);
LWL_FUNC(scr_gamepad_mouse);
LWL_FUNC(scr_keyboard_mouse);
LWL_FUNC(gamepad_is_supported_2);
LWL_FUNC(is_array);
LWL_FUNC(is_real);
LWL_FUNC(gamepad_button_check_released_2);
LWL_FUNC(scr_back_button_click);
LWL_FUNC(device_mouse_check_button_released);
LWL_FUNC(device_mouse_x_to_gui_2);
LWL_FUNC(device_mouse_y_to_gui_2);
LWL_FUNC(draw_sprite);
LWL_FUNC(draw_sprite_ext);
LWL_FUNC(draw_self);
LWL_FUNC(draw_set_alpha);
LWL_FUNC(draw_rectangle_color);
LWL_FUNC(draw_text);
LWL_FUNC(scr_subtitles);

namespace obj_store_control_detail {

constexpr double c_white = 16777215;
constexpr double c_panel_top = 16711680;
constexpr double c_panel_bottom = 11468800;
constexpr double c_button_top = 8388736;
constexpr double c_button_bottom = 4784201;

// The price of variant n, the same for ships and suits.
constexpr double kPrice[8] = {0, 10, 20, 30, 40, 50, 50, 50};

// The shopkeeper's lines by number (1-11): subtitles, voice clip, frames shown.
struct Line {
    const char* english;
    const char* spanish;
    int32_t sound;
    const char* soundName;
    double duration;
};
const Line kLines[11] = {
    {"Ziruziz (Store Owner): Explorer huh? I've got just what you need.",
     "Ziruziz (Dueño de tienda): Explorador eh? Tengo justo lo que necesitas.", game_idx::snd_store1, "snd_store1",
     105},
    {"Ziruziz (Store Owner): Ah, that's a fine choice.", "Ziruziz (Dueño de tienda): Ah, esa es una buena elección.",
     game_idx::snd_store2, "snd_store2", 45},
    {"Ziruziz (Store Owner): I heard that's the latest in style in the Zerozav galaxy.",
     "Ziruziz (Dueño de tienda): Escuché que es lo último en estilo en la galaxia Zerozav.", game_idx::snd_store3,
     "snd_store3", 120},
    {"Ziruziz (Store Owner): Top quality items for sale!",
     "Ziruziz (Dueño de tienda): ¡Artículos de primera calidad a la venta!", game_idx::snd_store4, "snd_store4", 75},
    {"Ziruziz (Store Owner): You're going to have to give me more space acorns for that.",
     "Ziruziz (Dueño de tienda): Vas a tener que darme más bellotas espaciales para eso.", game_idx::snd_store5,
     "snd_store5", 50},
    {"Ziruziz (Store Owner): What do you think I'm nuts? I'm not just giving this stuff away. You're gonna need "
     "more space acorns.",
     "Ziruziz (Dueño de tienda): ¿Qué crees que estoy loco? No solo estoy regalando estas cosas. Vas a necesitar "
     "más bellotas espaciales.",
     game_idx::snd_store6, "snd_store6", 160},
    {"Ziruziz (Store Owner): Paper or plastic?", "Ziruziz (Dueño de tienda): ¿Papel o plástico?", game_idx::snd_store7,
     "snd_store7", 35},
    {"Ziruziz (Store Owner): Welcome to Ziruziz's adventurer's shop! The only adventurer's specialty store for a "
     "radius of three galaxies!",
     "Ziruziz (Dueño de tienda): ¡Bienvenido a la tienda de aventureros de Ziruziz! ¡La única tienda especializada "
     "para aventureros en un radio de tres galaxias!",
     game_idx::snd_store8, "snd_store8", 260},
    {"Ziruziz (Store Owner): The name's Ziruziz, and what might you be interested in buying?",
     "Ziruziz (Dueño de tienda): El nombre es Ziruziz, y ¿qué podría estar interesado en comprar?",
     game_idx::snd_store9, "snd_store9", 140},
    {"Ziruziz (Store Owner): So Zavo, what do you need today?", "Ziruziz (Dueño de tienda): Zavo, ¿qué necesitas hoy?",
     game_idx::snd_store10, "snd_store10", 75},
    {"Ziruziz (Store Owner): Gee-willikers, you cleaned out my inventory!",
     "Ziruziz (Dueño de tienda): ¡Caramba, vaciaste mi inventario!", game_idx::snd_store11, "snd_store11", 90},
};

// View 0 shows the room one to one, port and view the screen's size.
void SizeView(lwl::Instance self, lwl::Globals global) {
    self[view_wport][0] = global[width];
    self[view_hport][0] = global[height];
    self[view_wview][0] = global[width];
    self[view_hview][0] = global[height];
}

// The back button's open box: 75 x 50, 80 px in from the right, 30 up from the bottom.
bool InBackButton(const lwl::Value& px, const lwl::Value& py, lwl::Globals global) {
    return px > global[width] - 155 && px < global[width] - 80 && py > global[height] - 80 &&
           py < global[height] - 30;
}

}  // namespace obj_store_control_detail

LWL_OBJECT_EVENT(obj_store_control, Create, 0) {
    using namespace obj_store_control_detail;
    scr_dementions();
    surface_resize(self[application_surface], global[width], global[height]);
    display_set_gui_size(global[width], global[height]);
    SizeView(self, global);
    self[orient] = global[height] > global[width] ? 1 : 0;
    self[laid_width] = 0;
    self[laid_height] = 0;
    self[image_speed] = 0.1;
    self[voice] = 1;
    self[text] = choose(1, 4, 8, 9, 10);
    self[room_started] = 0;
    const bool spanish = global[is_spanish] > 0.5;
    self[str_store] = spanish ? "Tienda" : "Store";
    self[str_back] = spanish ? "Volver" : "Back";
    self[str_press_escape] = spanish ? "Pulse (Escape) para volver." : "Press (Escape) to go back.";
}

// Room start: the stock, ships first, then suits; the items place
// themselves at their first end step.
LWL_OBJECT_EVENT(obj_store_control, Other, 4) {
    using namespace obj_store_control_detail;
    for (int n = 0; n < 8; ++n) {
        lwl::Target item{instance_create(global[width] / 2 - 200, 180 + 60 * n, game_idx::obj_store_item)};
        item[cost] = kPrice[n];
        item[ship] = n;
    }
    for (int n = 0; n < 8; ++n) {
        lwl::Target item{instance_create(global[width] / 2, 180 + 60 * n, game_idx::obj_store_item)};
        item[cost] = kPrice[n];
        item[ship] = -1;
        item[costume] = n;
    }
    self[view_enabled] = 1;
    self[view_visible][0] = 1;
}

LWL_OBJECT_EVENT(obj_store_control, Step, 0) {
    using namespace obj_store_control_detail;
    if (scr_menu_back_keys() > 0.5) event_user(0);
    scr_dementions();
    display_set_gui_size(global[width], global[height]);
    self[cur_orient] = global[height] / global[width];
    if (self[orient] != self[cur_orient] || self[laid_width] != global[width] ||
        self[laid_height] != global[height]) {
        if (self[room_started] > 0.5) {
            lwl::Target cursor(game_idx::obj_mouse);
            cursor[x] = global[width] / 2;
            cursor[y] = global[height] / 2;
        }
        self[room_started] = 1;
        surface_resize(self[application_surface], global[width], global[height]);
        SizeView(self, global);
        self[orient] = self[cur_orient];
        self[laid_width] = global[width];
        self[laid_height] = global[height];
    }
    scr_gamepad_mouse();
    scr_keyboard_mouse();
    // No pad counts before the pads' layout tables exist.
    if (gamepad_is_supported_2() > 0.5 && is_array(global[gp_face1_2]) > 0.5) {
        const lwl::Value devices = global[gamepad_devices];
        for (int32_t pad = 0; pad < devices.real(); ++pad) {
            lwl::Target cursor(game_idx::obj_mouse);
            if (InBackButton(cursor[x], cursor[y], global) &&
                (gamepad_button_check_released_2(pad, global[gp_face1_2][pad]) > 0.5 ||
                 gamepad_button_check_released_2(pad, global[gp_start_2][pad]) > 0.5)) {
                event_user(0);
                break;
            }
            if (gamepad_button_check_released_2(pad, global[gp_face2_2][pad]) > 0.5 ||
                gamepad_button_check_released_2(pad, global[gp_select_2][pad]) > 0.5) {
                event_user(0);
                break;
            }
        }
    }
    if (scr_back_button_click() > 0.5) event_user(0);
}

// User event 0: back to the space hub. Everything bought is saved already.
LWL_OBJECT_EVENT(obj_store_control, Other, 10) { room_goto(game_idx::rm_space); }

// Pre-draw: a left release with the pointer itself on the back button.
LWL_OBJECT_EVENT(obj_store_control, Draw, 76) {
    using namespace obj_store_control_detail;
    if (device_mouse_check_button_released(0, 1) > 0.5 &&
        InBackButton(device_mouse_x_to_gui_2(0), device_mouse_y_to_gui_2(0), global) &&
        device_mouse_check_button_released(0, 1) > 0.5)
        event_user(0);
}

// Draw: the backdrop over view 0, one pixel to spare on every side.
LWL_OBJECT_EVENT(obj_store_control, Draw, 0) {
    using namespace obj_store_control_detail;
    draw_sprite_ext(game_idx::spr_backdrop, 0, global[width] / 2, global[height] / 2, (global[width] + 2) / 64,
                    (global[height] + 2) / 64, 0, c_white, 0.9);
}

// GUI: the half-transparent panel, the keeper, the title, the back button
// (or the Escape hint while the pointer is not in use), the pad's button
// picture and the acorns held.
LWL_OBJECT_EVENT(obj_store_control, Draw, 64) {
    using namespace obj_store_control_detail;
    scr_dementions();
    const lwl::Value w = global[width], h = global[height];
    draw_set_alpha(0.5);
    draw_rectangle_color(100, 100, w - 100, h - 100, c_panel_top, c_panel_top, c_panel_bottom, c_panel_bottom, 0);
    draw_set_alpha(1);
    // The keeper over the panel, in his own colours as his portrait shows him.
    draw_self();
    draw_text(110, 110, self[str_store]);
    if (lwl::Target(game_idx::obj_mouse)[mouse_mode] == 0 || global[gamepad_go] == 1) {
        draw_rectangle_color(w - 155, h - 80, w - 80, h - 30, c_button_top, c_button_top, c_button_bottom,
                             c_button_bottom, 0);
        draw_text(w - 145, h - 70, self[str_back]);
    } else {
        draw_text(w - 230, h - 25, self[str_press_escape]);
    }
    // The pad's picture once a pad family has given its button sprite.
    if (global[gamepad_go] == 1 && is_real(global[spr_gp_buttons_current]) > 0.5)
        draw_sprite(global[spr_gp_buttons_current], 1, w - 180, h - 55);
    draw_sprite_ext(game_idx::spr_acorn_icon, 0, 135, 155, 4, 4, 30, c_white, 1);
    draw_text(165, 150, global[achorn]);
}

// GUI end: the current shopkeeper line, its subtitle box and voice clip.
LWL_OBJECT_EVENT(obj_store_control, Draw, 75) {
    using namespace obj_store_control_detail;
    for (int n = 1; n <= 11; ++n) {
        if (self[text] == n) {
            const Line& line = kLines[n - 1];
            scr_subtitles(0, global[is_spanish] > 0.5 ? line.spanish : line.english, line.sound, line.soundName,
                          line.duration);
            return;
        }
    }
}
