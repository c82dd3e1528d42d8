// Event records, the inherited lookup and the dispatch of events to instances.
#include "world/events.h"

#include <cstring>

#include "world/instance_lists.h"
#include "world/instance.h"
#include "script/value/rvalue.h"
#include "world/object_kinds.h"
#include "gamedata/scripts.h"
#include "gamedata/timelines.h"
#include "script/vm/host.h"
#include "script/vm/code.h"
#include "script/vm/runtime_error.h"

// Finds the event that an object kind declares or inherits and runs it with the current-event
// globals describing it. PerformEvent first filters on the error flag or a pending room change,
// then takes the same path as PerformEventAsync: Event_FindInherited for the lookup, PerformFound
// for the depth count and the globals. Perform_Event and Perform_Event_All feed PerformEvent with
// each instance's own kind. Timeline moments set and restore the same globals themselves, without
// the lookup or the depth count.
int32_t PerformEvent_Depth = 0;

namespace events_detail {

// Longest parent chain walked: a cycle in bad game data must not hang.
constexpr int32_t kMaxChain = 65536;


// The event of (kind, sub) declared by `object` or one of its ancestors.
CEvent* FindInChain(int32_t object, int32_t kind, int32_t sub, int32_t* found) {
    if (kind >= 0 && kind < OBJECT_EVENT_KINDS && sub >= 0) {
        // Valid arguments: the slots are read straight (this runs for every
        // instance in several phases of every step).
        CObject* o = nullptr;
        for (int32_t steps = 0, index = object; steps < kMaxChain && index >= 0 && (o = Object_Get(index)) != nullptr;
             ++steps, index = o->m_parentIndex) {
            const ObjectEventSlots& slots = o->m_events[kind];
            // A sub-kind past the end of this object's slots means no event here, and the walk
            // goes on to the parent.
            CEvent* event = sub < slots.m_count ? slots.m_pSlots[sub] : nullptr;
            // An event without code does not count as found, so it cannot hide one inherited from
            // further up.
            if (event != nullptr && event->m_pCode != nullptr) {
                *found = index;
                return event;
            }
        }
        return nullptr;
    }
    // Bad arguments: the event lookup reports them.
    int32_t index = object;
    for (int32_t steps = 0; steps < kMaxChain && index >= 0 && Object_Exists(index); ++steps) {
        CEvent* event = Object_GetEvent(Object_Get(index), kind, sub);
        if (event != nullptr) {
            *found = index;
            return event;
        }
        index = Object_Get(index)->m_parentIndex;
    }
    return nullptr;
}

bool RoomChangePending() { return New_Room != -1; }

// Runs the event with the current-event globals set, under the depth guard.
void PerformFound(CEvent* event, int32_t found, CInstance* self, CInstance* other, int32_t kind, int32_t sub) {
    const int32_t old = PerformEvent_Depth;
    // Raised before the limit is tested, so both branches end in the same decrement below.
    PerformEvent_Depth = old + 1;
    if (old >= PERFORM_EVENT_MAX_DEPTH) {
        Error_ShowRuntime("PerformEvent recursion depth failure - check for infinite loops, check objects for parenting",
                          true);
    } else {
        const CurrentEvent saved = g_CurrentEvent;
        // The object that declares the event, not the instance's kind: if kind 7 inherits it from
        // 3, this is 3.
        g_CurrentEvent.m_object = found;
        g_CurrentEvent.m_type = kind;
        g_CurrentEvent.m_number = sub;
        event->Execute(self, other);
        g_CurrentEvent.m_object = saved.m_object;
        g_CurrentEvent.m_type = saved.m_type;
        g_CurrentEvent.m_number = saved.m_number;
    }
    // Lowers the current value instead of writing old back, so whatever ran inside must leave the
    // count as it found it.
    PerformEvent_Depth = PerformEvent_Depth - 1;
}

void PerformAsync(CInstance* self, CInstance* other, int32_t object, int32_t kind, int32_t sub) {
    int32_t found = object;
    CEvent* event = Event_FindInherited(object, kind, sub, &found);
    if (event == nullptr) return;
    PerformFound(event, found, self, other, kind, sub);
}

}  // namespace events_detail

// ---- CEvent ----

// ---- Lookup and dispatch ----

CEvent* Event_FindInherited(int32_t objectIndex, int32_t kind, int32_t sub, int32_t* found) {
    *found = objectIndex;
    CEvent* event = events_detail::FindInChain(objectIndex, kind, sub, found);
    if (event != nullptr) return event;
    if (kind != EVENT_COLLISION || !Object_Exists(sub)) return nullptr;
    // Collision events also match the ancestors of the other object kind.
    int32_t ancestor = Object_Get(sub)->m_parentIndex;
    // The whole chain of the first kind is tried for one other kind before moving to that one's
    // parent. With 5 (parent 2) against 9 (parent 4) the order is 5/9, 2/9, 5/4, 2/4.
    for (int32_t steps = 0; steps < events_detail::kMaxChain && ancestor >= 0 && Object_Exists(ancestor); ++steps) {
        event = events_detail::FindInChain(objectIndex, kind, ancestor, found);
        if (event != nullptr) return event;
        ancestor = Object_Get(ancestor)->m_parentIndex;
    }
    return nullptr;
}

void PerformEvent(CInstance* self, CInstance* other, int32_t objectIndex, int32_t kind, int32_t sub) {
    // Cleanup ignores a pending room change; only a raised error flag stops it.
    if (kind == EVENT_CLEANUP) {
        if (g_Error.flag) return;
    } else if (events_detail::RoomChangePending()) {
        // During a room change a null self counts as not persistent, and even a persistent
        // instance gets just the kinds below, so its collision events are dropped.
        const bool persistent = (self != nullptr && self->i_persistent) || g_WorldRoomHooks.roomPersistent();
        const bool kindRuns = kind == EVENT_CREATE || kind == EVENT_DESTROY || kind == EVENT_ALARM ||
                              kind == EVENT_OTHER || kind == EVENT_PRECREATE;
        if (!persistent || !kindRuns) return;
    }
    events_detail::PerformAsync(self, other, objectIndex, kind, sub);
}

// Skips the error and room change tests of PerformEvent.
void PerformEventAsync(CInstance* self, CInstance* other, int32_t objectIndex, int32_t kind, int32_t sub) {
    events_detail::PerformAsync(self, other, objectIndex, kind, sub);
}

void Perform_Event(CInstance* self, CInstance* other, int32_t kind, int32_t sub) {
    if (self == nullptr) return;
    PerformEvent(self, other, self->i_objindex, kind, sub);
}

void Perform_Event_All(int32_t kind, int32_t sub) {
    if (events_detail::RoomChangePending() || g_RunInstances == nullptr) return;
    CInstance* next = nullptr;
    for (CInstance* i = g_RunInstances->m_pActiveFirst; i != nullptr; i = next) {
        next = i->m_pNext();  // the instance may leave the list during its event
        if (i->i_marked() || i->i_deactivated()) continue;
        // Tests the room change again for each instance, so one requested midway filters the rest
        // of the walk.
        PerformEvent(i, i, i->i_objindex, kind, sub);
    }
}

void TimeLine_PerformMoment(CInstance* self, CInstance* other, int32_t timeline, int32_t moment) {
    if (events_detail::RoomChangePending()) return;
    CTimeLine* line = TimeLine_Get(timeline);
    if (line == nullptr) return;
    const intptr_t action = TimeLine_GetMomentEvent(line, moment);
    if (action == 0) return;
    const CurrentEvent saved = g_CurrentEvent;
    g_CurrentEvent.m_object = timeline;
    g_CurrentEvent.m_type = EVENT_TYPE_TIMELINE;
    // Holds the moment's time, not its index in the timeline.
    g_CurrentEvent.m_number = TimeLine_GetMomentTime(line, moment);
    // The low bit tells the two forms apart: an odd value is a script index shifted left by one
    // (13 is script 6), an even one a CEvent pointer, which its alignment keeps even.
    if ((action & 1) != 0) {
        RValue scratch = RValue_MakeUndefined();
        Script_Execute(static_cast<int32_t>(action >> 1), self, other, 0, &scratch, nullptr);
        RValue_Release(&scratch);
    } else {
        reinterpret_cast<CEvent*>(action)->Execute(self, other);
    }
    g_CurrentEvent.m_object = saved.m_object;
    g_CurrentEvent.m_type = saved.m_type;
    g_CurrentEvent.m_number = saved.m_number;
}
