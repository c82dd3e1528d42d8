// Events: the numbering of event kinds and sub-kinds, the event record that
// holds an event's code, the lookup of an event through the parent chain of
// object kinds, the routines that perform events for instances, and the
// readable names of events and keys that error reports print.
#pragma once
#include <cstdint>

struct CCode;
struct CInstance;

// Event kinds; an object kind's event table has one list per kind 0 .. 14.
enum EventKind : int32_t {
    EVENT_CREATE = 0,
    EVENT_DESTROY = 1,
    EVENT_ALARM = 2,
    EVENT_STEP = 3,
    EVENT_COLLISION = 4,
    EVENT_KEYBOARD = 5,
    EVENT_MOUSE = 6,
    EVENT_OTHER = 7,
    EVENT_DRAW = 8,
    EVENT_KEYPRESS = 9,
    EVENT_KEYRELEASE = 10,
    EVENT_TRIGGER = 11,
    EVENT_CLEANUP = 12,
    EVENT_GESTURE = 13,
    EVENT_PRECREATE = 14,
    EVENT_KIND_COUNT = 15,
};

// Sub-kinds used by the runner itself.
constexpr int32_t EVENT_STEP_NORMAL = 0, EVENT_STEP_BEGIN = 1, EVENT_STEP_END = 2;
constexpr int32_t EVENT_OTHER_NO_MORE_LIVES = 6;
constexpr int32_t EVENT_OTHER_NO_MORE_HEALTH = 9;
constexpr int32_t EVENT_OTHER_USER0 = 10;  // user event n is sub-kind 10 + n
constexpr int32_t EVENT_OTHER_ASYNC_FIRST = 60;
// Nested performances allowed through PerformEvent / PerformEventAsync.
constexpr int32_t PERFORM_EVENT_MAX_DEPTH = 32;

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

// Names. The result is a constant text or a shared buffer that the next call
// of the same family overwrites.
const char* Event_GetKeyName(int32_t key);
const char* Event_GetStepName(int32_t sub);
const char* Event_GetMouseName(int32_t sub);
const char* Event_GetOtherName(int32_t sub);
const char* Event_GetAsyncName(int32_t sub);
const char* Event_GetLongName(int32_t kind, int32_t sub);
const char* Event_GetShortName(int32_t kind, int32_t sub);
