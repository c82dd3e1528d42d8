// The runner's memory manager. Requests of up to 256 bytes and of exactly
// 16384 bytes come from cell pools once the pools are enabled; all others are
// tracked blocks: a 32-byte header with the size and two guard words in front
// of the caller's block. Safe to call from any thread ("MemoryManagerMutex").
//
// Blocks never shrink: MemReAlloc to a size not above the current one returns
// the same block; growing zero-fills the new part.
//
// The sanitized build keeps the pools: free cells, unused block space and the
// slack of a cell past the size asked for are poisoned (base/memory_poison.h),
// so overruns into them and uses of freed cells are reported.
#pragma once
#include <cstddef>
#include <cstdint>

class CBucketBase;

class MemoryManager {
public:
    // Enables the pools; makes the mutex before other threads run; sets the C
    // heap to keep freed memory for reuse (no trim below 128 MB of free top).
    static void Init();
    // Size 0 answers null; clear zeroes the first size bytes.
    static void* Alloc(uint64_t size, const char* file, int line, bool clear);
    static void* AllocInternal(uint64_t size, bool clear);
    // A cell of the matching pool, or null (pools off, or no pool for the size).
    static void* BucketAlloc(uint64_t size, bool clear);
    // Pool cell back to its pool, tracked block released, anything else handed
    // to the system allocator; null is ignored.
    static void Free(void* p);
    // Null when the larger block cannot be had; the old block then stays valid.
    // Memory that is neither a pool cell nor a tracked block stops the program.
    static void* ReAlloc(void* p, uint64_t size, const char* file, int line);
    // Stores the result of ReAlloc (null on failure) back into *pp.
    static void ReAllocPtr(void** pp, uint64_t size, const char* file, int line);
    // True for a tracked block; false for null, pool cells and foreign memory.
    static bool IsAllocated(void* p);
    // The registered pool owning a cell, or null.
    static CBucketBase* FindBlock(void* p);
    static void DumpMemory();
    static void SetTag(const char*) {}
    static void ClearTag() {}
    static void Report() {}
    static void TraceEvent(const char*, ...) {}

    // The start-up sequence enables the pools once more; switching them off
    // makes new requests tracked blocks while existing cells stay valid.
    static void SetPoolsEnabled(bool enabled);
    static bool PoolsEnabled();

    // Statistics of tracked blocks (pool cells are not counted).
    static int64_t LiveBytes();
    static int32_t LiveBytes32();
    static int32_t LiveBlocks();
};

// Shorthands that record the requesting file and line.
#define MemAlloc(size) MemoryManager::Alloc((size), __FILE__, __LINE__, false)
#define MemAllocClear(size) MemoryManager::Alloc((size), __FILE__, __LINE__, true)
#define MemReAlloc(p, size) MemoryManager::ReAlloc((p), (size), __FILE__, __LINE__)
#define MemFree(p) MemoryManager::Free(p)
