// The weight: sinks 104 pixels below its start at 2 pixels a step, climbs back
// at 2 and from then on drops at 4 and climbs at 2, for ever.
#include "world/game_api.h"

LWL_VAR(direction);
LWL_VAR(speed);
LWL_VAR(y);
LWL_VAR(ystart);

LWL_OBJECT_EVENT(obj_weight, Create, 0) {
    self[direction] = 270;
    self[speed] = 2;
}

LWL_OBJECT_EVENT(obj_weight, Step, 0) {
    if (self[ystart] < self[y] - 104) {
        self[direction] = 90;
        self[speed] = 2;
    } else if (self[y] < self[ystart]) {
        self[direction] = 270;
        self[speed] = 4;
    }
}
