// Hooks through which lists and maps destroy the structures they own.
#include "data/ds_nested.h"

#include <vector>

#include "script/value/rvalue.h"

namespace ds_nested_detail {
DSNestedTables g_tables = {nullptr, nullptr, nullptr, nullptr};

// Structures waiting to be destroyed, and whether this thread is already
// working through them. Destroying a structure clears it, and its marked
// entries only add to the list: a chain of a million nested maps is undone
// by one loop, not by a million nested calls.
struct Pending {
    bool map;
    int32_t id;
};
thread_local std::vector<Pending> t_pending;
thread_local bool t_draining = false;
}  // namespace ds_nested_detail

void DS_SetNestedTables(const DSNestedTables* tables) {
    ds_nested_detail::g_tables = tables ? *tables : DSNestedTables{nullptr, nullptr, nullptr, nullptr};
}

void DS_DestroyNested(const RValue* entry) {
    uint32_t marks = entry->kind & DS_MARK_BITS;
    if (marks == 0) return;
    // The id is the entry's number; an entry that holds no number names nothing.
    int32_t id;
    switch (entry->kind & KIND_MASK) {
        case VALUE_REAL:
        case VALUE_BOOL:
            id = Real_ToInt32(entry->val);
            break;
        case VALUE_INT32:
            id = entry->v32;
            break;
        case VALUE_INT64:
            id = static_cast<int32_t>(entry->v64);
            break;
        default:
            return;
    }
    using namespace ds_nested_detail;
    t_pending.push_back({(marks & DS_MARK_MAP) != 0, id});
    if (t_draining) return;
    t_draining = true;
    while (!t_pending.empty()) {
        const Pending next = t_pending.back();
        t_pending.pop_back();
        const DSNestedTables& t = g_tables;
        if (next.map) {
            if (t.destroyMap) t.destroyMap(next.id);
        } else if (t.destroyList) {
            t.destroyList(next.id);
        }
    }
    t_draining = false;
}

DSNestedLock::DSNestedLock() {
    if (ds_nested_detail::g_tables.lock) ds_nested_detail::g_tables.lock();
}

DSNestedLock::~DSNestedLock() {
    if (ds_nested_detail::g_tables.unlock) ds_nested_detail::g_tables.unlock();
}
