// The debugger's handle table for arrays and script objects.
#include "net/debug_handles.h"

#include <unordered_map>
#include <vector>

#include "net/debug_hooks.h"
#include "script/value/ref_array.h"
#include "script/value/script_object.h"

namespace debug_handles_detail {

// Enough for every value a paused game shows at once.
constexpr size_t kMaxHandles = 65536;

struct Entry {
    uint64_t id;
    RefArray* array;
    ZoObjectBase* object;
    int32_t tableIndex;  // the object's slot in the object table when handed out
};

struct HandleTable {
    std::vector<Entry> entries;
    std::unordered_map<const void*, uint64_t> byTarget;
    uint64_t nextId = 1;
};
HandleTable g_table;

const Entry* Find(uint64_t handle) {
    if (handle == 0 || g_table.entries.empty()) return nullptr;
    // Ids of the live table are consecutive from the first entry's.
    const uint64_t first = g_table.entries.front().id;
    if (handle < first || handle - first >= g_table.entries.size()) return nullptr;
    return &g_table.entries[static_cast<size_t>(handle - first)];
}

uint64_t Add(RefArray* array, ZoObjectBase* object) {
    const void* target = array != nullptr ? static_cast<const void*>(array) : static_cast<const void*>(object);
    if (target == nullptr || !g_DebugLinkHooks.isPaused()) return 0;
    auto it = g_table.byTarget.find(target);
    if (it != g_table.byTarget.end()) return it->second;
    if (g_table.entries.size() >= kMaxHandles) return 0;
    if (array != nullptr) ++array->m_refCount;
    const uint64_t id = g_table.nextId++;
    g_table.entries.push_back(Entry{id, array, object, object != nullptr ? object->m_tableIndex : -1});
    g_table.byTarget.emplace(target, id);
    return id;
}

}  // namespace debug_handles_detail

using namespace debug_handles_detail;

uint64_t DebugHandle_OfArray(RefArray* array) { return Add(array, nullptr); }
uint64_t DebugHandle_OfObject(ZoObjectBase* object) { return Add(nullptr, object); }

RefArray* DebugHandle_Array(uint64_t handle) {
    const Entry* e = Find(handle);
    return e != nullptr ? e->array : nullptr;
}

ZoObjectBase* DebugHandle_Object(uint64_t handle) {
    const Entry* e = Find(handle);
    if (e == nullptr || e->object == nullptr) return nullptr;
    // Still in its table slot (compared without touching the object): a
    // freed object has left the table.
    const int32_t at = e->tableIndex;
    if (at < 0 || at >= g_ObjectTable.m_capacity || g_ObjectTable.m_entries == nullptr ||
        g_ObjectTable.m_entries[at] != e->object)
        return nullptr;
    return e->object;
}

void DebugHandle_Clear() {
    // The ids go on from where they were, so old handles stay unknown.
    std::vector<Entry> entries;
    entries.swap(g_table.entries);
    g_table.byTarget.clear();
    for (Entry& e : entries)
        if (e.array != nullptr && --e.array->m_refCount <= 0) RefArray_Free(e.array);
}

uint32_t DebugHandle_Count() { return static_cast<uint32_t>(g_table.entries.size()); }
