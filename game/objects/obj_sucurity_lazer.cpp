// obj_sucurity_lazer: a security beam. Create sets it moving 2 px a step,
// arms alarm 0 for the next step (after its maker has set its angle and
// size) and makes its own spark system, spark type and the two emitters at
// the beam's ends. Room End frees the system and the type together: the
// type belongs to this beam alone, so leaving it to the room-end clean-up
// would leak one per beam once handles pass that clean-up's range.
#include "game/indices.h"
#include "world/game_api.h"

LWL_VAR(x);
LWL_VAR(y);
LWL_VAR(image_speed);
LWL_VAR(image_yscale);
LWL_VAR(direction);
LWL_VAR(speed);
LWL_VAR(alarm);
LWL_VAR(pt_spark);
LWL_VAR(pt_tp_spark);
LWL_VAR(em_spark);
LWL_VAR(em_spark2);

LWL_FUNC(part_system_create);
LWL_FUNC(part_system_position);
LWL_FUNC(part_system_depth);
LWL_FUNC(part_system_destroy);
LWL_FUNC(part_system_automatic_draw);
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

namespace {
constexpr int kDiamond = 2, kGaussian = 1;
}

LWL_OBJECT_EVENT(obj_sucurity_lazer, Create, 0) {
    self[image_speed] = 0;
    self[direction] = 180;
    self[speed] = 2;
    self[alarm][0] = 1;
    self[pt_spark] = part_system_create();
    part_system_position(self[pt_spark], self[x], self[y]);
    part_system_depth(self[pt_spark], -140);
    self[pt_tp_spark] = part_type_create();
    part_type_sprite(self[pt_tp_spark], game_idx::spr_laser_spark, false, false, false);
    part_type_speed(self[pt_tp_spark], 3, 4, -0.4, -0.1);
    part_type_direction(self[pt_tp_spark], 0, 360, 0, 0);
    part_type_orientation(self[pt_tp_spark], 0, 359, 1, 1, true);
    part_type_life(self[pt_tp_spark], 2, 5);
    part_type_gravity(self[pt_tp_spark], 0.001, 270);
    self[em_spark] = part_emitter_create(self[pt_spark]);
    part_emitter_region(self[pt_spark], self[em_spark], 4, 4, 1, 1, kDiamond, kGaussian);
    self[em_spark2] = part_emitter_create(self[pt_spark]);
    const lwl::Value far_end = 64 * self[image_yscale] - 1;
    part_emitter_region(self[pt_spark], self[em_spark2], 4, 4, far_end, far_end, kDiamond, kGaussian);
    part_system_automatic_draw(self[pt_spark], false);
}

LWL_OBJECT_EVENT(obj_sucurity_lazer, Other, 5) {
    part_system_destroy(self[pt_spark]);
    part_type_destroy(self[pt_tp_spark]);
}
