// Instance record storage: blocks of slots in creation order.
#include "world/instance_pool.h"

#include <bit>
#include <cstdlib>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace instance_pool_detail {

constexpr size_t kBlockSize = INSTANCE_POOL_BLOCK;
constexpr size_t kSlotAlign = INSTANCE_POOL_ALIGN;
constexpr uint32_t kMaxSlots = kBlockSize / kSlotAlign;

// The block's header comes first, then the slots' hot parts, then the
// slots (InstancePool_Layout). A block with room is on the open list. A slot handed out is the lowest free
// one, so that records made after others were freed still lie in address
// order as far as the holes allow.
struct Block {
    Block* next;
    Block* prev;
    uint32_t used;
    uint32_t capacity;
    uint32_t slotSize;  // set by the first request
    uint32_t records;   // offset of the first slot
    uint32_t lowWord;   // no free slot below this word of the free bits
    bool open;
    uint64_t freeBits[kMaxSlots / 64];  // a set bit: the slot is free
};

Block* g_open = nullptr;
int32_t g_blocks = 0;
// One emptied block is kept: a count of instances that goes back and forth
// over a block's edge would otherwise get and clear a block every time.
Block* g_spare = nullptr;

static_assert(sizeof(Block) <= INSTANCE_POOL_HEADER);

Block* BlockOf(void* slot) {
    return reinterpret_cast<Block*>(reinterpret_cast<uintptr_t>(slot) & ~(uintptr_t{kBlockSize} - 1));
}

char* SlotAt(Block* b, uint32_t index) {
    return reinterpret_cast<char*>(b) + b->records + static_cast<size_t>(index) * b->slotSize;
}

void Open(Block* b) {
    b->prev = nullptr;
    b->next = g_open;
    if (g_open != nullptr) g_open->prev = b;
    g_open = b;
    b->open = true;
}

void Close(Block* b) {
    if (b->prev != nullptr) b->prev->next = b->next;
    else g_open = b->next;
    if (b->next != nullptr) b->next->prev = b->prev;
    b->next = b->prev = nullptr;
    b->open = false;
}

Block* NewBlock(uint32_t slotSize) {
    void* memory = std::aligned_alloc(kBlockSize, kBlockSize);
    if (memory == nullptr) throw std::bad_alloc();
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    madvise(memory, kBlockSize, MADV_HUGEPAGE);
#endif
    auto* b = static_cast<Block*>(memory);
    b->next = b->prev = nullptr;
    b->used = 0;
    b->slotSize = slotSize;
    const InstancePoolLayout layout = InstancePool_Layout(slotSize);
    b->capacity = static_cast<uint32_t>(layout.capacity);
    b->records = static_cast<uint32_t>(layout.records);
    b->lowWord = 0;
    b->open = false;
    for (uint32_t w = 0; w < kMaxSlots / 64; ++w) {
        const uint32_t first = w * 64;
        const uint32_t left = first < b->capacity ? b->capacity - first : 0;
        b->freeBits[w] = left >= 64 ? ~uint64_t{0} : (uint64_t{1} << left) - 1;
    }
    ++g_blocks;
    Open(b);
    return b;
}

}  // namespace instance_pool_detail

void* InstancePool_Allocate(size_t size) {
    using namespace instance_pool_detail;
#ifdef ZIVUZO_INSTANCE_POOL_PLAIN
    // The hot part lies just in front of the record.
    return static_cast<char*>(::operator new(size + kSlotAlign, std::align_val_t{kSlotAlign})) + kSlotAlign;
#else
    const auto slotSize = static_cast<uint32_t>(InstancePool_SlotSize(size));
    Block* b = g_open;
    while (b != nullptr && b->slotSize != slotSize) b = b->next;
    if (b == nullptr) b = NewBlock(slotSize);
    if (b == g_spare) g_spare = nullptr;
    uint32_t w = b->lowWord;
    while (b->freeBits[w] == 0) ++w;  // an open block has a free slot
    b->lowWord = w;
    const auto bit = static_cast<uint32_t>(std::countr_zero(b->freeBits[w]));
    b->freeBits[w] &= b->freeBits[w] - 1;
    if (++b->used == b->capacity) Close(b);
    return SlotAt(b, w * 64 + bit);
#endif
}

void InstancePool_Free(void* slot) {
    using namespace instance_pool_detail;
    if (slot == nullptr) return;
#ifdef ZIVUZO_INSTANCE_POOL_PLAIN
    ::operator delete(static_cast<char*>(slot) - kSlotAlign, std::align_val_t{kSlotAlign});
#else
    Block* b = BlockOf(slot);
    const auto index = static_cast<uint32_t>((static_cast<char*>(slot) - SlotAt(b, 0)) / b->slotSize);
    b->freeBits[index / 64] |= uint64_t{1} << (index % 64);
    if (index / 64 < b->lowWord) b->lowWord = index / 64;
    if (!b->open) Open(b);
    if (--b->used > 0 || b == g_spare) return;
    if (g_spare == nullptr) {
        g_spare = b;
        return;
    }
    Close(b);
    --g_blocks;
    std::free(b);
#endif
}

int32_t InstancePool_BlockCount() { return instance_pool_detail::g_blocks; }

bool InstancePool_IsPooled() {
#ifdef ZIVUZO_INSTANCE_POOL_PLAIN
    return false;
#else
    return true;
#endif
}
