// The dust of the breakable blocks (hard dirt, cracked rock): each block keeps
// a particle system, a dust type and an emitter over its own area, bursts
// dust when destroyed, and frees its system and type when the room ends; a
// destroyed block leaves them (its dust still flying) to a block that stays.
#pragma once
#include "world/game_api.h"

namespace game_objects {

struct BreakableDust {
    const lwl::Var& system;
    const lwl::Var& type;
    const lwl::Var& emitter;
};

void Breakable_Create(lwl::Instance self, const BreakableDust& v, int dustSprite, bool animated);
void Breakable_Burst(lwl::Instance self, const BreakableDust& v);
void Breakable_Free(lwl::Instance self, const BreakableDust& v);

}  // namespace game_objects
