// The breakable blocks' dust, shared by obj_hard_dirt and obj_cracked_rock.
#include "breakable_dust.h"

#include "game/indices.h"
#include "with_each.h"

LWL_VAR(x);
LWL_VAR(y);
LWL_VAR(image_xscale);
LWL_VAR(image_yscale);
LWL_VAR(id);
LWL_VAR(dust_spent);
LWL_VAR(dust_systems);
LWL_VAR(dust_types);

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
    self[dust_spent] = 0;
}

// The dust flies on after the block is gone, so the block hands its system
// and type (and those handed to it) to a block that stays, which frees them
// with its own at room end.
void Breakable_Burst(lwl::Instance self, const BreakableDust& v) {
    part_emitter_burst(self[v.system], self[v.emitter], self[v.type], 10 * self[image_xscale]);
    bool handed = false;
    game_objects::WithEach("lwl_Object_obj_hard_dirt_Destroy_0", self, game_idx::obj_par_breakable,
                           [&](lwl::Instance heir) {
                               if (handed || heir[id] == self[id]) return;
                               handed = true;
                               auto take = [&](const lwl::Value& system, const lwl::Value& type) {
                                   const int32_t k = heir[dust_spent].get().int32();
                                   heir[dust_systems][k] = system;
                                   heir[dust_types][k] = type;
                                   heir[dust_spent] = k + 1;
                               };
                               take(self[v.system], self[v.type]);
                               const int32_t n = self[dust_spent].get().int32();
                               for (int32_t k = 0; k < n; ++k) take(self[dust_systems][k], self[dust_types][k]);
                           });
}

// Systems and types are numbered from the lowest free slot and the game's
// controller clears only the first hundred, so each block frees its own.
void Breakable_Free(lwl::Instance self, const BreakableDust& v) {
    auto free = [](const lwl::Value& system, const lwl::Value& type) {
        if (part_system_exists(system) > 0.5) part_system_destroy(system);
        if (part_type_exists(type) > 0.5) part_type_destroy(type);
    };
    free(self[v.system], self[v.type]);
    const int32_t n = self[dust_spent].get().int32();
    for (int32_t k = 0; k < n; ++k) free(self[dust_systems][k], self[dust_types][k]);
    self[dust_spent] = 0;
}

}  // namespace game_objects
