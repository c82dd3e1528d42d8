// Wrapper fixture C: built-in variables named through `global`: game-wide
// ones read and written, an instance's own and a read-only one reported.
#include "world/game_api.h"

namespace api_fixture_c {

LWL_REGISTRATION_SET(api_fixture_c);
LWL_NAME_COUNTS(0, 1);

LWL_VAR(hp);
LWL_VAR(room);  // game-wide built-ins
LWL_VAR(fps);
LWL_VAR(x);  // an instance's built-in

LWL_OBJECT_EVENT(obj_hero, Create, 0) {
    self[hp] = global[room];
    global[room] = global[room] + 2;
    self[hp] += global[fps];
}

LWL_OBJECT_EVENT(obj_hero, Step, 0) { self[hp] = global[x]; }
LWL_OBJECT_EVENT(obj_hero, Step, 1) { global[x] = 3; }
LWL_OBJECT_EVENT(obj_hero, Step, 2) { global[fps] = 5; }

}  // namespace api_fixture_c
