// The HUD's pop-up: the instructions, the help and a found tool's message
// in a box over the middle of the screen, with the continue hint by input
// and, in the help, the controls by keyboard and mouse or touch.
#include "hud.h"
#include "text_columns.h"

#include "game/indices.h"
#include "world/game_api.h"

LWL_VAR(show_title);
LWL_VAR(show_body);
LWL_VAR(cur_orient);
LWL_VAR(text);
LWL_VAR(y);
LWL_VAR(width);
LWL_VAR(height);
LWL_VAR(key_interact);
LWL_VAR(str_help);
LWL_VAR(str_continue);
LWL_VAR(str_press_enter);
LWL_VAR(str_toggle_gear_menu);
LWL_VAR(str_press_continue);
LWL_VAR(gamepad_go);
LWL_VAR(touch_cons);
LWL_VAR(small);
LWL_VAR(key_use);
LWL_VAR(spr_gp_buttons_current);
LWL_VAR(gear);

LWL_FUNC(string);
LWL_FUNC_AS(floor_, "floor");
LWL_FUNC(draw_set_alpha);
LWL_FUNC(draw_rectangle_color);
LWL_FUNC(draw_text);
LWL_FUNC(draw_text_transformed);
LWL_FUNC(draw_text_ext_transformed);
LWL_FUNC(draw_sprite);
LWL_FUNC(draw_sprite_ext);
LWL_VAR(is_spanish);

namespace game_hud {

bool Spanish(lwl::Globals global) { return global[is_spanish] > 0.5; }

namespace {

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
    const lwl::Value top = 195 + 75 * floor_(self[cur_orient]);
    // The keys as two columns under their names; the touch help is a paragraph.
    if (global[touch_cons] == 0)
        game_text::DrawControlColumns(120, top.real(), body, 18, ((global[width] - 240) / k).real(), k.real());
    else
        draw_text_ext_transformed(120, top, body, 18, (global[width] - 240) / k, k, k, 0);
}

}  // namespace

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

}  // namespace game_hud
