// Gives the skeleton runtime its calls upwards: events of the drawing
// instance, event_data, the game's frame rate and instances' skeleton state.
#pragma once

void Skeleton_InstallHooks();
