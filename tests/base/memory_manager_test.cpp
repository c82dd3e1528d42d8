#include <gtest/gtest.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "base/cell_pool.h"
#include "base/console.h"
#include "base/memory_manager.h"
#include "base/memory_poison.h"

namespace {

// Every build runs with the pools, the sanitized one included.
constexpr bool kPools = true;

bool AllBytes(const void* p, size_t n, uint8_t value) {
    const auto* b = static_cast<const uint8_t*>(p);
    for (size_t i = 0; i < n; ++i)
        if (b[i] != value) return false;
    return true;
}

// Lets a death test's message reach stderr, where the test can match it.
struct StderrConsole : tagIConsole {
    void Output(const char* format, ...) override {
        va_list ap;
        va_start(ap, format);
        std::vfprintf(stderr, format, ap);
        va_end(ap);
    }
};

class MemoryManagerTest : public ::testing::Test {
protected:
    void SetUp() override { MemoryManager::Init(); }
};

}  // namespace

TEST_F(MemoryManagerTest, ZeroSizeAndNull) {
    EXPECT_EQ(MemAlloc(0), nullptr);
    MemFree(nullptr);
    EXPECT_EQ(MemReAlloc(nullptr, 0), nullptr);
    for (uint64_t n : {uint64_t{10}, uint64_t{40}, uint64_t{1000}}) {
        auto* p = static_cast<unsigned char*>(MemReAlloc(nullptr, n));
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(AllBytes(p, n, 0)) << n;
        MemFree(p);
    }
    EXPECT_FALSE(MemoryManager::IsAllocated(nullptr));
}

TEST_F(MemoryManagerTest, SizeChoosesPoolOrTrackedBlock) {
    struct Case {
        uint64_t size;
        uint32_t cell;  // 0: tracked block
    };
    const Case cases[] = {{1, 8},     {8, 8},       {9, 16},      {16, 16},  {17, 32},   {64, 64},
                          {65, 128},  {256, 256},   {16384, 16384}, {257, 0}, {300, 0},  {4096, 0},
                          {16385, 0}, {100000, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        int64_t before = MemoryManager::LiveBytes();
        void* p = MemAllocClear(c.size);
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(AllBytes(p, c.size, 0));
        bool pooled = kPools && c.cell != 0;
        EXPECT_EQ(MemoryManager::IsAllocated(p), !pooled);
        CBucketBase* owner = MemoryManager::FindBlock(p);
        if (pooled) {
            ASSERT_NE(owner, nullptr);
            EXPECT_EQ(owner->GetCellSize(), c.cell);
            EXPECT_EQ(MemoryManager::LiveBytes(), before);  // cells are not counted
        } else {
            EXPECT_EQ(owner, nullptr);
            EXPECT_EQ(MemoryManager::LiveBytes(), before + static_cast<int64_t>(c.size));
        }
        MemFree(p);
        EXPECT_EQ(MemoryManager::LiveBytes(), before);
    }
}

TEST_F(MemoryManagerTest, ReAllocKeepsOrGrowsWithZeroFill) {
    struct Case {
        uint64_t from, to;
        bool samePointer;  // with the pools on
    };
    const Case cases[] = {{10, 16, true},   {10, 17, false},   {10, 0, true},      {256, 257, false},
                          {300, 200, true}, {300, 300, true},  {300, 5000, false}, {5000, 16, true},
                          {16, 16384, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from << " -> " << c.to);
        auto* p = static_cast<uint8_t*>(MemAlloc(c.from));
        ASSERT_NE(p, nullptr);
        std::memset(p, 0xA5, c.from);
        // A pool cell's slack past the request is copied along; only what lies
        // past the old cell or block must read as zero.
        uint64_t oldCapacity = c.from;
        if (CBucketBase* owner = MemoryManager::FindBlock(p)) oldCapacity = owner->GetCellSize();
        auto* q = static_cast<uint8_t*>(MemReAlloc(p, c.to));
        ASSERT_NE(q, nullptr);
        if (c.to <= c.from) {
            EXPECT_EQ(q, p);  // blocks never shrink
        }
        if (kPools) {
            EXPECT_EQ(q == p, c.samePointer);
        }
        if (q != p) {
            EXPECT_TRUE(AllBytes(q, c.from, 0xA5));
            if (c.to > oldCapacity) {
                EXPECT_TRUE(AllBytes(q + oldCapacity, c.to - oldCapacity, 0));
            }
        }
        MemFree(q);
    }
}

TEST_F(MemoryManagerTest, GrownPoolCellMovesToNextClass) {
    auto* p = static_cast<uint8_t*>(MemAlloc(10));
    ASSERT_EQ(MemReAlloc(p, 16), p);  // the whole cell, asked for
    std::memset(p, 0x11, 16);
    auto* q = static_cast<uint8_t*>(MemReAlloc(p, 17));
    ASSERT_NE(q, p);
    ASSERT_NE(MemoryManager::FindBlock(q), nullptr);
    EXPECT_EQ(MemoryManager::FindBlock(q)->GetCellSize(), 32u);
    EXPECT_TRUE(AllBytes(q, 16, 0x11));
    ASSERT_EQ(MemReAlloc(q, 32), q);  // the rest of the cell, asked for: zeroes
    EXPECT_TRUE(AllBytes(q + 16, 16, 0));
    MemFree(q);
}

TEST_F(MemoryManagerTest, BlockTakenWithPoolsOffIsFreedAfterInit) {
    MemoryManager::SetPoolsEnabled(false);
    int32_t blocks = MemoryManager::LiveBlocks();
    void* early = MemAlloc(10);
    ASSERT_NE(early, nullptr);
    EXPECT_TRUE(MemoryManager::IsAllocated(early));
    EXPECT_EQ(MemoryManager::LiveBlocks(), blocks + 1);
    MemoryManager::Init();
    EXPECT_TRUE(MemoryManager::PoolsEnabled());
    void* grown = MemReAlloc(early, 12);  // tracked size 10 < 12: moves
    EXPECT_EQ(MemoryManager::IsAllocated(grown), !kPools);
    MemFree(grown);
    EXPECT_EQ(MemoryManager::LiveBlocks(), blocks);
}

TEST_F(MemoryManagerTest, ForeignMemory) {
    void* foreign = std::malloc(64);
    EXPECT_FALSE(MemoryManager::IsAllocated(foreign));
    EXPECT_EQ(MemoryManager::FindBlock(foreign), nullptr);
    MemFree(foreign);  // handed to the system allocator
    EXPECT_DEATH(
        {
            StderrConsole err;
            g_pDebugConsole = &err;
            static char notOurs[64];
            MemReAlloc(notOurs + 32, 100);
        },
        "Why are we reallocing a block that we didn't alloc");
}

#if defined(ZIVUZO_ASAN)
// The sanitized build keeps the pools and poisons what no caller may touch:
// the slack of a cell past the size asked for, free cells (on a pool's free
// list or in a thread's cache), the unused space of a block, and the bytes
// past a tracked block.
TEST_F(MemoryManagerTest, SanitizerSeesOverrunsAndStaleUseWithPoolsOn) {
    ASSERT_TRUE(MemoryManager::PoolsEnabled());
    const char* const kReport = "use-after-poison|heap-buffer-overflow";
    struct Case {
        const char* what;
        void (*touch)();
    };
    const Case cases[] = {
        {"slack of an 8-byte cell", [] { static_cast<volatile char*>(MemAlloc(5))[5] = 1; }},
        {"slack of a 16-byte cell", [] { static_cast<volatile char*>(MemAlloc(10))[10] = 1; }},
        {"slack of a 256-byte cell", [] { static_cast<volatile char*>(MemAlloc(200))[200] = 1; }},
        {"past a tracked block", [] { static_cast<volatile char*>(MemAlloc(300))[300] = 1; }},
        {"past a grow within the cell", [] { static_cast<volatile char*>(MemReAlloc(MemAlloc(10), 12))[12] = 1; }},
        {"past a grow into the next class", [] { static_cast<volatile char*>(MemReAlloc(MemAlloc(10), 20))[20] = 1; }},
        {"a freed cell", [] {
             auto* p = static_cast<volatile char*>(MemAlloc(16));
             MemFree(const_cast<char*>(p));
             p[0] = 1;
         }},
        {"a cell freed twice", [] {
             void* p = MemAlloc(64);
             MemFree(p);
             MemFree(p);
         }},
        {"a freed cell of a full thread cache", [] {
             // More frees than the cache keeps: the rest go back to the pool.
             std::vector<void*> cells;
             for (int i = 0; i < 600; ++i) cells.push_back(MemAlloc(24));
             for (void* c : cells) MemFree(c);
             static_cast<volatile char*>(cells.front())[0] = 1;
         }},
    };
    for (const Case& c : cases) EXPECT_DEATH(c.touch(), kReport) << c.what;

    // What was asked for is usable, up to the last byte.
    auto* p = static_cast<char*>(MemAlloc(10));
    EXPECT_FALSE(Memory_IsPoisoned(p, 10));
    EXPECT_TRUE(Memory_IsPoisoned(p + 10, 1));
    ASSERT_EQ(MemReAlloc(p, 16), p);
    EXPECT_FALSE(Memory_IsPoisoned(p, 16));
    ASSERT_EQ(MemReAlloc(p, 12), p);  // never shrinks
    EXPECT_FALSE(Memory_IsPoisoned(p, 16));
    MemFree(p);
    EXPECT_TRUE(Memory_IsPoisoned(p, 1));
}
#endif

TEST_F(MemoryManagerTest, PoolGrowsByWholeBlocks) {
    // The 16384-byte pool holds 15 cells per block: 40 cells need three blocks.
    std::vector<void*> cells;
    for (int i = 0; i < 40; ++i) {
        void* p = MemAlloc(16384);
        ASSERT_NE(p, nullptr);
        ASSERT_NE(MemoryManager::FindBlock(p), nullptr);
        EXPECT_EQ(MemoryManager::FindBlock(p)->GetCellSize(), 16384u);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16384, 0u);
        std::memset(p, i, 16384);
        cells.push_back(p);
    }
    for (size_t i = 0; i < cells.size(); ++i) {
        EXPECT_TRUE(AllBytes(cells[i], 16384, static_cast<uint8_t>(i)));
        MemFree(cells[i]);
    }
}

// An unregistered pool with small blocks: 4096 / 64 - 1 = 63 cells per block.
using SmallPool = CBucket<64u, 4096u, false>;

TEST(CellPool, UnregisteredPoolRules) {
    static SmallPool pool;
    pool.Reset();
    auto* first = static_cast<uint8_t*>(pool.AllocCell());
    auto* second = static_cast<uint8_t*>(pool.AllocCell());
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(AllBytes(first, 64, 0x78));  // fresh cells read as the fill byte
    EXPECT_EQ(reinterpret_cast<uintptr_t>(second) % 64, 0u);
    EXPECT_EQ(pool.UsedCount(), 2u);

    char foreign[64];
    EXPECT_FALSE(pool.FreeCell(foreign));
    EXPECT_EQ(pool.UsedCount(), 2u);
    EXPECT_TRUE(pool.FreeCell(second));
    EXPECT_EQ(pool.UsedCount(), 1u);

    if (kPools) {
        EXPECT_EQ(first - second, 64);  // a new block hands out from the top down
        EXPECT_EQ(pool.FreeCount(), 62u);
        EXPECT_EQ(pool.CheckFreeList(), 62u);
        std::vector<void*> more{pool.AllocCell()};
        EXPECT_EQ(more[0], second);  // last freed, first reused
        for (int i = 0; i < 61; ++i) more.push_back(pool.AllocCell());  // 63 used: block full
        EXPECT_EQ(pool.FreeCount(), 0u);
        more.push_back(pool.AllocCell());  // a second block
        EXPECT_EQ(pool.FreeCount(), 62u);
        EXPECT_EQ(pool.UsedCount(), 64u);
        EXPECT_EQ(pool.CheckFreeList(), 62u);
        for (void* p : more) EXPECT_TRUE(pool.FreeCell(p));
        EXPECT_EQ(pool.UsedCount(), 1u);
    }
}

#if defined(ZIVUZO_ASAN)
// An unregistered pool poisons its free cells and the space of a block
// outside its cells; a cell it hands out is usable as a whole.
TEST(CellPool, FreeCellsAndBlockGapsArePoisoned) {
    static SmallPool pool;
    pool.Reset();
    std::vector<char*> cells;
    for (uint32_t i = 0; i < SmallPool::kCellsPerBlock; ++i) cells.push_back(static_cast<char*>(pool.AllocCell()));
    char* lowest = *std::min_element(cells.begin(), cells.end());
    char* highest = *std::max_element(cells.begin(), cells.end());
    EXPECT_EQ(highest - lowest, 64 * (SmallPool::kCellsPerBlock - 1));  // one block
    for (char* c : cells) EXPECT_FALSE(Memory_IsPoisoned(c, 64));
    EXPECT_TRUE(Memory_IsPoisoned(lowest - 1, 1));  // the space before the first cell
    EXPECT_DEATH(static_cast<volatile char*>(lowest)[-1] = 1, "use-after-poison");
    EXPECT_DEATH(static_cast<volatile char*>(highest)[64] = 1, "use-after-poison|heap-buffer-overflow");
    pool.FreeCell(cells[5]);
    EXPECT_TRUE(Memory_IsPoisoned(cells[5], 64));
    EXPECT_DEATH(static_cast<volatile char*>(cells[5])[8] = 1, "use-after-poison");
    EXPECT_DEATH(pool.FreeCell(cells[5]), "use-after-poison");  // a second free
    EXPECT_EQ(pool.CheckFreeList(), 1u);
    EXPECT_EQ(pool.AllocCell(), cells[5]);
    EXPECT_FALSE(Memory_IsPoisoned(cells[5], 64));
    for (char* c : cells) pool.FreeCell(c);
}
#endif

TEST(CellPool, CorruptFreeListStopsTheProgram) {
    EXPECT_DEATH(
        {
            StderrConsole err;
            g_pReleaseConsole = &err;
            static SmallPool pool;
            static char outside[64];
            void* cell = pool.AllocCell();
            pool.FreeCell(cell);
            // A stray write from elsewhere: the free list now leaves the pool.
            Memory_Unpoison(cell, sizeof(void*));
            *static_cast<void**>(cell) = outside;
            pool.CheckFreeList();
        },
        "outside every block");
}

// Four threads take and release pool cells and tracked blocks at once; each
// checks that its blocks keep its own bytes.
TEST_F(MemoryManagerTest, FourThreadsAtOnce) {
    int32_t blocks = MemoryManager::LiveBlocks();
    std::vector<int> failures(4, 0);
    auto worker = [&failures](int id) {
        static const uint64_t kSizes[] = {4, 16, 24, 60, 100, 200, 256, 300, 1000, 16384, 20000};
        std::vector<std::pair<uint8_t*, uint64_t>> held;
        uint32_t r = 12345u + static_cast<uint32_t>(id);
        for (int i = 0; i < 20000; ++i) {
            r = r * 1103515245u + 12345u;
            uint64_t size = kSizes[(r >> 16) % 11];
            if (held.size() < 64 && ((r >> 8) & 1)) {
                auto* p = static_cast<uint8_t*>(MemAlloc(size));
                if (!p) { ++failures[id]; continue; }
                std::memset(p, id + 1, size);
                held.emplace_back(p, size);
            } else if (!held.empty()) {
                auto [p, n] = held.back();
                held.pop_back();
                if (!AllBytes(p, n, static_cast<uint8_t>(id + 1))) ++failures[id];
                if ((r >> 9) & 1) {
                    p = static_cast<uint8_t*>(MemReAlloc(p, n * 2));
                    if (!p || !AllBytes(p, n, static_cast<uint8_t>(id + 1))) ++failures[id];
                }
                MemFree(p);
            }
        }
        for (auto [p, n] : held) {
            if (!AllBytes(p, n, static_cast<uint8_t>(id + 1))) ++failures[id];
            MemFree(p);
        }
    };
    std::vector<std::thread> threads;
    for (int id = 0; id < 4; ++id) threads.emplace_back(worker, id);
    for (auto& t : threads) t.join();
    for (int id = 0; id < 4; ++id) EXPECT_EQ(failures[id], 0) << "thread " << id;
    EXPECT_EQ(MemoryManager::LiveBlocks(), blocks);
}

// Cells taken on one thread and freed on another (after it ended) go back to
// the pools; no live cell is ever handed out twice. 320 cells of 16384 bytes
// need 22 blocks, more than the block range table's first 16 entries.
TEST_F(MemoryManagerTest, CellsMoveBetweenThreads) {
    std::vector<void*> taken;
    std::thread producer([&taken] {
        for (uint64_t size : {8u, 16u, 64u, 256u, 16384u})
            for (int i = 0; i < 320; ++i) {
                void* p = MemAlloc(size);
                if (p) std::memset(p, static_cast<int>(size & 0xFF) | 1, size);
                taken.push_back(p);
            }
    });
    producer.join();
    std::vector<void*> live;
    for (void* p : taken) {
        ASSERT_NE(p, nullptr);
        if (kPools) {
            CBucketBase* owner = MemoryManager::FindBlock(p);
            ASSERT_NE(owner, nullptr);
            uint32_t cell = owner->GetCellSize();
            EXPECT_TRUE(AllBytes(p, cell, static_cast<uint8_t>((cell & 0xFF) | 1)));
        }
    }
    for (size_t i = 0; i < taken.size(); i += 2) MemFree(taken[i]);
    for (size_t i = 1; i < taken.size(); i += 2) live.push_back(taken[i]);
    for (uint64_t size : {8u, 16u, 64u, 256u, 16384u})
        for (int i = 0; i < 200; ++i) live.push_back(MemAlloc(size));
    std::sort(live.begin(), live.end());
    EXPECT_EQ(std::adjacent_find(live.begin(), live.end()), live.end()) << "a live cell was handed out twice";
    for (void* p : live) MemFree(p);
}

TEST_F(MemoryManagerTest, DumpMemoryReportsLiveTrackedBytes) {
    TErrStreamConsole log;
    tagIConsole* saved = g_pReleaseConsole;
    g_pReleaseConsole = &log;
    void* p = MemAlloc(1000);
    int64_t live = MemoryManager::LiveBytes();
    MemoryManager::DumpMemory();
    g_pReleaseConsole = saved;
    MemFree(p);
    char expected[96];
    std::snprintf(expected, sizeof expected, "Total memory used = %d(0x%08lx) bytes\n", static_cast<int>(live),
                  static_cast<unsigned long>(live));
    EXPECT_STREQ(log.Text(), expected);
}
