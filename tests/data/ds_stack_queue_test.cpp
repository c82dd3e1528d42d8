// Stack and queue: growth by 16, stale slots, queue compaction, copies.
#include <gtest/gtest.h>

#include "data/ds_stack.h"
#include "data/ds_test_values.h"

namespace {

TEST(DsStack, GrowsInStepsOf16) {
    const struct {
        int pushes;
        int capacity;
    } cases[] = {{0, 0}, {1, 16}, {16, 16}, {17, 32}, {33, 48}};
    for (const auto& c : cases) {
        CDS_Stack s;
        for (int i = 0; i < c.pushes; ++i) s.Push(&Real(i));
        EXPECT_EQ(s.Size(), c.pushes);
        EXPECT_EQ(s.m_capacity, c.capacity) << c.pushes;
    }
}

TEST(DsStack, PopTopAndTheStalePoppedSlot) {
    CDS_Stack s;
    EXPECT_EQ(s.Pop(), nullptr);
    EXPECT_EQ(s.Top(), nullptr);
    EXPECT_TRUE(s.Empty());
    s.Push(&Str("a"));
    s.Push(&Str("b"));
    EXPECT_EQ(TextOf(s.Top()), "b");
    RValue* popped = s.Pop();
    EXPECT_EQ(TextOf(popped), "b");  // readable until the next push
    EXPECT_EQ(s.Size(), 1);
    s.Push(popped);  // pushing the popped slot onto itself keeps it alive
    EXPECT_EQ(TextOf(s.Top()), "b");
    // Pushing the top when the storage must grow copies from the old storage safely.
    CDS_Stack g;
    for (int i = 0; i < 16; ++i) g.Push(&Str("x"));
    g.Push(g.Top());
    EXPECT_EQ(TextOf(g.Top()), "x");
    EXPECT_EQ(g.Size(), 17);
}

TEST(DsStack, AssignCopiesEverySlotAndClearFrees) {
    CDS_Stack a, b;
    a.Push(&Str("keep"));
    a.Push(&Str("popped"));
    a.Pop();
    b.Push(&Real(5));
    b.Assign(&a);
    EXPECT_EQ(b.Size(), 1);
    EXPECT_EQ(b.m_capacity, 16);
    EXPECT_EQ(TextOf(&b.m_entries[1]), "popped");  // stale slots copied too
    a.Clear();
    EXPECT_EQ(a.m_capacity, 0);
    EXPECT_EQ(TextOf(b.Top()), "keep");
    b.Assign(nullptr);
    EXPECT_TRUE(b.Empty());
}

TEST(DsQueue, CompactsOnlyWhenHeadPassesSixteenAndHalfTheTail) {
    CDS_Queue q;
    for (int i = 0; i < 40; ++i) q.Enqueue(&Real(i));
    EXPECT_EQ(q.m_capacity, 48);
    for (int i = 0; i < 20; ++i) {
        RValue* v = q.Dequeue();
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->val, i);
        EXPECT_EQ(q.m_head, i + 1);  // nothing moved yet
        EXPECT_EQ(q.m_tail, 40);
    }
    RValue* v = q.Dequeue();  // old head 20 = 40 / 2: the 19 remaining values move down
    EXPECT_EQ(v->val, 20.0);  // the result is still valid
    EXPECT_EQ(q.m_head, 0);
    EXPECT_EQ(q.m_tail, 19);
    EXPECT_EQ(q.Head()->val, 21.0);
    EXPECT_EQ(q.Tail()->val, 39.0);
    EXPECT_EQ(q.Size(), 19);
}

TEST(DsQueue, DrainingPastSixteenResetsWithoutMoving) {
    CDS_Queue q;
    for (int i = 0; i < 17; ++i) q.Enqueue(&Real(i));
    for (int i = 0; i < 16; ++i) q.Dequeue();
    EXPECT_EQ(q.m_head, 16);
    RValue* last = q.Dequeue();  // old head 16 >= 17 / 2, queue now empty
    EXPECT_EQ(last->val, 16.0);
    EXPECT_EQ(q.m_head, 0);
    EXPECT_EQ(q.m_tail, 0);
    EXPECT_TRUE(q.Empty());
    EXPECT_EQ(q.Dequeue(), nullptr);
    EXPECT_EQ(q.Head(), nullptr);
    EXPECT_EQ(q.Tail(), nullptr);
}

TEST(DsQueue, ClearAssignAndVisits) {
    CDS_Queue q;
    for (int i = 0; i < 3; ++i) q.Enqueue(&Str("s"));
    q.Dequeue();
    CDS_Queue copy;
    copy.Assign(&q);
    EXPECT_EQ(copy.m_head, 1);
    EXPECT_EQ(copy.m_tail, 3);
    EXPECT_EQ(copy.m_capacity, 16);
    int visited = 0;
    copy.VisitObjects([](RValue*, void* n) { ++*static_cast<int*>(n); }, &visited);
    EXPECT_EQ(visited, 16);  // every slot, stale ones included
    q.Clear();
    EXPECT_EQ(q.m_capacity, 0);
    EXPECT_EQ(q.Size(), 0);
    q.Enqueue(&Real(1));
    EXPECT_EQ(q.m_capacity, 16);
}

}  // namespace
