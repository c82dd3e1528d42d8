// Nested structures: a list entry or map value whose kind word carries a mark
// names a list or map by its id in the id tables, and the holder owns it:
// clearing or destroying the holder destroys the nested structure.
//
// The id tables live elsewhere; they install these hooks. Without hooks marked
// entries are simply released.
#pragma once
#include <cstdint>

// Kind-word marks (bit 31 wins when both are set).
constexpr uint32_t DS_MARK_LIST = 1u << 30;
constexpr uint32_t DS_MARK_MAP = 1u << 31;
constexpr uint32_t DS_MARK_BITS = DS_MARK_LIST | DS_MARK_MAP;

struct DSNestedTables {
    // Take and release the data-structure mutex ("DsMutex", recursive).
    void (*lock)();
    void (*unlock)();
    // Destroy the map (list) with this id and empty its table slot when the id
    // lies inside the table and names a live structure; otherwise do nothing.
    // Empty the slot before destroying, and skip a structure whose IsClearing()
    // is true, so that holders that name each other cannot destroy a container
    // while it is being cleared.
    void (*destroyMap)(int32_t id);
    void (*destroyList)(int32_t id);
};

// Installs the hooks (null: none). The tables are copied.
void DS_SetNestedTables(const DSNestedTables* tables);

struct RValue;
// For a marked entry: destroys the structure it names through the hooks.
// Unmarked values and ids naming nothing are left alone. Call under the lock.
// A call made while such a destruction runs (a nested structure clearing its
// own marked entries) only queues its structure; the outermost call destroys
// every queued one before it returns, so nesting depth costs no stack.
void DS_DestroyNested(const RValue* entry);

// Scoped "DsMutex" through the hooks.
struct DSNestedLock {
    DSNestedLock();
    ~DSNestedLock();
    DSNestedLock(const DSNestedLock&) = delete;
    DSNestedLock& operator=(const DSNestedLock&) = delete;
};
