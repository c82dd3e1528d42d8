// The action built-ins: the script forms of the drag-and-drop actions, 136
// names registered by InitActionFunctions in their fixed order. Actions
// marked relative add self's position (or the quantity's current value) when
// the relative flag (action_set_relative) is set.
#pragma once
#include <cstdint>

#include "script/value/rvalue.h"

struct CInstance;

void InitActionFunctions();

// The action particle system (-1 when none) and its 16 type and 16 emitter
// slots (negative: empty).
constexpr int32_t ACTION_PARTICLE_SLOTS = 16;
struct ActionParticleState {
    int32_t system = -1;
    int32_t types[ACTION_PARTICLE_SLOTS];
    int32_t emitters[ACTION_PARTICLE_SLOTS];
};
extern ActionParticleState g_ActionParticles;

// The entry compiled code calls for action_kill_object on an instance.
void Action_KillObject(CInstance* self);
