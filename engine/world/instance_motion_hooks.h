// The world's answers to the motion planners: an instance's position and
// direction, and the place tests they walk by.
#pragma once
#include <cstdint>

struct CInstance;

// Is (x, y) clear for the instance? Target -3 (all): with checkAll no
// instance may be met (place_empty), without it no solid one (place_free);
// any other target must not be met (place_meeting). The instance is moved
// there for the test and put back.
bool Instance_PlaceClear(CInstance* self, float x, float y, int32_t target, bool checkAll);

// Fills the motion planners' instance hooks.
void World_InstallMotionHooks();
