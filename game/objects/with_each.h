// The game's `with` block: runs the body once for each active instance the
// target designates (an object kind with its descendants, or one instance
// id), that instance as self and the entering instance as other, in the
// engine's `with` order. `where` names the calling event for the call stack.
// A body that answers a bool ends the walk early by answering false.
#pragma once
#include <cstdint>
#include <type_traits>

#include "world/game_api.h"
#include "world/with_iteration.h"

namespace game_objects {

template <class Body>
void WithEach(const char* where, lwl::Instance self, int32_t target, Body body) {
    CInstance* entering = self;
    CInstance* each = entering;
    CInstance* saved = entering;
    WithList list{};
    if (WithIterator_Begin(&list, &each, &saved, target) > 0) {
        do {
            lwl::Frame frame(where, each, entering);
            if constexpr (std::is_same_v<std::invoke_result_t<Body&, lwl::Instance>, bool>) {
                if (!body(lwl::Instance(each))) break;
            } else {
                body(lwl::Instance(each));
            }
        } while (WithIterator_Next(&list, &each));
    }
    WithIterator_End(&list, &each, &saved);
}

}  // namespace game_objects
