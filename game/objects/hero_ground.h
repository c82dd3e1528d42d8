// The hero on the solid blocks that move: elevators, mine carts and conveyor
// blocks. The hero's own ground handling (its ground collision event) knows
// the ground kind only, so a hero coming down onto one of these would sink
// into it; the end step puts him on its top instead, and a conveyor block
// carries the hero standing on it (a mine cart carries him from its own step).
// Nor does the engine stop him at the solids he has no collision event with
// (the bedrock block, the weight, the elevators, the carts): the end step
// takes him back out of them.
#pragma once
#include "world/game_api.h"

namespace hero_ground {

// A hero who came down into a moving block's top during this step's motion
// stands on it: on an elevator moving with it, on a cart or conveyor block
// at rest (vertical speed and gravity 0).
void LandOnMovingBlocks(lwl::Instance hero);

// A hero standing on a conveyor block at the block's previous place moves
// with it by what the block moved this step, where the way is free.
void RideConveyors(lwl::Instance hero);

// A hero whose box ends the step's motion in a solid is taken out of it: back
// along his vertical motion to where he met it (his vertical speed stopped),
// or, where the solid came to him (it moved into him, or he stood in it), to
// the nearest free place within a few pixels, free of every solid. The still
// ground is left to the engine's put-back, shut doors and the lock to their
// own rules.
void KeepOutOfSolids(lwl::Instance hero);

}  // namespace hero_ground
