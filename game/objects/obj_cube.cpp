// obj_cube: a wooden crate. It drops to the ground, is pushed by the walking
// hero and by a fan, puts out fires, goes in water and lava, and is not solid
// while a levitation pad overlaps it. At most four stay.
#include "fan_push.h"
#include "game/indices.h"
#include "world/game_api.h"

LWL_VAR(x);
LWL_VAR(y);
LWL_VAR(id);
LWL_VAR(hspeed);
LWL_VAR(vspeed);
LWL_VAR(gravity);
LWL_VAR(gravity_direction);
LWL_VAR(friction);
LWL_VAR(solid);
LWL_VAR(image_index);
LWL_VAR(image_speed);

LWL_FUNC(instance_destroy);
LWL_FUNC(instance_exists);
LWL_FUNC(instance_number);
LWL_FUNC(place_meeting);
LWL_FUNC(place_free);

LWL_OBJECT_EVENT(obj_cube, Create, 0) {
    self[gravity_direction] = 270;
    self[gravity] = 0.5;
}

// Begin step: pushed by a walking hero, then by a fan.
LWL_OBJECT_EVENT(obj_cube, Step, 1) {
    if (instance_exists(game_idx::obj_hero) > 0.5 && lwl::Target(game_idx::obj_hero)[image_speed] != 0) {
        if (place_meeting(self[x] - 5, self[y], game_idx::obj_hero) > 0.5 && place_free(self[x] + 5, self[y]) > 0.5)
            self[x] += 5;
        else if (place_meeting(self[x] + 5, self[y], game_idx::obj_hero) > 0.5 &&
                 place_free(self[x] - 5, self[y]) > 0.5)
            self[x] -= 5;
    }
    game_objects::FanDrift(self, 0, 128, 2);
}

LWL_OBJECT_EVENT(obj_cube, Step, 0) {
    if (place_meeting(self[x], self[y], game_idx::obj_water) > 0.5) instance_destroy();
    if (place_free(self[x], self[y] + 1) > 0.5) {
        self[gravity_direction] = 270;
        self[gravity] = 0.9;
        self[friction] = 0;
    }
    if (instance_number(game_idx::obj_cube) > 4) instance_destroy();
}

// Solid again once neither a pad nor the hero overlaps it.
LWL_OBJECT_EVENT(obj_cube, Step, 2) {
    if (!(self[solid] > 0.5) && !(place_meeting(self[x], self[y], game_idx::obj_levetational_pad) > 0.5) &&
        !(place_meeting(self[x], self[y], game_idx::obj_hero) > 0.5))
        self[solid] = true;
}

LWL_OBJECT_EVENT(obj_cube, Collision, 29) { self[solid] = false; }

LWL_OBJECT_EVENT(obj_cube, Collision, 73) { instance_destroy(other[id]); }

LWL_OBJECT_EVENT(obj_cube, Collision, 12) { instance_destroy(); }

LWL_OBJECT_EVENT(obj_cube, Collision, 9) {
    self[gravity] = 0;
    self[vspeed] = 0;
    self[hspeed] = 0;
}
