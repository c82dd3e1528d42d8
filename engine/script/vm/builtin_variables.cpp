// Built-in variable table and the name map behind it.
#include "script/vm/builtin_variables.h"

#include <cstdio>
#include <cstring>

#include "base/console.h"
#include "base/memory_manager.h"
#include "script/vm/global_variables.h"

// Keeps built-in variables as rows of a fixed table and finds a row by name through an
// open-addressed hash map. BuiltInVariable_Add fills the next row and enters its index in the map;
// that index is the variable's id. NameMap_Insert uses Robin Hood probing, in which an entry far
// from its home slot displaces one nearer to its own, and NameMap_Find relies on that order to
// stop early. BuiltInVariable_Free empties table and map together, after which adding can start
// again.
VariableTable g_VariableTable;

namespace builtin_variables_detail {

// r must lie between 1 and 31, since a shift by 32 is undefined.
uint32_t Rotl32(uint32_t x, int r) { return (x << r) | (x >> (32 - r)); }

// The fraction is dropped: 128 slots give 76.8, so 76.
int32_t GrowThreshold(uint32_t capacity) { return static_cast<int32_t>(static_cast<float>(capacity) * 0.6f); }

uint32_t ProbeDistance(const NameMap* map, uint32_t slot, uint32_t hash) {
    // Adding the capacity first handles entries that wrapped past the end: with 128 slots, home
    // 126 and slot 2, the distance is (128 + 2 - 126) & 127 = 4.
    return (map->capacity + slot - (hash & map->mask)) & map->mask;
}

// The 31-bit hash a slot keeps. Hash 0 marks an empty slot, so a name that
// hashes to 0 (the empty name does) is kept under 1: stored as 0 it would be
// invisible to lookups and its key would never be freed with the map.
uint32_t SlotHash(const char* key) {
    uint32_t h = MurmurHash3_32(key) & 0x7fffffffu;
    return h != 0 ? h : 1;
}

NameMapSlot* NewSlots(uint32_t capacity) {
    // The cleared memory is needed: hash 0 is what marks a slot as empty.
    return static_cast<NameMapSlot*>(MemAllocClear(sizeof(NameMapSlot) * capacity));
}

char* CopyText(const char* text) {
    size_t n = std::strlen(text) + 1;
    char* copy = static_cast<char*>(MemAlloc(n));
    std::memcpy(copy, text, n);
    return copy;
}

}  // namespace builtin_variables_detail

// The 32-bit MurmurHash3 with seed 0: whole 4-byte blocks first, then the 1 to 3 bytes left over,
// then a final mix with the length.
uint32_t MurmurHash3_32(const char* text) {
    using builtin_variables_detail::Rotl32;
    const uint32_t c1 = 0xcc9e2d51u, c2 = 0x1b873593u;
    const size_t len = std::strlen(text);
    const auto* data = reinterpret_cast<const uint8_t*>(text);
    uint32_t h = 0;
    const size_t blocks = len / 4;
    for (size_t i = 0; i < blocks; ++i) {
        uint32_t k;
        // memcpy permits reading at any alignment; the block takes the machine's byte order.
        std::memcpy(&k, data + i * 4, 4);
        k *= c1;
        k = Rotl32(k, 15);
        k *= c2;
        h ^= k;
        h = Rotl32(h, 13);
        h = h * 5 + 0xe6546b64u;
    }
    const uint8_t* tail = data + blocks * 4;
    uint32_t k1 = 0;
    switch (len & 3) {
        case 3: k1 ^= static_cast<uint32_t>(tail[2]) << 16; [[fallthrough]];
        case 2: k1 ^= static_cast<uint32_t>(tail[1]) << 8; [[fallthrough]];
        case 1:
            k1 ^= tail[0];
            k1 *= c1;
            k1 = Rotl32(k1, 15);
            k1 *= c2;
            h ^= k1;
    }
    h ^= static_cast<uint32_t>(len);
    h ^= h >> 16;
    h *= 0x85ebca6bu;
    h ^= h >> 13;
    h *= 0xc2b2ae35u;
    h ^= h >> 16;
    return h;
}

NameMap* NameMap_Create(uint32_t capacity) {
    auto* map = static_cast<NameMap*>(MemAllocClear(sizeof(NameMap)));
    map->capacity = capacity;
    map->count = 0;
    // Works as a mask only when capacity is a power of two: 128 gives 127.
    map->mask = capacity - 1;
    map->growThreshold = builtin_variables_detail::GrowThreshold(capacity);
    map->slots = builtin_variables_detail::NewSlots(capacity);
    return map;
}

// Frees the slots and the map but no key texts, which the map merely points to.
void NameMap_Delete(NameMap* map) {
    if (map == nullptr) return;
    MemFree(map->slots);
    MemFree(map);
}

void NameMap_Insert(NameMap* map, const char* key, int32_t value) {
    // Checked before adding: with 128 slots the 78th insertion finds 77 entries, above 76, and
    // doubles the map first.
    if (map->count > map->growThreshold) NameMap_Grow(map);
    map->count++;
    NameMapSlot carried{key, value, builtin_variables_detail::SlotHash(key)};
    uint32_t i = carried.hash & map->mask;
    uint32_t d = 0;
    while (map->slots[i].hash != 0) {
        NameMapSlot& slot = map->slots[i];
        uint32_t e = builtin_variables_detail::ProbeDistance(map, i, slot.hash);
        // The resident is closer to its home than the carried entry, so they trade places and the
        // resident is carried on with its own distance. A carried entry at distance 3 evicts one
        // at distance 1, and the search goes on from 1.
        if (e < d) {
            NameMapSlot taken = slot;
            slot = carried;
            carried = taken;
            d = e;
        } else if (slot.hash == carried.hash && e == d && slot.key == carried.key) {
            // Keys are matched by pointer, so the same text at another address gets a separate
            // entry. The count raised above is taken back because nothing was added.
            slot.value = carried.value;
            map->count--;
            return;
        }
        i = (i + 1) & map->mask;
        d++;
    }
    map->slots[i] = carried;
}

void NameMap_Grow(NameMap* map) {
    NameMapSlot* old = map->slots;
    uint32_t oldCapacity = map->capacity;
    map->capacity = oldCapacity * 2;
    map->mask = map->capacity - 1;
    map->slots = builtin_variables_detail::NewSlots(map->capacity);
    map->count = 0;
    map->growThreshold = builtin_variables_detail::GrowThreshold(map->capacity);
    // Entries must be inserted afresh because home slots depend on the mask. Their hashes are
    // recomputed from the key texts, which must still be readable. No further growth starts in
    // this loop, as the threshold has doubled too.
    for (uint32_t i = 0; i < oldCapacity; ++i) {
        if (old[i].hash != 0) NameMap_Insert(map, old[i].key, old[i].value);
    }
    MemFree(old);
}

// Compares the text as well as the hash: two names with the same 31-bit hash
// must not find each other's entries.
int32_t NameMap_Find(const NameMap* map, const char* name) {
    if (map == nullptr || name == nullptr) return -1;
    const uint32_t h = builtin_variables_detail::SlotHash(name);
    uint32_t i = h & map->mask;
    uint32_t d = 0;
    while (map->slots[i].hash != 0) {
        const NameMapSlot& slot = map->slots[i];
        // An entry nearer its home than the search has travelled would have been displaced by the
        // name on insertion, so the name is absent.
        if (builtin_variables_detail::ProbeDistance(map, i, slot.hash) < d) return -1;
        if (slot.hash == h && std::strcmp(slot.key, name) == 0) return slot.value;
        i = (i + 1) & map->mask;
        d++;
        // Ends the search if no empty slot turns up.
        if (d > map->capacity) return -1;
    }
    return -1;
}

// Scans the slots in order, so the cost grows with capacity, and with repeated values the first
// slot wins.
const char* NameMap_FindKeyByValue(const NameMap* map, int32_t value) {
    if (map == nullptr) return nullptr;
    for (uint32_t i = 0; i < map->capacity; ++i) {
        if (map->slots[i].hash != 0 && map->slots[i].value == value) return map->slots[i].key;
    }
    return nullptr;
}


void BuiltInVariable_Add(const char* name, PFN_GetVariable getter, PFN_SetVariable setter, bool /*canSet*/) {
    VariableTable& table = g_VariableTable;
    if (table.count >= BUILTIN_VARIABLE_MAX) {
        g_pReleaseConsole->Output("%s\n", "INTERNAL ERROR: Adding too many variables");
        return;
    }
    if (table.names == nullptr) table.names = NameMap_Create(128);
    BuiltinVariable& row = table.rows[table.count];
    if (row.name != nullptr) MemFree(row.name);
    row.name = builtin_variables_detail::CopyText(name);
    row.getter = getter;
    row.setter = setter;
    // Writability follows from the setter alone; the last parameter has no effect.
    row.writable = setter != nullptr ? 1 : 0;
    // The map keeps the caller's pointer, not the row's copy, so that text must outlive the map.
    NameMap_Insert(table.names, name, table.count);
    table.count++;
}

int32_t BuiltInVariable_Find(const char* name) { return NameMap_Find(g_VariableTable.names, name); }

const char* BuiltInVariable_GetName(int32_t id) {
    if (id < 0 || id >= g_VariableTable.count) return "<unknown built-in variable>";
    return g_VariableTable.rows[id].name;
}

void BuiltInVariable_Free() {
    VariableTable& table = g_VariableTable;
    // Covers all rows, not just those below count; the memset afterwards clears the freed name
    // pointers so they cannot be freed again.
    for (BuiltinVariable& row : table.rows) {
        if (row.name != nullptr) MemFree(row.name);
    }
    std::memset(table.rows, 0, sizeof(table.rows));
    table.count = 0;
    table.globalStart = 0;
    NameMap_Delete(table.names);
    table.names = nullptr;
    Variable_FreeGlobalFlags();
}

void BuiltInVariable_DumpNames() {
    FILE* f = std::fopen("vnames.txt", "w");
    if (f == nullptr) return;
    for (int32_t i = 0; i < g_VariableTable.count; ++i) {
        const BuiltinVariable& row = g_VariableTable.rows[i];
        // Read-only variables are marked with a trailing asterisk.
        std::fprintf(f, row.writable ? "%s\n" : "%s*\n", row.name);
    }
    std::fclose(f);
}
