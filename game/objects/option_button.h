// What the settings screen's option buttons share: storing one setting in
// the current save slot (nothing before a slot is chosen).
#pragma once
#include "world/game_api.h"

namespace option_button {

// Opens the slot, writes options/key = value as a number and writes the
// slot back, all at once.
void Save(const char* key, const lwl::Value& value);

}  // namespace option_button
