/*
 * Starts the hazards' replaceable kill pointer at the global HeroKill sequence.
 */
#include "hazards.h"

#include "../scripts/hero_kill.h"

namespace game_hazards {
HeroKillFn g_HeroKill = &::HeroKill;
}
