// The step event phases: begin-step, step and end-step events, the alarms,
// the timelines and the motion phase (or the physics world's step in a room
// that has one). Every phase walks the per-event object lists and, for each
// listed object kind, its own instances from head to tail, skipping the
// instances that are marked for deletion, deactivated, or were created during
// the phase (their creation stamp is above the phase's stamp).
#pragma once
#include <cstdint>

#include "world/instance.h"
#include "world/event_tables.h"
#include "world/object_kinds.h"
#include "world/events.h"
#include "world/event_walk.h"

// The event phase counter: each phase reads it and stores the value plus one;
// every instance records its value when made (its creation stamp).
inline uint64_t& EventPhaseCounter = EventPassNumber;

// Starts a phase: answers the counter's value and advances it.
inline uint64_t EventPhase_Begin() { return EventPhaseCounter++; }

// Calls visit(instance) for each instance of the list that starts at
// `first`, following the links; the next instance is settled before the
// current one is visited, so one linked in after it during the visit is not
// met. Instances made one after another lie one pool slot apart: the walk
// guesses the next instance is the slot after the current one and checks
// the guess against the link, so the processor goes on with the guessed
// address (a predicted branch) instead of waiting for each link to load
// before it can reach the next line. A wrong guess costs a mispredicted
// branch, never a different visit. The visit is given the instance's hot
// part too: the next slot's hot part is the one after the current one's, so
// it is not worked out again from the record's address.
template <typename Visit>
inline void EventPhase_WalkLinks(CInstance* first, Visit&& visit) {
    constexpr uintptr_t kSlot = InstancePool_SlotSize(sizeof(CInstance));
    if (first == nullptr) return;
    InstanceHot* hot = &first->Hot();
    for (CInstance* i = first;;) {
        EventPhase_PrefetchFollowing(*hot);
        CInstance* const next = hot->m_pNext;
        visit(i, *hot);
        if (next == nullptr) break;
        if (reinterpret_cast<uintptr_t>(next) - reinterpret_cast<uintptr_t>(i) == kSlot) [[likely]] {
            // The next address made from the current one alone: hidden from
            // the compiler, which would otherwise take the loaded link that
            // it knows is equal.
            auto guess = reinterpret_cast<uintptr_t>(i);
            __asm__("" : "+r"(guess));
            i = reinterpret_cast<CInstance*>(guess + kSlot);
#ifdef ZIVUZO_INSTANCE_POOL_PLAIN
            hot = &i->Hot();
#else
            ++hot;
#endif
        } else {
            i = next;
            hot = &i->Hot();
        }
    }
}

// Calls walkKind(object) for each existing object kind listed for (kind,
// sub), in the list's order, its walk array tidied first and guarded while
// walkKind runs.
template <typename WalkKind>
void EventPhase_ForEachListedKind(int32_t kind, int32_t sub, WalkKind&& walkKind) {
    if (kind < 0 || kind >= EVENT_KIND_COUNT || sub < 0 || sub >= EVENT_LIST_SUBKINDS) return;
    const EventObjectList& list = EventObjectLists[kind][sub];
    for (int32_t k = 0; k < list.m_count; ++k) {
        CObject* object = Object_Get(list.m_pObjects[k]);
        if (object == nullptr) continue;
        Object_TidyWalk(object);
        const ObjectWalkGuard guard;
        walkKind(object);
    }
}

// Calls visit(instance, object) for each instance of the objects listed for
// (kind, sub) that passes the skip rule, each kind's own list walked in its
// order (EventPhase_WalkKind).
template <typename Visit>
void EventPhase_ForEachListed(int32_t kind, int32_t sub, uint64_t phaseStamp, Visit&& visit) {
    EventPhase_ForEachListedKind(kind, sub, [&](CObject* object) { EventPhase_WalkKind(object, phaseStamp, visit); });
}

// Performs (kind, sub) on an instance of `object`'s own list with the
// instance as self and other, as Perform_Event does. When the object kind
// declares the event itself and no room change is pending, the event runs
// straight from the kind's slot (the lookup through the parent chain is the
// dear part of a phase over many instances); otherwise through Perform_Event.
void EventPhase_Perform(CInstance* instance, CObject* object, int32_t kind, int32_t sub);

// Step events of one sub-kind: 0 step, 1 begin step, 2 end step.
void Run_StepEvents(int32_t sub);
// Counts the alarms down and fires those that reach 0.
void Run_AlarmEvents();
// Advances the running timelines of the room's active instances.
void Run_TimelineEvents();
// Moves the instances (friction, gravity, path, speed); in a room with a
// physics world steps the world instead and answers true.
bool Run_Motion(bool anyInstanceOnPath);
// The phase between the keyboard and the mouse events; does nothing.
void Run_EmptyPhase();

// One instance's timeline step (exposed for tests): the moments between the
// old and the new position run, then the position moves on.
void Run_TimelineStep(CInstance* instance);
