// The player's full-screen choice, kept in the current save slot's
// `fullscreen` option wherever the player is. The game's own switches (a
// slot loaded, the settings reset, the Fullscreen button) go through Ask;
// obj_global's step stores any other change the game follows (the window
// manager's own full-screen action and its way back).
#pragma once
#include "world/game_api.h"

namespace fullscreen_choice {

// Asks for full screen (1) or a window (0) as the game's own choice, noted
// with obj_global so that its step does not take it for an outside change.
void Ask(const lwl::Value& on);

// obj_global's step (self is obj_global): a full-screen state that differs
// from the one last asked for or stored is stored in the slot once a slot
// is chosen (not on the language box or the title, which only follow it).
void Follow(lwl::Instance self);

// obj_global's creation: the state the game starts in counts as asked for.
void Start(lwl::Instance self);

}  // namespace fullscreen_choice
