// The timeline table, the TMLN reader and the moment edits.
#include "gamedata/timelines.h"

#include <cstdio>
#include <cstring>

#include "base/memory_manager.h"
#include "script/value/rvalue.h"
#include "gamedata/game_file.h"
#include "gamedata/event_record.h"
#include "script/vm/runtime_error.h"

namespace timelines_detail {

// Keeps the timelines in one growable array and edits the moments inside them. Loading fills the
// array from the chunk, TimeLine_Prepare then prepares the loaded events, and the remaining
// functions look timelines up by index or name and pass null-checked calls on to CTimeLine. Each
// table entry owns its timeline, and each timeline owns the events in its slots, so freeing runs
// from Resize or TimeLine_Delete through FreeEntry down to DestroySlot. The binary searches depend
// on the moment times staying in ascending order.
struct Entry {
    CTimeLine* m_pLine;
    const char* m_pName;  // into the game data, or an owned copy
    bool m_ownsName;
};

int32_t g_count = 0;
Entry* g_entries = nullptr;

// The tag bit must be tested before the cast: script 5 is stored as 11, which is no address to
// delete.
void DestroySlot(intptr_t slot) {
    if (slot != 0 && !TimeLine_IsScriptReference(slot)) delete reinterpret_cast<CEvent*>(slot);
}

// A name inside the game data must not be freed, hence the flag. Emptying the entry means that
// freeing it again does nothing.
void FreeEntry(Entry& e) {
    delete e.m_pLine;
    if (e.m_ownsName) MemFree(const_cast<char*>(e.m_pName));
    e = Entry{nullptr, nullptr, false};
}

// Entries beyond n are freed before the array shrinks, and new ones are emptied because the grown
// memory holds no valid pointers. g_count changes last, as both loops need the old value. The
// array may move, so an Entry reference must not be held across this call; CTimeLine pointers stay
// valid.
void Resize(int32_t n) {
    for (int32_t i = n; i < g_count; ++i) FreeEntry(g_entries[i]);
    if (n == 0) {
        MemFree(g_entries);
        g_entries = nullptr;
    } else {
        g_entries = static_cast<Entry*>(MemReAlloc(g_entries, sizeof(Entry) * n));
        for (int32_t i = g_count; i < n; ++i) g_entries[i] = Entry{nullptr, nullptr, false};
    }
    g_count = n;
}

bool TimeLineLoad(const uint8_t* data, uint32_t size, const uint8_t* base) {
    ChunkView v{data, size};
    TimeLine_Init();
    if (size == 0) return true;
    uint32_t n = 0;
    // The last test keeps n within int32_t, the type of the table's count.
    if (!v.ReadU32(0, n) || !v.Has(4, 4ull * n) || n > 0x7FFFFFFFu) {
        GameData_Fail("TMLN: the chunk lists %u timelines but holds only %u bytes", n, size);
        return false;
    }
    Resize(static_cast<int32_t>(n));
    const uint64_t chunkStart = static_cast<uint64_t>(data - base);
    // Events may read up to the end of the loaded file; with some other base only the end of the
    // chunk is known.
    const uint32_t fileLimit =
        g_GameData.base == base ? g_GameData.size : static_cast<uint32_t>(chunkStart + size);
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t offset = v.U32(4 + 4 * i);
        if (offset == 0) continue;
        uint32_t moments = 0;
        // A timeline record holds the name offset, the moment count at byte 4 and 8 bytes per
        // moment from byte 8. Offsets count from base, so one below chunkStart is refused first,
        // or the unsigned subtraction would wrap.
        if (offset < chunkStart || !v.ReadU32(static_cast<uint32_t>(offset - chunkStart + 4), moments) ||
            !v.Has(offset - chunkStart + 8, 8ull * moments) || moments > 0x7FFFFFFFu) {
            GameData_Fail("TMLN: the entry of timeline %u lies outside the chunk", i);
            return false;
        }
        const uint32_t at = static_cast<uint32_t>(offset - chunkStart);
        const char* name = nullptr;
        if (!GameData_TextAt(v.U32(at), name)) {
            GameData_Fail("TMLN: the name of timeline %u lies outside the file", i);
            return false;
        }
        auto* line = new CTimeLine();
        // Entered in the table before its moments are read, so that after a failure below the next
        // reset still frees it.
        g_entries[i] = Entry{line, name, false};
        for (uint32_t k = 0; k < moments; ++k) {
            const int32_t time = v.I32(at + 8 + 8 * k);
            const uint32_t record = v.U32(at + 12 + 8 * k);
            if (record != 0 && (record < chunkStart || !v.Has(record - chunkStart, 4))) {
                GameData_Fail("TMLN: moment %u of timeline %u lies outside the chunk", k, i);
                return false;
            }
            // A zero record offset still gets an empty event, not a zero slot. The event is
            // appended before Load, so the timeline already owns it while it is being filled.
            auto* event = new CEvent();
            line->AppendMoment(time, reinterpret_cast<intptr_t>(event));
            if (record != 0) event->Load(base + record, base, fileLimit);
        }
    }
    return true;
}

void ResetHook() { TimeLine_Init(); }

}  // namespace timelines_detail

// ---- CTimeLine ----

CTimeLine::~CTimeLine() { Clear(); }

// Returns the moment count when every time is earlier, so check the result before using it as an
// index. Among equal times it finds the first: for 10, 20, 20, 30 and time 20 the answer is 1.
int32_t CTimeLine::FirstAtOrAfter(int32_t time) const {
    if (m_momentCount == 0) return 0;
    if (m_pTimes[m_momentCount - 1] < time) return m_momentCount;
    int32_t lo = 0, hi = m_momentCount - 1;  // the answer lies in [lo, hi]
    while (lo < hi) {
        const int32_t mid = lo + (hi - lo) / 2;
        if (m_pTimes[mid] >= time) hi = mid;
        else lo = mid + 1;
    }
    return lo;
}

int32_t CTimeLine::LastAtOrBefore(int32_t time) const {
    if (m_momentCount == 0 || m_pTimes[0] > time) return -1;
    int32_t lo = 0, hi = m_momentCount - 1;  // the answer lies in [lo, hi]
    while (lo < hi) {
        // Rounded up on purpose: with lo 2 and hi 3, rounding down would give mid 2 and lo = mid
        // would loop forever. For 10, 20, 20, 30 and time 20 the result is 2, the last of the
        // equal times.
        const int32_t mid = lo + (hi - lo + 1) / 2;
        if (m_pTimes[mid] <= time) lo = mid;
        else hi = mid - 1;
    }
    return lo;
}

// A linear scan, so it finds an exact match even where the order does not hold; of equal times the
// first wins.
int32_t CTimeLine::FindMoment(int32_t time) const {
    for (int32_t k = 0; k < m_momentCount; ++k) {
        if (m_pTimes[k] == time) return k;
    }
    return -1;
}

// position may run from 0 to the moment count. Both arrays shift alike, since a slot and its time
// are paired by index alone: inserting at 1 among three moments moves two of each.
void CTimeLine::InsertAt(int32_t position, int32_t time, intptr_t slot) {
    const int32_t n = m_momentCount + 1;
    m_pSlots = static_cast<intptr_t*>(MemReAlloc(m_pSlots, sizeof(intptr_t) * n));
    m_pTimes = static_cast<int32_t*>(MemReAlloc(m_pTimes, sizeof(int32_t) * n));
    const size_t tail = static_cast<size_t>(m_momentCount - position);
    std::memmove(m_pSlots + position + 1, m_pSlots + position, sizeof(intptr_t) * tail);
    std::memmove(m_pTimes + position + 1, m_pTimes + position, sizeof(int32_t) * tail);
    m_pSlots[position] = slot;
    m_pTimes[position] = time;
    m_momentCount = n;
}

// position must be a valid moment. The arrays keep their size until the next insertion or Clear.
void CTimeLine::RemoveAt(int32_t position) {
    // Single owner: the event goes with its moment and the slot is gone.
    timelines_detail::DestroySlot(m_pSlots[position]);
    const size_t tail = static_cast<size_t>(m_momentCount - position - 1);
    std::memmove(m_pSlots + position, m_pSlots + position + 1, sizeof(intptr_t) * tail);
    std::memmove(m_pTimes + position, m_pTimes + position + 1, sizeof(int32_t) * tail);
    --m_momentCount;
}

// Compares no times, so callers must append in ascending order for the binary searches to work.
void CTimeLine::AppendMoment(int32_t time, intptr_t slot) { InsertAt(m_momentCount, time, slot); }

bool CTimeLine::SetMomentScript(int32_t time, int32_t script) {
    const int32_t k = FindMoment(time);
    if (k < 0) return false;
    // The old event is destroyed, so pointers to it obtained from TimeLine_GetMomentEvent become
    // invalid.
    timelines_detail::DestroySlot(m_pSlots[k]);
    m_pSlots[k] = TimeLine_ScriptReference(script);
    return true;
}

void CTimeLine::AddMomentScript(int32_t time, int32_t script) {
    if (SetMomentScript(time, script)) return;
    // With times 10 and 30, time 20 gives 0 + 1 and goes between them; time 5 gives -1 + 1 and
    // goes to the front.
    InsertAt(LastAtOrBefore(time) + 1, time, TimeLine_ScriptReference(script));
}

void CTimeLine::ClearMoment(int32_t time) {
    const int32_t k = FirstAtOrAfter(time);
    // The bound is tested first because the search may return the moment count. Of several moments
    // at this time only the first goes.
    if (k < m_momentCount && m_pTimes[k] == time) RemoveAt(k);
}

// Leaves a valid empty timeline that can take new moments, and the destructor can run it again.
void CTimeLine::Clear() {
    for (int32_t k = 0; k < m_momentCount; ++k) timelines_detail::DestroySlot(m_pSlots[k]);
    MemFree(m_pSlots);
    MemFree(m_pTimes);
    m_pSlots = nullptr;
    m_pTimes = nullptr;
    m_momentCount = 0;
}

// ---- Table ----

void TimeLine_Init() { timelines_detail::Resize(0); }

void TimeLine_FreeAll() { timelines_detail::Resize(0); }

bool TimeLine_Load(const uint8_t* data, uint32_t size, const uint8_t* base) {
    return timelines_detail::TimeLineLoad(data, size, base);
}

bool TimeLine_Prepare() {
    for (int32_t i = 0; i < timelines_detail::g_count; ++i) {
        CTimeLine* line = timelines_detail::g_entries[i].m_pLine;
        if (line == nullptr) continue;
        // g_CurrentEvent is set before an event's Prepare so that it names the timeline and step
        // being prepared; after a failure it still identifies that moment.
        g_CurrentEvent.m_object = i;
        for (int32_t k = 0; k < line->m_momentCount; ++k) {
            g_CurrentEvent.m_type = EVENT_TYPE_TIMELINE;
            g_CurrentEvent.m_number = line->m_pTimes[k];
            const intptr_t slot = line->m_pSlots[k];
            if (slot != 0 && !TimeLine_IsScriptReference(slot) && !reinterpret_cast<CEvent*>(slot)->Prepare())
                return false;
        }
    }
    return true;
}

int32_t TimeLine_Add() {
    using namespace timelines_detail;
    const int32_t index = g_count;
    char name[48];
    std::snprintf(name, sizeof(name), "__newtimeline%d", index);
    Resize(index + 1);
    // The name is built in a local buffer, so the entry needs its own copy and must own it.
    g_entries[index] = Entry{new CTimeLine(), String_Duplicate(name), true};
    return index;
}

bool TimeLine_Delete(int32_t index) {
    using namespace timelines_detail;
    if (TimeLine_Get(index) == nullptr) return false;
    FreeEntry(g_entries[index]);
    // Later timelines move down one index while g_count stays the same: deleting 0 of three leaves
    // the others at 0 and 1 and an empty entry at 2, and the next TimeLine_Add returns 3. The last
    // entry is then emptied, or two entries would own the same timeline.
    for (int32_t i = index; i + 1 < g_count; ++i) g_entries[i] = g_entries[i + 1];
    g_entries[g_count - 1] = Entry{nullptr, nullptr, false};
    return true;
}

// Includes empty entries, so an index below the count can still give null from TimeLine_Get.
int32_t TimeLine_GetCount() { return timelines_detail::g_count; }

bool TimeLine_Exists(int32_t index) { return TimeLine_Get(index) != nullptr; }

CTimeLine* TimeLine_Get(int32_t index) {
    if (index < 0 || index >= timelines_detail::g_count) return nullptr;
    return timelines_detail::g_entries[index].m_pLine;
}

const char* TimeLine_GetName(int32_t index) {
    if (TimeLine_Get(index) == nullptr || timelines_detail::g_entries[index].m_pName == nullptr) return "<undefined>";
    return timelines_detail::g_entries[index].m_pName;
}

int32_t TimeLine_Find(const char* name) {
    if (name == nullptr) return -1;
    for (int32_t i = 0; i < timelines_detail::g_count; ++i) {
        const timelines_detail::Entry& e = timelines_detail::g_entries[i];
        if (e.m_pLine != nullptr && e.m_pName != nullptr && std::strcmp(e.m_pName, name) == 0) return i;
    }
    return -1;
}

int32_t TimeLine_GetMomentCount(const CTimeLine* timeline) { return timeline ? timeline->m_momentCount : 0; }

// A result of 0 can also be a real step 0.
int32_t TimeLine_GetMomentTime(CTimeLine* timeline, int32_t moment) {
    if (timeline == nullptr || moment < 0 || moment >= timeline->m_momentCount) return 0;
    return timeline->m_pTimes[moment];
}

// Test the result with TimeLine_IsScriptReference before treating it as an event; the timeline
// keeps ownership.
intptr_t TimeLine_GetMomentEvent(CTimeLine* timeline, int32_t moment) {
    if (timeline == nullptr || moment < 0 || moment >= timeline->m_momentCount) return 0;
    return timeline->m_pSlots[moment];
}

int32_t TimeLine_FindMoment(const CTimeLine* timeline, int32_t time) {
    return timeline ? timeline->FindMoment(time) : -1;
}

int32_t TimeLine_FirstAtOrAfter(const CTimeLine* timeline, int32_t time) {
    return timeline ? timeline->FirstAtOrAfter(time) : 0;
}

int32_t TimeLine_LastAtOrBefore(const CTimeLine* timeline, int32_t time) {
    return timeline ? timeline->LastAtOrBefore(time) : -1;
}

void TimeLine_AddMomentScript(CTimeLine* timeline, int32_t time, int32_t script) {
    if (timeline != nullptr) timeline->AddMomentScript(time, script);
}

bool TimeLine_SetMomentScript(CTimeLine* timeline, int32_t time, int32_t script) {
    return timeline != nullptr && timeline->SetMomentScript(time, script);
}

void TimeLine_ClearMoment(CTimeLine* timeline, int32_t time) {
    if (timeline != nullptr) timeline->ClearMoment(time);
}

void TimeLine_Clear(CTimeLine* timeline) {
    if (timeline != nullptr) timeline->Clear();
}

void TimeLine_RegisterChunkReader() {
    GameData_RegisterChunkReader(ChunkTag("TMLN"), TimeLine_Load);
    GameData_AddResetHook(timelines_detail::ResetHook);
}
