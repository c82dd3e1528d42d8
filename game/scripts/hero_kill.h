// The hero-kill sequence that the hazards share: the hero is put back at a
// respawn point, a death clip plays (in place of one still speaking), the
// death count rises and is written to the slot at once, and the pad in use
// rumbles for six steps.
#pragma once
#include "world/game_api.h"

// True for a number (real, 32/64-bit integer or boolean).
bool IsNumber(const lwl::Value& v);

// Runs the sequence for the respawn point (rx, ry); resetSpeed also stops
// the hero. A point that is not two numbers leaves the hero where it is;
// the rest of the sequence still runs.
void HeroKill(const lwl::Value& rx, const lwl::Value& ry, bool resetSpeed);
