// The pipe connector: a pipe piece of the matching orientation that touches it
// is snapped beside it and the connector turns on for good (`active`), which
// opens a black door or starts a machine with its `num`. A cracked rock over
// the connector keeps pipes out until it is broken.
#include "game/indices.h"
#include "world/game_api.h"

LWL_VAR(active);
LWL_VAR(x);
LWL_VAR(y);
LWL_VAR(image_angle);
LWL_VAR(image_index);
LWL_FUNC(place_meeting);

LWL_OBJECT_EVENT(obj_pipe_connector, Create, 0) { self[active] = 0; }

LWL_OBJECT_EVENT(obj_pipe_connector, Collision, 31) {
    if (place_meeting(self[x], self[y], game_idx::obj_cracked_rock) > 0.5) return;
    struct Fit {
        int piece, angle, dx, dy;
    };
    static constexpr Fit kFits[] = {{0, 0, 0, 16}, {0, 180, -16, -32}, {1, 90, 16, -16}, {1, 270, -32, 0}};
    for (const Fit& f : kFits)
        if (other[image_index] == f.piece && self[image_angle] == f.angle) {
            other[x] = self[x] + f.dx;
            other[y] = self[y] + f.dy;
            self[active] = 1;
        }
}
