// The full-screen choice kept in the slot (see fullscreen_choice.h).
#include "fullscreen_choice.h"

#include "game/indices.h"
#include "option_button.h"

LWL_VAR(kept_fullscreen);
LWL_VAR(unsaved_fullscreen);
LWL_VAR(room);

LWL_FUNC(window_get_fullscreen);
LWL_FUNC(window_set_fullscreen);
LWL_FUNC(instance_exists);

namespace fullscreen_choice {

void Ask(const lwl::Value& on) {
    window_set_fullscreen(on);
    if (instance_exists(game_idx::obj_global) > 0.5)
        lwl::Target(game_idx::obj_global)[kept_fullscreen] = window_get_fullscreen();
}

// The language box and the title come before a slot is chosen: `profile`
// there holds the slot last played (1 on a first start), which the player
// has not chosen yet. Choosing one loads its own full-screen choice.
static bool SlotChosen(lwl::Instance self) {
    const lwl::Value r = self[room];
    return r != game_idx::rm_setup && r != game_idx::rm_title;
}

void Follow(lwl::Instance self) {
    const lwl::Value now = window_get_fullscreen();
    if (self[kept_fullscreen] == now) return;
    self[kept_fullscreen] = now;
    if (SlotChosen(self))
        option_button::Save("fullscreen", now);
    else
        self[unsaved_fullscreen] = now;
}

// A held change is 0 or 1; -1 holds none.
static bool Held(const lwl::Value& choice) { return choice == 0 || choice == 1; }

lwl::Value Wanted(const lwl::Value& stored) {
    if (!(instance_exists(game_idx::obj_global) > 0.5)) return stored;
    const lwl::Value choice = lwl::Target(game_idx::obj_global)[unsaved_fullscreen];
    return Held(choice) ? choice : stored;
}

void IntoChosenSlot() {
    if (!(instance_exists(game_idx::obj_global) > 0.5)) return;
    lwl::Target keeper(game_idx::obj_global);
    const lwl::Value choice = keeper[unsaved_fullscreen];
    if (!Held(choice)) return;
    option_button::Save("fullscreen", choice);
    keeper[unsaved_fullscreen] = -1;
}

void Start(lwl::Instance self) {
    self[kept_fullscreen] = window_get_fullscreen();
    self[unsaved_fullscreen] = -1;
}

}  // namespace fullscreen_choice
