// The storage of instance records: 2 MiB blocks handed out in creation
// order, so that instances made together lie side by side at a fixed stride
// and the step's walks over them read memory in a row (the block is asked
// for in huge pages where the system has them). Each record has a 64-byte
// hot part apart from it: the block holds the hot parts of its slots packed
// at its front, records after them, so that a walk that reads only the hot
// parts reads consecutive lines. Not locked: instances are made and deleted
// on the game's thread only.
#pragma once
#include <cstddef>
#include <cstdint>

#if defined(__SANITIZE_ADDRESS__)
#define ZIVUZO_INSTANCE_POOL_PLAIN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZIVUZO_INSTANCE_POOL_PLAIN 1
#endif
#endif

constexpr size_t INSTANCE_POOL_BLOCK = size_t{2} << 20;
constexpr size_t INSTANCE_POOL_ALIGN = 128;
constexpr size_t INSTANCE_POOL_HOT = 64;
// The block's header (its free bits) takes this much of its front.
constexpr size_t INSTANCE_POOL_HEADER = 4096;

// Where a block of records of `slotSize` bytes (a multiple of the
// alignment) puts them: the hot parts from the header on, the records from
// `records`, `capacity` of each.
struct InstancePoolLayout {
    size_t capacity;
    size_t records;
};

constexpr InstancePoolLayout InstancePool_Layout(size_t slotSize) {
    const size_t capacity = (INSTANCE_POOL_BLOCK - INSTANCE_POOL_HEADER - INSTANCE_POOL_ALIGN) / (slotSize + INSTANCE_POOL_HOT);
    const size_t hot = (capacity * INSTANCE_POOL_HOT + INSTANCE_POOL_ALIGN - 1) / INSTANCE_POOL_ALIGN * INSTANCE_POOL_ALIGN;
    return {capacity, INSTANCE_POOL_HEADER + hot};
}

constexpr size_t InstancePool_SlotSize(size_t size) {
    return (size + INSTANCE_POOL_ALIGN - 1) / INSTANCE_POOL_ALIGN * INSTANCE_POOL_ALIGN;
}

// A slot of `size` bytes (at most the block's room), aligned to 128 bytes,
// with its hot part.
void* InstancePool_Allocate(size_t size);
// Gives a slot back; a block left empty is released unless it is the one
// emptied block kept.
void InstancePool_Free(void* slot);
// Blocks held now (for tests).
int32_t InstancePool_BlockCount();
// False where records are plain allocations instead (the address sanitizer's
// build, so that it sees each record's own life; the hot part then lies just
// in front of the record).
bool InstancePool_IsPooled();

// The hot part of the record at `slot`, allocated for `Size` bytes: worked
// out from the address alone, so that finding it reads no memory.
template <size_t Size>
inline void* InstancePool_HotOf(const void* slot) {
    const auto at = reinterpret_cast<uintptr_t>(slot);
#ifdef ZIVUZO_INSTANCE_POOL_PLAIN
    return reinterpret_cast<void*>(at - INSTANCE_POOL_HOT);
#else
    constexpr size_t kSlot = InstancePool_SlotSize(Size);
    constexpr InstancePoolLayout kLayout = InstancePool_Layout(kSlot);
    const uintptr_t block = at & ~(uintptr_t{INSTANCE_POOL_BLOCK} - 1);
    const size_t index = (at - block - kLayout.records) / kSlot;
    return reinterpret_cast<void*>(block + INSTANCE_POOL_HEADER + index * INSTANCE_POOL_HOT);
#endif
}
