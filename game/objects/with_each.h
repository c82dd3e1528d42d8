// A `with` block for object handlers: runs the body once for each instance of
// an object kind (or the instance an id names), with that instance as self and
// the entering instance as other, as the built-ins see them.
#pragma once
#include "world/game_api.h"
#include "world/game_with.h"

namespace game_objects {

template <class Body>
void WithEach(const char* code, lwl::Instance self, int32_t target, Body body) {
    lwl::With(self, target, code, body);
}

}  // namespace game_objects
