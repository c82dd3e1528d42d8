// Hooks through which lists and maps destroy the structures they own.
#include "data/ds_nested.h"

#include "script/value/rvalue.h"

namespace ds_nested_detail {
DSNestedTables g_tables = {nullptr, nullptr, nullptr, nullptr};
}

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
    const DSNestedTables& t = ds_nested_detail::g_tables;
    if (marks & DS_MARK_MAP) {
        if (t.destroyMap) t.destroyMap(id);
    } else if (t.destroyList) {
        t.destroyList(id);
    }
}

DSNestedLock::DSNestedLock() {
    if (ds_nested_detail::g_tables.lock) ds_nested_detail::g_tables.lock();
}

DSNestedLock::~DSNestedLock() {
    if (ds_nested_detail::g_tables.unlock) ds_nested_detail::g_tables.unlock();
}
