// The built-in effects: ready-made particle effects in two shared systems
// (one behind the instances, one in front), made of ordinary particles of
// the effects' own types, scaled in time for games faster than 30 steps per
// second.
#pragma once
#include <cstdint>

enum EffectKind : int32_t {
    EF_EXPLOSION = 0,
    EF_RING = 1,
    EF_ELLIPSE = 2,
    EF_FIREWORK = 3,
    EF_SMOKE = 4,
    EF_SMOKEUP = 5,
    EF_STAR = 6,
    EF_SPARK = 7,
    EF_FLARE = 8,
    EF_CLOUD = 9,
    EF_RAIN = 10,
    EF_SNOW = 11,
};

// effect_create_below (below true) and effect_create_above. Size 0 small,
// 2 large, anything else medium.
void Effect_Create(bool below, int32_t kind, int32_t size, int32_t colour, float x, float y);
// Removes every particle of both effect systems (effect_clear, room start).
void Effect_Clear();
// Makes the systems that do not exist and, once, the 35 effect types.
void Effect_Prepare();
// The time factor: 1 up to 30 steps per second, else 30 over the game speed
// or over the measured rate when the game runs well below its speed.
float Effect_TimeFactor();
// The type table was reset: the effect types are made again when next needed.
void Effect_ForgetTypes();
// The system table was reset: the effect systems are made again when next
// needed (their old ids may name other systems by then).
void Effect_ForgetSystems();
// The two systems' ids (-1 until the first effect).
int32_t Effect_BelowSystem();
int32_t Effect_AboveSystem();
