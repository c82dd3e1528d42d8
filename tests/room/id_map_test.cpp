#include "base/id_map.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <unordered_map>
#include <vector>

#include "base/memory_manager.h"
#include "base/intrusive_list.h"
#include "base/object_pool.h"

namespace {
int g_values[4096];
int* V(uint32_t i) { return &g_values[i % 4096]; }
}  // namespace

TEST(IdMap, GrowsPastSixtyPercent) {
    IdMap<int> map(128);
    EXPECT_EQ(map.GrowThreshold(), 76);
    for (uint32_t k = 0; k < 77; ++k) ASSERT_TRUE(map.Insert(k * 7, V(k)));
    EXPECT_EQ(map.Capacity(), 128);
    EXPECT_EQ(map.Count(), 77);
    ASSERT_TRUE(map.Insert(100000, V(77)));
    EXPECT_EQ(map.Capacity(), 256);
    EXPECT_EQ(map.GrowThreshold(), 153);
    EXPECT_EQ(map.Count(), 78);
    for (uint32_t k = 0; k < 77; ++k) EXPECT_EQ(map.Lookup(k * 7), V(k));
    IdMap<int> big(512);
    EXPECT_EQ(big.GrowThreshold(), 307);
}

TEST(IdMap, ReplaceDeleteAndHomeSlots) {
    IdMap<int> map(128);
    EXPECT_EQ(map.HomeSlot(0), 1u);
    EXPECT_EQ(map.HomeSlot(127), 0u);

    // Keys 127, 255, 383 share home slot 0: a cluster that deletion must mend.
    const uint32_t keys[] = {127, 255, 383, 0, 511};
    for (uint32_t i = 0; i < 5; ++i) map.Insert(keys[i], V(i));
    EXPECT_TRUE(map.Insert(255, V(99)));  // replace
    EXPECT_EQ(map.Count(), 5);
    EXPECT_EQ(map.Lookup(255), V(99));
    EXPECT_TRUE(map.Delete(127));
    EXPECT_FALSE(map.Delete(127));
    EXPECT_FALSE(map.Delete(12345));
    EXPECT_EQ(map.Count(), 4);
    EXPECT_EQ(map.Lookup(127), nullptr);
    EXPECT_EQ(map.Lookup(255), V(99));
    EXPECT_EQ(map.Lookup(383), V(2));
    EXPECT_EQ(map.Lookup(0), V(3));
    EXPECT_EQ(map.Lookup(511), V(4));
    map.Clear();
    EXPECT_EQ(map.Count(), 0);
    EXPECT_EQ(map.Capacity(), 128);
    EXPECT_EQ(map.Lookup(255), nullptr);
}

TEST(IdMap, ReservedKeysAndBit31AreHandled) {
    IdMap<int> map;
    EXPECT_EQ(map.Lookup(5), nullptr);  // never set up
    for (uint32_t reserved : {0xFFFFFFFFu, 0x7FFFFFFFu}) {
        EXPECT_FALSE(map.Insert(reserved, V(1))) << reserved;
        EXPECT_EQ(map.Lookup(reserved), nullptr);
        EXPECT_FALSE(map.Delete(reserved));
    }
    EXPECT_EQ(map.Count(), 0);
    // Keys that differ only in bit 31 share a hash but are different keys.
    ASSERT_TRUE(map.Insert(5, V(1)));
    EXPECT_EQ(map.Lookup(0x80000005u), nullptr);
    ASSERT_TRUE(map.Insert(0x80000005u, V(2)));
    EXPECT_EQ(map.Count(), 2);
    EXPECT_EQ(map.Lookup(5), V(1));
    EXPECT_EQ(map.Lookup(0x80000005u), V(2));
    EXPECT_TRUE(map.Delete(5));
    EXPECT_EQ(map.Lookup(0x80000005u), V(2));
    EXPECT_EQ(map.Lookup(5), nullptr);
}

TEST(IdMap, RandomOperationsMatchUnorderedMap) {
    std::mt19937 rng(20240607);
    IdMap<int> map(8);
    std::unordered_map<uint32_t, int*> oracle;
    // Small key space with bit-31 twins and the reserved keys, so that
    // collisions, replacements and deletions of present keys are frequent.
    auto key = [&] {
        uint32_t k = rng() % 600;
        switch (rng() % 8) {
            case 0: return k | 0x80000000u;
            case 1: return rng() % 50 == 0 ? 0xFFFFFFFFu : k * 128;
            default: return k;
        }
    };
    for (int op = 0; op < 6000; ++op) {
        uint32_t k = key();
        switch (rng() % 3) {
            case 0: {
                int* v = V(rng());
                bool ok = map.Insert(k, v);
                EXPECT_EQ(ok, IdMap<int>::CanHold(k));
                if (ok) oracle[k] = v;
                break;
            }
            case 1: EXPECT_EQ(map.Delete(k), oracle.erase(k) == 1) << k; break;
            default: {
                auto it = oracle.find(k);
                EXPECT_EQ(map.Lookup(k), it == oracle.end() ? nullptr : it->second) << k;
            }
        }
        ASSERT_EQ(map.Count(), static_cast<int32_t>(oracle.size()));
        ASSERT_LE(map.Count(), map.GrowThreshold() + 1);
    }
    for (const auto& [k, v] : oracle) EXPECT_EQ(map.Lookup(k), v);
    size_t seen = 0;
    map.ForEach([&](uint32_t k, int* v) {
        ++seen;
        EXPECT_EQ(oracle.at(k), v);
    });
    EXPECT_EQ(seen, oracle.size());
}

namespace {
struct Record {
    Record* m_pNext = nullptr;
    Record* m_pPrev = nullptr;
    int value = -1;  // the record type's initial value
    static inline int destroyed = 0;
    ~Record() { ++destroyed; }
};
}  // namespace

TEST(ObjectPool, RefillsByDoublingAndResetsRecords) {
    ObjectPool<Record> pool(32);
    std::vector<Record*> taken;
    for (int i = 0; i < 32; ++i) taken.push_back(pool.Take());
    EXPECT_EQ(pool.Total(), 32);
    EXPECT_EQ(pool.FreeCount(), 0);
    taken.push_back(pool.Take());
    EXPECT_EQ(pool.Total(), 64);
    EXPECT_EQ(pool.FreeCount(), 31);
    while (taken.size() < 65) taken.push_back(pool.Take());
    EXPECT_EQ(pool.Total(), 128);
    std::set<Record*> distinct(taken.begin(), taken.end());
    EXPECT_EQ(distinct.size(), taken.size());
    for (Record* r : taken) {
        EXPECT_EQ(r->value, -1);
        EXPECT_EQ(r->m_pNext, nullptr);
        r->value = 5;
    }
    for (Record* r : taken) pool.Give(r);
    EXPECT_EQ(pool.FreeCount(), 128);
    Record* again = pool.Take();
    EXPECT_EQ(again->value, -1);
    pool.Give(again);
}

TEST(ObjectPool, RandomTakeAndGiveNeverHandsOutARecordTwice) {
    const int64_t before = MemoryManager::LiveBytes();
    {
        std::mt19937 rng(99);
        ObjectPool<Record> pool(4);
        std::unordered_map<Record*, int> out;  // record -> value written by its holder
        for (int op = 0; op < 4000; ++op) {
            if (out.empty() || rng() % 5 < 3) {
                Record* r = pool.Take();
                ASSERT_NE(r, nullptr);
                ASSERT_EQ(out.count(r), 0u) << "handed out twice";
                EXPECT_EQ(r->value, -1);
                r->value = op;
                out[r] = op;
            } else {
                auto it = out.begin();
                std::advance(it, rng() % out.size());
                EXPECT_EQ(it->first->value, it->second) << "record changed while held";
                pool.Give(it->first);
                out.erase(it);
            }
            ASSERT_EQ(pool.FreeCount() + static_cast<int32_t>(out.size()), pool.Total());
        }
        for (auto& [r, v] : out) pool.Give(r);
    }
    EXPECT_EQ(MemoryManager::LiveBytes(), before);
}

TEST(LinkedList, LinksUnlinksAndEmptiesByMode) {
    Record items[4];
    LinkedList<Record> list;
    EXPECT_TRUE(list.AddLast(&items[1]));
    EXPECT_TRUE(list.AddFirst(&items[0]));
    EXPECT_TRUE(list.AddLast(&items[3]));
    EXPECT_TRUE(list.InsertBefore(&items[2], &items[3]));
    EXPECT_FALSE(list.AddLast(&items[2]));  // already linked
    EXPECT_EQ(list.Count(), 4);
    std::vector<Record*> order;
    for (Record* p = list.First(); p; p = LinkedList<Record>::NextOf(p)) order.push_back(p);
    EXPECT_EQ(order, (std::vector<Record*>{&items[0], &items[1], &items[2], &items[3]}));

    // Middle and both ends.
    for (int i : {2, 0, 3}) EXPECT_TRUE(list.Remove(&items[i]));
    EXPECT_FALSE(list.Remove(&items[0]));
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.First(), &items[1]);
    EXPECT_EQ(list.Last(), &items[1]);
    EXPECT_EQ(items[1].m_pPrev, nullptr);

    // Mode 0 leaves the items alone.
    items[1].value = 42;
    const int destroyed = Record::destroyed;
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.First(), nullptr);
    EXPECT_EQ(items[1].value, 42);
    EXPECT_EQ(Record::destroyed, destroyed);

    // Mode 1 deletes, mode 3 destroys and frees through the memory manager.
    {
        LinkedList<Record> owned(kListDeleteItems);
        for (int i = 0; i < 3; ++i) owned.AddLast(new Record);
    }
    EXPECT_EQ(Record::destroyed, destroyed + 3);
    const int64_t before = MemoryManager::LiveBytes();
    LinkedList<Record> pooled(kListCleanAndFreeItems);
    for (int i = 0; i < 3; ++i) pooled.AddFirst(new (MemAllocClear(sizeof(Record))) Record);
    pooled.Clear();
    EXPECT_EQ(Record::destroyed, destroyed + 6);
    EXPECT_EQ(MemoryManager::LiveBytes(), before);
}
