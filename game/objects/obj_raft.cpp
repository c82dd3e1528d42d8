// obj_raft: the Inflatable Raft. It falls, floats up through water and rests
// at its surface, stops on the ground, burns in fire and lava, and slides
// before a fan.
#include "fan_push.h"
#include "game/indices.h"
#include "world/game_api.h"

LWL_VAR(x);
LWL_VAR(y);
LWL_VAR(speed);
LWL_VAR(hspeed);
LWL_VAR(vspeed);
LWL_VAR(gravity);
LWL_VAR(gravity_direction);
LWL_VAR(depth);
LWL_VAR(image_index);
LWL_VAR(room);

LWL_FUNC(instance_destroy);
LWL_FUNC(instance_exists);
LWL_FUNC(place_meeting);
LWL_FUNC(move_contact_all);

LWL_OBJECT_EVENT(obj_raft, Create, 0) {
    self[gravity_direction] = 270;
    self[gravity] = 0.5;
    if (self[room] == game_idx::rm_planet_4) self[depth] = -104;
}

LWL_OBJECT_EVENT(obj_raft, Step, 0) {
    const bool below = place_meeting(self[x], self[y] + 5, game_idx::obj_water) > 0.5;
    const bool inside = place_meeting(self[x], self[y], game_idx::obj_water) > 0.5;
    if (!inside && below) {
        self[vspeed] = 0;
        self[hspeed] = 0;
        self[gravity] = 0;
        move_contact_all(270, 9);
    } else if (below) {
        self[gravity] = 0.2;
        self[gravity_direction] = 90;
    } else if (!(place_meeting(self[x], self[y] + 5, game_idx::obj_ground) > 0.5)) {
        self[gravity_direction] = 270;
        self[gravity] = 0.2;
    }
    // Past 3 either way the speed is cut back to 2.
    if (self[vspeed] > 3) self[vspeed] = 2;
    else if (self[vspeed] < -3) self[vspeed] = -2;
    game_objects::FanDrift(self, 0, 128, 2);
}

// A rising raft stops under the hero.
LWL_OBJECT_EVENT(obj_raft, Step, 2) {
    if (self[vspeed] < 0 && place_meeting(self[x], self[y] - 8, game_idx::obj_hero) > 0.5) self[speed] = 0;
}

LWL_OBJECT_EVENT(obj_raft, Collision, 73) { instance_destroy(); }

LWL_OBJECT_EVENT(obj_raft, Collision, 12) { instance_destroy(); }

LWL_OBJECT_EVENT(obj_raft, Collision, 9) {
    self[gravity] = 0;
    self[vspeed] = 0;
    self[hspeed] = 0;
    if (other[y] > self[y]) self[y] -= 2;
}
