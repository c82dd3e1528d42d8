// obj_shock: electrified water. Any touch kills the hero, shield or not, and
// puts him at the fixed point (960, 316) with his speed kept.
#include "hazards.h"

LWL_OBJECT_EVENT(obj_shock, Collision, 0) { game_hazards::HeroKill(960, 316, false); }
