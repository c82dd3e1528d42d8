#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/heap_pages.h"

namespace {

// The flags of the mapping that holds `address` ("VmFlags:" of /proc/self/smaps).
std::string MappingFlags(const void* address) {
    const auto at = reinterpret_cast<uintptr_t>(address);
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool inside = false;
    while (std::getline(smaps, line)) {
        uintptr_t from = 0, to = 0;
        char dash = 0;
        std::istringstream head(line);
        if (head >> std::hex >> from >> dash >> to && dash == '-') {
            inside = from <= at && at < to;
            continue;
        }
        if (inside && line.rfind("VmFlags:", 0) == 0) return line;
    }
    return "";
}

TEST(HeapPages, LargeBlocksComeFromTheMarkedHeap) {
    if (!Platform_UseLargeHeapPages()) GTEST_SKIP() << "this allocator keeps no brk heap to mark";
    // A block of a texture's size, which the allocator would otherwise map on
    // its own, lies in the heap below its end, in a mapping marked "hg".
    void* block = std::malloc(size_t{4} << 20);
    ASSERT_NE(block, nullptr);
    EXPECT_LT(reinterpret_cast<uintptr_t>(block), reinterpret_cast<uintptr_t>(sbrk(0)));
    EXPECT_NE(MappingFlags(static_cast<char*>(block) + (size_t{3} << 20)).find(" hg"), std::string::npos);
    std::free(block);
    // Once per process.
    EXPECT_FALSE(Platform_UseLargeHeapPages());
}

}  // namespace
