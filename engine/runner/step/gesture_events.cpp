// Gesture events (kind 13) on instances: targets are the instances under a
// point with a handler; each event goes to its live targets and, as the
// global form (sub-kind + 64), to every instance with a handler, with
// event_data set to the event's map.
#include "runner/step/gesture_events.h"

#include <algorithm>

#include "platform/gestures.h"
#include "runner/step/step_events.h"
#include "world/game_state.h"
#include "world/instance_collision.h"

namespace gesture_events_detail {

void CollectTargets(int32_t sub, float x, float y, std::vector<int32_t>* targets) {
    float roomX = x, roomY = y;
    g_GestureHooks.windowToRoom(-1, x, y, &roomX, &roomY);
    const uint64_t stamp = EventPhase_Begin();
    EventPhase_ForEachListed(EVENT_GESTURE, sub, stamp, [&](CInstance* i, CObject*) {
        if (!CInstance_Collision_Point(i, true, roomX, roomY)) return;
        if (std::find(targets->begin(), targets->end(), i->i_id) == targets->end()) targets->push_back(i->i_id);
    });
}

void Dispatch(const GestureEventRecord& record) {
    const uint64_t stamp = EventPhase_Begin();
    g_EventDataMap = record.map;
    for (int32_t id : record.targets) {
        CInstance* i = InstanceIdMap::Find(id);
        if (i == nullptr || EventPhase_Skips(i, stamp) || !Object_HasEvent(i->i_objindex, EVENT_GESTURE, record.sub))
            continue;
        PerformEvent(i, i, i->i_objindex, EVENT_GESTURE, record.sub);
    }
    const int32_t global = record.sub + kGestureGlobalOffset;
    EventPhase_ForEachListed(EVENT_GESTURE, global, stamp,
                             [global](CInstance* i, CObject* o) { EventPhase_Perform(i, o, EVENT_GESTURE, global); });
    g_EventDataMap = -1;
}

}  // namespace gesture_events_detail

void GestureEvents_InstallHooks() {
    g_GestureHooks.collectTargets = gesture_events_detail::CollectTargets;
    g_GestureHooks.dispatch = gesture_events_detail::Dispatch;
}
