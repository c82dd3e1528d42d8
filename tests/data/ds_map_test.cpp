// Map: hashing, iteration order, add / set / replace / delete, find next and
// previous, nested structures, copy.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "base/crc32.h"
#include "data/ds_map.h"
#include "data/ds_nested_tables.h"
#include "data/ds_test_values.h"

namespace {

std::vector<std::string> Keys(const CDS_Map& m) {
    std::vector<std::string> out;
    for (CDS_MapNode* n = m.FirstNode(); n; n = m.NextNode(n)) out.push_back(TextOf(&n->m_entry.m_key));
    return out;
}

TEST(DsMap, HashFollowsTheKeyKind) {
    double five = 5.0;
    EXPECT_EQ(DS_MapHash(&Str("abc")), CRC32_String("abc"));
    EXPECT_EQ(DS_MapHash(&StrNoText()), 0xFFFFFFFFu);
    EXPECT_EQ(DS_MapHash(&Undef()), 0u);
    uint32_t realHash = CRC32_Buffer(&five, 8);
    for (const Val& k : {Real(5), I32(5), I64(5)}) EXPECT_EQ(DS_MapHash(&k), realHash);
    double one = 1.0;
    EXPECT_EQ(DS_MapHash(&Bool(true)), CRC32_Buffer(&one, 8));
    EXPECT_NE(DS_MapHash(&Real(0.0)), DS_MapHash(&Real(-0.0)));
}

TEST(DsMap, IteratesByBucketThenInsertionOrder) {
    CDS_Map m;
    std::vector<std::string> keys = {"b", "a", "c"};
    for (const auto& k : keys) m.Add(&Str(k.c_str()), &Real(1));
    std::vector<std::string> expected = keys;
    std::stable_sort(expected.begin(), expected.end(), [](const std::string& x, const std::string& y) {
        return (CRC32_String(x.c_str()) & 255) < (CRC32_String(y.c_str()) & 255);
    });
    EXPECT_EQ(Keys(m), expected);
    // One bucket: insertion order.
    CDS_Map one(1);
    for (const char* k : {"q", "w", "e", "r"}) one.Add(&Str(k), &Real(0));
    EXPECT_EQ(Keys(one), (std::vector<std::string>{"q", "w", "e", "r"}));
    EXPECT_EQ(TextOf(&one.FindFirst()->m_key), "q");
    EXPECT_EQ(TextOf(&one.FindLast()->m_key), "r");
    EXPECT_EQ(TextOf(&one.FindNext(&Str("w"))->m_key), "e");
    EXPECT_EQ(TextOf(&one.FindPrevious(&Str("w"))->m_key), "q");
    EXPECT_EQ(one.FindNext(&Str("r")), nullptr);
    EXPECT_EQ(one.FindPrevious(&Str("q")), nullptr);
    EXPECT_EQ(one.FindNext(&Str("missing")), nullptr);
    CDS_Map empty;
    EXPECT_EQ(empty.FindFirst(), nullptr);
    EXPECT_EQ(empty.FindLast(), nullptr);
}

TEST(DsMap, AddSetReplace) {
    CDS_Map m;
    EXPECT_TRUE(m.Add(&I32(5), &Str("first")));
    EXPECT_FALSE(m.Add(&Real(5), &Str("second")));  // same key: kept
    EXPECT_EQ(TextOf(&m.Find(&Real(5))->m_value), "first");
    EXPECT_TRUE(m.Replace(&Real(5), &Str("replaced")));
    EXPECT_EQ(m.Find(&Real(5))->m_key.kind, VALUE_INT32);  // replace keeps the key
    Val old;
    m.Set(&Real(5), &Str("set"), &old.v);
    EXPECT_EQ(TextOf(&old.v), "replaced");
    CDS_MapEntry* e = m.Find(&I32(5));
    EXPECT_EQ(e->m_key.kind, VALUE_REAL);  // set takes the given key
    EXPECT_EQ(TextOf(&e->m_value), "set");
    m.Set(&Str("new"), &Real(2), &old.v);
    EXPECT_EQ(old.v.val, 2.0);
    EXPECT_FALSE(m.Replace(&Str("other"), &Real(3)));  // not found: added
    EXPECT_EQ(m.Size(), 3);
    EXPECT_TRUE(m.AddText("t", "v", 0));
    EXPECT_TRUE(m.AddText("r", nullptr, 4.5));
    EXPECT_EQ(TextOf(&m.Find(&Str("t"))->m_value), "v");
    EXPECT_EQ(m.Find(&Str("r"))->m_value.val, 4.5);
}

TEST(DsMap, LookupsNeedTheHashAndTheComparison) {
    CDS_Map m;
    m.Add(&Real(3.0), &Str("three"));
    EXPECT_TRUE(m.Exists(&I32(3)));
    EXPECT_FALSE(m.Exists(&Real(3.000000001)));  // compares equal, but hashes elsewhere
    // Find next walks the keys with the comparison alone.
    m.Add(&Real(4.0), &Str("four"));
    CDS_Map one(1);
    one.Add(&Real(3.0), &Real(0));
    one.Add(&Real(4.0), &Real(0));
    EXPECT_EQ(one.FindNext(&Real(3.000000001))->m_key.val, 4.0);
}

TEST(DsMap, DeleteRemovesTheNamedKeyEvenOnAHashCollision) {
    // Two keys with the same hash.
    ASSERT_EQ(CRC32_String("tNXiGIdL"), CRC32_String("Y9ehY8mR"));
    CDS_Map m;
    m.Add(&Str("tNXiGIdL"), &Real(1));
    m.Add(&Str("Y9ehY8mR"), &Real(2));
    EXPECT_EQ(m.Find(&Str("Y9ehY8mR"))->m_value.val, 2.0);
    EXPECT_TRUE(m.Delete(&Str("Y9ehY8mR")));
    EXPECT_TRUE(m.Exists(&Str("tNXiGIdL")));
    EXPECT_FALSE(m.Exists(&Str("Y9ehY8mR")));
    EXPECT_FALSE(m.Delete(&Str("Y9ehY8mR")));
    EXPECT_FALSE(m.Delete(&Str("never")));
    EXPECT_EQ(m.Size(), 1);
}

TEST(DsMap, ClearAndCopyWithNestedStructures) {
    FakeTables tables;
    FakeTables::lists[3] = new CDS_List();
    CDS_Map owner;
    RValue marked = MarkedId(3, DS_MARK_LIST);
    owner.Add(&Str("list"), &marked);
    owner.Add(&Str("plain"), &Str("text"));
    {
        CDS_Map copy(16);  // another bucket count
        copy.Assign(&owner);
        EXPECT_EQ(copy.Size(), 2);
        EXPECT_EQ(copy.Find(&Str("list"))->m_value.kind, VALUE_REAL);  // the marks stay with the source
        copy.Clear();  // the copy owns nothing: the list stays
        EXPECT_NE(FakeTables::lists[3], nullptr);
        EXPECT_TRUE(copy.Empty());
    }
    EXPECT_EQ(owner.Size(), 2);
    owner.Clear();  // the owner destroys it
    EXPECT_EQ(FakeTables::lists[3], nullptr);
    EXPECT_EQ(owner.Size(), 0);
    EXPECT_EQ(owner.FindFirst(), nullptr);
    EXPECT_EQ(FakeTables::locks, 0);
    int visited = 0;
    owner.Add(&Str("k"), &Real(1));
    owner.VisitObjects([](RValue*, void* n) { ++*static_cast<int*>(n); }, &visited);
    EXPECT_EQ(visited, 2);
}

TEST(DsMap, BucketCounts) {
    const struct {
        int32_t asked, made;
    } cases[] = {{1, 1}, {100, 100}, {0, 256}, {-5, 256}};
    for (const auto& c : cases) EXPECT_EQ(CDS_Map(c.asked).BucketCount(), c.made) << c.asked;
    // A count that is not a power of two still indexes inside the table.
    CDS_Map odd(100);
    for (int i = 0; i < 500; ++i) odd.Add(&Real(i), &Real(i));
    EXPECT_EQ(odd.Size(), 500);
    EXPECT_EQ(odd.Find(&Real(499))->m_value.val, 499.0);
}

}  // namespace
