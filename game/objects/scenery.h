// The animation rule of the sun shafts and water ripples: half a frame a
// step, none while obj_pause.pause or obj_control.show_pop is set (a missing
// instance reads as 0).
#pragma once
#include "game/indices.h"
#include "world/game_api.h"

namespace game_scenery {

void StartAnimation(lwl::Instance self);
void HoldWhilePaused(lwl::Instance self);

}  // namespace game_scenery
