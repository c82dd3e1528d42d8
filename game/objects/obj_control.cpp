// obj_control: the in-game controller of the planet rooms. It makes the
// explosion particles (and the snow of the fourth planet), sizes the display,
// view 0 and the touch keys at room start and whenever the screen's size
// changes (and gives the deep ground its picture at room start), starts the
// planet's music, records the species job once per slot, opens the first-run
// instructions, keeps the snow line above the view and stops the music at
// room end. Its begin step runs the gear menu: the box
// opened and closed, the tool in hand stepped, chosen by pointer or put away
// with the tools the hero placed. Before drawing it reads the help toggle and
// the help and continue buttons; its GUI switches the touch controls by the
// devices and draws either the pop-up with the control help or the play HUD
// (side buttons, touch keys or the interaction prompt, the gear menu), then
// the species and planet banners and the voiced remarks; each part is drawn
// by a file of its own (hud.h).
#include <algorithm>

#include "game/indices.h"
#include "cursor_place.h"
#include "ground_look.h"
#include "hud.h"
#include "world/game_api.h"
#include "with_each.h"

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
LWL_VAR(laid_width);
LWL_VAR(laid_height);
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

LWL_VAR(gamepad_devices);
LWL_VAR(gp_face4_2);
LWL_VAR(gamepad_go);
LWL_VAR(touch_cons);
LWL_VAR(opt_gear);
LWL_VAR(gear);
LWL_VAR(iw);
LWL_VAR(mx);
LWL_VAR(my);
LWL_VAR(speed);
LWL_VAR(gravity);
LWL_VAR(direction);
LWL_VAR(image_xscale);
LWL_VAR(gp_shoulderl_2);
LWL_VAR(gp_shoulderlb_2);
LWL_VAR(gp_shoulderr_2);
LWL_VAR(gp_shoulderrb_2);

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
LWL_FUNC(is_array);
LWL_FUNC(instance_exists);
LWL_FUNC(keyboard_check_pressed_2);
LWL_FUNC(gamepad_is_supported_2);
LWL_FUNC(gamepad_button_check_pressed_2);
LWL_FUNC(scr_help_button_click);
LWL_FUNC(scr_dismiss_button_click);
LWL_FUNC(scr_show_help);
LWL_FUNC(scr_dismiss_help);
LWL_FUNC(scr_gamepad_mouse);
LWL_FUNC(instance_destroy);
LWL_FUNC(array_length_1d);
LWL_FUNC_AS(max_, "max");
LWL_FUNC(achievement_login_status);
LWL_FUNC(device_mouse_check_button);
LWL_FUNC(device_mouse_check_button_pressed);
LWL_FUNC(device_mouse_x_to_gui_2);
LWL_FUNC(device_mouse_y_to_gui_2);
LWL_FUNC(scr_gear_menu_is_box);

using game_hud::Holds;
using game_hud::kBoxTop;
using game_hud::kJetpack;
using game_hud::OnAndroid;
using game_hud::UnequipLeft;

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
    self[laid_width] = global[width];
    self[laid_height] = global[height];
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
    if (self[orient] != self[cur_orient] || self[laid_width] != global[width] ||
        self[laid_height] != global[height]) {
        const bool recentre = self[room_started] > 0.5;
        self[room_started] = 1;
        surface_resize(self[application_surface], global[width], global[height]);
        display_set_gui_size(global[width], global[height]);
        if (recentre) cursor_place::AfterLayout(global, global[width] / 2, global[height] / 2 + 128);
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
        self[laid_width] = global[width];
        self[laid_height] = global[height];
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
    game_objects::WithEach("lwl_Object_obj_control_Step_1", self, game_idx::obj_hero, [](lwl::Instance hero) {
        hero[speed] = 0;
        hero[gravity] = 0;
    });
}

// No tool in hand: every placed tool goes, and the rising air of the pads
// (the sideways gusts of fans and puzzles stay).
void PutToolAway(lwl::Instance self, lwl::Globals global) {
    global[equip] = -1;
    for (int32_t kind : kPlacedKinds)
        game_objects::WithEach("lwl_Object_obj_control_Step_1", self, kind, [](lwl::Instance) { instance_destroy(); });
    game_objects::WithEach("lwl_Object_obj_control_Step_1", self, game_idx::obj_wind, [](lwl::Instance wind) {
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
                const double cy = (box ? kBoxTop : 0) + row * 67;
                if (self[mx] > cx && self[mx] < cx + 62 && self[my] > cy && self[my] < cy + 64 &&
                    global[gear][t] == 1) {
                    EquipTool(self, global, t);
                    return;
                }
            }
            const lwl::Value x = self[mx], y = self[my];
            const bool bar = x > UnequipLeft(global) - 4 && y > 69 && y < 132 &&
                             global[width] > global[height] && global[opt_gear] == 0;
            const bool strip = x > 90 && x < 415 && y > 268 + kBoxTop && y < 328 + kBoxTop &&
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

// The HUD: the pop-up when one shows, then the banners and the remark over
// everything, and last the pad's pointer.
LWL_OBJECT_EVENT(obj_control, Draw, 64) {
    game_hud::SwitchTouchControls(global);
    const bool isBox = scr_gear_menu_is_box() > 0.5;
    if (self[show_pop] > 0.5) {
        game_hud::DrawPopup(self, global, isBox);
    } else {
        game_hud::DrawSideButtons(self, global, isBox);
        if (Holds(global[touch_cons]) && Holds(global[touchscreen_is_connected])) {
            game_hud::FadeByHero(global, true);
            game_hud::DrawTouchKeys(self, global);
        } else {
            game_hud::DrawPrompt(self);
        }
        if (self[gear_menu] == 1) game_hud::DrawGearMenu(self, global, isBox);
    }
    game_hud::DrawBanners(self, global);
    game_hud::VoiceRemark(self, global);
    scr_gamepad_mouse();
}
