// obj_settings_control: runs the settings room. Three pages, chosen by
// `touch` and `keyboard`: the main page (credits and the option buttons),
// the touch layout page (drag the six on-screen buttons) and the key page
// (bind keys to use, interact and the gear menu). Every way back goes
// through alarm 1, two steps later: it closes the open page, or leaves for
// the space hub from the main page.
#include <string>

#include "game/indices.h"
#include "cursor_place.h"
#include "settings_slot.h"
#include "text_columns.h"
#include "../scripts/os_type.h"
#include "world/game_api.h"

// Create chooses the texts and leaves the laid-out size at 0, so the first end step does the
// layout. After that, touch and keyboard decide what the end step edits and what the GUI draw
// shows, and the back inputs only arm alarm 1. The places of the on-screen buttons are globals
// held as fractions of the window, shared by the drag, the key registration and the drawing. The
// GUI draw does more than paint: it switches the option buttons on and off and registers the touch
// keys again while the layout page is open.
LWL_VAR(width);
LWL_VAR(height);
LWL_VAR(application_surface);
LWL_VAR(view_wport);
LWL_VAR(view_hport);
LWL_VAR(view_wview);
LWL_VAR(view_hview);
LWL_VAR(view_visible);
LWL_VAR(view_enabled);
LWL_VAR(ship_mod);
LWL_VAR(image_index);
LWL_VAR(image_speed);
LWL_VAR(touch);
LWL_VAR(keyboard);
LWL_VAR(held);
LWL_VAR(move);
LWL_VAR(page);
LWL_VAR(alarm);
LWL_VAR(orient);
LWL_VAR(cur_orient);
LWL_VAR(laid_width);
LWL_VAR(laid_height);
LWL_VAR(room_started);
LWL_VAR(room);
LWL_VAR(touchscreen_was_connected);
LWL_VAR(touchscreen_is_connected);
LWL_VAR(was_held_down);
LWL_VAR(is_spanish);
LWL_VAR(has_keys);
LWL_VAR(version_string);
LWL_VAR(str_settings);
LWL_VAR(str_credits_1);
LWL_VAR(str_credits_2);
LWL_VAR(str_credits_3);
LWL_VAR(str_remap_help);
LWL_VAR(str_use);
LWL_VAR(str_interact);
LWL_VAR(str_remap_help_kb);
LWL_VAR(str_controls_kb);
LWL_VAR(str_controls_kb_android);
LWL_VAR(str_back);
LWL_VAR(str_back_kb);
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
LWL_VAR(input_mode);
LWL_VAR(profile);
LWL_VAR(gamepad_devices);
LWL_VAR(gamepad_go);
LWL_VAR(gp_face1_2);
LWL_VAR(gp_face2_2);
LWL_VAR(gp_start_2);
LWL_VAR(gp_select_2);
LWL_VAR(spr_gp_buttons_current);
LWL_VAR(mouse_mode);
LWL_VAR(x);
LWL_VAR(y);

LWL_FUNC(scr_dementions);
LWL_FUNC(surface_resize);
LWL_FUNC(display_set_gui_size);
LWL_FUNC(is_array);
LWL_FUNC(scr_menu_back_keys);
LWL_FUNC(room_goto);
LWL_FUNC(room_restart);
LWL_FUNC(instance_exists);
LWL_FUNC(virtual_key_add_2);
LWL_FUNC(virtual_key_delete_2);
LWL_FUNC(virtual_key_check);
LWL_FUNC(scr_move_button_up);
LWL_FUNC(keep_screen_on);
LWL_FUNC(device_mouse_check_button);
LWL_FUNC(device_mouse_x_to_gui_2);
LWL_FUNC(device_mouse_y_to_gui_2);
LWL_FUNC(open_savefile);
LWL_FUNC(ini_write_real2);
LWL_FUNC(close_savefile);
LWL_FUNC(instance_activate_object);
LWL_FUNC(instance_deactivate_object);
LWL_FUNC(scr_gamepad_mouse);
LWL_FUNC(scr_keyboard_mouse);
LWL_FUNC(gamepad_is_supported_2);
LWL_FUNC(gamepad_button_check_released_2);
LWL_FUNC(scr_button_seperate);
LWL_FUNC(scr_back_button_click);
LWL_FUNC(draw_self);
LWL_FUNC(draw_sprite);
LWL_FUNC(draw_sprite_ext);
LWL_FUNC(draw_rectangle_color);
LWL_FUNC(draw_text);
LWL_FUNC(draw_text_ext);
LWL_FUNC(draw_text_transformed);
LWL_FUNC(draw_text_ext_transformed);
LWL_FUNC(draw_set_halign);
LWL_FUNC(draw_set_valign);
LWL_FUNC(draw_set_alpha);
LWL_FUNC(string_width);
// round names the C library function here.
LWL_FUNC_AS(round_, "round");

namespace {

constexpr int kOsMacOsX = 1;
constexpr int kOsAndroid = 4;
constexpr int kSpaceHub = 2;
constexpr int kBackdrop = 105;     // the settings background
constexpr int kTouchArrows = 104;  // frames 0 left, 1 right, 2 up, 3 down
constexpr int kPanelTop = 16711680, kPanelBottom = 11468800;
constexpr int kBackTop = 8388736, kBackBottom = 4784201;

// The option buttons in the order the GUI draw switches them.
constexpr int kOptionButtons[] = {97, 100, 101, 99, 94, 95, 98, 96, 102, 103};
// The buttons the room start lifts into gaps, in the order it lifts them.
constexpr int kColumn[] = {95, 96, 97, 98, 99, 100, 101, 102, 103};

// The six on-screen buttons: position globals, key-code global and the
// INI keys of their place; the key code is the index.
struct TouchButton {
    // These point at variable names, not at values: global[*b.x] looks the global up at each use,
    // so a table built once at start-up follows every later change.
    lwl::Var* x;
    lwl::Var* y;
    lwl::Var* key;
    const char* xKey;
    const char* yKey;
};
// The row order matters beyond this table. The index is the key code handed to virtual_key_add_2,
// the value kept in move and was_held_down, and the arrow frame for rows 0 to 3; the end step and
// the GUI draw also use it as a literal, with 4 for use and 5 for interact.
const TouchButton kButtons[6] = {
    {&left_touch_x, &left_touch_y, &vir_left, "left_touch_x", "left_touch_y"},
    {&right_touch_x, &right_touch_y, &vir_right, "right_touch_x", "right_touch_y"},
    {&up_touch_x, &up_touch_y, &vir_up, "up_touch_x", "up_touch_y"},
    {&down_touch_x, &down_touch_y, &vir_down, "down_touch_x", "down_touch_y"},
    {&use_touch_x, &use_touch_y, &vir_use, "use_touch_x", "use_touch_y"},
    {&interact_touch_x, &interact_touch_y, &vir_interact, "interact_touch_x", "interact_touch_y"},
};

bool Android() { return game_scripts::OsType() == kOsAndroid; }

// "Label:" padded with n spaces, then the keys; the lines joined by "#".
std::string Line(const char* label, int spaces, const char* keys) {
    // The count must not be negative: the cast to size_t would turn it into a huge length and the
    // string constructor would throw.
    return std::string(label) + std::string(static_cast<size_t>(spaces), ' ') + keys;
}

// The padding is set per label and does not add up to one character column: "Walk/Jump:" gives 10
// + 12 = 22 characters before the keys, "Pause:" gives 6 + 21 = 27.
const std::string kControlsKb = Line("Walk/Jump:", 12, "Arrows or A,W,S,D") + "#" +
                                Line("Select Tool:", 12, "Left Click on it") + "#" +
                                Line("Use Tool (alt):", 8, "Right Click") + "#" +
                                Line("Interact (alt):", 9, "Middle Click") + "#" +
                                Line("Change Tool:", 10, "1 & 2") + "#" + Line("Clear Tool:", 14, "3") + "#" +
                                Line("Pause:", 21, "Backspace or Escape") + "#" +
                                Line("In-Game Help:", 8, "Enter");
// Six lines instead of eight: the two entries for the right and middle mouse buttons are left out.
const std::string kControlsKbAndroid = Line("Walk/Jump:", 12, "Arrows or A,W,S,D") + "#" +
                                       Line("Select Tool:", 12, "Click on it") + "#" +
                                       Line("Change Tool:", 10, "1 & 2") + "#" + Line("Clear Tool:", 14, "3") +
                                       "#" + Line("Pause:", 21, "Backspace or Escape") + "#" +
                                       Line("In-Game Help:", 8, "Enter");

const char* const kCreditsEn[3] = {
    "##Credits (1/3)##"
    "Voidtrekker: created, programmed, drawn and voiced by Rowan Hollowpine, who also made the concept, the "
    "marketing and some of the sound effects.#www.hollowpine.example#(c) Hollowpine Games. All rights reserved.##"
    "Music: Lantern Drift, Seven Moons, Quiet Orbit, Copper Rain, Tidewater and Long Way Home by Ilse Marrow "
    "(www.ilsemarrow.example), licensed under Creative Commons: By Attribution 3.0 "
    "(creativecommons.org/licenses/by/3.0/).",
    "##Credits (2/3)##"
    "Sound effects, licensed under Creative Commons: By Attribution 3.0:#"
    "Splash by Tomas Reed (soundbank.example)#Fan hum by Tomas Reed (soundbank.example)#"
    "Lava bubbles by Mae Corrin (freefx.example)#Door by Ada Quill (audiojar.example)#"
    "Mine cart by Ada Quill (audiojar.example)#Explosion by Pell Osgood (boomlab.example)#"
    "Frog by Nina Vale (fieldrec.example)##"
    "All other sounds are in the public domain or by Rowan Hollowpine.#All voices by Rowan Hollowpine.",
    "##Credits (3/3)##"
    "Additional testing:#Jonas Ferre#Lucia Marsh#Omar Tindall#Petra Welles#Yuki Aldane",
};
// Entry k has to cover the same page as entry k of the English array, because Create picks an
// array by language and then uses the same index in either.
const char* const kCreditsEs[3] = {
    "##Créditos (1/3)##"
    "Voidtrekker: creado, programado, dibujado y con voces de Rowan Hollowpine, que también hizo el concepto, el "
    "marketing y algunos efectos de sonido.#www.hollowpine.example#(c) Hollowpine Games. Todos los derechos "
    "reservados.##"
    "Música: Lantern Drift, Seven Moons, Quiet Orbit, Copper Rain, Tidewater y Long Way Home de Ilse Marrow "
    "(www.ilsemarrow.example), con licencia Creative Commons: Reconocimiento 3.0 "
    "(creativecommons.org/licenses/by/3.0/).",
    "##Créditos (2/3)##"
    "Efectos de sonido, con licencia Creative Commons: Reconocimiento 3.0:#"
    "Salpicadura de Tomas Reed (soundbank.example)#Ventilador de Tomas Reed (soundbank.example)#"
    "Burbujas de lava de Mae Corrin (freefx.example)#Puerta de Ada Quill (audiojar.example)#"
    "Vagoneta de Ada Quill (audiojar.example)#Explosión de Pell Osgood (boomlab.example)#"
    "Rana de Nina Vale (fieldrec.example)##"
    "Los demás sonidos son de dominio público o de Rowan Hollowpine.#Todas las voces son de Rowan Hollowpine.",
    "##Créditos (3/3)##"
    "Pruebas adicionales:#Jonas Ferre#Lucia Marsh#Omar Tindall#Petra Welles#Yuki Aldane",
};

// The six on-screen touch keys taken out of the key table and registered
// again at the buttons' current places and size.
void RegisterTouchKeys(lwl::Globals global) {
    // The six keys are added and removed as one set, so -1 in vir_left alone tells that none is
    // registered. Deleting the old set first lets this run again and again, as the GUI draw does,
    // without piling up keys.
    if (global[vir_left] != -1) {
        for (const TouchButton& b : kButtons) virtual_key_delete_2(global[*b.key]);
        global[vir_left] = -1;
    }
    for (int k = 0; k < 6; ++k) {
        const TouchButton& b = kButtons[k];
        // Fractions become pixels here: a stored x of 0.1 in a window 800 wide, with touch_size
        // 1.2, gives a left edge of 80 and an area of 90 by 60.
        global[*b.key] = virtual_key_add_2(global[*b.x] * global[width], global[*b.y] * global[height],
                                           75 * global[touch_size], 50 * global[touch_size], k);
    }
}

// The drag of button k: its corner 40 x 25 (times the size) up-left of the
// pointer, snapped to 4 pixels, kept as fractions and stored in the slot.
void DragStep(lwl::Instance self, lwl::Globals global, int k) {
    const TouchButton& b = kButtons[k];
    // With the pointer at 203, size 1 and width 800: (203 - 40) / 4 = 40.75 rounds to 41, times 4
    // is 164, and 164 / 800 = 0.205 is stored. A fraction keeps the button at the same relative
    // place when the window changes size.
    global[*b.x] = round_((device_mouse_x_to_gui_2(0) - 40 * global[touch_size]) / 4) * 4 / global[width];
    global[*b.y] = round_((device_mouse_y_to_gui_2(0) - 25 * global[touch_size]) / 4) * 4 / global[height];
    // The globals already hold the new place, so without a chosen slot the drag still works and
    // just isn't written. With one, the file is opened and written on each step of the drag, not
    // once at its end.
    if (settings_slot::Chosen(global[profile])) {
        open_savefile(settings_slot::FileName(global[profile]));
        ini_write_real2("options", b.xKey, global[*b.x]);
        ini_write_real2("options", b.yKey, global[*b.y]);
        close_savefile(1);
    }
    // The end step hands move to scr_button_seperate, and move keeps its value after the release.
    // was_held_down keeps the drag going when the pointer outruns the key's area, until the end
    // step sees the press end.
    self[move] = k;
    self[was_held_down] = k;
}

bool KeyHeld(int k) { return virtual_key_check(k) > 0.5; }

// Two keys held together block each other: with 1 and 3 down, the test fails for both and neither
// button is dragged.
bool NoOtherHeld(int k) {
    for (int j = 0; j < 6; ++j)
        if (j != k && KeyHeld(j)) return false;
    return true;
}

void PanelBox(const lwl::Value& x1, const lwl::Value& y1, const lwl::Value& x2, const lwl::Value& y2) {
    // Corner colours run clockwise from the top left, so the first pair colours the top edge and
    // the second the bottom, giving a vertical gradient. The last 0 asks for a filled box, not an
    // outline.
    draw_rectangle_color(x1, y1, x2, y2, kPanelTop, kPanelTop, kPanelBottom, kPanelBottom, 0);
}

}  // namespace

LWL_OBJECT_EVENT(obj_settings_control, Create, 0) {
    scr_dementions();
    surface_resize(self[application_surface], global[width], global[height]);
    display_set_gui_size(global[width], global[height]);
    self[view_wport][0] = global[width];
    self[view_hport][0] = global[height];
    self[view_wview][0] = global[width];
    self[view_hview][0] = global[height];
    self[orient] = global[height] > global[width] ? 1 : 0;
    // A real window is wider than 0, so this mismatch sends the first end step into its layout
    // branch.
    self[laid_width] = 0;
    self[laid_height] = 0;
    // The ship look in use; with none (or no slot loaded) the frame stays.
    if (is_array(global[ship_mod]) > 0.5) {
        for (int k = 0; k < 8; ++k) {
            if (global[ship_mod][k] == 2) {
                self[image_index] = k;
                break;
            }
        }
    }
    // Stops the animation, which would otherwise run on from the frame picked for the ship.
    self[image_speed] = 0;
    self[touch] = 0;
    self[keyboard] = 0;
    self[held] = 0;
    // Button indices start at 0, so -1 stands for no button dragged yet; was_held_down below uses
    // the same mark.
    self[move] = -1;
    self[page] = 1;
    self[alarm][0] = 150;
    // Still 0 at the first layout, which therefore leaves the cursor where it is; later layouts
    // recentre it.
    self[room_started] = 0;
    // Step compares this copy with the live global and restarts the room when they differ. Create
    // then takes a fresh copy, so one change causes one restart.
    self[touchscreen_was_connected] = global[touchscreen_is_connected];
    self[was_held_down] = -1;

    // The texts are picked once, so a change of is_spanish shows in them only after Create has run
    // again.
    const bool es = global[is_spanish] > 0.5;
    self[str_settings] = es ? "Ajustes" : "Settings";
    self[str_credits_1] = (es ? kCreditsEs : kCreditsEn)[0];
    self[str_credits_2] = (es ? kCreditsEs : kCreditsEn)[1];
    self[str_credits_3] = (es ? kCreditsEs : kCreditsEn)[2];
    self[str_remap_help] = es ? "Arrastre los botones para reposicionarlos." : "Drag the buttons to reposition them.";
    self[str_use] = es ? "Usar" : "Use";
    self[str_interact] = es ? "Interactuar" : "Interact";
    self[str_remap_help_kb] = es ? "Arrastra las teclas a una de las tres acciones para asignarlas."
                                 : "Drag the keys on to one of the three actions to map them to it.";
    // c_str() gives both arms of the choice the type const char*; the strings behind it are
    // namespace constants, so the pointer stays valid.
    self[str_controls_kb] =
        es ? "Caminar/Saltar: Flechas o A,W,S,D#Seleccionar equipo: Clic izquierdo en equipo#Usar equipo (Alt): "
             "Clic derecho#Interactuar (Alt): Clic central#Cambiar equipo: 1 y 2#Despejar equipo: 3#Pausa: "
             "Retroceso o escape#Ayuda en el juego: Intro"
           : kControlsKb.c_str();
    self[str_controls_kb_android] =
        es ? "Caminar/Saltar: Flechas o A,W,S,D#Seleccionar equipo: Clic sobre ella#Cambiar equipo: 1 y 2#Despejar "
             "equipo: 3#Pausa: Retroceso o escape#Ayuda en el juego: Intro"
           : kControlsKbAndroid.c_str();
    self[str_back] = es ? "Volver" : "Back";
    self[str_back_kb] = es ? "Pulse (Escape) para volver." : "Press (Escape) to go back.";
    self[version_string] = game_scripts::OsType() == kOsMacOsX ? "V5.6.0 64-BIT" : "V5.6.0";
}

// The next credits page every 150 steps.
LWL_OBJECT_EVENT(obj_settings_control, Alarm, 0) {
    // An alarm fires once, so it has to be set again here for the pages to keep turning. It does
    // not look at touch or keyboard, so the credits also move on while another page is open.
    self[alarm][0] = 150;
    if (self[page] == 1)
        self[page] = 2;
    else if (self[page] == 2)
        self[page] = 3;
    else
        self[page] = 1;
}

// The back action.
LWL_OBJECT_EVENT(obj_settings_control, Alarm, 1) {
    // One back action undoes one level: from the touch page the first only clears touch, and a
    // second, now on the main page, leaves the room.
    if (self[touch] == 0 && self[keyboard] == 0)
        room_goto(kSpaceHub);
    else if (self[touch] == 1)
        self[touch] = 0;
    else if (self[keyboard] == 1)
        self[keyboard] = 0;
}

LWL_OBJECT_EVENT(obj_settings_control, Step, 0) {
    // Arming the alarm instead of acting at once merges a back key, a click and a pad release in
    // the same step into a single back action.
    if (scr_menu_back_keys() > 0.5) self[alarm][1] = 2;
    const bool mainPage = self[touch] == 0 && self[keyboard] == 0;
    const bool keySetup = instance_exists(game_idx::obj_key_setup) > 0.5;
    bool restart = false;
    // On Android the room restarts when has_keys and the presence of obj_key_setup disagree, in
    // either direction. Both checks wait for the main page, so an open layout or key page is not
    // thrown away by them.
    if (Android() && lwl::Value(global[has_keys]).int32() >= 1 && !keySetup && mainPage) restart = true;
    if (!restart && Android() && !(global[has_keys] > 0.5) && keySetup && mainPage) restart = true;
    // Unlike the two checks above, this one applies on all pages.
    if (!restart && self[touchscreen_was_connected] != global[touchscreen_is_connected]) restart = true;
    if (restart) room_restart();
}

// Room start: the touch keys (with a touch screen), the option column
// closed up, view 0 on, the screen kept awake.
LWL_OBJECT_EVENT(obj_settings_control, Other, 4) {
    if (global[touchscreen_is_connected] > 0.5) RegisterTouchKeys(global);
    // Six passes over nine entries make 54 calls, so a gap that opens behind a button already
    // visited can be taken up in a later pass.
    for (int pass = 0; pass < 6; ++pass)
        for (int object : kColumn) scr_move_button_up(object);
    self[view_enabled] = 1;
    self[view_visible][0] = 1;
    // Paired with the call at room end, so the request does not outlast the room.
    keep_screen_on(1);
}

LWL_OBJECT_EVENT(obj_settings_control, Other, 5) { keep_screen_on(0); }

// End step: the touch layout editor, the layout following the window, the
// key page's objects, the cursor and the back actions.
LWL_OBJECT_EVENT(obj_settings_control, Step, 2) {
    // Runs before the drag code, so a drag whose press has ended cannot move its button for one
    // more step.
    if (self[was_held_down] != -1 && !(device_mouse_check_button(0, 1) > 0.5)) self[was_held_down] = -1;

    const bool editing = self[touch] == 1 && global[input_mode] == 2;
    if (editing) {
        // Left, up, right, down: the first whose key is held (or is being
        // dragged) is the only one tried.
        for (int k : {0, 2, 1, 3}) {
            // The break lies outside the NoOtherHeld test: with left and up both held, left is
            // tried and refused, and up is not tried at all.
            if (self[was_held_down] == k || KeyHeld(k)) {
                if (NoOtherHeld(k)) DragStep(self, global, k);
                break;
            }
        }
    }
    // At most one of these two moves. Dragging 5 requires key 4 to be up and leaves was_held_down
    // at 5, so the pass for 4 then fails its own test.
    for (int k : {5, 4}) {
        if (self[touch] == 1 && global[input_mode] == 2 && (self[was_held_down] == k || KeyHeld(k)) &&
            NoOtherHeld(k))
            DragStep(self, global, k);
    }

    scr_dementions();
    self[cur_orient] = global[height] / global[width];
    // The ratio alone would miss a resize that keeps the shape: 640 by 480 and 1280 by 960 both
    // give 0.75, and only the laid-out size tells them apart.
    if (self[orient] != self[cur_orient] || self[laid_width] != global[width] ||
        self[laid_height] != global[height]) {
        // Read before the flag is set on the next line; the other way round, the first layout
        // would recentre the cursor too.
        const bool recentre = self[room_started] > 0.5;
        self[room_started] = 1;
        surface_resize(self[application_surface], global[width], global[height]);
        display_set_gui_size(global[width], global[height]);
        if (recentre) cursor_place::AfterLayout(global, global[width] / 2, global[height] / 2);
        // The keys were registered in pixels of the old window, so their areas must be worked out
        // again from the fractions.
        if (global[touchscreen_is_connected] > 0.5) RegisterTouchKeys(global);
        self[view_wport][0] = global[width];
        self[view_hport][0] = global[height];
        self[view_wview][0] = global[width];
        self[view_hview][0] = global[height];
        // Recording what was laid out keeps this branch shut until the window changes again.
        self[orient] = self[cur_orient];
        self[laid_width] = global[width];
        self[laid_height] = global[height];
    }

    // Repeated on each end step, so these two objects follow the flag whoever sets it. A
    // deactivated instance gets no events, so it neither draws nor reacts.
    if (self[keyboard] == 1) {
        instance_activate_object(game_idx::obj_key_option);
        instance_activate_object(game_idx::obj_keyboard_act);
    } else {
        instance_deactivate_object(game_idx::obj_key_option);
        instance_deactivate_object(game_idx::obj_keyboard_act);
    }

    scr_gamepad_mouse();
    scr_keyboard_mouse();

    // No pad layout matched yet (no button tables): no pad goes back.
    if (is_array(global[gp_face1_2]) > 0.5) {
        // Read after the two calls above, so a cursor move made by them counts in this same step.
        const lwl::Value mx = lwl::Target(game_idx::obj_mouse)[x];
        const lwl::Value my = lwl::Target(game_idx::obj_mouse)[y];
        const lwl::Value w = global[width], h = global[height];
        for (lwl::Value i = 0; i < global[gamepad_devices]; ++i) {
            const int k = i.int32();
            // The box is the Back button as drawn with backX 155 and backY 80: in an 800 by 600
            // window, x between 645 and 720 and y between 520 and 570, edges excluded. These two
            // pad buttons need the cursor inside it.
            if (mx > w - 155 && my > h - 80 && mx < w - 80 && my < h - 30 && gamepad_is_supported_2() > 0.5 &&
                (gamepad_button_check_released_2(i, global[gp_face1_2][k]) > 0.5 ||
                 gamepad_button_check_released_2(i, global[gp_start_2][k]) > 0.5)) {
                self[alarm][1] = 2;
                break;
            }
            // These two pad buttons go back wherever the cursor is. One pad is enough, so the loop
            // ends at the first match.
            if (gamepad_is_supported_2() > 0.5 && (gamepad_button_check_released_2(i, global[gp_face2_2][k]) > 0.5 ||
                                                   gamepad_button_check_released_2(i, global[gp_select_2][k]) > 0.5)) {
                self[alarm][1] = 2;
                break;
            }
        }
    }

    // Called on each end step, not only during a drag, with the last dragged index or -1 if there
    // was none.
    scr_button_seperate(self[move]);
    if (scr_back_button_click() > 0.5) self[alarm][1] = 2;
}

// The background picture, stretched over the screen.
LWL_OBJECT_EVENT(obj_settings_control, Draw, 0) {
    // For a picture 64 pixels wide with a centred origin, a width of 640 gives a scale of 642 /
    // 64, about 10.03: one spare pixel at each side, so no edge shows.
    draw_sprite_ext(kBackdrop, 0, global[width] / 2, global[height] / 2, (global[width] + 2) / 64,
                    (global[height] + 2) / 64, 0, 16777215, 0.9);
}

LWL_OBJECT_EVENT(obj_settings_control, Draw, 76) {}

LWL_OBJECT_EVENT(obj_settings_control, Draw, 64) {
    scr_dementions();
    const lwl::Value w = global[width], h = global[height];
    // The credits start at x 300, so a width of w - 410 ends them at w - 110, 10 inside the panel.
    // At 1000 wide that is 590; below 700 a fixed 400 is used, since 699 - 410 would leave only
    // 289.
    const lwl::Value creditsW = w >= 700 ? w - 410 : lwl::Value(400);
    const lwl::Value ts = global[touch_size];

    if (self[touch] == 0 && self[keyboard] == 0) {
        // The ship in use, whole, between the title and the first option
        // button (its sprite's origin lifts it clear of the button).
        draw_self();
        draw_set_alpha(0.5);
        PanelBox(100, 100, w - 100, h - 100);
        // Draw alpha is shared state: left at 0.5 it would fade the texts below and whatever is
        // drawn next.
        draw_set_alpha(1);
        draw_text(110, 110, self[str_settings]);
        // Undoes the deactivation in the other branch, so the buttons return on the first GUI draw
        // after a page closes.
        for (int object : kOptionButtons) instance_activate_object(object);
        const lwl::Value credits = self[page] == 1   ? self[str_credits_1]
                                   : self[page] == 2 ? self[str_credits_2]
                                                     : self[str_credits_3];
        draw_text_ext_transformed(300, 65, credits, 18, creditsW, 1, 1, 0);
    } else {
        if (self[touch] == 1) {
            // The end step may just have moved a button, so the key areas are renewed here to
            // match the boxes drawn next.
            if (global[touchscreen_is_connected] > 0.5) RegisterTouchKeys(global);
            lwl::Value bx[6], by[6];
            for (int k = 0; k < 6; ++k) {
                bx[k] = global[*kButtons[k].x] * w;
                by[k] = global[*kButtons[k].y] * h;
                PanelBox(bx[k], by[k], bx[k] + 75 * ts, by[k] + 50 * ts);
            }
            // Centres for the labels and arrows: at size 1 they lie 37.5 right of and 25 below the
            // corner.
            auto cx = [&](int k) { return bx[k] + 75 * ts / 2; };
            auto cy = [&](int k) { return by[k] + 50 * ts / 2; };
            draw_set_halign(1);
            draw_set_valign(1);
            draw_text(w / 2, h / 8, self[str_remap_help]);
            draw_text(cx(4), cy(4), self[str_use]);
            // The Spanish word is longer, so it is shrunk to 0.8 while the box is narrower than 75
            // * 1.3 = 97.5 pixels.
            if (lwl::Value(global[is_spanish]).int32() > 0 && ts < 1.3)
                draw_text_transformed(cx(5), cy(5), self[str_interact], 0.8, 0.8, 0);
            else
                draw_text(cx(5), cy(5), self[str_interact]);
            // Alignment is shared draw state too; without this reset the Back caption further down
            // would be centred on its point.
            draw_set_halign(0);
            draw_set_valign(0);
            draw_sprite(kTouchArrows, 3, cx(3), cy(3));
            draw_sprite(kTouchArrows, 0, cx(0), cy(0));
            draw_sprite(kTouchArrows, 1, cx(1), cy(1));
            draw_sprite(kTouchArrows, 2, cx(2), cy(2));
        }
        // Runs for both the layout and the key page, so the option buttons can be neither seen nor
        // pressed behind them.
        for (int object : kOptionButtons) instance_deactivate_object(object);
        if (self[keyboard] == 1) {
            draw_set_halign(1);
            draw_set_valign(1);
            draw_text(w / 2, h / 8, self[str_remap_help_kb]);
            draw_set_halign(0);
            draw_set_valign(0);
            // The keys in a column of their own beside their names.
            game_text::DrawControlColumns((w / 2 - 270).real(), (h - 185).real(),
                                          Android() ? self[str_controls_kb_android] : self[str_controls_kb], 18, 540,
                                          1);
        }
    }

    // Distances from the right and bottom edges of the window to the top left corner of the Back
    // button, which is 75 by 50.
    lwl::Value backX = 155, backY = 80;
    if (self[room] == game_idx::rm_settings && lwl::Target(game_idx::obj_settings_control)[touch] == 1) {
        // On the layout page the button sits near the middle: at 800 by 600 its left edge is 800 -
        // 425 = 375 and its top 600 - 338 = 262.
        backX = w / 2 + 25;
        backY = h / 2 + 38;
    }
    // The drawn button appears in mouse mode 0 or with a pad in use; otherwise a line naming the
    // Escape key takes its place.
    if (lwl::Target(game_idx::obj_mouse)[mouse_mode] == 0 || global[gamepad_go] == 1) {
        draw_rectangle_color(w - backX, h - backY, w - (backX - 75), h - (backY - 50), kBackTop, kBackTop, kBackBottom,
                             kBackBottom, 0);
        draw_text(w - (backX - 10), h - (backY - 10), self[str_back]);
    } else {
        draw_text(w - 230, h - 25, self[str_back_kb]);
    }
    // Measuring the text first ends it 5 pixels from the right edge, whatever its length.
    draw_text(w - (string_width(self[version_string]) + 5), 5, self[version_string]);
    // The pad symbol is placed 25 left of the button and, at backY - 25, level with the middle of
    // its 50 pixel height.
    if (global[gamepad_go] == 1)
        draw_sprite(global[spr_gp_buttons_current], 1, w - (backX + 25), h - (backY - 25));
}
