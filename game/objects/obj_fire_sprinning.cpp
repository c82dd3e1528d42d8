// obj_fire_sprinning: a spinning fire. While the hero is within reach of the
// view it blows two flames a step in opposite directions; it turns one degree
// every step, near or far, so its jets sweep a full circle in 360 steps. Its
// body kills the hero unless he holds the Electric Shield.
#include "game/indices.h"
#include "hazards.h"
#include "with_each.h"

LWL_VAR(x);
LWL_VAR(y);
LWL_VAR(image_angle);
LWL_VAR(direction);
LWL_VAR(length);
LWL_VAR(checkx);
LWL_VAR(checky);
LWL_VAR(equip);

LWL_FUNC(instance_create);
LWL_FUNC(place_meeting);
LWL_FUNC(lengthdir_x);
LWL_FUNC(lengthdir_y);
LWL_FUNC(scr_far_from_player);

namespace {

// A flame 10 px from the origin toward angle + 180, sent toward angle + 180.
void Blow(lwl::Instance self, const lwl::Value& angle) {
    const lwl::Value flame =
        instance_create(self[x] - lengthdir_x(10, angle), self[y] - lengthdir_y(10, angle), game_idx::obj_fire);
    game_objects::WithEach("lwl_Object_obj_fire_sprinning_Step_0", self, flame.int32(), [&](lwl::Instance f) {
        f[checkx] = self[checkx];
        f[checky] = self[checky];
        f[length] = self[length];
        f[direction] = angle;
    });
}

}  // namespace

LWL_OBJECT_EVENT(obj_fire_sprinning, Create, 0) { self[length] = 1; }

LWL_OBJECT_EVENT(obj_fire_sprinning, Step, 0) {
    if (!(scr_far_from_player(150) > 0.5)) {
        Blow(self, self[image_angle]);
        Blow(self, self[image_angle] - 180);
    }
    self[image_angle] += 1;
    if (global[equip] != 7 && place_meeting(self[x], self[y], game_idx::obj_hero) > 0.5)
        game_hazards::HeroKill(self[checkx], self[checky], true);
}
