// The player's full-screen choice, kept in the current save slot's
// `fullscreen` option. The game's own switches (a slot loaded, the settings
// reset, the Fullscreen button) go through Ask; obj_global's step stores any
// other change the game follows (the window manager's own full-screen action
// and its way back) in the slot once one is chosen. Made on the language box
// or the title, before a slot is chosen, the change is held and written into
// the slot the player then picks, new or returning, as the newest choice:
// no file is written before the pick.
#pragma once
#include "world/game_api.h"

namespace fullscreen_choice {

// Asks for full screen (1) or a window (0) as the game's own choice, noted
// with obj_global so that its step does not take it for an outside change.
void Ask(const lwl::Value& on);

// obj_global's step (self is obj_global): a full-screen state that differs
// from the one last asked for or stored is stored in the slot once a slot
// is chosen; on the language box or the title it is held for the slot the
// player picks.
void Follow(lwl::Instance self);

// What the title asks for where its slot's stored setting is `stored`: the
// change held from the language box or the title when one is held (the
// newest choice, from the moment it is made), else `stored`.
lwl::Value Wanted(const lwl::Value& stored);

// A slot has just been picked (`profile` names it): a change held from the
// language box or the title is written into it, so that loading the slot
// keeps the player's newest choice instead of the slot's older one.
void IntoChosenSlot();

// obj_global's creation: the state the game starts in counts as asked for.
void Start(lwl::Instance self);

}  // namespace fullscreen_choice
