// Walking one object kind's own instances to run its event on each: the skip
// rule of every event phase, the walk over the kind's walk array, and the
// step walk of a compiled handler (EventWalk_Run), which the value wrapper
// also builds into a handler's walk form so that the handler's body runs in
// the walk's own loop instead of being called once per instance.
#pragma once
#include <cstddef>
#include <cstdint>

#include "script/vm/code.h"
#include "script/vm/game_value.h"
#include "script/vm/host.h"
#include "script/vm/runtime_error.h"
#include "world/events.h"
#include "world/instance.h"
#include "world/object_kinds.h"

// The skip rule of every phase: marked for deletion, deactivated, or made
// during the phase (its creation stamp above the phase's stamp).
// The two flags lie side by side and are tested in one load.
inline bool EventPhase_Skips(const CInstance* instance, uint64_t phaseStamp) {
    static_assert(offsetof(InstanceHot, i_deactivated) == offsetof(InstanceHot, i_marked) + 1);
    const InstanceHot& hot = instance->Hot();
    uint16_t gone;
    __builtin_memcpy(&gone, &hot.i_marked, sizeof gone);  // <cstring> would bring in a global index()
    return gone != 0 || hot.m_creationPass > phaseStamp;
}

// Hot parts lie in a row in creation order: a walk in that order loads the
// line some places after the current one's, found from its address alone
// (a wrong guess costs a load, never a different visit).
constexpr int32_t EVENT_PHASE_HOT_AHEAD = 8;
inline void EventPhase_PrefetchFollowing(const InstanceHot& hot) {
    __builtin_prefetch(reinterpret_cast<const char*>(&hot) + EVENT_PHASE_HOT_AHEAD * sizeof(InstanceHot));
}

// The slot of the kind's walk array at or after `from` that holds an
// instance (the slot count when none).
inline int32_t EventPhase_NextFilled(const CObject* object, int32_t from) {
    while (from < object->m_walkCount && object->m_pWalk[from] == nullptr) ++from;
    return from;
}

// Calls visit(instance, object) for each instance of `object`'s own list that
// passes the skip rule, in its order, through the kind's walk array (a
// pointer per node, read in a row instead of node after node), as a walk of
// the nodes goes: the next instance is settled before the current one is
// visited, so one added while the last is visited is not met, and one added
// earlier is. The caller holds an ObjectWalkGuard.
template <typename Visit>
void EventPhase_WalkKind(CObject* object, uint64_t phaseStamp, Visit&& visit) {
    for (int32_t at = 0;;) {
        at = EventPhase_NextFilled(object, at);
        if (at >= object->m_walkCount) break;
        const int32_t next = EventPhase_NextFilled(object, at + 1);
        const bool last = next >= object->m_walkCount;
        // The visit is short: load the hot line of the instance made some
        // places after this one, which is mostly the one visited then.
        CInstance* instance = object->m_pWalk[at];
        EventPhase_PrefetchFollowing(instance->Hot());
        if (!EventPhase_Skips(instance, phaseStamp)) visit(instance, object);
        if (last) break;
        at = next;
    }
}

// One kind's own event run over its walk with a compiled handler that may be
// called straight. What is the same for every instance is settled once by
// the caller: the event, the depth (one more than the walk's throughout, as
// during each performance), and the frame the handler runs in.
struct CompiledWalk {
    CObject* object;
    CEvent* event;
    int32_t kind;
    int32_t sub;
    int32_t objectIndex;
    int32_t depth;  // the walk's own depth
    uint64_t stamp;
    lwl::SharedFrame* frame;
};

// An instance the handler cannot run on straight: one that has left the
// kind, or a pending room change, goes through Perform_Event at the walk's
// own depth; else (the profiler on, or no compiled handler) the event runs
// through CEvent::Execute.
void EventWalk_VisitElse(CompiledWalk& walk, CInstance* instance);

// Runs body(instance) for each instance of the walk, as a performance of the
// kind's event would run the handler: its event current, the relative and
// error flags cleared, and (framed) the walk's frame entered with the
// instance as self and other. The current event and the flags are put back
// by the caller once the walk ends. The caller has checked that the profiler
// is off: it is only switched on at a frame's start.
template <bool Framed, typename Body>
[[gnu::always_inline]] inline void EventWalk_Run(CompiledWalk& walk, Body&& body) {
    // Held in locals: the stores into the globals below could otherwise be
    // taken to change the walk's fields, which would be loaded again for
    // every instance.
    CObject* const object = walk.object;
    const int32_t objectIndex = walk.objectIndex, kind = walk.kind, sub = walk.sub;
    lwl::SharedFrame* const frame = walk.frame;
    EventPhase_WalkKind(object, walk.stamp, [&](CInstance* i, CObject*) {
        if (New_Room == -1 && i->m_pObject() == object) [[likely]] {
            g_CurrentEvent.m_object = objectIndex;
            g_CurrentEvent.m_type = kind;
            g_CurrentEvent.m_number = sub;
            Code_SetArgumentRelative(0);
            g_Error.flag = false;
            if constexpr (Framed) frame->Enter(i, i);
            body(i);
        } else {
            EventWalk_VisitElse(walk, i);
        }
    });
}
