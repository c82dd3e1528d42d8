// List: growth, index operations, search, sort, shuffle, clear with nested
// structures, copy.
#include <gtest/gtest.h>

#include <vector>

#include "base/random.h"
#include "data/ds_list.h"
#include "script/value/value_compare.h"
#include "data/ds_nested_tables.h"
#include "data/ds_test_values.h"

namespace {

std::vector<std::string> Render(CDS_List& l) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < l.Size(); ++i) {
        RValue* v = l.Get(i);
        // A real keeps the first three characters of its decimal form: 1.5 gives "1.5", but 10
        // gives "10.", and 1.000000001 cannot be told from 1.
        out.push_back(v->Kind() == VALUE_STRING ? TextOf(v) : std::to_string(v->val).substr(0, 3));
    }
    return out;
}

TEST(DsList, AddGrowsBySixteenThenByAnEighth) {
    CDS_List l;
    std::vector<int32_t> capacities;
    for (int i = 0; i < 200; ++i) {
        l.Add(&Real(i));
        // A capacity is recorded only when it changes, so the vector holds the growth steps.
        if (capacities.empty() || capacities.back() != l.m_capacity) capacities.push_back(l.m_capacity);
    }
    // Each step adds the larger of 16 and an eighth of the capacity, rounded down. At 128 both are
    // 16; after that 144 + 18 = 162, 162 + 20 = 182 and 182 + 22 = 204.
    EXPECT_EQ(capacities, (std::vector<int32_t>{16, 32, 48, 64, 80, 96, 112, 128, 144, 162, 182, 204}));
}

TEST(DsList, IndexOperations) {
    CDS_List l;
    l.Add(&Str("a"));
    l.Add(&Str("b"));
    l.Insert(2, &Str("c"));  // at count: appends
    l.Insert(4, &Str("x"));  // beyond: nothing
    l.Insert(-1, &Str("x"));
    EXPECT_EQ(Render(l), (std::vector<std::string>{"a", "b", "c"}));
    // Inserting shifts the entries, after which slot 2 holds "b". The value must be taken before
    // the shift for "c" to arrive at the front.
    l.Insert(0, l.Get(2));  // a value from the list itself
    EXPECT_EQ(Render(l), (std::vector<std::string>{"c", "a", "b", "c"}));
    l.Delete(0);
    l.Delete(7);
    EXPECT_EQ(Render(l), (std::vector<std::string>{"a", "b", "c"}));
    // This reads the array directly, since Get refuses an index at or past the count.
    EXPECT_EQ(l.m_entries[3].kind, VALUE_REAL);  // the vacated slot is real 0
    l.Replace(1, &Str("B"));
    // Replace at the count does nothing, whereas Insert at the count appends.
    l.Replace(3, &Str("x"));
    EXPECT_EQ(Render(l), (std::vector<std::string>{"a", "B", "c"}));
    EXPECT_EQ(l.Get(3), nullptr);
    EXPECT_EQ(l.Get(-1), nullptr);
    Val old;
    // The previous value goes into the third argument, which is also the return value; a negative
    // index returns null instead.
    EXPECT_EQ(l.Set(0, &Str("A"), &old.v), &old.v);
    EXPECT_EQ(TextOf(&old.v), "a");
    EXPECT_EQ(l.Set(-1, &Str("x"), &old.v), nullptr);
}

TEST(DsList, SetBeyondTheEndExtends) {
    CDS_List fresh;
    fresh.Add(&Real(1));
    fresh.Add(&Real(2));
    // Index 5 makes the count 6, and the gap at 2 to 4 reads as reals.
    fresh.Set(5, &Real(9), nullptr);
    EXPECT_EQ(fresh.Size(), 6);
    for (int i = 2; i < 5; ++i) EXPECT_EQ(fresh.Get(i)->kind, VALUE_REAL);
    CDS_List cleared;
    cleared.Add(&Real(1));
    cleared.Add(&Real(2));
    cleared.Add(&Real(3));
    cleared.Clear();
    // Extending over a gap does not rewrite its slots, so what they hold depends on the list's
    // past: reals in the fresh list above, undefined here.
    cleared.Set(2, &Real(9), nullptr);
    EXPECT_EQ(cleared.Size(), 3);
    EXPECT_EQ(cleared.Get(0)->kind, VALUE_UNDEFINED);  // slots left by a clear are undefined
    // Growth beyond the capacity: count + 16 slots.
    CDS_List big;
    // Index 40 needs 41 entries, and 41 + 16 = 57.
    big.Set(40, &Real(1), nullptr);
    EXPECT_EQ(big.m_capacity, 57);
}

TEST(DsList, FindIndexUsesTheContainerEpsilon) {
    CDS_List l;
    l.Add(&Real(1.000000001));
    l.Add(&Real(1));
    // The first entry within the tolerance wins, even though the second is an exact match. A
    // string never matches a number, whatever its text.
    EXPECT_EQ(l.FindIndex(&Real(1)), 0);
    EXPECT_EQ(l.FindIndex(&Str("1")), -1);
}

TEST(DsList, SortOrdersRealsBeforeStrings) {
    const struct {
        bool ascending;
        std::vector<std::string> expected;
    } cases[] = {{true, {"1.0", "1.5", "2.0", "a", "b"}}, {false, {"b", "a", "2.0", "1.5", "1.0"}}};
    for (const auto& c : cases) {
        CDS_List l;
        l.Add(&Real(2));
        l.Add(&Real(1));
        l.Add(&Str("b"));
        l.Add(&Str("a"));
        l.Add(&Real(1.5));
        l.Sort(c.ascending);
        EXPECT_EQ(Render(l), c.expected);
    }
    // Ascending is stable; descending reverses equal entries.
    CDS_List eq;
    eq.Add(&Real(1));
    eq.Add(&Real(1.000000001));
    // The two values compare as equal, so ascending order keeps them as added. The descending sort
    // then starts from that order and swaps them.
    eq.Sort(true);
    EXPECT_EQ(eq.Get(0)->val, 1.0);
    eq.Sort(false);
    EXPECT_EQ(eq.Get(0)->val, 1.000000001);
}

TEST(DsList, ShuffleDrawsSixteenNumbersPerEntry) {
    const struct {
        int entries;
        int draws;
    } cases[] = {{0, 0}, {1, 16}, {3, 48}};
    // Sixteen draws per entry, even for a single one, are checked by replaying the seed and
    // comparing the number that comes next.
    for (const auto& c : cases) {
        CDS_List l;
        for (int i = 0; i < c.entries; ++i) l.Add(&Real(i));
        Random_Seed(1234);
        l.Shuffle();
        uint32_t next = Random_Next();
        Random_Seed(1234);
        for (int i = 0; i < c.draws; ++i) Random_Next();
        EXPECT_EQ(Random_Next(), next) << c.entries;
        double sum = 0;
        for (int i = 0; i < c.entries; ++i) sum += l.Get(i)->val;
        EXPECT_EQ(sum, c.entries * (c.entries - 1) / 2);
    }
    // The same seed gives the same order.
    CDS_List a, b;
    for (int i = 0; i < 10; ++i) {
        a.Add(&Real(i));
        b.Add(&Real(i));
    }
    // The generator is shared, so it is seeded again before the second shuffle; otherwise that one
    // would go on from where the first stopped.
    Random_Seed(7);
    a.Shuffle();
    Random_Seed(7);
    b.Shuffle();
    EXPECT_EQ(Render(a), Render(b));
}

TEST(DsList, ClearDestroysMarkedNestedStructures) {
    FakeTables tables;
    // The slot numbers are the ids that the marked entries below refer to.
    FakeTables::maps[4] = new CDS_Map();
    FakeTables::lists[2] = new CDS_List();
    FakeTables::lists[2]->Add(&Str("inner"));
    auto* outer = new CDS_List();
    RValue m = MarkedId(4, DS_MARK_MAP), l = MarkedId(2, DS_MARK_LIST), out = MarkedId(99, DS_MARK_MAP);
    outer->Add(&m);
    outer->Add(&l);
    outer->Add(&out);  // outside the table: just released
    CDS_List copy;
    copy.Assign(outer);
    // If the copy kept the marks, clearing it would destroy structures that the source still
    // refers to.
    EXPECT_EQ(copy.Get(0)->kind, VALUE_REAL);  // the marks stay with the source
    copy.Clear();
    EXPECT_NE(FakeTables::maps[4], nullptr);
    EXPECT_NE(FakeTables::lists[2], nullptr);
    outer->Clear();
    EXPECT_EQ(FakeTables::maps[4], nullptr);
    EXPECT_EQ(FakeTables::lists[2], nullptr);
    EXPECT_EQ(outer->Size(), 0);
    // Clear leaves undefined in the used slots, while Delete leaves real 0 in the one it vacates.
    EXPECT_EQ(outer->m_entries[0].kind, VALUE_UNDEFINED);
    // Every lock taken while clearing must be given back by the time it returns.
    EXPECT_EQ(FakeTables::locks, 0);
    // A list that names itself is not destroyed while it clears.
    FakeTables::lists[5] = outer;
    // Slot 5 holds the list that contains this entry, so following the mark would delete the list
    // in the middle of its own Clear.
    RValue self = MarkedId(5, DS_MARK_LIST);
    outer->Add(&self);
    outer->Clear();
    EXPECT_EQ(FakeTables::lists[5], outer);
}

}  // namespace
