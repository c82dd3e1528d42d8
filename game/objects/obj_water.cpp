// obj_water: one tile of a body of water. The hero and the tools test for it
// themselves; the tile animates (still while paused or behind a pop-up) and,
// on the hero's first contact from outside the water, splashes once: a sound
// and a burst of droplets along 32 px from the hero's x at the tile's top.
// Each tile owns a particle system and a droplet type, both freed when the
// tile is destroyed or its room ends, so no visit leaves any behind.
#include "game/indices.h"
#include "world/game_api.h"

LWL_VAR(x);
LWL_VAR(y);
LWL_VAR(image_speed);
LWL_VAR(image_xscale);
LWL_VAR(image_yscale);
LWL_VAR(splash);
LWL_VAR(pt_splash);
LWL_VAR(pt_tp_splash);
LWL_VAR(em_splash);
LWL_VAR(pause);
LWL_VAR(show_pop);
LWL_VAR(swimming);
LWL_VAR(fx_volume);

LWL_FUNC(part_system_create);
LWL_FUNC(part_system_position);
LWL_FUNC(part_system_depth);
LWL_FUNC(part_system_exists);
LWL_FUNC(part_system_destroy);
LWL_FUNC(part_type_create);
LWL_FUNC(part_type_exists);
LWL_FUNC(part_type_destroy);
LWL_FUNC(part_type_sprite);
LWL_FUNC(part_type_size);
LWL_FUNC(part_type_alpha3);
LWL_FUNC(part_type_scale);
LWL_FUNC(part_type_speed);
LWL_FUNC(part_type_direction);
LWL_FUNC(part_type_orientation);
LWL_FUNC(part_type_blend);
LWL_FUNC(part_type_life);
LWL_FUNC(part_type_gravity);
LWL_FUNC(part_emitter_create);
LWL_FUNC(part_emitter_region);
LWL_FUNC(part_emitter_burst);
LWL_FUNC(place_meeting);
LWL_FUNC(instance_exists);
LWL_FUNC(audio_play_sound_2);
LWL_FUNC(texture_set_interpolation);
LWL_FUNC(draw_sprite_part_ext);

namespace {

constexpr double kSpeed = 0.5;
constexpr int kDroplet = 30, kTile = 113;

bool FlagOf(int32_t object, const lwl::Var& var) {
    if (!(instance_exists(object) > 0.5)) return false;
    return lwl::Target(object)[var].get().int32() > 0;
}

// Frees the tile's system (with its emitter) and droplet type, once: the ids
// are forgotten so a later owner of a reused id keeps its own.
void FreeParticles(lwl::Instance self) {
    const lwl::Value system = self[pt_splash];
    if (system >= 0 && part_system_exists(system) > 0.5) part_system_destroy(system);
    const lwl::Value type = self[pt_tp_splash];
    if (type >= 0 && part_type_exists(type) > 0.5) part_type_destroy(type);
    self[pt_splash] = -1;
    self[pt_tp_splash] = -1;
    self[em_splash] = -1;
}

}  // namespace

LWL_OBJECT_EVENT(obj_water, Create, 0) {
    self[image_speed] = kSpeed;
    self[pt_splash] = part_system_create();
    part_system_position(self[pt_splash], self[x], self[y]);
    part_system_depth(self[pt_splash], 0);
    const lwl::Value drop = part_type_create();
    self[pt_tp_splash] = drop;
    part_type_sprite(drop, kDroplet, false, false, false);
    part_type_size(drop, 0.1, 1, -0.05, -0.1);
    part_type_alpha3(drop, 0.7, 0.5, 0);
    part_type_scale(drop, 1, 1);
    part_type_speed(drop, 5, 7, -0.05, -0.1);
    part_type_direction(drop, 5, 175, 0, 0);
    part_type_orientation(drop, 0, 359, 1, 1, true);
    part_type_blend(drop, false);
    part_type_life(drop, 10, 30);
    part_type_gravity(drop, 0.5, 270);
    self[em_splash] = part_emitter_create(self[pt_splash]);
    part_emitter_region(self[pt_splash], self[em_splash], 0, 32, 0, 0, 3, 1);
    self[splash] = 0;
}

// The latch opens again once the hero has left this tile.
LWL_OBJECT_EVENT(obj_water, Step, 1) {
    if (FlagOf(game_idx::obj_pause, pause) || FlagOf(game_idx::obj_control, show_pop)) self[image_speed] = 0;
    else self[image_speed] = kSpeed;
    if (self[splash] != 0 && !(place_meeting(self[x], self[y], game_idx::obj_hero) > 0.5)) self[splash] = 0;
}

// The hero's swimming flag comes from before this step's motion, so only the
// step of entry from outside the water splashes.
LWL_OBJECT_EVENT(obj_water, Collision, 0) {
    if (self[splash] != 0) return;
    self[splash] = 1;
    if (lwl::Target(game_idx::obj_hero)[swimming] > 0.5) return;
    if (global[fx_volume] > 0) audio_play_sound_2(game_idx::snd_splash, 1, false, "snd_splash");
    part_system_position(self[pt_splash], other[x], self[y]);
    part_emitter_burst(self[pt_splash], self[em_splash], self[pt_tp_splash], 30);
}

LWL_OBJECT_EVENT(obj_water, Destroy, 0) { FreeParticles(self); }

LWL_OBJECT_EVENT(obj_water, Other, 5) { FreeParticles(self); }

// The tile's inner 14 x 14 pixels stretched over 16 x 16, filtered.
LWL_OBJECT_EVENT(obj_water, Draw, 0) {
    texture_set_interpolation(true);
    draw_sprite_part_ext(kTile, -1, 1, 1, 14, 14, self[x], self[y], self[image_xscale] * 1.142857,
                         self[image_yscale] * 1.142857, 16777215, 1);
    texture_set_interpolation(false);
}
