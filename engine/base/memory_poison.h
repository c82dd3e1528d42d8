// Manual poisoning for the address sanitizer. Pool cells that are free, the
// unused space of a pool block and the slack of a cell past the requested
// size are poisoned, so that the sanitized build checks the pooled
// allocator that production uses: a touch of such memory is reported as
// "use-after-poison". Without the sanitizer every call compiles to nothing.
#pragma once
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define ZIVUZO_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZIVUZO_ASAN 1
#endif
#endif

#if defined(ZIVUZO_ASAN)
#include <sanitizer/asan_interface.h>
#endif

inline void Memory_Poison([[maybe_unused]] const volatile void* p, [[maybe_unused]] size_t bytes) {
#if defined(ZIVUZO_ASAN)
    ASAN_POISON_MEMORY_REGION(p, bytes);
#endif
}

inline void Memory_Unpoison([[maybe_unused]] const volatile void* p, [[maybe_unused]] size_t bytes) {
#if defined(ZIVUZO_ASAN)
    ASAN_UNPOISON_MEMORY_REGION(p, bytes);
#endif
}

// True when any byte of the region is poisoned (always false without the
// sanitizer): lets a check look at memory before it reads it.
inline bool Memory_IsPoisoned([[maybe_unused]] const volatile void* p, [[maybe_unused]] size_t bytes) {
#if defined(ZIVUZO_ASAN)
    return __asan_region_is_poisoned(const_cast<void*>(p), bytes) != nullptr;
#else
    return false;
#endif
}

// A cell about to be freed must be live: under the sanitizer a read of its
// first byte reports a second free (the cell is poisoned then).
inline void Memory_CheckLive([[maybe_unused]] const void* p) {
#if defined(ZIVUZO_ASAN)
    (void)*static_cast<const volatile char*>(p);
#endif
}
