// The skeleton runtime's upward calls, filled at start-up.
#include "runner/app/skeleton_install.h"

#include "assets/skeleton_sprites.h"
#include "gamedata/general_info.h"
#include "room/room.h"
#include "script/vm/event_kinds.h"
#include "world/events.h"
#include "world/game_state.h"
#include "world/instance_bbox.h"

void Skeleton_InstallHooks() {
    SkeletonHooks& h = g_SkeletonHooks;
    h.performOtherEvent = [](CInstance* instance, int32_t sub) { Perform_Event(instance, instance, EVENT_OTHER, sub); };
    h.setEventData = [](int32_t map) { g_EventDataMap = map; };
    h.eventData = []() { return g_EventDataMap; };
    // Layer-era games run on the frame timer's rate; older ones on the room's
    // speed (30 between rooms).
    h.framesPerSecond = []() -> int32_t {
        if (g_GeneralInfo.newFormat) return static_cast<int32_t>(g_RunnerGlobals.m_frameTimer.GetFPS());
        CRoom* room = g_RunRoom;
        return room != nullptr ? room->m_speed : 30;
    };
    h.instanceState = CInstance_GetSkeletonInstance;
}
