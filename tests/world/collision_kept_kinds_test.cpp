// Kinds that no collision event can pair and no query has looked for stay
// out of the collision tree: they leave it at a pass, their moves list
// nothing, and the first query that can find them brings them back with
// every instance where it is now.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "collision_world_fixture.h"
#include "world/collision_tree.h"
#include "world/instance.h"
#include "world/instance_bbox.h"
#include "world/instance_iterator.h"
#include "world/object_kinds.h"

namespace {

class CollisionKeptKindsTest : public CollisionWorldFixture {
protected:
    void SetUp() override {
        CollisionWorldFixture::SetUp();
        g_Options.compatibilityRounding = false;
        CSprite s;
        s.m_width = s.m_height = 10;
        s.m_bboxRight = s.m_bboxBottom = 9;
        const int32_t sprite = Sprite_AddRecord("box", s);
        m_pairs = Object_Add();
        m_quiet = Object_Add();
        m_child = Object_Add();
        for (int32_t kind : {m_pairs, m_quiet, m_child}) Object_Get(kind)->m_spriteIndex = sprite;
        Object_Get(m_child)->m_parentIndex = m_quiet;
        Object_LinkParents();
        StartRoom();
    }
    CInstance* Add(int32_t kind, float x, float y) {
        CInstance* i = Spawn(kind, x, y);
        Collision_AddInstance(i);
        return i;
    }
    // A pass in which only m_pairs can pair.
    void Pass() {
        Collision_ChooseKeptKinds([](int32_t kind, void* pairs) { return kind == *static_cast<int32_t*>(pairs); },
                                  &m_pairs);
        Collision_UpdateDirtyInstances();
        Collision_ClearMovedList();
    }
    static std::set<CInstance*> Search(int l, int t, int r, int b) {
        std::set<CInstance*> found;
        Collision_SearchRect(
            l, t, r, b,
            [](CInstance* item, void* context) {
                static_cast<std::set<CInstance*>*>(context)->insert(item);
                return true;
            },
            &found);
        return found;
    }
    // Every live instance of the given kinds whose own box meets the rectangle.
    std::set<CInstance*> Brute(int l, int t, int r, int b, std::set<int32_t> kinds) {
        std::set<CInstance*> found;
        const CollisionTree::Rect q{{l, t}, {r, b}};
        for (auto& owned : m_instances) {
            CInstance* i = owned.get();
            if (!i->IsLive() || kinds.count(i->i_objindex) == 0) continue;
            if (i->m_bboxDirty()) i->Compute_BoundingBox(0);
            if (CollisionTree::Overlap(q, Collision_InstanceRect(i))) found.insert(i);
        }
        return found;
    }
    int32_t m_pairs = -1, m_quiet = -1, m_child = -1;
};

TEST_F(CollisionKeptKindsTest, UnpairedKindsLeaveAtAPassAndTheirMovesListNothing) {
    CInstance* a = Add(m_pairs, 0, 0);
    CInstance* q = Add(m_quiet, 0, 0);
    CInstance* c = Add(m_child, 50, 0);
    Collision_UpdateDirtyInstances();
    EXPECT_EQ(Search(0, 0, 60, 9), (std::set<CInstance*>{a, q, c}));
    Pass();
    EXPECT_EQ(Object_Get(m_quiet)->m_treeSkip, 1);
    EXPECT_EQ(Object_Get(m_pairs)->m_treeSkip, 0);
    EXPECT_EQ(g_Collision.tree->Count(), 1);
    EXPECT_FALSE(Collision_InTree(q));
    q->SetPosition(5, 5);
    c->SetPosition(55, 5);
    EXPECT_FALSE(g_Collision.dirty.Contains(q));
    EXPECT_FALSE(g_Collision.moved.Contains(c));
    // Their boxes still follow them for everything else.
    q->Compute_BoundingBox(0);
    EXPECT_EQ(q->i_bbox[0], 5);
    a->SetPosition(3, 0);
    EXPECT_TRUE(g_Collision.dirty.Contains(a));
    EXPECT_TRUE(g_Collision.moved.Contains(a));
}

TEST_F(CollisionKeptKindsTest, TheFirstQueryBringsTheKindAndItsDescendantsBack) {
    std::mt19937 rng(92);
    auto at = [&] { return static_cast<float>(rng() % 400); };
    for (int k = 0; k < 60; ++k) Add(k % 3 == 0 ? m_pairs : (k % 3 == 1 ? m_quiet : m_child), at(), at());
    Collision_UpdateDirtyInstances();
    Pass();
    for (int round = 0; round < 5; ++round) {
        for (auto& owned : m_instances) owned->SetPosition(owned->i_x() + at() / 40 - 5, owned->i_y() + at() / 40 - 5);
        Pass();
    }
    EXPECT_EQ(Search(-100, -100, 600, 600), Brute(-100, -100, 600, 600, {m_pairs}));
    // A query of the parent kind reaches its descendants too; from then on
    // the kinds stay, pass after pass.
    Collision_PrepareQuery(m_quiet);
    EXPECT_EQ(Object_Get(m_child)->m_treeSkip, 0);
    for (int round = 0; round < 5; ++round) {
        for (int k = 0; k < 20; ++k) {
            const int l = static_cast<int>(at()) - 50, t = static_cast<int>(at()) - 50;
            EXPECT_EQ(Search(l, t, l + 120, t + 120), Brute(l, t, l + 120, t + 120, {m_pairs, m_quiet, m_child}));
        }
        for (auto& owned : m_instances) owned->SetPosition(owned->i_x() + at() / 40 - 5, owned->i_y() + at() / 40 - 5);
        Pass();
        Collision_PrepareQuery(m_quiet);
        EXPECT_EQ(Object_Get(m_quiet)->m_treeSkip, 0);
    }
}

TEST_F(CollisionKeptKindsTest, AnInstanceChangedToASkippedKindLeavesTheTree) {
    CInstance* a = Add(m_pairs, 0, 0);
    CInstance* q = Add(m_quiet, 40, 0);
    Collision_UpdateDirtyInstances();
    Pass();
    a->SetPosition(20, 0);
    EXPECT_TRUE(g_Collision.dirty.Contains(a));
    CInstance_ChangeObject(a, m_quiet);
    EXPECT_FALSE(g_Collision.dirty.Contains(a));
    EXPECT_FALSE(g_Collision.moved.Contains(a));
    EXPECT_FALSE(Collision_InTree(a));
    // And one changed to a kept kind joins at the next update.
    CInstance_ChangeObject(q, m_pairs);
    Collision_UpdateDirtyInstances();
    EXPECT_EQ(Search(0, 0, 100, 9), (std::set<CInstance*>{q}));
    // A query of every kind brings the rest back.
    Collision_PrepareQuery(kTargetAll);
    EXPECT_EQ(Search(0, 0, 100, 9), (std::set<CInstance*>{a, q}));
}

}  // namespace
