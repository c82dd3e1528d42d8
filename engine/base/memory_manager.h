// The runner's memory manager: small requests come from cell pools, the rest
// are tracked blocks with a guarded header. Every request names its source.
#pragma once
#include <cstddef>
#include <cstdint>

class MemoryManager {
public:
    static void Init();
    static void* Alloc(uint64_t size, const char* file, int line, bool clear);
    static void* AllocInternal(uint64_t size, bool clear);
    static void* BucketAlloc(uint64_t size, bool clear);
    static void Free(void* p);
    static void* ReAlloc(void* p, uint64_t size, const char* file, int line);
    static void ReAllocPtr(void** pp, uint64_t size, const char* file, int line);
    static bool IsAllocated(void* p);
    static void DumpMemory();
    static void SetTag(const char*) {}
    static void ClearTag() {}
    static void Report() {}
    static void TraceEvent(const char*, ...) {}
    // Statistics of tracked blocks (pool cells are not counted).
    static int64_t LiveBytes();
    static int32_t LiveBlocks();
};

// Shorthands that record the requesting file and line.
#define MemAlloc(size) MemoryManager::Alloc((size), __FILE__, __LINE__, false)
#define MemAllocClear(size) MemoryManager::Alloc((size), __FILE__, __LINE__, true)
#define MemReAlloc(p, size) MemoryManager::ReAlloc((p), (size), __FILE__, __LINE__)
#define MemFree(p) MemoryManager::Free(p)
