// Instance record storage: blocks of slots in creation order.
#include "world/instance_pool.h"

#include <cstdlib>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#define ZIVUZO_INSTANCE_POOL_PLAIN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZIVUZO_INSTANCE_POOL_PLAIN 1
#endif
#endif

namespace instance_pool_detail {

constexpr size_t kBlockSize = size_t{2} << 20;
constexpr size_t kSlotAlign = 128;

// The block's header takes its first slot's place; slots follow. A block
// with room is on the open list; a freed slot holds the next free one.
struct Block {
    Block* next;
    Block* prev;
    void* free;
    uint32_t used;
    uint32_t fresh;     // slots handed out by bumping so far
    uint32_t slotSize;  // set by the first request
    bool open;
};

Block* g_open = nullptr;
int32_t g_blocks = 0;

constexpr size_t HeaderSize() { return (sizeof(Block) + kSlotAlign - 1) / kSlotAlign * kSlotAlign; }

Block* BlockOf(void* slot) {
    return reinterpret_cast<Block*>(reinterpret_cast<uintptr_t>(slot) & ~(uintptr_t{kBlockSize} - 1));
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

uint32_t Capacity(const Block* b) { return static_cast<uint32_t>((kBlockSize - HeaderSize()) / b->slotSize); }

Block* NewBlock(uint32_t slotSize) {
    void* memory = std::aligned_alloc(kBlockSize, kBlockSize);
    if (memory == nullptr) throw std::bad_alloc();
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    madvise(memory, kBlockSize, MADV_HUGEPAGE);
#endif
    auto* b = static_cast<Block*>(memory);
    *b = Block{nullptr, nullptr, nullptr, 0, 0, slotSize, false};
    ++g_blocks;
    Open(b);
    return b;
}

}  // namespace instance_pool_detail

void* InstancePool_Allocate(size_t size) {
    using namespace instance_pool_detail;
#ifdef ZIVUZO_INSTANCE_POOL_PLAIN
    return ::operator new(size, std::align_val_t{kSlotAlign});
#else
    const auto slotSize = static_cast<uint32_t>((size + kSlotAlign - 1) / kSlotAlign * kSlotAlign);
    Block* b = g_open;
    while (b != nullptr && b->slotSize != slotSize) b = b->next;
    if (b == nullptr) b = NewBlock(slotSize);
    void* slot = nullptr;
    if (b->free != nullptr) {
        slot = b->free;
        b->free = *static_cast<void**>(slot);
    } else {
        slot = reinterpret_cast<char*>(b) + HeaderSize() + static_cast<size_t>(b->fresh) * slotSize;
        ++b->fresh;
    }
    ++b->used;
    if (b->used == Capacity(b)) Close(b);
    return slot;
#endif
}

void InstancePool_Free(void* slot) {
    using namespace instance_pool_detail;
    if (slot == nullptr) return;
#ifdef ZIVUZO_INSTANCE_POOL_PLAIN
    ::operator delete(slot, std::align_val_t{kSlotAlign});
#else
    Block* b = BlockOf(slot);
    *static_cast<void**>(slot) = b->free;
    b->free = slot;
    --b->used;
    if (b->used == 0 && g_blocks > 1) {
        if (b->open) Close(b);
        --g_blocks;
        std::free(b);
        return;
    }
    if (!b->open) Open(b);
#endif
}

int32_t InstancePool_BlockCount() { return instance_pool_detail::g_blocks; }
