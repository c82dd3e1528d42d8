// A `with` block for object handlers: runs the body once for each instance of
// an object kind (or the instance an id names), with that instance as self and
// the entering instance as other, as the built-ins see them.
#pragma once
#include "world/game_api.h"
#include "world/with_iteration.h"

namespace game_objects {

template <class Body>
void WithEach(const char* code, lwl::Instance self, int32_t target, Body body) {
    CInstance* each = self;
    CInstance* entering = self;
    WithList list{};
    if (WithIterator_Begin(&list, &each, &entering, target) > 0) {
        do {
            lwl::Frame frame(code, each, self);
            body(lwl::Instance(each));
        } while (WithIterator_Next(&list, &each));
    }
    WithIterator_End(&list, &each, &entering);
}

}  // namespace game_objects
