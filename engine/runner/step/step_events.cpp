// The step, alarm, timeline and motion phases of the game step.
#include "runner/step/step_events.h"

#include "base/profiler.h"
#include "room/room.h"
#include "motion/motion_step.h"
#include "gamedata/general_info.h"
#include "world/instance_motion.h"
#include "world/game_state.h"
#include "script/vm/code.h"
#include "script/vm/compiled_game.h"
#include "script/vm/host.h"
#include "gamedata/event_record.h"
#include "gamedata/timelines.h"
#include "world/events.h"
#include "script/vm/game_value.h"
#include "script/vm/runtime_error.h"

namespace step_events_detail {

// Index of the first moment at time t or later (the count when none).
int32_t FirstMomentFrom(const CTimeLine* line, float t) {
    int32_t lo = 0, hi = line->m_momentCount;
    while (lo < hi) {
        const int32_t mid = lo + (hi - lo) / 2;
        if (static_cast<float>(line->m_pTimes[mid]) < t) lo = mid + 1;
        else hi = mid;
    }
    return lo;
}

// Index of the last moment at time t or earlier (-1 when none).
int32_t LastMomentUpTo(const CTimeLine* line, float t) {
    int32_t lo = 0, hi = line->m_momentCount;
    while (lo < hi) {
        const int32_t mid = lo + (hi - lo) / 2;
        if (static_cast<float>(line->m_pTimes[mid]) <= t) lo = mid + 1;
        else hi = mid;
    }
    return lo - 1;
}

// The compiled handler of `code` that may be called straight, else null.
inline TCompiledEventFunction DirectHandler(const CCode* code) {
    const CompiledCodeEntry* compiled = code->m_pCompiled;
    return compiled != nullptr && (code->m_kind == CODE_KIND_CODE || code->m_kind == CODE_KIND_EXPRESSION)
               ? compiled->pEvent
               : nullptr;
}

// Runs an object kind's own event with the instance as self and other. A
// compiled handler is called straight, as CEvent::Execute and Code_Execute
// would call it (the relative flag cleared and put back, the error flag
// cleared; such a handler gives no result): the calls between are the most
// of a step event's cost over many instances.
[[gnu::always_inline]] inline void RunOwnEvent(CEvent* event, CInstance* instance) {
    const TCompiledEventFunction direct = DirectHandler(event->m_pCode);
    if (direct != nullptr && !g_ProfilerActive) {
        const bool relative = Code_GetArgumentRelative();
        Code_SetArgumentRelative(0);
        g_Error.flag = false;
        direct(instance, instance);
        Code_SetArgumentRelative(relative ? 1 : 0);
        return;
    }
    event->Execute(instance, instance);
}

// EventPhase_Perform, inlined into the walks of the step and alarm phases
// (a call less for each instance they visit).
[[gnu::always_inline]] inline void PerformListed(CInstance* instance, CObject* object, int32_t kind, int32_t sub) {
    if (New_Room == -1 && instance->m_pObject() == object && PerformEvent_Depth < PERFORM_EVENT_MAX_DEPTH) {
        const ObjectEventSlots& slots = object->m_events[kind];
        CEvent* event = sub < slots.m_count ? slots.m_pSlots[sub] : nullptr;
        if (event != nullptr && event->m_pCode != nullptr) {
            ++PerformEvent_Depth;
            const CurrentEvent saved = g_CurrentEvent;
            g_CurrentEvent.m_object = object->m_index;
            g_CurrentEvent.m_type = kind;
            g_CurrentEvent.m_number = sub;
            RunOwnEvent(event, instance);
            g_CurrentEvent.m_object = saved.m_object;
            g_CurrentEvent.m_type = saved.m_type;
            g_CurrentEvent.m_number = saved.m_number;
            --PerformEvent_Depth;
            return;
        }
    }
    Perform_Event(instance, instance, kind, sub);
}

// The compiled handler of `code` without its frame, where it has that form
// and may be called straight; else null.
inline TCompiledEventFunction InFrameHandler(const CCode* code) {
    return DirectHandler(code) != nullptr ? code->m_pCompiled->pEventInFrame : nullptr;
}

// Performs the kind's own (kind, sub) event on each instance of its walk, as
// PerformListed would on each, with what is the same for all of them settled
// once: the event and whether its compiled handler can be called straight,
// the depth guard (the depth is one more than the walk's throughout, as
// during each performance), and the current event and the relative flag put
// back once at the end instead of after each call (nothing between two calls
// reads them, and nested events put back their own). A handler that has a
// walk form runs its body in that form's loop; one that has a frameless form
// is called in one frame made for the walk, left around anything else. An
// instance that has left the kind, or a pending room change, goes through
// Perform_Event at the walk's own depth.
void PerformOwnInWalk(CObject* object, int32_t kind, int32_t sub, uint64_t stamp) {
    const ObjectEventSlots& slots = object->m_events[kind];
    CEvent* event = sub < slots.m_count ? slots.m_pSlots[sub] : nullptr;
    const int32_t depth = PerformEvent_Depth;
    if (event == nullptr || event->m_pCode == nullptr || depth >= PERFORM_EVENT_MAX_DEPTH) {
        EventPhase_WalkKind(object, stamp, [kind, sub](CInstance* i, CObject*) { Perform_Event(i, i, kind, sub); });
        return;
    }
    const TCompiledEventFunction direct = DirectHandler(event->m_pCode);
    const TCompiledEventFunction inFrame = InFrameHandler(event->m_pCode);
    const TCompiledWalkFunction walkForm = inFrame != nullptr ? event->m_pCode->m_pCompiled->pEventWalk : nullptr;
    const CurrentEvent saved = g_CurrentEvent;
    const bool relative = Code_GetArgumentRelative();
    PerformEvent_Depth = depth + 1;
    lwl::SharedFrame frame(inFrame != nullptr ? event->m_pCode->m_pCompiled->pName : nullptr);
    CompiledWalk walk{object, event, kind, sub, object->m_index, depth, stamp, &frame};
    if (direct == nullptr || g_ProfilerActive) {
        // Every event through Execute (which profiles it).
        EventPhase_WalkKind(object, stamp, [&walk](CInstance* i, CObject*) { EventWalk_VisitElse(walk, i); });
    } else if (walkForm != nullptr) {
        walkForm(walk);
    } else if (inFrame != nullptr) {
        EventWalk_Run<true>(walk, [inFrame](CInstance* i) { inFrame(i, i); });
    } else {
        EventWalk_Run<false>(walk, [direct](CInstance* i) { direct(i, i); });
    }
    frame.Leave();
    PerformEvent_Depth = depth;
    g_CurrentEvent.m_object = saved.m_object;
    g_CurrentEvent.m_type = saved.m_type;
    g_CurrentEvent.m_number = saved.m_number;
    Code_SetArgumentRelative(relative ? 1 : 0);
}

}  // namespace step_events_detail

void EventPhase_Perform(CInstance* instance, CObject* object, int32_t kind, int32_t sub) {
    step_events_detail::PerformListed(instance, object, kind, sub);
}

void Run_StepEvents(int32_t sub) {
    const bool profiled = g_ProfilerActive;
    if (profiled) Profiler::Push(PROFILE_KIND_RUNNER, PROFILE_HandleStep);
    const uint64_t stamp = EventPhase_Begin();
    EventPhase_ForEachListedKind(EVENT_STEP, sub, [sub, stamp](CObject* object) {
        step_events_detail::PerformOwnInWalk(object, EVENT_STEP, sub, stamp);
    });
    if (profiled) Profiler::Pop();
}

void Run_AlarmEvents() {
    const bool profiled = g_ProfilerActive;
    if (profiled) Profiler::Push(PROFILE_KIND_RUNNER, PROFILE_HandleAlarm);
    const uint64_t stamp = EventPhase_Begin();
    for (int32_t n = 0; n < INSTANCE_ALARM_COUNT; ++n) {
        EventPhase_ForEachListed(EVENT_ALARM, n, stamp, [n](CInstance* i, CObject* o) {
            if (i->i_timer[n] >= 0) --i->i_timer[n];
            if (i->i_timer[n] == 0) step_events_detail::PerformListed(i, o, EVENT_ALARM, n);
        });
    }
    if (profiled) Profiler::Pop();
}

void Run_TimelineStep(CInstance* instance) {
    using namespace step_events_detail;
    CTimeLine* line = TimeLine_Get(instance->i_timelineindex);
    if (line == nullptr || line->m_momentCount < 1) return;
    const int32_t timeline = instance->i_timelineindex;
    const float p = instance->i_timelineposition;
    const float s = instance->i_timelinespeed;
    float next = p + s;
    if (s == 0.0f) {
        next = p;
        const int32_t end = FirstMomentFrom(line, p);
        for (int32_t m = FirstMomentFrom(line, instance->m_timelinePrevious); m < end; ++m)
            TimeLine_PerformMoment(instance, instance, timeline, m);
    } else if (s > 0.0f) {
        const int32_t end = FirstMomentFrom(line, next);
        for (int32_t m = FirstMomentFrom(line, p); m < end; ++m) TimeLine_PerformMoment(instance, instance, timeline, m);
    } else {
        const int32_t end = LastMomentUpTo(line, next);
        for (int32_t m = LastMomentUpTo(line, p); m > end; --m) TimeLine_PerformMoment(instance, instance, timeline, m);
    }
    // A moment that set the position keeps its value.
    if (instance->i_timelineposition == p) instance->i_timelineposition = next;
    instance->m_timelinePrevious = p;
    if (instance->i_timelineloop) {
        // The moments may have removed every moment of the timeline.
        const int32_t count = line->m_momentCount;
        if (count > 0) {
            const float last = static_cast<float>(line->m_pTimes[count - 1]);
            if (s >= 0.0f && instance->i_timelineposition > last) instance->i_timelineposition = 0.0f;
            else if (s < 0.0f && instance->i_timelineposition < 0.0f) instance->i_timelineposition = last;
        }
    }
}

void Run_TimelineEvents() {
    const uint64_t stamp = EventPhase_Begin();
    if (g_RunRoom == nullptr) return;
    CInstance* next = nullptr;
    for (CInstance* i = g_RunRoom->m_pActiveFirst; i != nullptr; i = next) {
        next = i->m_pNext();
        if (EventPhase_Skips(i, stamp) || !i->Hot().i_timelinerunning || i->i_timelineindex < 0) continue;
        Run_TimelineStep(i);
    }
}

bool Run_Motion(bool anyInstanceOnPath) {
    if (g_RunRoom == nullptr) return false;
    if (g_RunRoom->m_pPhysicsWorld != nullptr) {
        const int32_t steps = g_GeneralInfo.newFormat ? static_cast<int32_t>(g_RunnerGlobals.m_frameTimer.GetFPS())
                                                      : g_RunRoom->m_speed;
        const bool profiled = g_ProfilerActive;
        if (profiled) Profiler::Push(PROFILE_KIND_RUNNER, PROFILE_PhysicsWorldUpdate);
        PhysicsWorld_Update(g_RunRoom->m_pPhysicsWorld, steps, anyInstanceOnPath);
        if (profiled) Profiler::Pop();
        return true;
    }
    const bool profiled = g_ProfilerActive;
    if (profiled) Profiler::Push(PROFILE_KIND_RUNNER, PROFILE_HandleInstanceMovement);
    const uint64_t stamp = EventPhase_Begin();
    // Only the instances' hot parts are read, in a row (see GameStep).
    EventPhase_WalkLinks(g_RunRoom->m_pActiveFirst, [stamp](CInstance* i, InstanceHot& hot) { CInstance_MotionStep(i, hot, stamp); });
    if (profiled) Profiler::Pop();
    return false;
}

void Run_EmptyPhase() {}
