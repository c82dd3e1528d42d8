// obj_bubble: an air bubble breathed out under water. It rises 5 pixels a step
// in a zig-zag about its start and bursts out of the water or on the ground.
#include "game/indices.h"
#include "world/game_api.h"

LWL_VAR(x);
LWL_VAR(y);
LWL_VAR(xstart);
LWL_VAR(hspeed);
LWL_VAR(vspeed);

LWL_FUNC(instance_destroy);
LWL_FUNC(place_meeting);

LWL_OBJECT_EVENT(obj_bubble, Create, 0) {
    self[vspeed] = -5;
    self[hspeed] = -2;
}

LWL_OBJECT_EVENT(obj_bubble, Step, 0) {
    if (self[x] < self[xstart] - 8) self[hspeed] = 5;
    else if (self[x] > self[xstart] + 8) self[hspeed] = -5;
    if (!(place_meeting(self[x], self[y], game_idx::obj_water) > 0.5)) instance_destroy();
    else if (place_meeting(self[x], self[y], game_idx::obj_ground) > 0.5) instance_destroy();
}
