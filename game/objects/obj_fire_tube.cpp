// obj_fire_tube: a fixed flame thrower. While the hero is within reach of the
// view it blows one flame a step out of its back (toward image_angle + 180),
// handing each its respawn point and length. Its body kills the hero unless
// he holds the Electric Shield or a wooden crate covers the tube.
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

LWL_OBJECT_EVENT(obj_fire_tube, Create, 0) { self[length] = 1; }

LWL_OBJECT_EVENT(obj_fire_tube, Step, 0) {
    if (!(scr_far_from_player(256) > 0.5)) {
        const lwl::Value flame = instance_create(self[x] - lengthdir_x(10, self[image_angle]),
                                                 self[y] - lengthdir_y(10, self[image_angle]), game_idx::obj_fire);
        game_objects::WithEach("lwl_Object_obj_fire_tube_Step_0", self, flame.int32(), [&](lwl::Instance f) {
            f[checkx] = self[checkx];
            f[checky] = self[checky];
            f[direction] = self[image_angle];
            f[length] = self[length];
        });
    }
    if (global[equip] != 7 && !(place_meeting(self[x], self[y], game_idx::obj_cube) > 0.5) &&
        place_meeting(self[x], self[y], game_idx::obj_hero) > 0.5)
        game_hazards::HeroKill(self[checkx], self[checky], true);
}
