// The step walk's rare visits (see event_walk.h).
#include "world/event_walk.h"

#include "gamedata/event_record.h"

// Leaves the shared frame first, then either executes the event directly or drops to the walk's
// own depth, because PerformFound adds one itself, and raises it again afterwards.
void EventWalk_VisitElse(CompiledWalk& walk, CInstance* instance) {
    walk.frame->Leave();
    if (New_Room == -1 && instance->m_pObject() == walk.object) {
        g_CurrentEvent.m_object = walk.objectIndex;
        g_CurrentEvent.m_type = walk.kind;
        g_CurrentEvent.m_number = walk.sub;
        walk.event->Execute(instance, instance);
        return;
    }
    PerformEvent_Depth = walk.depth;
    Perform_Event(instance, instance, walk.kind, walk.sub);
    PerformEvent_Depth = walk.depth + 1;
}
