// Events: the numbering of event kinds and sub-kinds, the event record that
// holds an event's code, the lookup of an event through the parent chain of
// object kinds, the routines that perform events for instances, and the
// readable names of events and keys that error reports print.
#pragma once
#include <cstdint>

#include "gamedata/event_record.h"
#include "script/vm/event_kinds.h"

struct CCode;
struct CInstance;

// Number of event performances under way.
extern int32_t PerformEvent_Depth;

// The event of (kind, sub) for an object kind, looked up through its parent
// chain (and, for collisions, through the ancestors of the other kind);
// *found is the object kind that declares it. Null when none does.
CEvent* Event_FindInherited(int32_t objectIndex, int32_t kind, int32_t sub, int32_t* found);

void PerformEvent(CInstance* self, CInstance* other, int32_t objectIndex, int32_t kind, int32_t sub);
void PerformEventAsync(CInstance* self, CInstance* other, int32_t objectIndex, int32_t kind, int32_t sub);
void Perform_Event(CInstance* self, CInstance* other, int32_t kind, int32_t sub);
void Perform_Event_All(int32_t kind, int32_t sub);
void TimeLine_PerformMoment(CInstance* self, CInstance* other, int32_t timeline, int32_t moment);
