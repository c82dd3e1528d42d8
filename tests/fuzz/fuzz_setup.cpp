// Linked into every fuzz target: the memory manager runs as in the game, with
// its cell pools on, so the fuzzed parsers use the allocator production uses
// (and, in sanitized builds, its poisoned free cells and slack).
#include "base/memory_manager.h"

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    MemoryManager::Init();
    return 0;
}
