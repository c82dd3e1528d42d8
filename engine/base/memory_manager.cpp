// Memory manager (first cut: tracked blocks only; cell pools come next).
#include "base/memory_manager.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {
constexpr uint32_t kGuard1 = 0xDEADC0DEu;
constexpr uint32_t kGuard2 = 0xBAADB00Bu;
struct TrackedHeader {
    uint32_t size;
    uint32_t guard1;
    uint32_t guard2;
    uint32_t reserved;
    uint64_t tag;
    uint64_t reserved2;
};
static_assert(sizeof(TrackedHeader) == 32);
std::recursive_mutex g_lock;
int64_t g_liveBytes = 0;
int32_t g_liveBlocks = 0;

TrackedHeader* HeaderOf(void* p) {
    auto* h = reinterpret_cast<TrackedHeader*>(static_cast<char*>(p) - 32);
    return (h->guard1 == kGuard1 && h->guard2 == kGuard2) ? h : nullptr;
}
}  // namespace

void MemoryManager::Init() {}

void* MemoryManager::Alloc(uint64_t size, const char*, int, bool clear) {
    if (size == 0) return nullptr;
    void* p = AllocInternal(size, clear);
    if (p && clear) std::memset(p, 0, size);
    return p;
}

void* MemoryManager::BucketAlloc(uint64_t, bool) { return nullptr; }

void* MemoryManager::AllocInternal(uint64_t size, bool clear) {
    std::lock_guard<std::recursive_mutex> g(g_lock);
    if (void* cell = BucketAlloc(size, clear)) return cell;
    auto* h = static_cast<TrackedHeader*>(std::malloc(size + 32));
    if (!h) return nullptr;
    h->size = static_cast<uint32_t>(size);
    h->guard1 = kGuard1;
    h->guard2 = kGuard2;
    h->tag = 0;
    g_liveBytes += static_cast<int64_t>(size);
    ++g_liveBlocks;
    return reinterpret_cast<char*>(h) + 32;
}

void MemoryManager::Free(void* p) {
    if (!p) return;
    std::lock_guard<std::recursive_mutex> g(g_lock);
    if (TrackedHeader* h = HeaderOf(p)) {
        g_liveBytes -= h->size;
        --g_liveBlocks;
        h->guard1 = h->guard2 = 0;
        std::free(h);
    } else {
        std::free(p);
    }
}

void* MemoryManager::ReAlloc(void* p, uint64_t size, const char* file, int line) {
    if (!p) return size == 0 ? nullptr : Alloc(size, file, line, true);
    std::lock_guard<std::recursive_mutex> g(g_lock);
    TrackedHeader* h = HeaderOf(p);
    if (!h) std::abort();
    uint32_t old = h->size;
    if (old >= static_cast<uint32_t>(size)) return p;
    void* n = AllocInternal(size, true);
    if (!n) return nullptr;
    std::memset(n, 0, size);
    std::memcpy(n, p, old);
    Free(p);
    return n;
}

void MemoryManager::ReAllocPtr(void** pp, uint64_t size, const char* file, int line) {
    *pp = ReAlloc(*pp, size, file, line);
}

bool MemoryManager::IsAllocated(void* p) {
    if (!p) return false;
    std::lock_guard<std::recursive_mutex> g(g_lock);
    return HeaderOf(p) != nullptr;
}

void MemoryManager::DumpMemory() {}
int64_t MemoryManager::LiveBytes() { return g_liveBytes; }
int32_t MemoryManager::LiveBlocks() { return g_liveBlocks; }
