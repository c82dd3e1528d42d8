// Timelines: lists of moments (a step number and what runs then: an event
// record from the game data or a script attached at run time), the timeline
// table read from the TMLN chunk and the moment edits of the timeline
// built-ins.
#pragma once
#include <cstdint>

class CEvent;

// A moment's slot holds either a CEvent* (owned by the timeline) or a script
// reference, script index * 2 + 1 (odd, so never an event pointer).
inline intptr_t TimeLine_ScriptReference(int32_t script) { return static_cast<intptr_t>(script) * 2 + 1; }
inline bool TimeLine_IsScriptReference(intptr_t slot) { return (slot & 1) != 0; }

struct CTimeLine {
    int32_t m_momentCount = 0;
    intptr_t* m_pSlots = nullptr;  // per moment: event or script reference
    int32_t* m_pTimes = nullptr;   // per moment: its step, ascending

    CTimeLine() = default;
    virtual ~CTimeLine();
    CTimeLine(const CTimeLine&) = delete;
    CTimeLine& operator=(const CTimeLine&) = delete;

    // Searches over the ascending times.
    int32_t FirstAtOrAfter(int32_t time) const;
    int32_t LastAtOrBefore(int32_t time) const;
    int32_t FindMoment(int32_t time) const;
    // Replaces the content of the moment at exactly `time`, or inserts a
    // moment after the last one at or before it.
    void AddMomentScript(int32_t time, int32_t script);
    // Makes the slot of the moment at exactly `time` the script reference;
    // false when no moment has that time.
    bool SetMomentScript(int32_t time, int32_t script);
    // Removes the moment at exactly `time` (its event destroyed); nothing
    // when there is none.
    void ClearMoment(int32_t time);
    // Removes every moment.
    void Clear();
    // Appends a moment (loading): the timeline owns an event slot.
    void AppendMoment(int32_t time, intptr_t slot);

private:
    void InsertAt(int32_t position, int32_t time, intptr_t slot);
    void RemoveAt(int32_t position);
};

void TimeLine_Init();
void TimeLine_FreeAll();
// The TMLN reader.
bool TimeLine_Load(const uint8_t* data, uint32_t size, const uint8_t* base);
bool TimeLine_Prepare();

int32_t TimeLine_Add();
bool TimeLine_Delete(int32_t index);
int32_t TimeLine_GetCount();
bool TimeLine_Exists(int32_t index);
CTimeLine* TimeLine_Get(int32_t index);
const char* TimeLine_GetName(int32_t index);
int32_t TimeLine_Find(const char* name);

// Per-timeline forms (null timelines answer 0, -1 or nothing).
int32_t TimeLine_GetMomentCount(const CTimeLine* timeline);
int32_t TimeLine_GetMomentTime(CTimeLine* timeline, int32_t moment);
// The moment's slot, 0 when the moment is out of range.
intptr_t TimeLine_GetMomentEvent(CTimeLine* timeline, int32_t moment);
int32_t TimeLine_FindMoment(const CTimeLine* timeline, int32_t time);
int32_t TimeLine_FirstAtOrAfter(const CTimeLine* timeline, int32_t time);
int32_t TimeLine_LastAtOrBefore(const CTimeLine* timeline, int32_t time);
void TimeLine_AddMomentScript(CTimeLine* timeline, int32_t time, int32_t script);
bool TimeLine_SetMomentScript(CTimeLine* timeline, int32_t time, int32_t script);
void TimeLine_ClearMoment(CTimeLine* timeline, int32_t time);
void TimeLine_Clear(CTimeLine* timeline);

// Registers the TMLN reader and the table reset with the chunk loop.
void TimeLine_RegisterChunkReader();
