// obj_language: the title's language button. Selecting it flips `is_spanish`,
// loads the other language's texts, stores the choice in the settings file
// and restarts the title so every text is built again.
#include "world/game_api.h"

LWL_VAR(mouse_on);
LWL_VAR(lock);
LWL_VAR(str_label);
LWL_VAR(str_language);
LWL_VAR(is_spanish);
LWL_VAR(os_type);
LWL_VAR(visible);
LWL_VAR(x);
LWL_VAR(y);

LWL_FUNC(scr_input_act);
LWL_FUNC(scr_mouse_pressed);
LWL_FUNC(scr_log_book_strings_en);
LWL_FUNC(scr_log_book_strings_es);
LWL_FUNC(extension_stubfunc_real);
LWL_FUNC(open_savefile);
LWL_FUNC(ini_write_real2);
LWL_FUNC(close_savefile);
LWL_FUNC(room_restart);
LWL_FUNC(event_user);
LWL_FUNC(draw_self);
LWL_FUNC(draw_text);

namespace {
constexpr int kOsAndroid = 4;
}

LWL_OBJECT_EVENT(obj_language, Create, 0) {
    self[y] = self[y] + 30;
    self[mouse_on] = 0;
    self[lock] = 0;
    if (global[is_spanish] > 0.5) {
        self[str_label] = "Idioma/Language";
        self[str_language] = "Español";
    } else {
        self[str_label] = "Language/Idioma";
        self[str_language] = "English";
    }
}

LWL_OBJECT_EVENT(obj_language, Step, 0) {
    if (self[mouse_on] > 0.5 && scr_input_act() > 0.5) event_user(0);
}

// Pre-draw: a left press inside the button's box.
LWL_OBJECT_EVENT(obj_language, Draw, 76) {
    if (scr_mouse_pressed(1) > 0.5) event_user(0);
}

// User event 0: the switch. English, or no language yet, becomes Spanish.
LWL_OBJECT_EVENT(obj_language, Other, 10) {
    if (!(self[visible] > 0.5)) return;
    global[is_spanish] = global[is_spanish] > 0.5 ? 0 : 1;
    if (global[is_spanish] == 1)
        scr_log_book_strings_es();
    else
        scr_log_book_strings_en();
    if (self[os_type] == kOsAndroid) extension_stubfunc_real(global[is_spanish]);
    open_savefile("Voidtrekker_Temp");
    ini_write_real2("Info", "lang", global[is_spanish]);
    close_savefile(1);
    room_restart();
}

// Room Start: once a language is chosen the button shows.
LWL_OBJECT_EVENT(obj_language, Other, 4) {
    if (global[is_spanish] != -1) self[visible] = 1;
}

LWL_OBJECT_EVENT(obj_language, Draw, 64) {
    draw_self();
    draw_text(self[x], self[y], self[str_label]);
    draw_text(self[x], self[y] + 22, self[str_language]);
}
