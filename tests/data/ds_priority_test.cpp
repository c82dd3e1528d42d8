// Priority queue: minimum and maximum by linear scan, ties to the lowest
// index, deletes that move the last pair into the hole.
#include <gtest/gtest.h>

#include "data/ds_priority.h"
#include "data/ds_test_values.h"

namespace {

TEST(DsPriority, DeleteMinTakesTheFirstOfEqualPriorities) {
    CDS_Priority p;
    p.Add(&Str("a"), &Real(5));
    p.Add(&Str("b"), &Real(3));
    p.Add(&Str("c"), &Real(3));
    Val out;
    p.DeleteMin(&out.v);
    EXPECT_EQ(TextOf(&out.v), "b");
    EXPECT_EQ(TextOf(&p.m_values[1]), "c");  // the last pair moved into the hole
    p.DeleteMin(&out.v);
    EXPECT_EQ(TextOf(&out.v), "c");
    EXPECT_EQ(p.Size(), 1);
}

TEST(DsPriority, MinimumAndMaximumRules) {
    CDS_Priority p;
    p.Add(&Str("a"), &Real(1));
    p.Add(&Str("b"), &Real(2));
    p.Add(&Str("c"), &Real(3));
    Val out;
    p.DeleteMin(&out.v);
    EXPECT_EQ(TextOf(&out.v), "a");
    EXPECT_EQ(TextOf(&p.m_values[0]), "c");
    EXPECT_EQ(TextOf(p.FindMax()), "c");
    p.DeleteMax(&out.v);
    EXPECT_EQ(TextOf(&out.v), "c");
    EXPECT_EQ(TextOf(p.FindMin()), "b");
    // String priorities order after reals.
    CDS_Priority s;
    s.Add(&Str("num"), &Real(10));
    s.Add(&Str("str"), &Str("a"));
    EXPECT_EQ(TextOf(s.FindMin()), "num");
    EXPECT_EQ(TextOf(s.FindMax()), "str");
    // Equal under the container epsilon: the lower index wins both ways.
    CDS_Priority e;
    e.Add(&Str("first"), &Real(1.0));
    e.Add(&Str("second"), &Real(1.000000001));
    EXPECT_EQ(TextOf(e.FindMin()), "first");
    EXPECT_EQ(TextOf(e.FindMax()), "first");
}

TEST(DsPriority, EmptyQueueAnswers) {
    CDS_Priority p;
    Val out = Str("was");
    p.DeleteMin(&out.v);
    EXPECT_EQ(out.v.kind, VALUE_REAL);
    EXPECT_EQ(out.v.val, 0.0);
    p.DeleteMax(&out.v);
    EXPECT_EQ(out.v.val, 0.0);
    EXPECT_EQ(p.FindMin(), nullptr);
    EXPECT_EQ(p.FindMax(), nullptr);
    EXPECT_EQ(p.FindPriority(&Real(1)), nullptr);
    p.DeleteValue(&Real(1));
    EXPECT_TRUE(p.Empty());
}

TEST(DsPriority, ValueLookupsChangeOnlyTheFirstPair) {
    CDS_Priority p;
    p.Add(&Str("v"), &Real(1));
    p.Add(&Str("w"), &Real(2));
    p.Add(&Str("v"), &Real(3));
    p.ChangePriority(&Str("v"), &Real(9));
    EXPECT_EQ(p.m_priorities[0].val, 9.0);
    EXPECT_EQ(p.m_priorities[2].val, 3.0);
    EXPECT_EQ(p.FindPriority(&Str("w"))->val, 2.0);
    p.DeleteValue(&Str("v"));  // the last pair is copied into slot 0
    EXPECT_EQ(p.Size(), 2);
    EXPECT_EQ(TextOf(&p.m_values[0]), "v");
    EXPECT_EQ(p.m_priorities[0].val, 3.0);
    EXPECT_EQ(TextOf(&p.m_values[2]), "v");  // the old last slot keeps its copy
    CDS_Priority copy;
    copy.Assign(&p);
    EXPECT_EQ(copy.Size(), 2);
    EXPECT_EQ(copy.m_valueCapacity, 16);
    p.Clear();
    EXPECT_EQ(p.m_valueCapacity, 0);
    EXPECT_EQ(TextOf(copy.FindMin()), "w");
}

TEST(DsPriority, GrowsBothArraysTogether) {
    CDS_Priority p;
    for (int i = 0; i < 17; ++i) p.Add(&Real(i), &Real(-i));
    EXPECT_EQ(p.m_valueCapacity, 32);
    EXPECT_EQ(p.m_priorityCapacity, 32);
    EXPECT_EQ(p.FindMin()->val, 16.0);
    // A stored pair added again while the storage grows.
    CDS_Priority q;
    for (int i = 0; i < 16; ++i) q.Add(&Str("s"), &Real(i));
    q.Add(&q.m_values[0], &q.m_priorities[15]);
    EXPECT_EQ(TextOf(&q.m_values[16]), "s");
    EXPECT_EQ(q.m_priorities[16].val, 15.0);
}

}  // namespace
