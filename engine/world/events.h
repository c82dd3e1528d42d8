// Events: the numbering of event kinds and sub-kinds, the event record that
// holds an event's code, the lookup of an event through the parent chain of
// object kinds, the routines that perform events for instances, and the
// readable names of events and keys that error reports print.
#pragma once
#include <cstdint>

#include "script/vm/event_kinds.h"

struct CCode;
struct CInstance;

// One event of an object kind or one moment of a timeline.
class CEvent {
public:
    CEvent();
    virtual ~CEvent();
    CEvent(const CEvent&) = delete;
    CEvent& operator=(const CEvent&) = delete;

    // Loads from the event's action list in the game data: `record` is the
    // event record (its second word is the file offset of the action list),
    // `base` the start of the game data file, `size` its length. Reads
    // nothing outside the file. Always true.
    bool Load(const uint8_t* record, const uint8_t* base, uint32_t size);
    bool Prepare() { return true; }
    // Runs the event's code with the action-relative flag cleared.
    bool Execute(CInstance* self, CInstance* other);

    CCode* m_pCode = nullptr;     // not owned
    void* m_pDefined = nullptr;   // null until loaded with code: the lookup treats it as absent
};

void CEvent_ConstructEmpty(CEvent* event);
void CEvent_Delete(CEvent* event);
void Event_Free(CEvent* event);
void Event_FreeAll();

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
