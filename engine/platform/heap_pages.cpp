// The process heap on large pages.
#include "platform/heap_pages.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace heap_pages_detail {

constexpr uintptr_t kHugePage = uintptr_t{2} << 20;
constexpr size_t kReserve = size_t{256} << 20;   // heap grown ahead, marked for huge pages
constexpr size_t kLargest = size_t{64} << 20;    // blocks up to this size come from the heap

constexpr size_t kPrefault = size_t{64} << 20;   // made ready ahead: about a first frame's heap

bool g_done = false;
uintptr_t g_from = 0, g_to = 0;   // the marked reserve

}  // namespace heap_pages_detail

bool Platform_UseLargeHeapPages() {
    using namespace heap_pages_detail;
    if (g_done) return false;
    g_done = true;
    // The heap grows by the whole reserve at once and is not given back, so
    // the marked range stays one mapping; blocks below kLargest stay in it.
    if (mallopt(M_TOP_PAD, static_cast<int>(kReserve)) == 0) return false;
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(2 * kReserve));
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(kLargest));
    // More than the heap's free top holds: the heap grows by the reserve.
    const size_t top = mallinfo2().keepcost;
    if (top + kHugePage >= kLargest) return false;
    void* block = std::malloc(top + kHugePage);
    if (block == nullptr) return false;
    const auto from = (reinterpret_cast<uintptr_t>(block) + kHugePage - 1) & ~(kHugePage - 1);
    std::free(block);
    const auto to = reinterpret_cast<uintptr_t>(sbrk(0)) & ~(kHugePage - 1);
    if (to <= from) return false;
    if (madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE) != 0) return false;
    g_from = from;
    g_to = to;
    return true;
}

size_t Platform_PrefaultLargeHeap(const std::atomic<bool>& stop) {
    using namespace heap_pages_detail;
#ifdef MADV_POPULATE_WRITE
    const uintptr_t end = g_to - g_from > kPrefault ? g_from + kPrefault : g_to;
    uintptr_t at = g_from;
    // A page at a time, so that a stop is heard soon; pages already in place
    // cost only the walk.
    for (; at < end && !stop.load(); at += kHugePage)
        if (madvise(reinterpret_cast<void*>(at), kHugePage, MADV_POPULATE_WRITE) != 0) break;
    return at - g_from;
#else
    (void)stop;
    return 0;
#endif
}
