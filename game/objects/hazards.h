// The hero-kill sequence's entry point that the hazards and scenery of the
// planet rooms share.
#pragma once
#include "world/game_api.h"

namespace game_hazards {

// The hero-kill sequence (respawn point, speed reset) the hazards run: the
// game's own (scripts/hero_kill.h) unless a test puts a recorder in its place
// to see which hazard asked for a kill and with what; null runs nothing.
using HeroKillFn = void (*)(const lwl::Value& rx, const lwl::Value& ry, bool reset_speed);
extern HeroKillFn g_HeroKill;
inline void HeroKill(const lwl::Value& rx, const lwl::Value& ry, bool reset_speed) {
    if (g_HeroKill != nullptr) g_HeroKill(rx, ry, reset_speed);
}


}  // namespace game_hazards
