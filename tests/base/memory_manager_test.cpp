#include <gtest/gtest.h>

#include <cstring>

#include "base/memory_manager.h"

TEST(MemoryManager, ZeroSizeAndNull) {
    EXPECT_EQ(MemAlloc(0), nullptr);
    MemFree(nullptr);
    EXPECT_EQ(MemReAlloc(nullptr, 0), nullptr);
    auto* p = static_cast<unsigned char*>(MemReAlloc(nullptr, 40));
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 40; ++i) EXPECT_EQ(p[i], 0);
    MemFree(p);
}
