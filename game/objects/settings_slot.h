// The settings screen stores what it changes in the current save slot,
// "Voidtrekker_Save_" + string(profile). Before a slot (1 to 4) is chosen
// there is none, and nothing is written: no stray "Voidtrekker_Save_" or
// "Voidtrekker_Save_0" file appears.
#pragma once
#include <cmath>
#include <string>

#include "world/game_api.h"

namespace settings_slot {

inline bool Chosen(const lwl::Value& profile) {
    const uint32_t k = profile.kind();
    if (k != VALUE_REAL && k != VALUE_INT32 && k != VALUE_INT64) return false;
    const double p = profile.real();
    return p >= 1 && p <= 4 && std::floor(p) == p;
}

// The slot's file name, as string(profile) spells a whole number.
inline lwl::Value FileName(const lwl::Value& profile) {
    return lwl::Value(("Voidtrekker_Save_" + std::to_string(static_cast<int>(profile.real()))).c_str());
}

}  // namespace settings_slot
