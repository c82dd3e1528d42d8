// The great trees' growth: from their first size up to full size by a
// sixtieth of it a step (slightly more), x scale following y.
#pragma once
#include "world/game_api.h"

namespace game_tree_growth {

// Create: the first size (0.05 for the species' tree, 0.06 for its
// second picture).
void StartGrowth(lwl::Instance self, double scale);
// Step: one step of growth while the scale is below 1.
void Grow(lwl::Instance self);

}  // namespace game_tree_growth
