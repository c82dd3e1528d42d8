// obj_pause: the player's pause of a planet room. It pauses on the pause
// keys and pad buttons, the on-screen pause button, a lost pad or a pause
// notice of the system; resumes or leaves for the space hub by key, pad
// button or a click on the pause screen's choices; keeps the display sized
// to the window while paused; and draws the pause screen over the level's
// picture that the pause keeps (scripts/pause.cpp).
#include "game/indices.h"
#include "../scripts/os_type.h"
#include "world/game_api.h"

LWL_VAR(pause);
LWL_VAR(A_pressed);
LWL_VAR(keyboard_was_connected);
LWL_VAR(i);
LWL_VAR(alarm);
LWL_VAR(x);
LWL_VAR(y);
LWL_VAR(mouse_mode);
LWL_VAR(application_surface);
LWL_VAR(str_paue_title);
LWL_VAR(str_kb_resume);
LWL_VAR(str_kb_main_menu);
LWL_VAR(str_resume);
LWL_VAR(str_main_menu);
LWL_VAR(paused_picture);

LWL_VAR(is_spanish);
LWL_VAR(input_mode);
LWL_VAR(gamepad_go);
LWL_VAR(gp);
LWL_VAR(gamepad_devices);
LWL_VAR(gp_face1_2);
LWL_VAR(gp_face4_2);
LWL_VAR(gp_start_2);
LWL_VAR(gp_select_2);
LWL_VAR(width);
LWL_VAR(height);
LWL_VAR(spr_gp_buttons_current);

LWL_FUNC(scr_pause_game);
LWL_FUNC(scr_unpause_game);
LWL_FUNC(scr_goto_main_menu_from_pause);
LWL_FUNC(scr_pause_button_click);
LWL_FUNC(scr_dementions);
LWL_FUNC(scr_set_view_size);
LWL_FUNC(gamepad_is_supported_2);
LWL_FUNC(gamepad_is_connected_2);
LWL_FUNC(gamepad_button_check_pressed_2);
LWL_FUNC(gamepad_button_check_released_2);
LWL_FUNC(keyboard_check_pressed_2);
LWL_FUNC(keyboard_check_released_2);
LWL_FUNC(audio_stop_sound_2);
LWL_FUNC(os_is_paused);
LWL_FUNC(extension_stubfunc_real);
LWL_FUNC(display_set_gui_size);
LWL_FUNC(surface_resize);
LWL_FUNC(device_mouse_check_button_released);
LWL_FUNC(draw_set_halign);
LWL_FUNC(draw_line_width_color);
LWL_FUNC(draw_text);
LWL_FUNC(draw_sprite_ext);
LWL_FUNC(surface_exists);
LWL_FUNC(surface_free);
LWL_FUNC(draw_surface_stretched_ext);
LWL_FUNC(display_get_gui_width);
LWL_FUNC(display_get_gui_height);
LWL_FUNC(draw_enable_alphablend);

namespace {

constexpr int kAndroid = 4;
constexpr int kKeyboardCheckSteps = 15;

// A key by platform: Android's own code there, the desktop code elsewhere.
struct Key {
    int android, desktop;
};
constexpr Key kQ = {45, 81};
constexpr Key kNumpad7 = {151, 103};
constexpr Key kEscape = {111, 27};
constexpr Key kBackspace = {67, 8};
constexpr Key kPauseKey = {121, 19};
constexpr int kAndroidBack = 8;
constexpr int kAndroidMenu = 77;

bool OnAndroid() { return game_scripts::OsType() == kAndroid; }
int Code(const Key& k) { return OnAndroid() ? k.android : k.desktop; }

// An operand of a joined condition holds when its value cut to a whole
// number is above 0.
bool Holds(const lwl::Value& v) { return v.int64() > 0; }

bool Pressed(int key) { return Holds(keyboard_check_pressed_2(-1, key)); }
bool Released(int key) { return Holds(keyboard_check_released_2(-1, key)); }

// The platform's keyboard-present query; no extension answers it here.
lwl::Value KeyboardPresent() { return extension_stubfunc_real(); }

}  // namespace

LWL_OBJECT_EVENT(obj_pause, Create, 0) {
    self[pause] = 0;
    self[keyboard_was_connected] = OnAndroid() && KeyboardPresent() > 0.5 ? 1 : 0;
    if (OnAndroid()) self[alarm][0] = kKeyboardCheckSteps;
    extension_stubfunc_real();  // the platform's second set-up call; nothing here
    self[A_pressed] = 0;
    self[paused_picture] = -1;
    if (global[is_spanish] > 0.5) {
        self[str_paue_title] = "Pausa";
        self[str_kb_resume] = "(ESC/ATRÁS) Reanudar";
        self[str_kb_main_menu] = "(Q) Salir";
        self[str_resume] = "Reanudar";
        self[str_main_menu] = "Salir";
    } else {
        self[str_paue_title] = "Game Paused";
        self[str_kb_resume] = "(ESC/BACK) Resume";
        self[str_kb_main_menu] = "(Q) Main Menu";
        self[str_resume] = "Resume";
        self[str_main_menu] = "Main Menu";
    }
}

// A keyboard in use that goes away pauses play.
LWL_OBJECT_EVENT(obj_pause, Alarm, 0) {
    const lwl::Value k = KeyboardPresent();
    if (Holds(self[keyboard_was_connected]) && !(k > 0.5) && self[pause] == 0 && global[input_mode] == 0)
        scr_pause_game(0);
    self[keyboard_was_connected] = k;
    self[alarm][0] = kKeyboardCheckSteps;
}

LWL_OBJECT_EVENT(obj_pause, Step, 0) {
    // The pad in use is gone.
    if (Holds(gamepad_is_supported_2()) && global[gp] > -1 && self[pause] == 0 && global[gamepad_go] == 1 &&
        !Holds(gamepad_is_connected_2(global[gp])))
        scr_pause_game(0);
    // A face-1 press made before the pause cannot resume it.
    if (self[pause] == 0) {
        self[A_pressed] = 0;
        if (os_is_paused() > 0.5) scr_pause_game(0);
    }
    if (scr_pause_button_click() > 0.5) scr_pause_game(0);

    for (self[i] = 0; self[i] < global[gamepad_devices]; self[i] += 1) {
        const lwl::Value pad = self[i];
        const int32_t slot = pad.int32();
        const bool first = pad == 0;
        if (Holds(self[pause]) &&
            ((Holds(global[gamepad_go]) && Holds(gamepad_button_check_pressed_2(pad, global[gp_face4_2][slot]))) ||
             (first && (Pressed(Code(kQ)) || Pressed(Code(kNumpad7)))))) {
            scr_goto_main_menu_from_pause();
            break;
        }
        if (Holds(self[pause]) && Holds(gamepad_button_check_pressed_2(pad, global[gp_face1_2][slot])))
            self[A_pressed] = 1;
        const bool toggle =
            (first && (Released(Code(kEscape)) || Released(Code(kBackspace)) || Released(Code(kPauseKey)) ||
                       (OnAndroid() && Released(kAndroidBack)))) ||
            (Holds(global[gamepad_go]) &&
             (Holds(gamepad_button_check_pressed_2(pad, global[gp_start_2][slot])) ||
              Holds(gamepad_button_check_pressed_2(pad, global[gp_select_2][slot])) ||
              (Holds(self[pause]) && Holds(self[A_pressed]) &&
               Holds(gamepad_button_check_released_2(pad, global[gp_face1_2][slot]))))) ||
            (OnAndroid() && first && Pressed(kAndroidMenu));
        if (toggle) {
            if (self[pause] == 0) {
                scr_pause_game(0);
                break;
            }
            scr_unpause_game();
            return;
        }
    }
    // While paused the window may change shape: keep the display in step.
    if (self[pause] > 0.5) {
        scr_dementions();
        scr_set_view_size();
        surface_resize(self[application_surface], global[width], global[height]);
        display_set_gui_size(global[width], global[height]);
    }
}

LWL_OBJECT_EVENT(obj_pause, Other, 5) {
    audio_stop_sound_2(game_idx::snd_jetpack, "snd_jetpack");
    if (surface_exists(self[paused_picture]) > 0.5) surface_free(self[paused_picture]);
    self[paused_picture] = -1;
}

// While paused, the level as the player last saw it, over the whole GUI and
// under every GUI drawing (the pop-ups, the pause screen, the pointer): the
// halted instances draw nothing. Copied as it is, as the application surface
// is shown (its alpha is not blended in).
LWL_OBJECT_EVENT(obj_pause, Draw, 74) {
    if (!(surface_exists(self[paused_picture]) > 0.5)) return;
    draw_enable_alphablend(false);
    draw_surface_stretched_ext(self[paused_picture], 0, 0, display_get_gui_width(), display_get_gui_height(),
                               16777215, 1);
    draw_enable_alphablend(true);
}

// The pause screen's two choices as pointer buttons (edges excluded).
LWL_OBJECT_EVENT(obj_pause, Draw, 76) {
    if (!(device_mouse_check_button_released(0, 1) > 0.5)) return;
    const lwl::Value w = global[width], h = global[height];
    lwl::Target cursor(game_idx::obj_mouse);
    const lwl::Value mx = cursor[x], my = cursor[y];
    if (self[pause] == 1 && mx > w / 2 - 150 && my > h / 2 - 13 && mx < w / 2 - 50 && my < h / 2 + 40)
        scr_unpause_game();
    else if (self[pause] == 1 && mx > w / 2 + 50 && my > h / 2 - 13 && mx < w / 2 + 150 && my < h / 2 + 40)
        scr_goto_main_menu_from_pause();
}

// The pause screen: a blue band across the middle with the title and the two
// choices, and the pad's button pictures while a pad is in use.
LWL_OBJECT_EVENT(obj_pause, Draw, 64) {
    if (!(self[pause] == 1)) return;
    const lwl::Value w = global[width], h = global[height];
    draw_set_halign(1);
    draw_line_width_color(-1, h / 2, w + 1, h / 2, 106, 0, 0);
    draw_line_width_color(w / 2, h / 2 - 50, w / 2, h / 2 + 50, w + 2, 16711680, 11468800);
    draw_text(w / 2, h / 2 - 25, self[str_paue_title]);
    if (Holds(lwl::Target(game_idx::obj_mouse)[mouse_mode]) && !(global[gamepad_go] == 1)) {
        draw_text(w / 2 - 150, h / 2 + 10, self[str_kb_resume]);
        draw_text(w / 2 + 100, h / 2 + 10, self[str_kb_main_menu]);
    } else {
        draw_text(w / 2 - 100, h / 2 + 10, self[str_resume]);
        draw_text(w / 2 + 100, h / 2 + 10, self[str_main_menu]);
    }
    draw_set_halign(0);
    if (global[gamepad_go] == 1) {
        draw_sprite_ext(global[spr_gp_buttons_current], 0, w / 2 - 165, h / 2 + 22, 1, 1, 0, 16777215, 1);
        draw_sprite_ext(global[spr_gp_buttons_current], 2, w / 2 + 22 + 38 * global[is_spanish], h / 2 + 22, 1, 1, 0,
                        16777215, 1);
    }
}
