// Value storage shared by the array-backed containers (stack, queue, list,
// priority queue): growth through the memory manager and safe stores.
#pragma once
#include <cstdint>
#include <cstring>
#include <functional>

#include "base/memory_manager.h"
#include "script/value/rvalue.h"

// Callback for the garbage collector's visits of the values a container holds.
using TDSValueVisitor = void (*)(RValue* value, void* context);

// The most entries one list may hold and the most cells of one grid: 2^26
// values of 16 bytes, 1 GiB. Larger requests are refused rather than handed
// to the allocator.
constexpr int64_t DS_MAX_ENTRIES = int64_t{1} << 26;

namespace ds_storage {

// Reallocates entries to newCapacity slots; the added slots are zero-filled
// (real 0). Answers false, leaving everything as it was, when memory runs out
// or the size is out of range.
inline bool Grow(RValue** entries, int32_t* capacity, int64_t newCapacity) {
    if (newCapacity <= *capacity) return true;
    if (newCapacity > INT32_MAX) return false;
    // A new block, the old slots copied, only the added slots cleared: cheaper
    // than a reallocation that clears the whole block first.
    size_t oldBytes = static_cast<size_t>(*capacity) * sizeof(RValue);
    size_t newBytes = static_cast<size_t>(newCapacity) * sizeof(RValue);
    auto* grown = static_cast<char*>(MemAlloc(newBytes));
    if (!grown) return false;
    if (oldBytes) std::memcpy(grown, static_cast<void*>(*entries), oldBytes);
    std::memset(grown + oldBytes, 0, newBytes - oldBytes);
    MemFree(*entries);
    *entries = reinterpret_cast<RValue*>(grown);
    *capacity = static_cast<int32_t>(newCapacity);
    return true;
}

// Index of p inside entries[0 .. capacity), or -1: a value stored into a
// container may come from that same container, and growth moves the storage.
inline int64_t IndexOf(const RValue* entries, int32_t capacity, const RValue* p) {
    std::less<const RValue*> before;
    if (!entries || before(p, entries) || !before(p, entries + capacity)) return -1;
    return p - entries;
}

// Releases every slot in [0, n) and leaves it undefined.
inline void ReleaseAll(RValue* entries, int64_t n) {
    for (int64_t i = 0; i < n; ++i) RValue_Release(&entries[i]);
}

// Copies n slots of source into uninitialised target slots.
inline void CopyAll(RValue* target, const RValue* source, int32_t n) {
    for (int32_t i = 0; i < n; ++i) target[i].CopyFrom(source[i]);
}

inline void SetRealZero(RValue* v) {
    v->v64 = 0;
    v->flags = 0;
    v->kind = VALUE_REAL;
}

}  // namespace ds_storage
