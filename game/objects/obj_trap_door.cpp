// The trap door: hangs until a full orb gives it gravity, falls until it rests
// on a solid block, and breaks on the Lava Serpent in a burst of chunks from
// its own particle system, which Room End frees with its particle type.
#include "game/indices.h"
#include "world/game_api.h"

LWL_VAR(pt_chunk);
LWL_VAR(pt_dust);
LWL_VAR(em_chunk);
LWL_VAR(x);
LWL_VAR(y);
LWL_VAR(image_xscale);
LWL_VAR(image_yscale);
LWL_VAR(image_speed);
LWL_VAR(gravity_direction);
LWL_VAR(hspeed);
LWL_VAR(vspeed);
LWL_VAR(species);
LWL_FUNC(part_system_create);
LWL_FUNC(part_system_position);
LWL_FUNC(part_system_depth);
LWL_FUNC(part_system_destroy);
LWL_FUNC(part_type_create);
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
LWL_FUNC(instance_destroy);
LWL_FUNC(move_contact_solid);

namespace {
constexpr int kLavaSerpent = 35;
constexpr int kRectangle = 0, kLinear = 0;
}  // namespace

LWL_OBJECT_EVENT(obj_trap_door, Create, 0) {
    self[pt_chunk] = part_system_create();
    part_system_position(self[pt_chunk], self[x], self[y]);
    part_system_depth(self[pt_chunk], -14);
    self[pt_dust] = part_type_create();
    part_type_sprite(self[pt_dust], game_idx::spr_dirt_dust, false, false, false);
    part_type_speed(self[pt_dust], 3, 4, -0.4, -0.1);
    part_type_direction(self[pt_dust], 0, 360, 0, 0);
    part_type_orientation(self[pt_dust], 0, 359, 1, 1, true);
    part_type_life(self[pt_dust], 20, 30);
    part_type_gravity(self[pt_dust], 0.9, 270);
    self[em_chunk] = part_emitter_create(self[pt_chunk]);
    part_emitter_region(self[pt_chunk], self[em_chunk], 0, 16 * self[image_xscale], 0, 16 * self[image_yscale],
                        kRectangle, kLinear);
    self[gravity_direction] = 270;
}

LWL_OBJECT_EVENT(obj_trap_door, Step, 0) { part_system_position(self[pt_chunk], self[x] + 32, self[y] + 16); }

LWL_OBJECT_EVENT(obj_trap_door, Collision, 15) {
    if (!(other[species] == kLavaSerpent)) return;
    instance_destroy();
    other[image_speed] = 0.1;
}

LWL_OBJECT_EVENT(obj_trap_door, Collision, 5) {
    move_contact_solid(270, 8);
    self[vspeed] = 0;
    self[hspeed] = 0;
}

// The burst outlives the door: its chunks are drawn by the door's system.
LWL_OBJECT_EVENT(obj_trap_door, Destroy, 0) {
    part_emitter_burst(self[pt_chunk], self[em_chunk], self[pt_dust], 10 * self[image_xscale]);
}

// Leaving the room frees the door's particle system and type.
LWL_OBJECT_EVENT(obj_trap_door, Other, 5) {
    part_system_destroy(self[pt_chunk]);
    part_type_destroy(self[pt_dust]);
}
