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

bool g_done = false;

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
    return madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE) == 0;
}
