// The event record: one event of an object kind or one moment of a timeline,
// holding the code that runs for it.
#pragma once
#include <cstdint>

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
