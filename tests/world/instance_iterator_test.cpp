// The instance iterator: what each designator walks (self, other, all, an
// instance id, an object with its descendants and the pending lists, and on
// request the deactivated list).
#include "world/instance_iterator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "world/instance.h"
#include "room/room.h"
#include "room/room_table.h"
#include "world/instance_pending_lists.h"
#include "world/object_kinds.h"

namespace {

class InstanceIteratorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Kinds: 0 parent, 1 child of 0, 2 unrelated.
        Object_Define(0, "obj_parent", -1);
        Object_Define(1, "obj_child", 0);
        Object_Define(2, "obj_other", -1);
        Object_Prepare();
        g_RunRoom = &m_room;
        Room_SetLastInstanceId(100000);
        PendingObjectChanges.Clear();
        PendingActivations.Clear();
    }
    void TearDown() override {
        PendingObjectChanges.Clear();
        PendingActivations.Clear();
        m_room.Clear();
        g_RunRoom = nullptr;
        Object_ClearAll();
    }
    CInstance* Make(int32_t object) { return m_room.AddInstance(object, 0, 0); }
    std::vector<CInstance*> Walk(int32_t target, CInstance* self, CInstance* other, bool deactivated) {
        std::vector<CInstance*> seen;
        InstanceIterator it;
        InstanceIterator_Begin(&it, target, self, other, deactivated ? 1 : 0);
        for (CInstance* i; (i = InstanceIterator_Get(&it)) != nullptr && seen.size() < 100; InstanceIterator_Advance(&it))
            seen.push_back(i);
        return seen;
    }
    CRoom m_room;
};

TEST_F(InstanceIteratorTest, Designators) {
    CInstance* p = Make(0);
    CInstance* c = Make(1);
    CInstance* o = Make(2);
    CInstance* off = Make(1);
    CInstance* changed = Make(2);
    off->SetDeactivated(true);
    m_room.ProcessActivationChanges();
    // An instance that changed to kind 0 during the phase, and one whose
    // activation is pending.
    changed->i_objindex = 0;
    PendingObjectChanges.Add(changed);
    PendingObjectChanges.Add(o);
    PendingActivations.Add(p);

    struct Case {
        const char* what;
        int32_t target;
        CInstance* self;
        CInstance* other;
        bool deactivated;
        std::vector<CInstance*> expected;
    };
    const Case cases[] = {
        {"self", kTargetSelf, c, o, false, {c}},
        {"other", kTargetOther, c, o, false, {o}},
        {"null self", kTargetSelf, nullptr, o, false, {}},
        {"all", kTargetAll, nullptr, nullptr, false, {p, c, o, changed}},
        {"id", c->i_id, nullptr, nullptr, false, {c}},
        {"unknown id", 999999, nullptr, nullptr, false, {}},
        // Object list with descendants, then pending lists by exact kind.
        {"parent", 0, nullptr, nullptr, false, {p, c, changed, p}},
        {"parent with deactivated", 0, nullptr, nullptr, true, {p, c, changed, p, off}},
        {"child with deactivated", 1, nullptr, nullptr, true, {c, off}},
        {"child", 1, nullptr, nullptr, false, {c}},
        {"missing object", 7, nullptr, nullptr, true, {}},
        {"noone", kTargetNoone, nullptr, nullptr, true, {}},
    };
    for (const Case& k : cases) {
        std::vector<CInstance*> seen = Walk(k.target, k.self, k.other, k.deactivated);
        // The object list's order is the object's own; compare as sets where
        // it matters by checking members and count.
        EXPECT_EQ(seen.size(), k.expected.size()) << k.what;
        for (CInstance* e : k.expected)
            EXPECT_NE(std::find(seen.begin(), seen.end(), e), seen.end()) << k.what;
    }
    // An object kind without instances goes straight to the pending lists.
    Object_Define(3, "obj_empty", -1);
    Object_Prepare();
    changed->i_objindex = 3;
    EXPECT_EQ(Walk(3, nullptr, nullptr, false), (std::vector<CInstance*>{changed}));
}

TEST_F(InstanceIteratorTest, AllWithNoRoomOrEmptyRoom) {
    EXPECT_TRUE(Walk(kTargetAll, nullptr, nullptr, false).empty());
    g_RunRoom = nullptr;
    EXPECT_TRUE(Walk(kTargetAll, nullptr, nullptr, true).empty());
    EXPECT_TRUE(Walk(0, nullptr, nullptr, true).empty());
}

TEST_F(InstanceIteratorTest, AllSeesInstancesLinkedAfterThePosition) {
    CInstance* a = m_room.AddInstanceWithDepth(0, 2, 0, 0);
    m_room.AddInstanceWithDepth(10, 2, 0, 0);
    InstanceIterator it;
    InstanceIterator_Begin(&it, kTargetAll, nullptr, nullptr, 0);
    ASSERT_EQ(InstanceIterator_Get(&it), a);
    CInstance* before = m_room.AddInstanceWithDepth(-5, 2, 0, 0);  // before the position: not seen
    CInstance* after = m_room.AddInstanceWithDepth(20, 2, 0, 0);   // after it: seen
    std::vector<CInstance*> rest;
    for (InstanceIterator_Advance(&it); InstanceIterator_Get(&it) != nullptr; InstanceIterator_Advance(&it))
        rest.push_back(InstanceIterator_Get(&it));
    EXPECT_EQ(rest.size(), 2u);
    EXPECT_EQ(rest.back(), after);
    EXPECT_EQ(std::find(rest.begin(), rest.end(), before), rest.end());
}

}  // namespace
