// The six id tables, "DsMutex", creation and destruction by id.
#include "data/ds_pools.h"

#include <mutex>

#include "base/mutex.h"
#include "data/ds_grid.h"
#include "data/ds_list.h"
#include "data/ds_map.h"
#include "data/ds_nested.h"
#include "data/ds_priority.h"
#include "data/ds_stack.h"
#include "script/vm/arguments.h"
#include "script/vm/garbage_collector.h"
#include "script/vm/runtime_error.h"

// Keeps one table per structure kind, in which a script's id is the slot index, and moves
// structures in and out of those slots. Creation reserves a slot and stores the new object in it;
// destruction looks the id up, empties the slot and deletes the object. Deleting a map can come
// back through the nested hooks with further ids to destroy, which is why the mutex has to be
// recursive. The collector reaches the stored values through MarkValues, registered together with
// the hooks.
DsTables g_DsTables;

namespace ds_pools_detail {

// Made on first use; thread-safe because producer threads may lock first.
// Never destroyed: structures may still be torn down during process exit.
Mutex& DsMutex() {
    static Mutex* mutex = new Mutex("DsMutex");
    return *mutex;
}

// These wrappers fit the slot and lock functions to the hook types: the hooks return void where
// the slot functions answer bool, and the lock functions also have a form with an argument.
void NestedMap(int32_t id) { DS_DestroyMapSlot(id); }
void NestedList(int32_t id) { DS_DestroyListSlot(id); }
void NestedLock() { DS_LockMutex(); }
void NestedUnlock() { DS_UnlockMutex(); }

// The hooks are installed once, before the first list or map exists (by
// then no other thread can be reading them).
void EnsureHooks() {
    static std::once_flag once;
    std::call_once(once, DS_InstallNestedHooks);
}

// Every value of every structure is a root of the collector.
struct MarkContext {
    void* marker;
    TGCMarkValue markValue;
};

// Adapts the containers' visitor to the collector's callback; context must point to a MarkContext
// that outlives the walk.
void MarkOne(RValue* value, void* context) {
    auto* c = static_cast<MarkContext*>(context);
    c->markValue(c->marker, value);
}

template <typename T>
void MarkPool(DsIdTable<T>& table, MarkContext* context) {
    // Slots below m_count may be null, either vacated or reserved and not yet filled.
    for (int32_t i = 0; i < table.m_count; ++i) {
        if (table.m_entries[i] != nullptr) table.m_entries[i]->VisitObjects(MarkOne, context);
    }
}

void MarkValues(void* marker, TGCMarkValue markValue, TGCMarkObject) {
    MarkContext context = {marker, markValue};
    // Held for the whole walk, so that producer threads can neither add a map nor move the map
    // table's array while it is read.
    DS_LockMutex();
    MarkPool(g_DsTables.maps, &context);
    MarkPool(g_DsTables.lists, &context);
    MarkPool(g_DsTables.stacks, &context);
    MarkPool(g_DsTables.queues, &context);
    MarkPool(g_DsTables.grids, &context);
    MarkPool(g_DsTables.priorities, &context);
    DS_UnlockMutex();
}

// Takes ownership of made and deletes it when no slot can be had, so callers only pass on the id.
// EnsureHooks runs for the kinds without nested marks too, because it also registers MarkValues
// with the collector.
template <typename T>
int32_t StoreNew(DsIdTable<T>& table, T* made) {
    EnsureHooks();
    int32_t id = table.Reserve();
    if (id < 0) {
        delete made;
        return -1;
    }
    table.m_entries[id] = made;
    return id;
}

// The array may contain null slots, and the pointer holds only until the table grows, since
// Reserve may move the array. A null count is allowed.
template <typename T>
T** Pool(DsIdTable<T>& table, int32_t* count) {
    if (count) *count = table.m_count;
    return table.m_entries;
}

// Empties the slot before the structure goes, so that a chain of marks that
// leads back to it finds the slot free and stops there.
template <typename T>
bool DeleteSlot(DsIdTable<T>& table, int32_t id) {
    T* item = table.Get(id);
    if (item == nullptr) return false;
    table.Vacate(id);
    delete item;
    return true;
}

// Frees just the array of pointers, so the structures must be destroyed first. The zeroed fields
// leave the table usable again, with 0 as its next id.
template <typename T>
void FreeTable(DsIdTable<T>& table) {
    MemFree(table.m_entries);
    table.m_entries = nullptr;
    table.m_capacity = 0;
    table.m_count = 0;
    table.m_firstFree = 0;
}

}  // namespace ds_pools_detail

void DS_LockMutex() { ds_pools_detail::DsMutex().Lock(); }
void DS_LockMutex(void*) { DS_LockMutex(); }
void DS_UnlockMutex() { ds_pools_detail::DsMutex().Unlock(); }
void DS_UnlockMutex(void*) { DS_UnlockMutex(); }

// A direct call bypasses the once flag in EnsureHooks, so it puts these hooks back even after
// others replaced them.
void DS_InstallNestedHooks() {
    static const DSNestedTables hooks = {ds_pools_detail::NestedLock, ds_pools_detail::NestedUnlock,
                                         ds_pools_detail::NestedMap, ds_pools_detail::NestedList};
    DS_SetNestedTables(&hooks);
    ObjectGC_AddRootProvider(ds_pools_detail::MarkValues);
}

int32_t DS_CreateStack() { return ds_pools_detail::StoreNew(g_DsTables.stacks, new CDS_Stack()); }
int32_t DS_NewQueue() { return ds_pools_detail::StoreNew(g_DsTables.queues, new CDS_Queue()); }
int32_t DS_NewPriority() { return ds_pools_detail::StoreNew(g_DsTables.priorities, new CDS_Priority()); }
int32_t DS_CreateGrid(int32_t width, int32_t height) {
    if (!DS_GridSizeAllowed("ds_grid_create", width, height)) return -1;
    auto* grid = new CDS_Grid(width, height);
    // A grid whose cells could not be had gets no id.
    if (grid->Width() != std::max(width, 0) || grid->Height() != std::max(height, 0)) {
        delete grid;
        return -1;
    }
    return ds_pools_detail::StoreNew(g_DsTables.grids, grid);
}

int32_t DS_NewList() {
    // StoreNew would install the hooks too late for this list, because its argument is constructed
    // before its body runs.
    ds_pools_detail::EnsureHooks();
    return ds_pools_detail::StoreNew(g_DsTables.lists, new CDS_List());
}

int32_t DS_NewMap(int32_t bucketCount) {
    // The reserved slot stays null until the map is stored, and a second Reserve in between would
    // return the same id. The lock must therefore span both steps; DS_NewMapIndex takes it again
    // inside.
    DsMutexGuard lock;
    int32_t id = DS_NewMapIndex();
    if (id < 0) return -1;
    g_DsTables.maps.m_entries[id] = new CDS_Map(bucketCount);
    return id;
}

int32_t DS_NewListIndex() {
    ds_pools_detail::EnsureHooks();
    return g_DsTables.lists.Reserve();
}

int32_t DS_NewMapIndex() {
    DsMutexGuard lock;
    ds_pools_detail::EnsureHooks();
    return g_DsTables.maps.Reserve();
}

CDS_List* DS_GetList(int32_t id) {
    CDS_List* list = g_DsTables.lists.Get(id);
    if (list == nullptr) DS_ReportMissing();
    return list;
}

CDS_Stack** DS_GetStackPool(int32_t* count) { return ds_pools_detail::Pool(g_DsTables.stacks, count); }
CDS_Queue** DS_GetQueuePool(int32_t* count) { return ds_pools_detail::Pool(g_DsTables.queues, count); }
CDS_List** DS_GetListPool(int32_t* count) { return ds_pools_detail::Pool(g_DsTables.lists, count); }
// Takes no lock itself, so a caller holds DsMutex around both this call and its use of the array.
CDS_Map** DS_GetMapPool(int32_t* count) { return ds_pools_detail::Pool(g_DsTables.maps, count); }
CDS_Priority** DS_GetPriorityPool(int32_t* count) { return ds_pools_detail::Pool(g_DsTables.priorities, count); }
CDS_Grid** DS_GetGridPool(int32_t* count) { return ds_pools_detail::Pool(g_DsTables.grids, count); }

bool DS_DestroyMapSlot(int32_t id) {
    DsMutexGuard lock;
    CDS_Map* map = g_DsTables.maps.Get(id);
    // When a map is cleared by itself it is still in its slot, so a cycle of marks can find it
    // here. Deleting it then would pull the entries from under the running Clear.
    if (map == nullptr || map->IsClearing()) return false;
    return ds_pools_detail::DeleteSlot(g_DsTables.maps, id);
}

bool DS_DestroyListSlot(int32_t id) {
    CDS_List* list = g_DsTables.lists.Get(id);
    if (list == nullptr || list->IsClearing()) return false;
    return ds_pools_detail::DeleteSlot(g_DsTables.lists, id);
}

bool DS_DestroyStackSlot(int32_t id) { return ds_pools_detail::DeleteSlot(g_DsTables.stacks, id); }
bool DS_DestroyQueueSlot(int32_t id) { return ds_pools_detail::DeleteSlot(g_DsTables.queues, id); }
bool DS_DestroyPrioritySlot(int32_t id) { return ds_pools_detail::DeleteSlot(g_DsTables.priorities, id); }

bool DS_DestroyGridSlot(int32_t id) {
    CDS_Grid* grid = g_DsTables.grids.Get(id);
    if (grid == nullptr) return false;
    grid->Destroy();
    return ds_pools_detail::DeleteSlot(g_DsTables.grids, id);
}

// Destroying a map may also destroy lists and maps with higher ids; the later loop steps find
// those slots empty and do nothing. Vacating never lowers m_count, so the loop bounds hold. The
// arrays are freed only after all six loops, since nested destruction still looks ids up in them.
void DS_ReleaseTables() {
    using namespace ds_pools_detail;
    DsMutexGuard lock;
    for (int32_t i = 0; i < g_DsTables.maps.m_count; ++i) DS_DestroyMapSlot(i);
    for (int32_t i = 0; i < g_DsTables.lists.m_count; ++i) DS_DestroyListSlot(i);
    for (int32_t i = 0; i < g_DsTables.stacks.m_count; ++i) DS_DestroyStackSlot(i);
    for (int32_t i = 0; i < g_DsTables.queues.m_count; ++i) DS_DestroyQueueSlot(i);
    for (int32_t i = 0; i < g_DsTables.priorities.m_count; ++i) DS_DestroyPrioritySlot(i);
    for (int32_t i = 0; i < g_DsTables.grids.m_count; ++i) DS_DestroyGridSlot(i);
    FreeTable(g_DsTables.maps);
    FreeTable(g_DsTables.lists);
    FreeTable(g_DsTables.stacks);
    FreeTable(g_DsTables.queues);
    FreeTable(g_DsTables.priorities);
    FreeTable(g_DsTables.grids);
}

void DS_ReportMissing() { Error_ShowRuntime(DS_MISSING_MESSAGE, false); }

void DS_SetResultCopy(RValue* result, const RValue* value, bool clearMarks) {
    copy_value(result, value);
    // Drops the ownership marks after the copy, so the result names a nested structure without
    // owning it: kind 0x80000001 becomes 0x00000001.
    if (clearMarks) result->kind &= KIND_MASK;
}

// Owns text and frees it only after the string has been set from it. A null text gives an empty
// string.
void DS_SetResultText(RValue* result, char* text) {
    RValue_SetString(result, text ? text : "");
    MemFree(text);
}

// The count is tested first, so index 2 is read only when a third argument exists.
bool DS_LegacyArgument(int32_t argc, const RValue* args) { return argc >= 3 && ZoGetInt32(args, 2) > 0; }
