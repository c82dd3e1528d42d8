// rm_space (room 2): the hub. Each planet button (obj_planets) is its planet
// by image_index (0 to 4 for planets 1 to 5; its Create keeps the frame
// still and decides the lock in Alarm 0); three instances get a drawing
// depth of their own. The room places the sun (the statistics button) at 500
// of the 640-wide layout: right of the boss's remark box, which the hub shows
// at the bottom centre on entry, at every landscape width down to 1024.
#include "world/game_api.h"

LWL_VAR(image_index);
LWL_VAR(depth);

LWL_INSTANCE_CREATE(rm_space, 607) { self[image_index] = 4; }  // planet 5, rm_planet_5
LWL_INSTANCE_CREATE(rm_space, 608) { self[image_index] = 3; }  // planet 4, rm_planet_4
LWL_INSTANCE_CREATE(rm_space, 609) { self[image_index] = 2; }  // planet 3, rm_planet_3
LWL_INSTANCE_CREATE(rm_space, 610) {                            // planet 2, rm_planet_2
    self[image_index] = 1;
    self[depth] = -1;
}
LWL_INSTANCE_CREATE(rm_space, 611) { self[image_index] = 0; }  // planet 1, rm_planet_1
LWL_INSTANCE_CREATE(rm_space, 612) { self[depth] = -2; }
LWL_INSTANCE_CREATE(rm_space, 613) { self[depth] = -1; }
