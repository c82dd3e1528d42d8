// The breakable blocks' dust, shared by obj_hard_dirt and obj_cracked_rock.
#include "breakable_dust.h"

LWL_VAR(x);
LWL_VAR(y);
LWL_VAR(image_xscale);
LWL_VAR(image_yscale);

LWL_FUNC(part_system_create);
LWL_FUNC(part_system_position);
LWL_FUNC(part_system_depth);
LWL_FUNC(part_system_exists);
LWL_FUNC(part_system_destroy);
LWL_FUNC(part_type_create);
LWL_FUNC(part_type_exists);
LWL_FUNC(part_type_destroy);
LWL_FUNC(part_type_sprite);
LWL_FUNC(part_type_speed);
LWL_FUNC(part_type_direction);
LWL_FUNC(part_type_orientation);
LWL_FUNC(part_type_life);
LWL_FUNC(part_type_gravity);
LWL_FUNC(part_emitter_create);
LWL_FUNC(part_emitter_region);
LWL_FUNC(part_emitter_burst);

namespace game_objects {

void Breakable_Create(lwl::Instance self, const BreakableDust& v, int dustSprite, bool animated) {
    self[v.system] = part_system_create();
    part_system_position(self[v.system], self[x], self[y]);
    part_system_depth(self[v.system], -60);
    self[v.type] = part_type_create();
    part_type_sprite(self[v.type], dustSprite, animated, false, false);
    part_type_speed(self[v.type], 3, 4, -0.4, -0.1);
    part_type_direction(self[v.type], 0, 360, 0, 0);
    part_type_orientation(self[v.type], 0, 359, 1, 1, true);
    part_type_life(self[v.type], 15, 20);
    part_type_gravity(self[v.type], 0.9, 270);
    self[v.emitter] = part_emitter_create(self[v.system]);
    part_emitter_region(self[v.system], self[v.emitter], 0, 16 * self[image_xscale], 0, 16 * self[image_yscale], 0,
                        0);
}

void Breakable_Burst(lwl::Instance self, const BreakableDust& v) {
    part_emitter_burst(self[v.system], self[v.emitter], self[v.type], 10 * self[image_xscale]);
}

// Systems and types are numbered from the lowest free slot and the game's
// controller clears only the first hundred, so each block frees its own.
void Breakable_Free(lwl::Instance self, const BreakableDust& v) {
    if (part_system_exists(self[v.system]) > 0.5) part_system_destroy(self[v.system]);
    if (part_type_exists(self[v.type]) > 0.5) part_type_destroy(self[v.type]);
}

}  // namespace game_objects
