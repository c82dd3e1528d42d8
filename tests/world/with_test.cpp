// With-iteration: which instances a target visits, in which order, and the
// context stack.
#include <gtest/gtest.h>

#include <vector>

#include "script/vm/context_stack.h"
#include "world/with_iteration.h"
#include "script/test_game/world_fixture.h"

class WithTest : public WorldTest {
protected:
    // Runs a with block as compiled code does and answers (begin result, ids visited).
    std::pair<int32_t, std::vector<int32_t>> Run(int32_t target, CInstance* self, CInstance* other) {
        std::vector<int32_t> visited;
        WithList list;
        CInstance* s = self;
        CInstance* o = other;
        int32_t n = WithIterator_Begin(&list, &s, &o, target);
        if (n >= 1) {
            do {
                visited.push_back(s != nullptr ? s->i_id : 0);
                EXPECT_EQ(o, target == -2 ? self : self);
            } while (WithIterator_Next(&list, &s));
        }
        WithIterator_End(&list, &s, &o);
        EXPECT_EQ(s, self);
        EXPECT_EQ(o, other);
        return {n, visited};
    }
};

TEST_F(WithTest, TargetsVisitTheirInstancesFromLastToFirst) {
    Object_Define(1, "obj_a", -1);
    Object_Define(2, "obj_b", -1);
    Object_Define(3, "obj_child", 1);
    Object_Define(4, "obj_sleeping", -1);
    CInstance* a1 = Spawn(100001, 1);
    Spawn(100002, 2);
    Spawn(100003, 1);
    CInstance* sleeping = Spawn(100004, 4);
    sleeping->i_deactivated() = 1;
    CInstance* changed = Spawn(100005, 3);  // waiting on the object-change list as well
    ObjectChangeList.Add(changed);
    ObjectChangeList.Add(a1);  // already on its kind's list: visited once

    struct Case {
        int32_t target;
        int32_t count;
        std::vector<int32_t> order;
    };
    const Case cases[] = {
        {-3, 4, {100005, 100003, 100002, 100001}},
        {1, 3, {100001, 100005, 100003}},  // kind list, then waiting instances of the kind or a child
        {2, 1, {100002}},
        {4, 0, {}},  // only deactivated instances
        {9, 0, {}},  // no such kind
        {100003, 1, {100003}},
        {100004, 0, {}},  // deactivated
        {100099, 0, {}},
        {-4, 0, {}},
        {-5, 0, {}},
        {-7, 0, {}},
        {-12, 0, {}},
    };
    CInstance* self = a1;
    CInstance* other = sleeping;
    for (const Case& c : cases) {
        auto [n, visited] = Run(c.target, self, other);
        EXPECT_EQ(n, c.count) << c.target;
        EXPECT_EQ(visited, c.order) << c.target;
    }
}

TEST_F(WithTest, SelfAndOtherRunOnceWithSelfAndOtherSet) {
    CInstance* a = Spawn(100001, -1);
    CInstance* b = Spawn(100002, -1);
    for (int32_t target : {-1, -6}) {
        WithList list;
        CInstance *s = a, *o = b;
        EXPECT_EQ(WithIterator_Begin(&list, &s, &o, target), 1);
        EXPECT_EQ(s, a);
        EXPECT_EQ(o, a);
        EXPECT_FALSE(WithIterator_Next(&list, &s));
        WithIterator_End(&list, &s, &o);
        EXPECT_EQ(o, b);
    }
    WithList list;
    CInstance *s = a, *o = b;
    EXPECT_EQ(WithIterator_Begin(&list, &s, &o, -2), 1);
    EXPECT_EQ(s, b);  // self and other exchanged
    EXPECT_EQ(o, a);
    EXPECT_FALSE(WithIterator_Next(&list, &s));
    WithIterator_End(&list, &s, &o);
    EXPECT_EQ(s, a);
    EXPECT_EQ(o, b);
}

TEST_F(WithTest, ContextStackOnlyWorksWithTheScriptObjectModel) {
    ZoObjectBase* o = AllocateObject(0, VALUE_UNSET, false);
    EXPECT_EQ(ContextStack_Top(), nullptr);
    ContextStack_Pop();  // empty: nothing happens
    ContextStack_Push(o);
    EXPECT_EQ(ContextStack_Count(), 0);  // model off: ignored
    ScriptObjectModelEnabled = 1;
    ContextStack_Push(o);
    ContextStack_Push(nullptr);
    ContextStack_Push(o);
    EXPECT_EQ(ContextStack_Count(), 3);
    EXPECT_EQ(ContextStack_Top(), o);
    ContextStack_Pop();
    EXPECT_EQ(ContextStack_Top(), nullptr);
    ContextStack_Pop();
    ContextStack_Pop();
    EXPECT_EQ(ContextStack_Count(), 0);
    ScriptObjectModelEnabled = 0;
    FreeObject(o);
    ZoObjectBase_PurgeFreeList();
}

// A parent kind's target reaches the instances of its child kinds, in the
// order they were added (visited from the last), without duplicates.
TEST_F(WithTest, ParentKindVisitsInstancesOfItsDescendants) {
    Object_Define(1, "obj_parent", -1);
    Object_Define(2, "obj_child", 1);
    Object_Define(3, "obj_grandchild", 2);
    Object_Define(4, "obj_other", -1);
    CInstance* first = Spawn(100001, 2);
    Spawn(100002, 3);
    Spawn(100003, 1);
    Spawn(100004, 4);
    auto [n, visited] = Run(1, first, first);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(visited, (std::vector<int32_t>{100003, 100002, 100001}));
    auto [m, childOnly] = Run(2, first, first);
    EXPECT_EQ(m, 2);
    EXPECT_EQ(childOnly, (std::vector<int32_t>{100002, 100001}));
}
