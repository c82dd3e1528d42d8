// obj_control: the in-game controller of the planet rooms. It makes the
// explosion particles (and the snow of the fourth planet), sizes the display,
// view 0 and the touch keys at room start and whenever the screen's aspect
// changes (and gives the deep ground its picture at room start), starts the
// planet's music, records the species job once per slot, opens the first-run
// instructions, keeps the snow line above the view and stops the music at
// room end. Its begin step runs the gear menu: the box
// opened and closed, the tool in hand stepped, chosen by pointer or put away
// with the tools the hero placed. Before drawing it reads the help toggle and
// the help and continue buttons; its GUI switches the touch controls by the
// devices and draws either the pop-up with the control help or the play HUD
// (side buttons, touch keys or the interaction prompt, the gear menu), then
// the species and planet banners and the voiced remarks.
#include <algorithm>

#include "game/indices.h"
#include "../scripts/os_type.h"
#include "ground_look.h"
#include "world/game_api.h"
#include "world/game_with.h"

LWL_VAR(show_pop);
LWL_VAR(show_title);
LWL_VAR(show_body);
LWL_VAR(gear_menu);
LWL_VAR(gear_press);
LWL_VAR(voice);
LWL_VAR(planet_unlock);
LWL_VAR(room_started);
LWL_VAR(orient);
LWL_VAR(cur_orient);
LWL_VAR(key_one_was_pressed);
LWL_VAR(touchscreen_was_connected);
LWL_VAR(pt_snow);
LWL_VAR(pt_tp_snow);
LWL_VAR(em_snow);
LWL_VAR(text);
LWL_VAR(alarm);
LWL_VAR(x);
LWL_VAR(y);
LWL_VAR(room);
LWL_VAR(application_surface);
LWL_VAR(view_xview);
LWL_VAR(view_yview);
LWL_VAR(view_wview);
LWL_VAR(view_hview);
LWL_VAR(view_wport);
LWL_VAR(view_hport);

LWL_VAR(width);
LWL_VAR(height);
LWL_VAR(has_keys);
LWL_VAR(touchscreen_is_connected);
LWL_VAR(touch_size);
LWL_VAR(left_touch_x);
LWL_VAR(left_touch_y);
LWL_VAR(right_touch_x);
LWL_VAR(right_touch_y);
LWL_VAR(up_touch_x);
LWL_VAR(up_touch_y);
LWL_VAR(down_touch_x);
LWL_VAR(down_touch_y);
LWL_VAR(use_touch_x);
LWL_VAR(use_touch_y);
LWL_VAR(interact_touch_x);
LWL_VAR(interact_touch_y);
LWL_VAR(vir_left);
LWL_VAR(vir_right);
LWL_VAR(vir_up);
LWL_VAR(vir_down);
LWL_VAR(vir_use);
LWL_VAR(vir_interact);
LWL_VAR(music);
LWL_VAR(fx_volume);
LWL_VAR(species_got);
LWL_VAR(profile);
LWL_VAR(total_tools);
LWL_VAR(is_spanish);
LWL_VAR(key_interact);
LWL_VAR(key_gear_menu);
LWL_VAR(equip);
LWL_VAR(pt_explosion);
LWL_VAR(pt_tp_explosion);
LWL_VAR(em_explosion);

LWL_VAR(str_gear);
LWL_VAR(str_help);
LWL_VAR(str_pause);
LWL_VAR(str_hide_controls);
LWL_VAR(str_show_controls);
LWL_VAR(str_use);
LWL_VAR(str_interact);
LWL_VAR(str_press_interact);
LWL_VAR(str_mouse_interact);
LWL_VAR(str_gp_interact);
LWL_VAR(str_unequip);
LWL_VAR(str_continue);
LWL_VAR(str_press_enter);
LWL_VAR(str_toggle_gear_menu);
LWL_VAR(str_species_found);
LWL_VAR(str_total);
LWL_VAR(str_new_planet);
LWL_VAR(str_two_planets);
LWL_VAR(str_press_continue);

LWL_VAR(species_find);
LWL_VAR(species_name);
LWL_VAR(gamepad_devices);
LWL_VAR(gp_face4_2);
LWL_VAR(gamepad_go);
LWL_VAR(touch_cons);
LWL_VAR(small);
LWL_VAR(opt_gear);
LWL_VAR(key_use);
LWL_VAR(spr_gp_buttons_current);
LWL_VAR(gear);
LWL_VAR(iw);
LWL_VAR(mx);
LWL_VAR(my);
LWL_VAR(speed);
LWL_VAR(gravity);
LWL_VAR(direction);
LWL_VAR(image_xscale);
LWL_VAR(image_yscale);
LWL_VAR(interactable);
LWL_VAR(gp_shoulderl_2);
LWL_VAR(gp_shoulderlb_2);
LWL_VAR(gp_shoulderr_2);
LWL_VAR(gp_shoulderrb_2);
LWL_VAR(touch_alpha);
LWL_VAR(input_mode);
LWL_VAR(gp);
LWL_VAR(achorn);

LWL_FUNC(part_system_create);
LWL_FUNC(part_system_position);
LWL_FUNC(part_system_depth);
LWL_FUNC(part_system_automatic_draw);
LWL_FUNC(part_system_update);
LWL_FUNC(part_system_destroy);
LWL_FUNC(part_system_drawit);
LWL_FUNC(part_type_create);
LWL_FUNC(part_type_sprite);
LWL_FUNC(part_type_speed);
LWL_FUNC(part_type_direction);
LWL_FUNC(part_type_orientation);
LWL_FUNC(part_type_size);
LWL_FUNC(part_type_life);
LWL_FUNC(part_type_alpha1);
LWL_FUNC(part_type_alpha2);
LWL_FUNC(part_type_colour_mix);
LWL_FUNC(part_emitter_create);
LWL_FUNC(part_emitter_region);
LWL_FUNC(part_emitter_stream);
LWL_FUNC(scr_pause_game);
LWL_FUNC(scr_dementions);
LWL_FUNC(scr_set_view_size);
LWL_FUNC(scr_button_seperate);
LWL_FUNC(device_keyboard);
LWL_FUNC(display_set_gui_size);
LWL_FUNC(surface_resize);
LWL_FUNC(texture_set_interpolation);
LWL_FUNC(virtual_key_add_2);
LWL_FUNC(virtual_key_delete_2);
LWL_FUNC(audio_stop_all_2);
LWL_FUNC(audio_sound_gain_2);
LWL_FUNC(audio_play_sound_2);
LWL_FUNC(audio_stop_sound_2);
LWL_FUNC(keep_screen_on);
LWL_FUNC(open_savefile);
LWL_FUNC(ini_read_real);
LWL_FUNC(ini_write_real2);
LWL_FUNC(close_savefile);
LWL_FUNC(string);
LWL_FUNC_AS(floor_, "floor");
LWL_FUNC(is_array);
LWL_FUNC(instance_exists);
LWL_FUNC(keyboard_check_pressed_2);
LWL_FUNC(gamepad_is_supported_2);
LWL_FUNC(gamepad_button_check_pressed_2);
LWL_FUNC(scr_help_button_click);
LWL_FUNC(scr_dismiss_button_click);
LWL_FUNC(scr_show_help);
LWL_FUNC(scr_dismiss_help);
LWL_FUNC(scr_subtitles);
LWL_FUNC(scr_gamepad_mouse);
LWL_FUNC(draw_set_alpha);
LWL_FUNC(draw_set_halign);
LWL_FUNC(draw_set_valign);
LWL_FUNC(draw_rectangle_color);
LWL_FUNC(draw_line_width_color);
LWL_FUNC(draw_text);
LWL_FUNC(draw_text_transformed);
LWL_FUNC(draw_text_ext_transformed);
LWL_FUNC(draw_sprite);
LWL_FUNC(draw_sprite_ext);
LWL_FUNC(draw_text_ext);
LWL_FUNC(instance_destroy);
LWL_FUNC(array_length_1d);
LWL_FUNC_AS(max_, "max");
LWL_FUNC_AS(round_, "round");
LWL_FUNC(achievement_login_status);
LWL_FUNC(device_mouse_check_button);
LWL_FUNC(device_mouse_check_button_pressed);
LWL_FUNC(device_mouse_x_to_gui_2);
LWL_FUNC(device_mouse_y_to_gui_2);
LWL_FUNC(collision_rectangle);
LWL_FUNC(string_width);
LWL_FUNC(collision_point);
LWL_FUNC(place_meeting);
LWL_FUNC(instance_nearest);
LWL_FUNC(scr_gear_menu_is_box);
LWL_FUNC(scr_toggle_touch_cons);
LWL_FUNC(scr_using_am_controller);
LWL_FUNC(extension_stubfunc_real);

namespace {

constexpr int kSnowRoom = 6;
constexpr int kSnowFill = 180;     // updates of the snow at its first showing
constexpr int kSnowMargin = 128;   // snow line: above the view, and beyond it on both sides
constexpr int kBootsMargin = 700;  // with the Speed Boots the line reaches further
constexpr int kSpeedBoots = 10;

const char* const kPlanetMusic[5] = {"snd_planet_1", "snd_planet_2", "snd_planet_3", "snd_planet_4", "snd_planet_5"};

const char* const kInstructionsEn =
    "Explore the planets to collect tools and species. Use the tools you find to solve puzzles that unlock "
    "more tools and species. Choose the tool in your hand with the gear menu. Look up the species, tools and "
    "planets you have found in the logbook of the stats menu on the main menu.";
const char* const kInstructionsEs =
    "Explora los planetas para recolectar equipos y especies. Usa los equipos que encuentres para resolver "
    "los acertijos que desbloquean más equipos y especies. Elige el equipo que llevas en la mano con el menú "
    "de equipo. Consulta las especies, los equipos y los planetas que hayas encontrado en la bitácora del "
    "menú de estadísticas del menú principal.";

// One on-screen touch key: its position fractions and the global that holds
// its key number, in key-number order.
struct TouchKey {
    lwl::Var* fx;
    lwl::Var* fy;
    lwl::Var* key;
};
const TouchKey kTouchKeys[6] = {
    {&left_touch_x, &left_touch_y, &vir_left},       {&right_touch_x, &right_touch_y, &vir_right},
    {&up_touch_x, &up_touch_y, &vir_up},             {&down_touch_x, &down_touch_y, &vir_down},
    {&use_touch_x, &use_touch_y, &vir_use},          {&interact_touch_x, &interact_touch_y, &vir_interact},
};

void DeleteTouchKeys(lwl::Globals global) {
    for (const TouchKey& k : kTouchKeys) virtual_key_delete_2(global[*k.key]);
}

void AddTouchKeys(lwl::Globals global) {
    for (int n = 0; n < 6; ++n) {
        const TouchKey& k = kTouchKeys[n];
        global[*k.key] = virtual_key_add_2(global[*k.fx] * global[width], global[*k.fy] * global[height],
                                           75 * global[touch_size], 50 * global[touch_size], n);
    }
}

// The snow line above view 0, from `margin` left of the view to `margin`
// right of it.
void SnowLine(lwl::Instance self, int margin, int stream) {
    const lwl::Value vx = self[view_xview][0];
    const lwl::Value top = self[view_yview][0] - kSnowMargin;
    part_emitter_region(self[pt_snow], self[em_snow], vx - margin, vx + self[view_wview][0] + margin, top, top, 3,
                        0);
    part_emitter_stream(self[pt_snow], self[em_snow], self[pt_tp_snow], stream);
}

// A key's display name for the interface texts: element 1 of its global,
// left out when it is not a text.
lwl::Value KeyName(const lwl::Value& name) { return name.kind() == VALUE_STRING ? name : lwl::Value(""); }

void SetTexts(lwl::Instance self, lwl::Globals global) {
    const lwl::Value interactKey = KeyName(global[key_interact][1]);
    const lwl::Value gearKey = string(global[key_gear_menu][1]);
    if (global[is_spanish] > 0.5) {
        self[str_gear] = "Equipo";
        self[str_help] = "Ayuda";
        self[str_pause] = "Pausa";
        self[str_hide_controls] = "Ocultar#controles";
        self[str_show_controls] = "Mostrar#controles";
        self[str_use] = "Usar";
        self[str_interact] = "Interactuar";
        self[str_press_interact] = lwl::Value("Pulsa (") + interactKey + lwl::Value(") para interactuar");
        self[str_mouse_interact] =
            lwl::Value("Pulsa (") + interactKey + lwl::Value(") o (ratón-centro) para interactuar");
        self[str_gp_interact] = "Pulsa           para interactuar";
        self[str_unequip] = "Desequipar equipo#seleccionado";
        self[str_continue] = "Continuar";
        self[str_press_enter] = "Pulsa Intro";
        self[str_toggle_gear_menu] = lwl::Value("#Alternar menú de equipo:  ") + gearKey;
        self[str_species_found] = "Especies encontradas: ";
        self[str_total] = "Total: ";
        self[str_new_planet] = "Nuevo planeta desbloqueado";
        self[str_two_planets] = "Dos nuevos planetas desbloqueados";
        self[str_press_continue] = "Pulsa         para continuar";
    } else {
        self[str_gear] = "Gear";
        self[str_help] = "Help";
        self[str_pause] = "Pause";
        self[str_hide_controls] = "Hide#Controls";
        self[str_show_controls] = "Show#Controls";
        self[str_use] = "Use";
        self[str_interact] = "Interact";
        self[str_press_interact] = lwl::Value("Press (") + interactKey + lwl::Value(") to interact");
        self[str_mouse_interact] = lwl::Value("Press (") + interactKey + lwl::Value(") or (Mouse-Middle) to interact");
        self[str_gp_interact] = "Press           to interact";
        self[str_unequip] = "Unequip selected tools";
        self[str_continue] = "Continue";
        self[str_press_enter] = "Press Enter";
        self[str_toggle_gear_menu] = lwl::Value("#Toggle Gear Menu:  ") + gearKey;
        self[str_species_found] = "Species Found: ";
        self[str_total] = "Total: ";
        self[str_new_planet] = "New Planet Unlocked";
        self[str_two_planets] = "Two New Planets Unlocked";
        self[str_press_continue] = "Press         to continue";
    }
}

// The put-away button of the bar (a wide GUI): its purple face is 209 px wide
// and ends 5 px from the GUI's right edge, the label 5 px inside it (the
// game's font keeps "Unequip selected tools" within it); its black frame lies
// 4 px outside. Answers the face's left edge, where the drawing and the
// pointer's test both start.
constexpr int kUnequipFace = 209;
constexpr int kUnequipPad = 5;
lwl::Value UnequipLeft(lwl::Instance, lwl::Globals global) { return global[width] - 5 - kUnequipFace; }

}  // namespace

LWL_OBJECT_EVENT(obj_control, Create, 0) {
    self[show_pop] = 0;
    self[show_title] = "";
    self[show_body] = "";
    self[gear_menu] = 0;
    self[gear_press] = 0;
    self[voice] = 1;
    self[planet_unlock] = 0;
    self[room_started] = 0;
    self[orient] = global[height] / global[width];
    self[key_one_was_pressed] = 0;
    if (self[room] == kSnowRoom) {
        self[pt_snow] = part_system_create();
        part_system_position(self[pt_snow], 0, 0);
        part_system_depth(self[pt_snow], -110);
        const lwl::Value snow = part_type_create();
        self[pt_tp_snow] = snow;
        part_type_sprite(snow, game_idx::spr_snowflake, 0, 0, 1);
        part_type_speed(snow, 3, 4, 0, 0.1);
        part_type_direction(snow, 250, 290, 0, 5);
        part_type_orientation(snow, 0, 360, 0, 5, 1);
        part_type_alpha1(snow, 0.5);
        part_type_life(snow, 150, 180);
        self[em_snow] = part_emitter_create(self[pt_snow]);
    }
    self[touchscreen_was_connected] = global[touchscreen_is_connected];
    global[pt_explosion] = part_system_create();
    part_system_position(global[pt_explosion], 0, 0);
    part_system_depth(global[pt_explosion], -100);
    const lwl::Value blast = part_type_create();
    global[pt_tp_explosion] = blast;
    part_type_sprite(blast, game_idx::spr_dirt_dust, 0, 3, 0);
    part_type_speed(blast, 0.5, 5, -0.08, 1);
    part_type_direction(blast, 0, 360, 0, 1);
    part_type_orientation(blast, 0, 360, 0, 5, 0);
    part_type_size(blast, 1, 1, 0.05, 0.05);
    part_type_life(blast, 20, 20);
    part_type_alpha2(blast, 0.95, 0.1);
    part_type_colour_mix(blast, 14540253, 8947848);
    part_system_automatic_draw(global[pt_explosion], 0);
    global[em_explosion] = part_emitter_create(global[pt_explosion]);
}

// The planet-unlock banner's time is over.
LWL_OBJECT_EVENT(obj_control, Alarm, 0) { self[planet_unlock] = 0; }

// The fourth planet's sky is already full of snow when it is first seen.
LWL_OBJECT_EVENT(obj_control, Alarm, 1) {
    if (self[room] == kSnowRoom) {
        SnowLine(self, kSnowMargin, -3);
        for (int n = 0; n < kSnowFill; ++n) part_system_update(self[pt_snow]);
    }
}

// The world halts behind the instructions pop-up.
LWL_OBJECT_EVENT(obj_control, Alarm, 2) { scr_pause_game(1); }

LWL_OBJECT_EVENT(obj_control, Other, 4) {
    game_objects::Ground_ShowDeep(self);
    scr_dementions();
    global[has_keys] = device_keyboard();
    display_set_gui_size(global[width], global[height]);
    surface_resize(self[application_surface], global[width], global[height]);
    if (global[height] > global[width]) self[orient] = 1;
    else if (global[height] < global[width]) self[orient] = 0;
    texture_set_interpolation(0);
    if (global[height] > global[width]) {
        const lwl::Value tall = 200 * (global[height] / global[width]);
        self[view_wport][0] = 200;
        self[view_hport][0] = tall;
        self[view_wview][0] = 200;
        self[view_hview][0] = tall;
    } else {
        const lwl::Value wide = 200 * (global[width] / global[height]);
        self[view_wport][0] = wide;
        self[view_hport][0] = 200;
        self[view_wview][0] = wide;
        self[view_hview][0] = 200;
    }
    if (global[touchscreen_is_connected] > 0.5) {
        scr_button_seperate(0);
        if (global[vir_left] != -1) DeleteTouchKeys(global);
        AddTouchKeys(global);
    }
    audio_stop_all_2();
    if (global[music] > 0) {
        const int r = self[room].get().int32();
        if (r >= game_idx::rm_planet_1 && r <= game_idx::rm_planet_5) {
            const int n = r - game_idx::rm_planet_1;
            audio_sound_gain_2(game_idx::snd_planet_1 + n, global[music], 0, kPlanetMusic[n]);
            audio_play_sound_2(game_idx::snd_planet_1 + n, 1, true, kPlanetMusic[n]);
        }
    }
    self[text] = 0;
    if (global[species_got][0] == 38) {
        open_savefile(lwl::Value("Voidtrekker_Save_") + string(global[profile]));
        if (!(ini_read_real("species", "JobDone", 0) > 0.5)) {
            ini_write_real2("species", "JobDone", 1);
            self[text] = 7;
        }
        close_savefile(1);
    }
    if (global[total_tools] < 2) {
        self[show_pop] = 1;
        self[alarm][2] = 2;
        keep_screen_on(1);
        const bool es = global[is_spanish] > 0.5;
        self[show_title] = es ? "Instrucciones" : "Instructions";
        self[show_body] = es ? kInstructionsEs : kInstructionsEn;
    }
    self[alarm][1] = 2;
    SetTexts(self, global);
}

LWL_OBJECT_EVENT(obj_control, Step, 0) {
    if (self[room] == kSnowRoom) {
        if (global[equip] == kSpeedBoots) SnowLine(self, kBootsMargin, -1);
        else SnowLine(self, kSnowMargin, -3);
    }
    scr_dementions();
    self[cur_orient] = global[height] / global[width];
    if (self[orient] != self[cur_orient]) {
        if (self[room_started] > 0.5) {
            lwl::Target cursor(game_idx::obj_mouse);
            cursor[x] = global[width] / 2;
            cursor[y] = global[height] / 2 + 128;
        }
        self[room_started] = 1;
        surface_resize(self[application_surface], global[width], global[height]);
        display_set_gui_size(global[width], global[height]);
        if (global[touchscreen_is_connected] > 0.5) {
            if (global[vir_left] != -1) {
                DeleteTouchKeys(global);
                global[vir_left] = -1;
            }
            scr_button_seperate(0);
            AddTouchKeys(global);
        }
        scr_set_view_size();
        self[orient] = self[cur_orient];
    }
    if (self[touchscreen_was_connected] != global[touchscreen_is_connected]) {
        if (!(global[touchscreen_is_connected] > 0.5) && global[vir_left] != -1) {
            DeleteTouchKeys(global);
            global[vir_left] = -1;
        }
        self[touchscreen_was_connected] = global[touchscreen_is_connected];
    }
}

// Room end: the planet music and the explosion sound end with the room (each
// only when its volume could have started it), and the snow system goes.
LWL_OBJECT_EVENT(obj_control, Other, 5) {
    if (global[music] > 0) {
        for (int n = 0; n < 5; ++n) audio_stop_sound_2(game_idx::snd_planet_1 + n, kPlanetMusic[n]);
    }
    if (global[fx_volume] > 0) audio_stop_sound_2(game_idx::snd_explotion, "snd_explotion");
    if (self[room] == kSnowRoom) part_system_destroy(self[pt_snow]);
}

// The explosions, drawn by hand over each view (their system does not draw itself).
LWL_OBJECT_EVENT(obj_control, Draw, 73) { part_system_drawit(global[pt_explosion]); }

// ---- The help toggle and the pop-up's buttons, read before drawing ----

namespace {

constexpr int kAndroid = 4;

bool OnAndroid() { return game_scripts::OsType() == kAndroid; }

bool Holds(const lwl::Value& v) { return v.int64() > 0; }

// The help toggle this step: Enter (Android's two codes there) for slot 0,
// else face button 4 of the slot's pad once the pads' layout arrays exist.
bool HelpToggled(lwl::Globals global, const lwl::Value& slot) {
    if (slot == 0) {
        if (OnAndroid()) {
            if (Holds(keyboard_check_pressed_2(-1, 66)) || Holds(keyboard_check_pressed_2(-1, 160))) return true;
        } else if (Holds(keyboard_check_pressed_2(-1, 13))) {
            return true;
        }
    }
    return Holds(gamepad_is_supported_2()) && is_array(global[gp_face4_2]) > 0.5 &&
           Holds(gamepad_button_check_pressed_2(slot, global[gp_face4_2][slot.int32()]));
}

}  // namespace

// The help toggle closes a showing pop-up or opens the help; a toggle skips
// the buttons for this step. Then the help button, then the continue button.
LWL_OBJECT_EVENT(obj_control, Draw, 76) {
    for (lwl::Value i = 0; i < global[gamepad_devices]; i = i + 1) {
        if (!HelpToggled(global, i)) continue;
        if (self[show_pop] == 1) scr_dismiss_help();
        else scr_show_help();
        return;
    }
    if (scr_help_button_click() > 0.5) scr_show_help();
    if (scr_dismiss_button_click() > 0.5) scr_dismiss_help();
}

// ---- The gear menu and tool switching (begin step) ----

namespace {

constexpr int kJetpack = 6;
constexpr int kMouseLeft = 1;

// The kinds the hero places with its tools, destroyed when the tool is put away.
const int32_t kPlacedKinds[] = {game_idx::obj_raft,  game_idx::obj_fan,  game_idx::obj_heat_raft,
                                game_idx::obj_telaporter, game_idx::obj_levetational_pad, game_idx::obj_cube,
                                game_idx::obj_c4,    game_idx::obj_pipe};

// The keys of the menu, by platform: the desktop codes, or Android's.
struct GearKeys {
    int multiply, add, subtract, divide, one, two, three;
};
GearKeys Keys() {
    if (OnAndroid()) return {155, 157, 156, 154, 8, 9, 10};
    return {106, 107, 109, 111, 49, 50, 51};
}

bool KeyPressed(const lwl::Value& key) { return Holds(keyboard_check_pressed_2(-1, key)); }

// A pad button of slot p from one of the layout arrays, pressed this step;
// no pad counts before the input mode has laid the arrays out.
bool PadPressed(lwl::Globals global, lwl::Var& layout, int p) {
    if (!(is_array(global[layout]) > 0.5) || !(array_length_1d(global[layout]) > p)) return false;
    return Holds(gamepad_button_check_pressed_2(p, global[layout][p]));
}

bool PadsSupported() { return Holds(gamepad_is_supported_2()); }

bool InBox(lwl::Globals global) { return global[height] > global[width] || global[opt_gear] == 1; }

// The tool in hand: t, and the Jetpack stops every hero.
void EquipTool(lwl::Instance self, lwl::Globals global, int t) {
    global[equip] = t;
    if (t != kJetpack) return;
    lwl::With(self, game_idx::obj_hero, "lwl_Object_obj_control_Step_1", [](lwl::Instance hero) {
        hero[speed] = 0;
        hero[gravity] = 0;
    });
}

// No tool in hand: every placed tool goes, and the rising air of the pads
// (the sideways gusts of fans and puzzles stay).
void PutToolAway(lwl::Instance self, lwl::Globals global) {
    global[equip] = -1;
    for (int32_t kind : kPlacedKinds)
        lwl::With(self, kind, "lwl_Object_obj_control_Step_1", [](lwl::Instance) { instance_destroy(); });
    lwl::With(self, game_idx::obj_wind, "lwl_Object_obj_control_Step_1", [](lwl::Instance wind) {
        if (wind[direction] == 90) instance_destroy();
    });
}

// Switching needs the hero at its full size and no pop-up on screen.
bool MaySwitch(lwl::Instance self) {
    if (self[show_pop] > 0.5) return false;
    if (!(instance_exists(game_idx::obj_hero) > 0.5)) return false;
    return lwl::Target(game_idx::obj_hero)[image_xscale] == 1;
}

// Stage 1: the box opens and closes on the first of consecutive steps with a
// toggle input; the bar is always open. True when the event ends here.
bool ToggleMenu(lwl::Instance self, lwl::Globals global, const GearKeys& k) {
    if (!InBox(global)) {
        self[gear_menu] = 1;
        return false;
    }
    for (int p = 0; p < global[gamepad_devices]; ++p) {
        bool toggle = p == 0 && (KeyPressed(global[key_gear_menu][0]) || KeyPressed(k.multiply));
        toggle = toggle || (PadsSupported() && PadPressed(global, gp_shoulderl_2, p));
        toggle = toggle || (p < 4 && device_mouse_x_to_gui_2(p) > 21 && device_mouse_x_to_gui_2(p) < 96 &&
                            device_mouse_y_to_gui_2(p) > 21 && device_mouse_y_to_gui_2(p) < 66 &&
                            Holds(device_mouse_check_button_pressed(p, kMouseLeft)));
        if (toggle) {
            self[gear_press] += 1;
            if (self[gear_menu] == 0 && self[gear_press] == 1) self[gear_menu] = 1;
            else if (self[gear_press] == 1) self[gear_menu] = 0;
            return true;
        }
        self[gear_press] = 0;
    }
    return false;
}

// Stage 3: previous and next tool by keys and every pad, then the put-away
// key. True when the event ends here.
bool StepTools(lwl::Instance self, lwl::Globals global, const GearKeys& k) {
    const bool android = OnAndroid();
    auto found = [&](int j) { return global[gear][j] == 1; };
    for (int p = 0; p < global[gamepad_devices]; ++p) {
        const bool prevKeys =
            p == 0 && ((!android && KeyPressed(k.one)) ||
                       (android && !Holds(self[key_one_was_pressed]) && achievement_login_status() == -1) ||
                       KeyPressed(k.subtract));
        const bool prev = prevKeys || (PadsSupported() && (PadPressed(global, gp_shoulderlb_2, p) ||
                                                           (android && Holds(gamepad_button_check_pressed_2(p, 21)))));
        if (prev) {
            self[key_one_was_pressed] = 1;
            if (global[equip] == -1) {
                if (found(0)) return EquipTool(self, global, 0), true;
                if (found(1)) return EquipTool(self, global, 1), true;
            } else {
                // (a slot past the table would be read as a fault: the search starts within it)
                for (int j = std::min(global[equip].get().int32(), 19); j >= 0; --j)
                    if (found(j) && j < global[equip]) return EquipTool(self, global, j), true;
                for (int j = 19; j >= 0; --j)
                    if (found(j)) return EquipTool(self, global, j), true;
            }
        }
        const bool next = (p == 0 && (KeyPressed(k.two) || KeyPressed(k.add))) ||
                          (PadsSupported() && (PadPressed(global, gp_shoulderrb_2, p) ||
                                               (android && Holds(gamepad_button_check_pressed_2(p, 18)))));
        if (next) {
            if (global[equip] == -1) {
                if (found(0)) return EquipTool(self, global, 0), true;
                if (found(1)) return EquipTool(self, global, 1), true;
            } else {
                for (int j = global[equip].get().int32() + 1; j < 20; ++j)
                    if (found(j)) return EquipTool(self, global, j), true;
                for (int j = 0; j < 19; ++j)
                    if (found(j)) return EquipTool(self, global, j), true;
            }
        }
    }
    if (KeyPressed(k.three) || KeyPressed(k.divide)) {
        PutToolAway(self, global);
        return true;
    }
    return false;
}

// Stage 5: a pointer held on a found tool's cell equips it, one held on the
// put-away button puts the tool away; so does a pad's right shoulder.
void PointTools(lwl::Instance self, lwl::Globals global) {
    const bool box = InBox(global);
    const lwl::Value pads = global[gamepad_devices];
    const int n = max_(pads, 4).int32();
    for (int d = 0; d < n; ++d) {
        if (self[gear_menu] == 1 && d < 4 && Holds(device_mouse_check_button(d, kMouseLeft))) {
            for (int t = 0; t < 20; ++t) {
                self[mx] = device_mouse_x_to_gui_2(d);
                self[my] = device_mouse_y_to_gui_2(d);
                const int col = box ? t - t / 5 * 5 : t;
                const int row = box ? t / 5 : 0;
                const double left = box ? 90 : 0;
                self[iw] = box ? lwl::Value(66) : global[width] / 20;
                const lwl::Value cx = self[iw] * col + left;
                if (self[mx] > cx && self[mx] < cx + 62 && self[my] > row * 67 && self[my] < row * 67 + 64 &&
                    global[gear][t] == 1) {
                    EquipTool(self, global, t);
                    return;
                }
            }
            const lwl::Value x = self[mx], y = self[my];
            const bool bar = x > UnequipLeft(self, global) - 4 && y > 69 && y < 132 &&
                             global[width] > global[height] && global[opt_gear] == 0;
            const bool strip = x > 90 && x < 415 && y > 268 && y < 328 &&
                               (global[width] < global[height] || !(global[opt_gear] == 0));
            if (bar || strip) {
                PutToolAway(self, global);
                return;
            }
        }
        if (global[gamepad_go].get().int64() >= 1 && d < pads && PadPressed(global, gp_shoulderr_2, d)) {
            PutToolAway(self, global);
            return;
        }
    }
}

}  // namespace

// The gear menu: the box's toggle, the touch controls by the devices, the
// tool stepped by keys and pads, chosen by pointer or put away.
LWL_OBJECT_EVENT(obj_control, Step, 1) {
    const GearKeys k = Keys();
    if (ToggleMenu(self, global, k)) return;
    if (Holds(global[touchscreen_is_connected])) {
        if (global[gamepad_go] == 0 && !Holds(global[has_keys])) global[touch_cons] = 1;
    } else {
        global[touch_cons] = 0;
    }
    if (MaySwitch(self) && StepTools(self, global, k)) return;
    if (OnAndroid() && self[key_one_was_pressed].get().int64() >= 1 && achievement_login_status() == 0)
        self[key_one_was_pressed] = 0;
    if (!MaySwitch(self)) return;
    PointTools(self, global);
}

// ---- The GUI ----

namespace {

constexpr double c_black = 0, c_white = 16777215;
constexpr double c_blue = 16711680, c_dark_blue = 11468800;
constexpr double c_purple = 8388736, c_dark_purple = 4784201;
constexpr double c_green = 32768, c_dark_green = 17408;
constexpr double c_red = 255, c_dark_red = 137;
constexpr double c_orange = 4235519;

// The keyboard help's pieces: K1 (mouse and short wordings), the use key,
// K2, K3, the interact key, K4, then K5 to K8.
struct KeyboardHelp {
    const char* k1Mouse;
    const char* k1Short;
    const char* k2;
    const char* k3;
    const char* k4;
    const char* k5to8;
};
const KeyboardHelp kKeyboardEn = {
    "Walk/Jump:              Arrows or A,W,S,D#Select Tool:              Left Click on it#Use Tool:                  ",
    "Walk/Jump:              Arrows or A,W,S,D#Select Tool:              Click on it#Use Tool:                  ",
    " or Right Click#",
    "Interact:                   ",
    " or Middle Click#",
    "Change Tool:            1 & 2#"
    "Clear Tool:                3#"
    "Pause:                       Backspace, & Escape#"
    "In-Game Help:         Enter",
};
const KeyboardHelp kKeyboardEs = {
    "Caminar/Saltar:              Flechas o A,W,S,D#Seleccionar equipo:      Clic izquierdo en equipo#Usar "
    "equipo:                    ",
    "Caminar/Saltar:              Flechas o A,W,S,D#Seleccionar equipo:      Clic en equipo#Usar "
    "equipo:                    ",
    " o Clic derecho#",
    "Interactuar:                      ",
    " o Clic central#",
    "Cambiar equipo:            1 y 2#"
    "Desequipar equipo:      3#"
    "Pausa:                                 Retroceso y escape#"
    "Ayuda en el juego:        Intro",
};

const char* const kTouchHelpEn =
    "Controls: Use the arrow buttons to walk and the up button to jump. Use the down button to descend while "
    "flying or swimming. The \"Interact\" button is shown while Zavo touches something he can interact with, and "
    "the \"Use\" button is shown when specific tools are equipped.";
const char* const kTouchHelpEs =
    "Controles: Usa las flechas para caminar/saltar/nadar. El botón \"Interactuar\" aparece mientras Zavo toca "
    "algo con lo que puede interactuar, y el botón \"Usar\" aparece con ciertos equipos equipados.";
const char* const kTouchGearEn = " Press the gear button to open and close the gear menu.";
const char* const kTouchGearEs = " Presiona el botón equipar para abrir y cerrar el menú de equipo.";
const char* const kLogbookTipEn =
    "Logbook: You can see information about tools, species, and planets you have found in the logbook. To view "
    "it, interact with your ship and select \"Stats,\" and then \"Logbook.\"";
const char* const kLogbookTipEs =
    "Diario: Puede ver información sobre equipos, especies y planetas que haya encontrado en el diario. Para "
    "verlo, vaya al menú principal y seleccione \"Estadísticas\" y luego \"Diario\".";

// The remarks by number: portrait frame (2 the hero, 1 the boss), clip,
// shortest time in steps and the two texts. The English texts are what the
// clips say (game/data/sounds.txt) after the speaker's name.
struct Remark {
    int frame;
    int32_t sound;
    const char* soundName;
    int steps;
    const char* en;
    const char* es;
};
const Remark kRemarks[11] = {
    {2, game_idx::snd_explore, "snd_explore", 90,
     "Zavo (Hero): I should start exploring. They're not going to pay me to just sit around.",
     "Zavo (Héroe): Debería empezar a explorar. No me van a pagar para quedarme sentada."},
    {2, game_idx::snd_back_to_ship, "snd_back_to_ship", 215,
     "Zavo (Hero): It looks like there isn't anything else on this planet that I can reach as of now. I should go "
     "back to my ship and explore other planets.",
     "Zavo (Héroe): Parece que no hay nada más en este planeta que pueda alcanzar por ahora. Debería volver a mi "
     "astronave y explorar otros planetas."},
    {2, game_idx::snd_shoval, "snd_shoval", 125,
     "Zavo (Hero): This shovel must have been left behind by the previous visitors. I wonder what they were "
     "digging for.",
     "Zavo (Héroe): Esta pala debe haber sido dejada atrás por los visitantes anteriores. Me pregunto qué "
     "estaban buscando."},
    {2, game_idx::snd_levatation_pad, "snd_levatation_pad", 90,
     "Zavo (Hero): This levitation pad will allow me to reach high places.",
     "Zavo (Héroe): Esta plataforma de levitación me permitirá llegar a lugares altos."},
    {2, game_idx::snd_hay_pile, "snd_hay_pile", 160,
     "Zavo (Hero): Something is moving in this pile of hay. It may be dangerous. I should get some food to lure "
     "it out at a safe distance.",
     "Zavo (Héroe): Algo se mueve en este montón de heno. Puede ser peligroso. Debería conseguir algo de comida "
     "para atraerlo a una distancia segura."},
    {2, game_idx::snd_three_doors, "snd_three_doors", 110,
     "Zavo (Hero): I'm going to need multiple tools to reach those three doors in time.",
     "Zavo (Héroe): Voy a necesitar múltiples equipos para llegar a esas tres puertas a tiempo."},
    {1, game_idx::snd_job_done, "snd_job_done", 190,
     "Dr. Vidovir (Boss): You've found enough species to finish the job. You can explore the planets in search "
     "for more space acorns if you wish.",
     "Dr. Vidovir (Jefe): Has encontrado suficientes especies para terminar el trabajo. Puedes explorar los "
     "planetas en busca de más bellotas espaciales si lo deseas."},
    {1, game_idx::snd_all_artifacts, "snd_all_artifacts", 210,
     "Dr. Vidovir (Boss): You've got all the artifacts you're going to need on the rest of your adventure. Use "
     "these to discover any remaining species.",
     "Dr. Vidovir (Jefe): Tienes todos los artefactos que vas a necesitar en el resto de tu aventura. Úselos "
     "para descubrir las especies restantes."},
    {2, game_idx::snd_fat_lip_fish, "snd_fat_lip_fish", 225,
     "Zavo (Hero): The Fat Lip fish is attracted to light. I may be able to lure more out into the open in the "
     "nearby area using some sort of light.",
     "Zavo (Héroe): El pez labio gordo se siente atraído por la luz. Es posible que pueda atraer a más al aire "
     "libre en el área cercana usando algún tipo de luz."},
    {2, game_idx::snd_spider1, "snd_spider1", 100,
     "Zavo (Hero): That spider looks dangerous! I better not get caught in its web!",
     "Zavo (Héroe): ¡Esa araña parece peligrosa! ¡Será mejor que no me atrape en su telaraña!"},
    {2, game_idx::snd_flame, "snd_flame", 70, "Zavo (Hero): Getting past that flame will be pretty tricky.",
     "Zavo (Héroe): Superar esa llama será bastante complicado."},
};

bool Spanish(lwl::Globals global) { return global[is_spanish] > 0.5; }

// Keyboard and mouse, or touch: the controls as text under the hint.
void DrawControlHelp(lwl::Instance self, lwl::Globals global, bool isBox) {
    const bool es = Spanish(global);
    const lwl::Value logbookTip = es ? kLogbookTipEs : kLogbookTipEn;
    const bool help = self[show_title] == self[str_help];
    lwl::Value body;
    if (global[touch_cons] == 0 && help) {
        const KeyboardHelp& k = es ? kKeyboardEs : kKeyboardEn;
        const bool mouse = !OnAndroid();
        const lwl::Value gearLine = isBox ? lwl::Value(self[str_toggle_gear_menu]) : lwl::Value("");
        body = lwl::Value(mouse ? k.k1Mouse : k.k1Short) + string(global[key_use][1]) +
               lwl::Value(mouse ? k.k2 : "#") + lwl::Value(k.k3) + string(global[key_interact][1]) +
               lwl::Value(mouse ? k.k4 : "#") + lwl::Value(k.k5to8) + gearLine + lwl::Value("##") + logbookTip;
    } else if (global[touch_cons] == 1 && help) {
        const lwl::Value gearLine = isBox ? lwl::Value(es ? kTouchGearEs : kTouchGearEn) : lwl::Value("");
        body = lwl::Value(es ? kTouchHelpEs : kTouchHelpEn) + gearLine + lwl::Value("##") + logbookTip;
    } else {
        return;
    }
    const lwl::Value k = 1.5 - global[small] / 3;
    draw_text_ext_transformed(120, 195 + 75 * floor_(self[cur_orient]), body, 18, (global[width] - 240) / k, k, k,
                              0);
}

// The pop-up: frame, face, title and body, then the continue button (or
// the pad's button picture) and the control help of the help pop-up.
void DrawPopup(lwl::Instance self, lwl::Globals global, bool isBox) {
    const lwl::Value w = global[width], h = global[height];
    const bool help = self[show_title] == self[str_help];
    draw_set_alpha(1);
    draw_rectangle_color(97, 97, w - 97, h - 97, c_black, c_black, c_black, c_black, 0);
    draw_rectangle_color(100, 100, w - 100, h - 100, c_blue, c_blue, c_dark_blue, c_dark_blue, 0);
    draw_text_transformed(120, 95, self[show_title], 2, 2, 0);
    const int bodyDy = help ? 0 : 8;
    const lwl::Value s = 1.5 - global[small] / 3;
    draw_text_ext_transformed(120, 135 + bodyDy, self[show_body], 18, (w - 240) / s, s, s, 0);
    // A pad in use (gamepad_go unset before the input mode first runs counts as none).
    if (!(global[gamepad_go] > 0.5)) {
        draw_rectangle_color(w / 2 - 53, h - 123, w / 2 + 58, h - 67, c_black, c_black, c_black, c_black, 0);
        draw_rectangle_color(w / 2 - 50, h - 120, w / 2 + 55, h - 70, c_purple, c_purple, c_dark_purple,
                             c_dark_purple, 0);
        draw_text(w / 2 - 45, h - 110, global[touch_cons] > 0.5 ? self[str_continue] : self[str_press_enter]);
        DrawControlHelp(self, global, isBox);
        return;
    }
    draw_sprite(global[spr_gp_buttons_current], 2, w / 2 - 41, h - 120);
    draw_text(w / 2 - 105, h - 135, self[str_press_continue]);
    if (!help) return;
    const double shrink = h < 700 ? 0.5 : 0;
    // English frames 0 and 1, Spanish 2 and 3 (a language not yet chosen is English).
    const int frame = 2 * (Spanish(global) ? 1 : 0) + (isBox ? 0 : 1);
    draw_sprite_ext(game_idx::spr_gamepad_help, frame, w / 2, h / 2 + 5, 3 - shrink, 3 - shrink, 0, c_white, 1);
}

// A species just catalogued (while no pop-up shows), and planets unlocked.
void DrawBanners(lwl::Instance self, lwl::Globals global) {
    const lwl::Value w = global[width], h = global[height];
    draw_set_alpha(1);
    lwl::Target hero(game_idx::obj_hero);
    // The first hero's flag; none, or one not set yet, shows nothing.
    const lwl::Value find = instance_exists(game_idx::obj_hero) > 0.5 ? hero[species_find].get() : lwl::Value();
    if (!(self[show_pop] > 0.5) && find.kind() != VALUE_UNDEFINED && find.kind() != VALUE_UNSET && !(find == 0)) {
        draw_set_halign(1);
        draw_line_width_color(-1, h / 2, w + 1, h / 2, 106, c_black, c_black);
        draw_line_width_color(w / 2, h / 2 - 50, w / 2, h / 2 + 50, w + 2, c_green, c_dark_green);
        draw_text(w / 2, h / 2 - 23, self[str_species_found] + string(hero[species_name]));
        draw_text(w / 2, h / 2 + 3, self[str_total] + string(global[species_got][0]) + lwl::Value("/38"));
        draw_set_halign(0);
    }
    if (!(self[planet_unlock] == 0)) {
        draw_set_valign(1);
        draw_set_halign(1);
        draw_line_width_color(-1, h / 2 - 60, w + 1, h / 2 - 60, 106, c_black, c_black);
        draw_line_width_color(w / 2, h / 2 - 110, w / 2, h / 2 - 10, w + 2, c_red, c_dark_red);
        if (self[planet_unlock] == 1) draw_text(w / 2, h / 2 - 60, self[str_new_planet]);
        else if (self[planet_unlock] == 2) draw_text(w / 2, h / 2 - 60, self[str_two_planets]);
        draw_set_valign(0);
        draw_set_halign(0);
    }
}

// A button box: the black frame, then the face 3 px inside it, shaded from
// `top` to `bottom`.
void ButtonBox(double l, double t, double r, double b, double top, double bottom) {
    draw_rectangle_color(l, t, r, b, c_black, c_black, c_black, c_black, 0);
    draw_rectangle_color(l + 3, t + 3, r - 3, b - 3, top, top, bottom, bottom, 0);
}

// The first hero's y, or nothing without a hero.
bool HeroY(lwl::Value* out) {
    if (!(instance_exists(game_idx::obj_hero) > 0.5)) return false;
    *out = lwl::Target(game_idx::obj_hero)[y];
    return true;
}

// The HUD fades as the hero nears the top of the room; the touch keys and
// the gear menu keep an alpha of 0.1 at least, the side buttons fade out.
void FadeByHero(lwl::Globals global, bool keepVisible) {
    lwl::Value hy;
    if (HeroY(&hy) && hy < 100) {
        const lwl::Value a = global[touch_alpha] * hy / 100;
        if (!keepVisible || a > 0.1) draw_set_alpha(a);
        else draw_set_alpha(0.1);
    } else {
        draw_set_alpha(global[touch_alpha]);
    }
}

// The touch controls switched by the devices: the Show/Hide tap, on for a
// touch screen without keys, Android's keyboard, off while a pad is in use.
void SwitchTouchControls(lwl::Globals global) {
    const bool android = OnAndroid();
    const bool touch = Holds(global[touchscreen_is_connected]);
    const bool keys = Holds(global[has_keys]);
    if (!android && touch && keys && device_mouse_x_to_gui_2(0) < 83 && device_mouse_x_to_gui_2(0) > 2 &&
        device_mouse_y_to_gui_2(0) < 243 && device_mouse_y_to_gui_2(0) > 192 &&
        Holds(device_mouse_check_button_pressed(0, 1)))
        scr_toggle_touch_cons();
    if (touch && !keys && global[touch_cons] == 0 && global[gamepad_go] == 0) scr_toggle_touch_cons();
    if (android && touch && keys) {
        lwl::Value ext = 0;
        if (android) ext = extension_stubfunc_real();
        if ((global[touch_cons] == 1 && (ext == 2 || global[input_mode] == 0)) ||
            (global[touch_cons] == 0 && ext == 1 && !(global[input_mode] == 0)))
            scr_toggle_touch_cons();
    }
    if (global[gamepad_go] == 1) global[touch_cons] = 0;
}

// The column at the left edge (Gear in the box layout, Help, Pause), the
// pad's button pictures beside it, the Show/Hide Controls button on touch
// screens with keys, and the space-acorn counter.
void DrawSideButtons(lwl::Instance self, lwl::Globals global, bool isBox) {
    FadeByHero(global, false);
    if (isBox) {
        ButtonBox(2, 18, 83, 69, c_blue, c_dark_blue);
        draw_text(10, 26, self[str_gear]);
    }
    ButtonBox(2, 76, 83, 127, c_blue, c_dark_blue);
    draw_text(10, 84, self[str_help]);
    ButtonBox(2, 134, 83, 185, c_blue, c_dark_blue);
    draw_text(10, 142, self[str_pause]);
    if (global[gamepad_go] > 0.5) {
        const lwl::Value pad = global[spr_gp_buttons_current];
        if (isBox) draw_sprite_ext(pad, 8, 70, 63, 2, 2, 0, c_white, 1);
        draw_sprite_ext(pad, 2, 73, 114, 1, 1, 0, c_white, 1);
        draw_sprite_ext(pad, scr_using_am_controller(global[gp]) > 0.5 ? 11 : 5, 90, 175, 2, 2, 0, c_white, 1);
    }
    double acornY = 212;
    if (!OnAndroid() && Holds(global[has_keys]) && Holds(global[touchscreen_is_connected]) &&
        global[gamepad_go] == 0) {
        ButtonBox(2, 192, 83, 243, c_blue, c_dark_blue);
        draw_text_ext(7, 196, global[touch_cons] > 0.5 ? self[str_hide_controls] : self[str_show_controls], 17,
                      200);
        acornY = 270;
    }
    draw_sprite_ext(game_idx::spr_acorn_icon, 0, 25, acornY, 4, 4, 30, c_white, 1);
    draw_set_alpha(1);
    draw_text(55, acornY, global[achorn]);
}

// An interactable object overlapping the hero's box, or an elevator at rest
// within `reach` px under the upright hero, the hero below its origin.
bool CanInteract(lwl::Instance hero, double reach) {
    const lwl::Value hx = hero[x], hy = hero[y];
    const lwl::Value found =
        collision_rectangle(hx + 3, hy + 3, hx + 10, hy + 16, game_idx::obj_par_interactable, 1, 1);
    if (found > 0 && lwl::Target(found)[interactable] == 1) return true;
    if (!(lwl::Target(game_idx::obj_hero)[image_yscale] == 1)) return false;
    if (!Holds(place_meeting(hx, hy + reach, game_idx::obj_elevader))) return false;
    if (!(hy > lwl::Target(instance_nearest(hx, hy, game_idx::obj_elevader))[y])) return false;
    return lwl::Target(instance_nearest(hx, hy, game_idx::obj_elevader))[speed] == 0;
}

// The interaction prompt in the middle of the screen, by the input in use.
void DrawPrompt(lwl::Instance self) {
    lwl::With(self, game_idx::obj_hero, "lwl_Object_obj_control_Draw_64", [](lwl::Instance hero) {
        if (!CanInteract(hero, 1)) return;
        lwl::With(hero, game_idx::obj_control, "lwl_Object_obj_control_Draw_64", [](lwl::Instance ctl) {
            lwl::Globals global;
            const lwl::Value w = global[width], h = global[height];
            if (global[gamepad_go] == 0) {
                if (OnAndroid()) draw_text(w / 2 - 70, h / 2, ctl[str_press_interact]);
                else draw_text(w / 2 - 100, h / 2, ctl[str_mouse_interact]);
            } else {
                draw_text(w / 2 - 70, h / 2, ctl[str_gp_interact]);
                draw_sprite(global[spr_gp_buttons_current], 3, w / 2, h / 2 + 15);
            }
        });
    });
}

// One touch key's box from its stored fractions: left, top and size.
struct KeyBox {
    lwl::Value x, y, w, h;
    lwl::Value cx() const { return x + w / 2; }
    lwl::Value cy() const { return y + h / 2; }
};
KeyBox TouchKeyBox(lwl::Globals global, lwl::Var& fx, lwl::Var& fy) {
    const lwl::Value size = global[touch_size];
    return {global[fx] * global[width], global[fy] * global[height], 75 * size, 50 * size};
}
void KeyFrame(const KeyBox& k) {
    draw_rectangle_color(k.x - 3, k.y - 3, k.x + k.w + 3, k.y + k.h + 3, c_black, c_black, c_black, c_black, 0);
}
void KeyFace(const KeyBox& k) {
    draw_rectangle_color(k.x, k.y, k.x + k.w, k.y + k.h, c_blue, c_blue, c_dark_blue, c_dark_blue, 0);
}

// The tools whose use the Use key carries.
bool UseKeyTool(const lwl::Value& tool) {
    for (int t : {0, 1, 3, 4, 8, 9, 11, 12, 13, 14, 16, 17, 18, 19})
        if (tool == t) return true;
    return false;
}

// The six touch keys: left, right and up always, Use for the tools that
// need it, Interact where the prompt would show (an elevator within 5 px),
// Down with the Jetpack or the mask in water.
void DrawTouchKeys(lwl::Instance self, lwl::Globals global) {
    const KeyBox left = TouchKeyBox(global, left_touch_x, left_touch_y);
    const KeyBox right = TouchKeyBox(global, right_touch_x, right_touch_y);
    const KeyBox up = TouchKeyBox(global, up_touch_x, up_touch_y);
    KeyFrame(left);
    KeyFrame(right);
    KeyFrame(up);
    KeyFace(left);
    KeyFace(right);
    KeyFace(up);
    draw_set_halign(1);
    draw_set_valign(1);
    if (UseKeyTool(global[equip])) {
        const KeyBox use = TouchKeyBox(global, use_touch_x, use_touch_y);
        KeyFrame(use);
        KeyFace(use);
        draw_text(use.cx(), use.cy(), self[str_use]);
    }
    lwl::With(self, game_idx::obj_hero, "lwl_Object_obj_control_Draw_64", [](lwl::Instance hero) {
        lwl::Globals global;
        if (CanInteract(hero, 5)) {
            lwl::With(hero, game_idx::obj_control, "lwl_Object_obj_control_Draw_64", [](lwl::Instance ctl) {
                lwl::Globals global;
                const KeyBox k = TouchKeyBox(global, interact_touch_x, interact_touch_y);
                KeyFrame(k);
                KeyFace(k);
                if (global[is_spanish] > 0.5 && global[touch_size] < 1.3)
                    draw_text_transformed(k.cx(), k.cy(), ctl[str_interact], 0.8, 0.8, 0);
                else
                    draw_text(k.cx(), k.cy(), ctl[str_interact]);
            });
        }
        const bool down = global[equip] == kJetpack ||
                          (global[equip] == 2 &&
                           collision_point(hero[x], hero[y], game_idx::obj_water, 1, 1) > 0);
        if (down) {
            lwl::With(hero, game_idx::obj_control, "lwl_Object_obj_control_Draw_64", [](lwl::Instance) {
                lwl::Globals global;
                const KeyBox k = TouchKeyBox(global, down_touch_x, down_touch_y);
                KeyFrame(k);
                KeyFace(k);
                draw_sprite(game_idx::spr_touch_arrows, 3, k.cx(), k.cy());
            });
        }
    });
    draw_set_valign(0);
    draw_set_halign(0);
    draw_sprite(game_idx::spr_touch_arrows, 0, left.cx(), left.cy());
    draw_sprite(game_idx::spr_touch_arrows, 1, right.cx(), right.cy());
    draw_sprite(game_idx::spr_touch_arrows, 2, up.cx(), up.cy());
    draw_set_alpha(1);
}

// A tool's picture in its cell: sprite, frame, x offset as a share of the
// cell pitch (in 67ths, rounded; `fixedDx` where it is fixed), y offset and
// scale, and whether a locked tool shows it in red.
struct ToolPicture {
    int32_t sprite;
    int frame;
    int dx67;       // x offset in 67ths of the pitch (0: fixedDx)
    int fixedDx;
    int dy;
    int scale;
    bool red;
};
constexpr int kJetpackDx = 1273;  // the jetpack stands 1273 / pitch px left of its cell
const ToolPicture kToolPictures[20] = {
    {game_idx::spr_levitation_pad_icon, 0, 0, 0, 27, 2, true},
    {game_idx::spr_shovel_icon, 0, 9, 0, 6, 3, false},
    {game_idx::spr_oxygen_mask_icon, 0, 16, 0, 19, 4, false},
    {game_idx::spr_mining_laser_icon, 0, 12, 0, 25, 4, false},
    {game_idx::spr_inflatable_raft_icon, 0, 0, 1, 0, 2, false},
    {game_idx::spr_invisibility_cloak_icon, 0, 5, 0, -1, 2, false},
    {game_idx::spr_jetpack_icon, 0, 0, 0, -1, 4, true},
    {game_idx::spr_electric_shield_icon, 0, 32, 0, 17, 2, false},
    {game_idx::spr_wooden_crates_icon, 0, 17, 0, 17, 2, true},
    {game_idx::spr_c4_icon, 0, 18, 0, 20, 4, false},
    {game_idx::spr_speed_boots_icon, 0, 6, 0, 17, 4, false},
    {game_idx::spr_shrinking_device_icon, 0, 19, 0, 12, 4, true},
    {game_idx::spr_teleporter_icon, 0, 0, 0, 27, 2, true},
    {game_idx::spr_electric_magnet_icon, 0, 17, 0, 15, 2, false},
    {game_idx::spr_electric_key_icon, 0, 17, 0, 25, 4, false},
    {game_idx::spr_flashlight_icon, 0, 17, 0, 25, 4, false},
    {game_idx::spr_heat_resistant_raft_icon, 0, 9, 0, 25, 1, true},
    {game_idx::spr_electric_fan_icon, 0, 0, 0, 0, 4, true},
    {game_idx::spr_pipe_icon, 0, 0, 1, 0, 4, false},
    {game_idx::spr_pipe_icon, 1, 0, 0, 1, 4, false},
};

lwl::Value PictureDx(int tool, const lwl::Value& pitch) {
    const ToolPicture& p = kToolPictures[tool];
    if (tool == kJetpack) return -round_(kJetpackDx / pitch);
    if (p.dx67 != 0) return round_(p.dx67 * pitch / 67);
    return p.fixedDx;
}

// The gear menu: faded near the top of the room, its frame and put-away
// button by layout, then the twenty cells (the equipped one orange) with the
// found tools' pictures and, for seven tools, a red one while locked.
void DrawGearMenu(lwl::Instance self, lwl::Globals global, bool isBox) {
    FadeByHero(global, true);
    const lwl::Value w = global[width];
    const lwl::Value labelDy = 10 * global[is_spanish];
    // The put-away label is placed by its top left corner, whatever alignment
    // an earlier drawing (the title's slots, the language box) left set.
    draw_set_halign(0);
    draw_set_valign(0);
    if (isBox) {
        draw_rectangle_color(85, -1, 420, 333, c_black, c_black, c_black, c_black, 0);
        draw_rectangle_color(90, 268, 415, 328, c_purple, c_purple, c_dark_purple, c_dark_purple, 0);
        draw_text(110, 285 - labelDy, self[str_unequip]);
        if (global[gamepad_go] > 0.5)
            draw_sprite_ext(global[spr_gp_buttons_current], 9, 375, 298, 2, 2, 0, c_white, 1);
    } else {
        const lwl::Value left = UnequipLeft(self, global);
        draw_rectangle_color(-1, -1, w + 1, 69, c_black, c_black, c_black, c_black, 0);
        draw_rectangle_color(left - 4, 68, w - 2, 132, c_black, c_black, c_black, c_black, 0);
        draw_rectangle_color(left, 69, w - 5, 129, c_purple, c_purple, c_dark_purple, c_dark_purple, 0);
        draw_text(left + kUnequipPad, 86 - labelDy, self[str_unequip]);
        if (global[gamepad_go] > 0.5)
            draw_sprite_ext(global[spr_gp_buttons_current], 9, left - 4, 132, 2, 2, 0, c_white, 1);
    }
    for (int slot = 0; slot < 20; ++slot) {
        const int col = isBox ? slot - slot / 5 * 5 : slot;
        const int row = isBox ? slot / 5 : 0;
        const double gridX = isBox ? 90 : 0;
        self[iw] = isBox ? lwl::Value(66) : w / 20;
        const lwl::Value pitch = self[iw];
        const lwl::Value cx = gridX + col * pitch;
        const double cy = row * 67;
        const double top = global[equip] == slot ? c_orange : c_purple;
        draw_rectangle_color(cx, cy, cx + pitch - 4, cy + 64, top, top, c_dark_purple, c_dark_purple, 0);
        const ToolPicture& p = kToolPictures[slot];
        const lwl::Value state = global[gear][slot];
        if (state == 1) {
            draw_sprite_ext(p.sprite, p.frame, cx + PictureDx(slot, pitch), cy + p.dy, p.scale, p.scale, 0, c_white,
                            1);
        } else if (state == -1 && p.red) {
            const lwl::Value dx = slot == 17 ? lwl::Value(-4) : PictureDx(slot, pitch);
            draw_sprite_ext(p.sprite, p.frame, cx + dx, cy + p.dy, p.scale, p.scale, 0, c_red, 0.5);
        }
    }
}

// The remark `text` names, through the voice channel. Remark 2 waits while
// the last pop-up opened was the help.
void VoiceRemark(lwl::Instance self, lwl::Globals global) {
    for (int n = 1; n <= 11; ++n) {
        if (!(self[text] == n)) continue;
        if (n == 2 && self[show_title] == self[str_help]) continue;
        const Remark& r = kRemarks[n - 1];
        scr_subtitles(r.frame, Spanish(global) ? r.es : r.en, r.sound, r.soundName, r.steps);
        return;
    }
}

}  // namespace

// The HUD: the pop-up when one shows, then the banners and the remark over
// everything, and last the pad's pointer.
LWL_OBJECT_EVENT(obj_control, Draw, 64) {
    SwitchTouchControls(global);
    const bool isBox = scr_gear_menu_is_box() > 0.5;
    if (self[show_pop] > 0.5) {
        DrawPopup(self, global, isBox);
    } else {
        DrawSideButtons(self, global, isBox);
        if (Holds(global[touch_cons]) && Holds(global[touchscreen_is_connected])) {
            FadeByHero(global, true);
            DrawTouchKeys(self, global);
        } else {
            DrawPrompt(self);
        }
        if (self[gear_menu] == 1) DrawGearMenu(self, global, isBox);
    }
    DrawBanners(self, global);
    VoiceRemark(self, global);
    scr_gamepad_mouse();
}
