// Every test program runs with the memory manager's cell pools on, as the
// game does, so every suite exercises the allocator production uses (and, in
// sanitized builds, its poisoned free cells and slack).
#include <gtest/gtest.h>

#include "base/memory_manager.h"

namespace {
class MemoryPoolsEnvironment : public ::testing::Environment {
public:
    void SetUp() override { MemoryManager::Init(); }
};
const auto* const g_memoryPoolsEnvironment = ::testing::AddGlobalTestEnvironment(new MemoryPoolsEnvironment);
}  // namespace
