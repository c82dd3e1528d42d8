// A `with` block for compiled game code: runs body once for each active
// instance the target designates (an object kind with its descendants, or one
// instance id), that instance as self and the caller as other, in the order
// the engine's `with` walks them. frameName names the calling event for the
// call stack.
#pragma once
#include <cstdint>
#include "world/game_api.h"
#include "world/with_iteration.h"

namespace lwl {

template <class Body>
void With(Instance self, int32_t target, const char* frameName, Body body) {
    CInstance* each = self;
    CInstance* entering = self;
    WithList list{};
    if (WithIterator_Begin(&list, &each, &entering, target) > 0) {
        do {
            Frame frame(frameName, each, self);
            body(Instance(each));
        } while (WithIterator_Next(&list, &each));
    }
    WithIterator_End(&list, &each, &entering);
}

}  // namespace lwl
