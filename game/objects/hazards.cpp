#include "hazards.h"

namespace game_hazards {
HeroKillFn g_HeroKill = nullptr;
}
