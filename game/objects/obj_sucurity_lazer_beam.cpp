// obj_sucurity_lazer, the travelling beam: its frame, heading and spark
// regions one step after its maker made it, its sparks, the hero test and
// kill, and its drawing. (Its creation and room end are in
// obj_sucurity_lazer.cpp.) A beam is 64 px per unit of y scale, hanging
// down from its origin at angle 0, and travels at right angles to itself.
#include "game/indices.h"
#include "../scripts/hero_kill.h"
#include "world/game_api.h"
#include "with_each.h"

LWL_VAR(x);
LWL_VAR(y);
LWL_VAR(xprevious);
LWL_VAR(yprevious);
LWL_VAR(hspeed);
LWL_VAR(vspeed);
LWL_VAR(direction);
LWL_VAR(id);
LWL_VAR(image_angle);
LWL_VAR(image_yscale);
LWL_VAR(image_index);
LWL_VAR(lazer_solid);
LWL_VAR(checkx);
LWL_VAR(checky);
LWL_VAR(pt_spark);
LWL_VAR(pt_tp_spark);
LWL_VAR(em_spark);
LWL_VAR(em_spark2);
LWL_VAR(equip);

LWL_FUNC(choose);
LWL_FUNC(collision_line);
LWL_FUNC(instance_exists);
LWL_FUNC_AS(abs_, "abs");
LWL_FUNC_AS(max_, "max");
LWL_FUNC_AS(min_, "min");
LWL_FUNC(scr_far_from_player);
LWL_FUNC(part_system_position);
LWL_FUNC(part_emitter_region);
LWL_FUNC(part_emitter_stream);
LWL_FUNC(part_system_drawit);
LWL_FUNC(draw_self);

namespace {

constexpr int kShield = 7, kDiamond = 2, kGaussian = 1;


}  // namespace

// Once, when the maker's values are in: the frame, the heading, and the
// spark regions at the two ends for the two angles the rooms use.
LWL_OBJECT_EVENT(obj_sucurity_lazer, Alarm, 0) {
    if (self[lazer_solid] == 0) self[image_index] = choose(0, 1, 2);
    else if (self[lazer_solid] == 1) self[image_index] = 3;
    self[direction] = self[image_angle] + 180;
    const lwl::Value len = 64 * self[image_yscale];
    if (self[image_angle] == 0) {
        part_emitter_region(self[pt_spark], self[em_spark2], -4, 12, len - 8, len + 8, kDiamond, kGaussian);
    } else if (self[image_angle] == -90) {
        part_emitter_region(self[pt_spark], self[em_spark2], -8 - len, 8 - len, -2, 14, kDiamond, kGaussian);
        part_emitter_region(self[pt_spark], self[em_spark], -4, 12, -2, 14, kDiamond, kGaussian);
    }
}

// Sparks: near the hero the system moves with the beam (to where this step's
// motion will put it) and streams 20 a step per end; far away 1.
LWL_OBJECT_EVENT(obj_sucurity_lazer, Step, 0) {
    if (!(scr_far_from_player(64) > 0.5)) {
        part_system_position(self[pt_spark], self[x] + self[hspeed], self[y] + self[vspeed]);
        part_emitter_stream(self[pt_spark], self[em_spark], self[pt_tp_spark], 20);
        part_emitter_stream(self[pt_spark], self[em_spark2], self[pt_tp_spark], 20);
    } else {
        part_emitter_stream(self[pt_spark], self[em_spark], self[pt_tp_spark], 1);
        part_emitter_stream(self[pt_spark], self[em_spark2], self[pt_tp_spark], 1);
    }
}

// The hero test, after motion: three short segments across the hero's body
// from where it is to where it was, so a hero moving through the beam in
// one step is still caught. Only beams whose origin is within 200 px.
LWL_OBJECT_EVENT(obj_sucurity_lazer, Step, 2) {
    if (global[equip] == kShield || !(instance_exists(game_idx::obj_hero) > 0.5)) return;
    lwl::Target hero(game_idx::obj_hero);
    if (!(abs_(hero[x] - self[x]) < 200 && abs_(hero[y] - self[y]) < 200)) return;
    bool hit = false;
    const lwl::Value beam = self[id];
    game_objects::WithEach("lwl_Object_obj_sucurity_lazer_Step_2", self, game_idx::obj_hero, [&](lwl::Instance h) {
        const lwl::Value right = max_(h[x], h[xprevious]) + 10;
        const lwl::Value left = min_(h[x], h[xprevious]) + 3;
        for (int k : {3, 7, 15}) {
            if (collision_line(right, h[y] + k, left, h[yprevious] + k, beam, 1, 0) > 0) {
                hit = true;
                break;
            }
        }
    });
    if (hit) HeroKill(self[checkx], self[checky], true);
}

// Drawn again over the draw phase's default drawing, then the sparks on top.
LWL_OBJECT_EVENT(obj_sucurity_lazer, Draw, 73) {
    draw_self();
    part_system_drawit(self[pt_spark]);
}
