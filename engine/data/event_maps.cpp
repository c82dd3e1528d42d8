// Event maps, lookups by id, the queue kept by id, and the shutdown teardown.
#include "data/event_maps.h"

#include <cstdarg>

#include "data/ds_builtins.h"
#include "data/ds_map.h"
#include "data/ds_pools.h"
#include "data/ds_stack.h"

// Gives engine code access to the containers by id, along two routes. Map creation, lookup and
// adding work directly on g_DsTables under DsMutexGuard, while destruction by id and the queue
// calls wrap their arguments as RValues and run the script built-ins. Ids travel to and from those
// built-ins as reals. The teardown at the end takes the lock once, destroys the slots of each
// table in turn, and sets both ids declared here back to -1.
int32_t g_AsyncLoadMap = -1;
int32_t g_NetworkEventMap = -1;

namespace event_maps_detail {

// Runs a built-in that takes just an id and whose answer is not wanted. The result is still
// released, in case the built-in left something in it.
void RunById(TBuiltinFunction builtin, int32_t id) {
    RValue result = RValue_MakeUndefined();
    RValue arg = RValue_MakeReal(id);
    builtin(&result, nullptr, nullptr, 1, &arg);
    RValue_Release(&result);
}

// Adds (real, text-or-pointer) pairs to a queue; Pointer picks the value kind.
template <bool Pointer>
void AddItems(int32_t id, int32_t n, va_list ap) {
    // Each turn must take both arguments of its pair, even when the second is null, or later pairs
    // would be read out of step. For n = 2 with 1.0, "a", 2.5, null, the queue gets "a" and then
    // 2.5.
    for (int32_t i = 0; i < n; ++i) {
        double real = va_arg(ap, double);
        // The second argument starts as the real and is replaced when a text or pointer is given.
        // A real owns nothing, so it can be overwritten without a release.
        RValue args[2] = {RValue_MakeReal(id), RValue_MakeReal(real)};
        if constexpr (Pointer) {
            void* p = va_arg(ap, void*);
            if (p) args[1] = RValue_MakePtr(p);
        } else {
            const char* text = va_arg(ap, const char*);
            if (text) RValue_InitString(&args[1], text);
        }
        RValue result = RValue_MakeUndefined();
        F_DsQueueEnqueue(&result, nullptr, nullptr, 2, args);
        // May hold a string made in this turn; args[0] is a plain real and needs no release.
        RValue_Release(&args[1]);
        RValue_Release(&result);
    }
}

}  // namespace event_maps_detail

// Takes three arguments per entry, in the order key, real, text. A variadic call converts nothing
// to double, so an integer 1 passed as the real would be misread; write 1.0.
int32_t CreateDsMap(int32_t n, ...) {
    // Filled before it has an id; the lock covers only reservation and store.
    auto* map = new CDS_Map();
    va_list ap;
    va_start(ap, n);
    for (int32_t i = 0; i < n; ++i) {
        const char* key = va_arg(ap, const char*);
        double real = va_arg(ap, double);
        const char* text = va_arg(ap, const char*);
        map->AddText(key, text, real);
    }
    va_end(ap);
    // Held from reserving the id until the map is stored, so no other holder of the lock sees a
    // reserved slot still empty.
    DsMutexGuard lock;
    int32_t id = DS_NewMapIndex();
    if (id < 0) {
        // No id was given, so no table owns the map and it must be deleted here.
        delete map;
        return -1;
    }
    g_DsTables.maps.m_entries[id] = map;
    return id;
}

// The lock covers the lookup only and is gone when the pointer reaches the caller.
CDS_Map* DS_GetMap(int32_t id) {
    DsMutexGuard lock;
    return g_DsTables.maps.Get(id);
}

bool DS_MapAddRealChecked(int32_t id, const char* key, double value) {
    if (key == nullptr) return false;
    // Lookup and add share one lock, so the map cannot be destroyed between them by code that
    // takes the same lock.
    DsMutexGuard lock;
    CDS_Map* map = g_DsTables.maps.Get(id);
    if (map == nullptr) return false;
    map->AddText(key, nullptr, value);
    return true;
}

bool DS_MapAddTextChecked(int32_t id, const char* key, const char* value) {
    if (key == nullptr) return false;
    DsMutexGuard lock;
    CDS_Map* map = g_DsTables.maps.Get(id);
    if (map == nullptr) return false;
    RValue k = RValue_MakeUndefined();
    RValue v = RValue_MakeUndefined();
    RValue_InitString(&k, key);
    RValue_InitString(&v, value);
    map->Add(&k, &v);
    // The key and value built above are temporaries of this function and are released once Add is
    // done.
    RValue_Release(&k);
    RValue_Release(&v);
    return true;
}

void DS_DestroyMapById(int32_t id) { event_maps_detail::RunById(F_DsMapDestroy, id); }
void DS_DestroyListById(int32_t id) { event_maps_detail::RunById(F_DsListDestroy, id); }

int32_t DS_CreateQueue() {
    RValue result = RValue_MakeUndefined();
    F_DsQueueCreate(&result, nullptr, nullptr, 0, nullptr);
    int32_t id = static_cast<int32_t>(result.val);
    RValue_Release(&result);
    return id;
}

void DS_QueueAddItems(int32_t id, int32_t n, ...) {
    if (id < 0) return;
    va_list ap;
    va_start(ap, n);
    event_maps_detail::AddItems<false>(id, n, ap);
    va_end(ap);
}

void DS_QueueAddPointerItems(int32_t id, int32_t n, ...) {
    if (id < 0) return;
    va_list ap;
    va_start(ap, n);
    event_maps_detail::AddItems<true>(id, n, ap);
    va_end(ap);
}

// The built-in writes straight into out. For a negative id it does not run, and out keeps what it
// held.
void DS_QueueDequeue(int32_t id, RValue* out) {
    if (id < 0) return;
    RValue arg = RValue_MakeReal(id);
    F_DsQueueDequeue(out, nullptr, nullptr, 1, &arg);
}

int32_t DS_QueueSize(int32_t id) {
    if (id < 0) return 0;
    RValue result = RValue_MakeReal(0.0);
    RValue arg = RValue_MakeReal(id);
    F_DsQueueSize(&result, nullptr, nullptr, 1, &arg);
    // The result starts as real 0, and any kind other than real counts as size 0.
    int32_t size = result.kind == VALUE_REAL ? static_cast<int32_t>(result.val) : 0;
    RValue_Release(&result);
    return size;
}

void DS_QueueClear(int32_t id) {
    if (id >= 0) event_maps_detail::RunById(F_DsQueueClear, id);
}

void DS_FreeAll() {
    DsMutexGuard lock;
    for (int32_t i = 0; i < g_DsTables.maps.m_count; ++i) DS_DestroyMapSlot(i);
    for (int32_t i = 0; i < g_DsTables.lists.m_count; ++i) DS_DestroyListSlot(i);
    for (int32_t i = 0; i < g_DsTables.stacks.m_count; ++i) DS_DestroyStackSlot(i);
    for (int32_t i = 0; i < g_DsTables.queues.m_count; ++i) DS_DestroyQueueSlot(i);
    for (int32_t i = 0; i < g_DsTables.priorities.m_count; ++i) DS_DestroyPrioritySlot(i);
    for (int32_t i = 0; i < g_DsTables.grids.m_count; ++i) DS_DestroyGridSlot(i);
    // Every map slot has been destroyed by now, so an id kept here would point at nothing.
    g_AsyncLoadMap = -1;
    g_NetworkEventMap = -1;
}

bool Platform_OpenDocument(const char*, const char*, const char*) { return false; }
bool Platform_RunProgram(const char*, const char*, const char*, bool) { return false; }
