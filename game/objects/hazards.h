// What the hazards and scenery of the planet rooms share: the hero-kill
// sequence's entry point and a `with` block over an object kind.
#pragma once
#include "world/game_api.h"
#include "world/with_iteration.h"

namespace game_hazards {

// The hero-kill sequence (respawn point, speed reset) the hazards run: the
// game's own (scripts/hero_kill.h) unless a test puts a recorder in its place
// to see which hazard asked for a kill and with what; null runs nothing.
using HeroKillFn = void (*)(const lwl::Value& rx, const lwl::Value& ry, bool reset_speed);
extern HeroKillFn g_HeroKill;
inline void HeroKill(const lwl::Value& rx, const lwl::Value& ry, bool reset_speed) {
    if (g_HeroKill != nullptr) g_HeroKill(rx, ry, reset_speed);
}

// Runs body with each instance of the object kind as self and the entering
// instance as other (a `with` block); frame names the calling event.
template <class Body>
void With(lwl::Instance self, int object, const char* frame, Body body) {
    CInstance* each = self;
    CInstance* entering = self;
    WithList list{};
    if (WithIterator_Begin(&list, &each, &entering, object) > 0) {
        do {
            lwl::Frame f(frame, each, self);
            body(lwl::Instance(each));
        } while (WithIterator_Next(&list, &each));
    }
    WithIterator_End(&list, &each, &entering);
}

}  // namespace game_hazards
