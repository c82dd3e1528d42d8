// The conveyor block: once placed moving, it turns back at 4 pixels a step
// whenever it is more than 48 pixels past its starting x.
#include "world/game_api.h"

LWL_VAR(x);
LWL_VAR(xstart);
LWL_VAR(hspeed);

LWL_OBJECT_EVENT(obj_conveyer_block, Step, 0) {
    if (self[x] > self[xstart] + 48) self[hspeed] = -4;
    if (self[x] < self[xstart] - 48) self[hspeed] = 4;
}
