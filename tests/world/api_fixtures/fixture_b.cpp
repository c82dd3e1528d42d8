// Wrapper fixture B: the same object name as fixture A with other code, in a
// registration set of its own, linked into the same test program.
#include "world/game_api.h"

namespace api_fixture_b {

LWL_REGISTRATION_SET(api_fixture_b);
LWL_NAME_COUNTS(0, 1);

LWL_VAR(hp);

LWL_OBJECT_EVENT(obj_hero, Create, 0) {
    self[hp] = -1;
    --self[hp];
}

}  // namespace api_fixture_b
