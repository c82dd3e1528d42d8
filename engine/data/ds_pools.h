// The id tables of the six data-structure kinds (stack, queue, list, map,
// priority queue, grid) and the "DsMutex" that guards the map table.
//
// Scripts name a structure by its id, the index of its slot in its kind's
// table. A new structure takes the lowest free slot; tables grow by 16 slots
// (by half once large) and never shrink. The map table is shared with
// producer threads, so every access to it happens under "DsMutex"
// (recursive); the other tables belong to the game thread.
#pragma once
#include <algorithm>
#include <cstdint>

#include "base/memory_manager.h"
#include "script/value/rvalue.h"

class CDS_Stack;
class CDS_Queue;
class CDS_List;
class CDS_Map;
class CDS_Priority;
class CDS_Grid;

// Type codes of ds_exists (also script constants ds_type_map ... ds_type_priority).
constexpr int32_t DS_TYPE_MAP = 1;
constexpr int32_t DS_TYPE_LIST = 2;
constexpr int32_t DS_TYPE_STACK = 3;
constexpr int32_t DS_TYPE_QUEUE = 4;
constexpr int32_t DS_TYPE_GRID = 5;
constexpr int32_t DS_TYPE_PRIORITY = 6;

// The message of every built-in given an id that names no live structure.
constexpr const char* DS_MISSING_MESSAGE = "Data structure with index does not exist.";

template <typename T>
struct DsIdTable {
    int32_t m_capacity = 0;
    T** m_entries = nullptr;
    int32_t m_count = 0;      // one more than the highest id ever handed out
    int32_t m_firstFree = 0;  // no free slot lies below this index

    bool InTable(int32_t id) const { return id >= 0 && id < m_count; }
    // The live structure with that id, or null.
    T* Get(int32_t id) const { return InTable(id) ? m_entries[id] : nullptr; }

    // The lowest free slot, else a new slot at the end (the array grows by 16
    // entries when full, by half its size once it is large). The slot stays
    // null. -1 when memory runs out.
    int32_t Reserve() {
        for (int32_t i = m_firstFree; i < m_count; ++i) {
            if (m_entries[i] == nullptr) {
                m_firstFree = i;
                return i;
            }
        }
        m_firstFree = m_count;
        if (m_count >= m_capacity) {
            // count + 16 while small (16, 32, 48); by half again beyond, so that
            // tables of many thousand structures are not copied per 16 ids.
            int64_t grown = std::max<int64_t>(static_cast<int64_t>(m_count) + 16, m_count + m_count / 2);
            if (grown > INT32_MAX) return -1;
            void* p = MemReAlloc(m_entries, static_cast<uint64_t>(grown) * sizeof(T*));
            if (p == nullptr) return -1;
            m_entries = static_cast<T**>(p);
            for (int64_t i = m_capacity; i < grown; ++i) m_entries[i] = nullptr;
            m_capacity = static_cast<int32_t>(grown);
        }
        return m_count++;
    }
    // Empties a slot; slots are only ever emptied through here, which keeps
    // the free-slot scan short.
    void Vacate(int32_t id) {
        m_entries[id] = nullptr;
        if (id < m_firstFree) m_firstFree = id;
    }
};

// The six id tables of data structures.
struct DsTables {
    DsIdTable<CDS_Stack> stacks;
    DsIdTable<CDS_Queue> queues;
    DsIdTable<CDS_List> lists;
    DsIdTable<CDS_Map> maps;
    DsIdTable<CDS_Priority> priorities;
    DsIdTable<CDS_Grid> grids;
};
extern DsTables g_DsTables;

// "DsMutex" (made on first use). The forms with an argument ignore it.
void DS_LockMutex();
void DS_LockMutex(void* ignored);
void DS_UnlockMutex();
void DS_UnlockMutex(void* ignored);

// Scoped hold of "DsMutex".
struct DsMutexGuard {
    DsMutexGuard() { DS_LockMutex(); }
    ~DsMutexGuard() { DS_UnlockMutex(); }
    DsMutexGuard(const DsMutexGuard&) = delete;
    DsMutexGuard& operator=(const DsMutexGuard&) = delete;
};

// Points the lists' and maps' nested-structure hooks at these tables. Done
// once by the first creation of a list or map; tests that install other
// hooks call it to put these back.
void DS_InstallNestedHooks();

// Creation: a new empty structure in the lowest free slot; its id (-1 when
// memory runs out, or for a grid larger than DS_MAX_ENTRIES cells, which also
// reports a runtime error). DS_NewMap locks "DsMutex" from the reservation until the
// map is stored; a bucket count below 1 gives the default 256.
int32_t DS_CreateStack();
int32_t DS_NewQueue();
int32_t DS_NewList();
int32_t DS_NewMap(int32_t bucketCount);
int32_t DS_NewPriority();
int32_t DS_CreateGrid(int32_t width, int32_t height);

// Slot reservation for callers that build the structure themselves. The slot
// stays null (and so counts as free) until the caller stores into it: a
// caller of DS_NewMapIndex holds "DsMutex" from before the call until then.
int32_t DS_NewListIndex();
int32_t DS_NewMapIndex();

// The list with that id; otherwise reports the missing-structure error and
// answers null.
CDS_List* DS_GetList(int32_t id);

// Whole tables for walks (collector, debugger, shutdown): entries and count.
CDS_Stack** DS_GetStackPool(int32_t* count);
CDS_Queue** DS_GetQueuePool(int32_t* count);
CDS_List** DS_GetListPool(int32_t* count);
CDS_Map** DS_GetMapPool(int32_t* count);
CDS_Priority** DS_GetPriorityPool(int32_t* count);
CDS_Grid** DS_GetGridPool(int32_t* count);

// Destruction of one slot, nested structures included. A map or list that is
// being cleared already (a cycle of marks leads back to it) is left to that
// clear. Answer false when the slot was free or outside the table.
bool DS_DestroyMapSlot(int32_t id);
bool DS_DestroyListSlot(int32_t id);
bool DS_DestroyStackSlot(int32_t id);
bool DS_DestroyQueueSlot(int32_t id);
bool DS_DestroyPrioritySlot(int32_t id);
bool DS_DestroyGridSlot(int32_t id);

// Destroys everything and frees the six tables (counts and capacities 0).
// For tests and a full restart; shutdown uses DS_FreeAll.
void DS_ReleaseTables();

// Helpers of the built-ins: the missing-structure runtime error (not fatal),
// and a copy of a stored value into a result (the result's old content is
// released; with clearMarks the copy keeps only the low 24 bits of the kind).
void DS_ReportMissing();
void DS_SetResultCopy(RValue* result, const RValue* value, bool clearMarks);
// The result becomes a string of a container's text form; frees the text.
void DS_SetResultText(RValue* result, char* text);
// The legacy flag of the read built-ins: a third argument above 0.
bool DS_LegacyArgument(int32_t argc, const RValue* args);

// Grid bounds checking: rebinds ds_grid_set and ds_grid_get to the checking
// (on) or the non-checking (off) implementation and sets the flag.
void DS_SetGridBoundsChecking(bool on);
