// Memory manager: registered cell pools, the block range table that maps a
// cell to its pool, and tracked blocks for every other size.
//
// Fast path: each thread keeps a short free list per pool size (refilled and
// flushed in batches under the manager mutex), and the block range table can
// be searched without the mutex (a sequence counter tells a reader to retry
// when a writer changed the table meanwhile; replaced arrays are kept, never
// freed, so a reader never touches released memory). Taking and returning a
// small cell thus costs no lock most of the time.
//
// Under the address sanitizer a cell is unpoisoned only while it is live and
// only up to the size asked for; cells in a thread's cache are poisoned like
// those on a pool's free list.
#include "base/memory_manager.h"

#include <malloc.h>
#include <pthread.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "base/cell_pool.h"
#include "base/console.h"
#include "base/memory_poison.h"
#include "base/mutex.h"

namespace memory_manager_detail {

constexpr uint32_t kGuard1 = 0xDEADC0DEu;
constexpr uint32_t kGuard2 = 0xBAADB00Bu;

// In front of every tracked block. The size's high word goes in the first
// reserved field so that blocks of 4 GiB and more keep their true size.
struct TrackedHeader {
    uint32_t size;
    uint32_t guard1;
    uint32_t guard2;
    uint32_t sizeHigh;
    uint64_t tag;
    uint64_t reserved;
};
static_assert(sizeof(TrackedHeader) == 32);

// One entry per block of every registered pool, ascending by address; entry i
// is addresses[2i] (first byte) and addresses[2i + 1] (last byte), so the
// array is one ascending run of addresses.
struct BlockRangeTable {
    uintptr_t* addresses;
    uint32_t count;
    uint32_t capacity;
};

constinit BlockRangeTable g_blockRanges{nullptr, 0, 0};
constinit std::atomic<uint32_t> g_blockRangesSeq{0};  // odd while a writer changes the table
constinit uintptr_t* g_retiredRanges[64] = {};        // arrays replaced by growth
constinit uint32_t g_retiredCount = 0;

constinit std::atomic<bool> g_poolsEnabled{false};
constinit bool g_poolsMade = false;

constinit CBucket<8u, 131072u, true> g_pool8;
constinit CBucket<16u, 262144u, true> g_pool16;
constinit CBucket<32u, 262144u, true> g_pool32;
constinit CBucket<64u, 524288u, true> g_pool64;
constinit CBucket<128u, 524288u, true> g_pool128;
constinit CBucket<256u, 1048576u, true> g_pool256;
constinit CBucket<16384u, 262144u, true> g_pool16384;

constexpr int kClasses = 7;
CBucketBase* const g_pools[kClasses] = {&g_pool8, &g_pool16, &g_pool32, &g_pool64, &g_pool128, &g_pool256, &g_pool16384};
constexpr uint32_t kCellSizes[kClasses] = {8, 16, 32, 64, 128, 256, 16384};
// Per-thread cache bounds: a refill or a flush moves half of this.
constexpr uint32_t kCacheLimit[kClasses] = {256, 256, 256, 256, 128, 128, 4};

// Live tracked bytes (the 64-bit count is kept twice, as the debug overlay
// reads one copy) and blocks.
constinit int64_t g_liveBytes = 0;
constinit int64_t g_liveBytesCopy = 0;
constinit int32_t g_liveBytes32 = 0;
constinit int32_t g_liveBlocks = 0;

// Made on first use and never destroyed, so that frees from static
// destructors still find it.
Mutex& ManagerMutex() {
    static Mutex* s_mutex = new Mutex("MemoryManagerMutex");
    return *s_mutex;
}

struct ManagerLock {
    Mutex& m;
    ManagerLock() : m(ManagerMutex()) { m.Lock(); }
    ~ManagerLock() { m.Unlock(); }
    ManagerLock(const ManagerLock&) = delete;
    ManagerLock& operator=(const ManagerLock&) = delete;
};

void CountTracked(int64_t delta, int32_t blocks) {
    g_liveBytes += delta;
    g_liveBytesCopy += delta;
    g_liveBytes32 = static_cast<int32_t>(static_cast<uint32_t>(g_liveBytes32) + static_cast<uint32_t>(delta));
    g_liveBlocks += blocks;
}

// Pool class of a request size, or -1.
inline int ClassOf(uint64_t size) {
    if (size <= 8) return 0;
    if (size <= 256) return 64 - __builtin_clzll(size - 1) - 3;
    return size == 16384 ? 6 : -1;
}

inline int ClassOfPool(const CBucketBase* pool) {
    for (int k = 0; k < kClasses; ++k)
        if (g_pools[k] == pool) return k;
    return -1;
}

// --- block range table ------------------------------------------------------

template <class T>
inline T LoadRelaxed(T& v) {
    return std::atomic_ref<T>(v).load(std::memory_order_relaxed);
}
template <class T>
inline void StoreRelaxed(T& v, T value) {
    std::atomic_ref<T>(v).store(value, std::memory_order_relaxed);
}

// The first address not below p is a last address exactly when p lies in
// (first, last] of that entry. Safe without the mutex. Answers the entry's
// first address, or 0.
uintptr_t FindBlockStart(uintptr_t a, uintptr_t* last) {
    for (;;) {
        uint32_t seq = g_blockRangesSeq.load(std::memory_order_acquire);
        if (seq & 1) continue;
        uintptr_t* v = LoadRelaxed(g_blockRanges.addresses);
        uint32_t n = LoadRelaxed(g_blockRanges.count) * 2;
        uintptr_t first = 0, end = 0;
        if (n != 0) {
            uintptr_t* base = v;
            for (uint32_t len = n; len > 1;) {
                uint32_t half = len / 2;
                base = LoadRelaxed(base[half - 1]) < a ? base + half : base;
                len -= half;
            }
            size_t at = static_cast<size_t>(base - v) + (LoadRelaxed(*base) < a ? 1 : 0);
            if (at < n && (at & 1)) {
                first = LoadRelaxed(v[at - 1]);
                end = LoadRelaxed(v[at]);
            }
        }
        std::atomic_thread_fence(std::memory_order_acquire);
        if (g_blockRangesSeq.load(std::memory_order_relaxed) != seq) continue;
        *last = end;
        return first;
    }
}

// The block a thread found last. Pool blocks are never released, so the
// remembered range stays true without any lock.
struct LastBlock {
    uintptr_t first;
    uintptr_t last;
    CBucketBase* owner;
    int cls;
};
constinit thread_local LastBlock t_lastBlock __attribute__((tls_model("initial-exec"))) = {0, 0, nullptr, -1};

inline CBucketBase* FindOwner(const void* p, int* cls = nullptr) {
    const auto a = reinterpret_cast<uintptr_t>(p);
    LastBlock& hit = t_lastBlock;
    if (a - hit.first - 1 >= hit.last - hit.first) {  // outside (first, last]
        uintptr_t last;
        uintptr_t first = FindBlockStart(a, &last);
        if (!first) return nullptr;
        auto* owner = static_cast<CBucketBase*>(reinterpret_cast<void**>(first)[1]);
        hit = {first, last, owner, ClassOfPool(owner)};
    }
    if (cls) *cls = hit.cls;
    return hit.owner;
}

// Caller holds the mutex.
bool InsertBlockRange(uintptr_t first, uintptr_t last) {
    BlockRangeTable& t = g_blockRanges;
    uintptr_t* target = t.addresses;
    uint32_t capacity = t.capacity;
    if (t.count + 1 >= t.capacity) {
        // Grow into a new array; the old one stays valid for readers.
        if (g_retiredCount == 64) return false;
        capacity = t.capacity * 3 / 2;
        if (capacity < t.count + 2) capacity = t.count + 2;
        target = static_cast<uintptr_t*>(std::malloc(size_t{capacity} * 2 * sizeof(uintptr_t)));
        if (!target) return false;
        std::memcpy(target, t.addresses, size_t{t.count} * 2 * sizeof(uintptr_t));
    }
    uint32_t at = 0;
    while (at < t.count && target[2 * at] <= first) ++at;

    uint32_t seq = g_blockRangesSeq.load(std::memory_order_relaxed);
    g_blockRangesSeq.store(seq + 1, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    for (uint32_t i = 2 * t.count; i > 2 * at; --i) StoreRelaxed(target[i + 1], LoadRelaxed(target[i - 1]));
    StoreRelaxed(target[2 * at], first);
    StoreRelaxed(target[2 * at + 1], last);
    if (target != t.addresses) {
        if (t.addresses) g_retiredRanges[g_retiredCount++] = t.addresses;
        StoreRelaxed(t.addresses, target);
        StoreRelaxed(t.capacity, capacity);
    }
    StoreRelaxed(t.count, t.count + 1);
    g_blockRangesSeq.store(seq + 2, std::memory_order_release);
    return true;
}

// --- pools and per-thread caches ----------------------------------------------

bool MakePools() {
    auto* addresses = static_cast<uintptr_t*>(std::malloc(16 * 2 * sizeof(uintptr_t)));
    if (!addresses) return false;
    uint32_t seq = g_blockRangesSeq.load(std::memory_order_relaxed);
    g_blockRangesSeq.store(seq + 1, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    StoreRelaxed(g_blockRanges.addresses, addresses);
    StoreRelaxed(g_blockRanges.count, 0u);
    StoreRelaxed(g_blockRanges.capacity, 16u);
    g_blockRangesSeq.store(seq + 2, std::memory_order_release);
    for (CBucketBase* pool : g_pools) pool->Reset();
    g_poolsMade = true;
    return true;
}

struct CellCache {
    void* head[kClasses];
    uint32_t count[kClasses];
    bool flushAtExit;
};
constinit thread_local CellCache t_cells __attribute__((tls_model("initial-exec"))) = {};

// The cell comes back unpoisoned as a whole.
inline void* CachePop(int k) {
    CellCache& c = t_cells;
    void* cell = c.head[k];
    if (!cell) return nullptr;
    Memory_Unpoison(cell, kCellSizes[k]);
    c.head[k] = *static_cast<void**>(cell);
    --c.count[k];
    return cell;
}

// Only a thread whose cache will be flushed when it ends may keep cells. The
// cell must be unpoisoned as a whole; it is poisoned once cached.
inline bool CachePush(int k, void* cell) {
    CellCache& c = t_cells;
    if (c.count[k] >= kCacheLimit[k] || !c.flushAtExit) return false;
    *static_cast<void**>(cell) = c.head[k];
    Memory_Poison(cell, kCellSizes[k]);
    c.head[k] = cell;
    ++c.count[k];
    return true;
}

// A cell handed out for a request of size bytes: the slack past them stays
// poisoned until a reallocation within the cell asks for it.
inline void ShapeCell(void* cell, int k, uint64_t size) {
    if (size < kCellSizes[k]) Memory_Poison(static_cast<char*>(cell) + size, kCellSizes[k] - size);
}

// Calls f with the registered pool of class k, typed, so its calls inline.
template <class F>
void WithPool(int k, F f) {
    switch (k) {
        case 0: f(g_pool8); break;
        case 1: f(g_pool16); break;
        case 2: f(g_pool32); break;
        case 3: f(g_pool64); break;
        case 4: f(g_pool128); break;
        case 5: f(g_pool256); break;
        case 6: f(g_pool16384); break;
        default: break;
    }
}

// Caller holds the mutex.
void CacheFlush(CellCache& c, int k, uint32_t keep) {
    WithPool(k, [&c, k, keep](auto& pool) {
        while (c.count[k] > keep) {
            void* cell = c.head[k];
            Memory_Unpoison(cell, kCellSizes[k]);
            c.head[k] = *static_cast<void**>(cell);
            --c.count[k];
            pool.FreeCell(cell);
        }
    });
}

void FlushThreadCache(void* cache) {
    auto* c = static_cast<CellCache*>(cache);
    ManagerLock lock;
    for (int k = 0; k < kClasses; ++k) CacheFlush(*c, k, 0);
    c->flushAtExit = false;
}

pthread_key_t g_flushKey;
constinit bool g_flushKeyMade = false;

// Caller holds the mutex: returns the thread's cells to the pools when it ends.
void FlushCacheAtThreadExit() {
    CellCache& c = t_cells;
    if (c.flushAtExit) return;
    if (!g_flushKeyMade) {
        if (pthread_key_create(&g_flushKey, &FlushThreadCache) != 0) return;
        g_flushKeyMade = true;
    }
    if (pthread_setspecific(g_flushKey, &c) == 0) c.flushAtExit = true;
}

// A cell from the thread's cache, without the mutex; null when it has none.
inline void* TakeCachedCell(uint64_t size, bool clear) {
    if (!g_poolsEnabled.load(std::memory_order_relaxed)) return nullptr;
    int k = ClassOf(size);
    if (k < 0) return nullptr;
    void* cell = CachePop(k);
    if (!cell) return nullptr;
    if (clear) std::memset(cell, 0, kCellSizes[k]);
    else std::memset(cell, 0x78, sizeof(void*));
    ShapeCell(cell, k, size);
    return cell;
}

// Caller holds the mutex: a cell of class k for size bytes, and the thread's
// cache filled for the next requests of this size.
void* TakeCell(int k, uint64_t size, bool clear) {
    void* cell = nullptr;
    WithPool(k, [&cell, k](auto& pool) {
        cell = pool.AllocCell();
        if (!cell) return;
        FlushCacheAtThreadExit();
        if (!t_cells.flushAtExit) return;
        for (uint32_t i = t_cells.count[k]; i < kCacheLimit[k] / 2; ++i) {
            void* spare = pool.AllocCell();
            if (!spare) break;
            CachePush(k, spare);
        }
    });
    if (cell && clear) std::memset(cell, 0, kCellSizes[k]);
    if (cell) ShapeCell(cell, k, size);
    return cell;
}

// --- tracked blocks ---------------------------------------------------------------

void* NewTracked(uint64_t size) {
    if (size > SIZE_MAX - sizeof(TrackedHeader)) return nullptr;
    auto* h = static_cast<TrackedHeader*>(std::malloc(size + sizeof(TrackedHeader)));
    if (!h) return nullptr;
    h->size = static_cast<uint32_t>(size);
    h->guard1 = kGuard1;
    h->guard2 = kGuard2;
    h->sizeHigh = static_cast<uint32_t>(size >> 32);
    h->tag = 0;
    CountTracked(static_cast<int64_t>(size), 1);
    return h + 1;
}

TrackedHeader* HeaderOf(void* p) {
    auto* h = static_cast<TrackedHeader*>(p) - 1;
    // Memory the manager never gave may have a sanitizer red zone in front:
    // such a pointer has no header to read.
    if (Memory_IsPoisoned(h, sizeof(TrackedHeader))) return nullptr;
    return (h->guard1 == kGuard1 && h->guard2 == kGuard2) ? h : nullptr;
}

bool TrackedSize(void* p, uint64_t* size) {
    TrackedHeader* h = HeaderOf(p);
    if (!h) return false;
    *size = h->size | (uint64_t(h->sizeHigh) << 32);
    return true;
}

bool ReleaseTracked(void* p) {
    TrackedHeader* h = HeaderOf(p);
    if (!h) return false;
    CountTracked(-static_cast<int64_t>(h->size | (uint64_t(h->sizeHigh) << 32)), -1);
    h->guard1 = h->guard2 = 0;  // a second free of it is then foreign memory
    std::free(h);
    return true;
}

// Free without a cache slot: a cell goes back through the cache (half of it
// returned to the pool) or straight to its pool; anything else is a tracked
// block or foreign memory.
[[gnu::noinline]] void FreeSlow(void* p, CBucketBase* owner, int k) {
    ManagerLock lock;
    if (owner) {
        if (k >= 0) {
            FlushCacheAtThreadExit();
            CacheFlush(t_cells, k, kCacheLimit[k] / 2);
            if (CachePush(k, p)) return;
        }
        if (owner->FreeCell(p)) return;
    }
    if (ReleaseTracked(p)) return;
    std::free(p);
}

}  // namespace memory_manager_detail

constinit ValueCellPoolType ValueCellPool;
constinit VMStackPoolType VMStackPool;

void Pool_NoOpHook(uint32_t, uint32_t) {}

[[noreturn]] void Pool_FatalFreeList(uint32_t cellSize, const void* cell) {
    g_pReleaseConsole->Output("Cell pool of %u bytes: free cell %p lies outside every block\n", cellSize, cell);
    std::abort();
}

bool MemoryManager_RegisterBlock(void* first, void* last) {
    memory_manager_detail::ManagerLock lock;
    return memory_manager_detail::InsertBlockRange(reinterpret_cast<uintptr_t>(first),
                                                   reinterpret_cast<uintptr_t>(last));
}

namespace memory_manager_detail {

// The heap keeps what a frame frees for the next frame. Every frame the GL
// driver allocates and frees the same few megabytes of draw data; with the C
// library's default the freed top of the heap went back to the system at
// once, and each frame took it back page by page (page faults and zeroing,
// most of a frame's own time with 50,000 sprites). Blocks up to 32 MB come
// from the heap (the default's own ceiling, which a fixed trim threshold
// would otherwise freeze at 128 KB); a free top of up to 128 MB stays.
constexpr int kHeapTrimThreshold = 128 << 20;
constexpr int kHeapMapThreshold = 32 << 20;

void KeepFreedHeap() {
    mallopt(M_MMAP_THRESHOLD, kHeapMapThreshold);
    mallopt(M_TRIM_THRESHOLD, kHeapTrimThreshold);
}

}  // namespace memory_manager_detail

void MemoryManager::Init() {
    memory_manager_detail::ManagerMutex();
    memory_manager_detail::KeepFreedHeap();
    SetPoolsEnabled(true);
}

void MemoryManager::SetPoolsEnabled(bool enabled) { memory_manager_detail::g_poolsEnabled.store(enabled); }

bool MemoryManager::PoolsEnabled() { return memory_manager_detail::g_poolsEnabled.load(); }

void* MemoryManager::Alloc(uint64_t size, const char*, int, bool clear) {
    if (size == 0) return nullptr;
    if (void* cell = memory_manager_detail::TakeCachedCell(size, clear)) return cell;
    void* p = AllocInternal(size, clear);
    if (p && clear) std::memset(p, 0, size);
    return p;
}

void* MemoryManager::BucketAlloc(uint64_t size, bool clear) {
    using namespace memory_manager_detail;
    if (!g_poolsEnabled.load(std::memory_order_relaxed)) return nullptr;
    ManagerLock lock;
    if (!g_poolsMade && !MakePools()) return nullptr;
    int k = ClassOf(size);
    return k < 0 ? nullptr : TakeCell(k, size, clear);
}

void* MemoryManager::AllocInternal(uint64_t size, bool clear) {
    if (void* cell = memory_manager_detail::TakeCachedCell(size, clear)) return cell;
    memory_manager_detail::ManagerLock lock;
    if (void* cell = BucketAlloc(size, clear)) return cell;
    return memory_manager_detail::NewTracked(size);
}

void MemoryManager::Free(void* p) {
    if (!p) return;
    int k = -1;
    CBucketBase* owner = memory_manager_detail::FindOwner(p, &k);
    if (owner && k >= 0) {
        Memory_CheckLive(p);
        Memory_Unpoison(p, memory_manager_detail::kCellSizes[k]);
        if (memory_manager_detail::CachePush(k, p)) return;
    }
    memory_manager_detail::FreeSlow(p, owner, k);
}

void* MemoryManager::ReAlloc(void* p, uint64_t size, const char* file, int line) {
    using namespace memory_manager_detail;
    if (!p) return size == 0 ? nullptr : Alloc(size, file, line, true);
    ManagerLock lock;
    uint64_t old = 0;
    CBucketBase* oldOwner = FindOwner(p);
    if (oldOwner) {
        old = oldOwner->GetCellSize();
    } else if (!TrackedSize(p, &old)) {
        g_pDebugConsole->Output("Why are we reallocing a block that we didn't alloc?!\n");
        std::abort();
    }
    if (old >= size) {
        // Within the cell: the bytes now asked for become usable.
        if (oldOwner) Memory_Unpoison(p, size);
        return p;
    }
    auto* grown = static_cast<uint8_t*>(AllocInternal(size, false));
    if (!grown) return nullptr;
    // The whole new block reads as zero past the copied bytes, including the
    // slack of a pool cell, so a later grow within the cell exposes no old data.
    uint64_t capacity = size;
    CBucketBase* cellOwner = FindOwner(grown);
    if (cellOwner) {
        capacity = cellOwner->GetCellSize();
        Memory_Unpoison(grown, capacity);
    }
    if (oldOwner) {
        Memory_CheckLive(p);
        Memory_Unpoison(p, old);
    }
    std::memcpy(grown, p, old);
    std::memset(grown + old, 0, capacity - old);
    if (cellOwner && capacity > size) Memory_Poison(grown + size, capacity - size);
    Free(p);
    return grown;
}

void MemoryManager::ReAllocPtr(void** pp, uint64_t size, const char* file, int line) {
    *pp = ReAlloc(*pp, size, file, line);
}

bool MemoryManager::IsAllocated(void* p) {
    using namespace memory_manager_detail;
    if (!p || FindOwner(p)) return false;
    ManagerLock lock;
    uint64_t size;
    return TrackedSize(p, &size);
}

CBucketBase* MemoryManager::FindBlock(void* p) { return memory_manager_detail::FindOwner(p); }

void MemoryManager::DumpMemory() {
    int64_t live = LiveBytes();
    g_pReleaseConsole->Output("Total memory used = %d(0x%08lx) bytes\n", static_cast<int>(live),
                              static_cast<unsigned long>(live));
}

int64_t MemoryManager::LiveBytes() {
    memory_manager_detail::ManagerLock lock;
    return memory_manager_detail::g_liveBytes;
}

int32_t MemoryManager::LiveBytes32() {
    memory_manager_detail::ManagerLock lock;
    return memory_manager_detail::g_liveBytes32;
}

int32_t MemoryManager::LiveBlocks() {
    memory_manager_detail::ManagerLock lock;
    return memory_manager_detail::g_liveBlocks;
}
