// The collision R-tree against a brute-force search under random inserts,
// moves and removals, its split and removal edge cases, and the collision
// index of the running room (work lists, membership, rebuild).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <set>
#include <vector>

#include "assets/asset_tables.h"
#include "world/instance.h"
#include "world/collision_tree.h"
#include "room/layer_manager.h"
#include "room/room.h"
#include "world/instance_lists.h"
#include "world/instance_pending_lists.h"
#include "world/object_kinds.h"
#include "gamedata/options_chunk.h"
#include "collision_world_fixture.h"

namespace collision_tree_test {

namespace {

typedef RTree<int, int, float, 6, 2> IntTree;

IntTree::Rect R(int l, int t, int r, int b) { return IntTree::Rect{{l, t}, {r, b}}; }

bool Collect(int item, void* context) {
    static_cast<std::set<int>*>(context)->insert(item);
    return true;
}

// Levels step down by one, non-root nodes hold 2..6 branches and every
// branch covers its child. Answers the number of items below.
int CheckNode(const IntTree::Node* node, bool isRoot) {
    EXPECT_LE(node->m_count, 6);
    if (!isRoot) {
        EXPECT_GE(node->m_count, 2);
    }
    if (node->IsLeaf()) return node->m_count;
    int items = 0;
    for (int i = 0; i < node->m_count; ++i) {
        const IntTree::Node* child = node->m_branch[i].m_child;
        EXPECT_EQ(child->m_level, node->m_level - 1);
        const IntTree::Rect cover = IntTree::NodeCover(child);
        const IntTree::Rect& r = node->m_branch[i].m_rect;
        EXPECT_TRUE(r.m_min[0] <= cover.m_min[0] && r.m_min[1] <= cover.m_min[1] && r.m_max[0] >= cover.m_max[0] &&
                    r.m_max[1] >= cover.m_max[1]);
        items += CheckNode(child, false);
    }
    return items;
}

TEST(CollisionTreeTest, MatchesBruteForceUnderRandomChanges) {
    std::mt19937 rng(1234);
    auto coord = [&](int range) { return static_cast<int>(rng() % static_cast<unsigned>(range)); };
    auto randomRect = [&]() {
        const int l = coord(4000), t = coord(4000);
        return R(l, t, l + coord(80), t + coord(80));
    };
    IntTree tree;
    std::vector<IntTree::Rect> boxes;
    std::vector<bool> live;
    for (int i = 0; i < 3000; ++i) {
        boxes.push_back(randomRect());
        live.push_back(true);
        tree.Insert(boxes[i], i);
    }
    for (int round = 0; round < 40; ++round) {
        for (int op = 0; op < 200; ++op) {
            const int i = coord(static_cast<int>(boxes.size()));
            const int kind = coord(10);
            if (!live[i]) {
                boxes[i] = randomRect();
                tree.Insert(boxes[i], i);
                live[i] = true;
            } else if (kind < 6) {  // move
                EXPECT_FALSE(tree.Remove(boxes[i], i, false));
                boxes[i] = randomRect();
                tree.Insert(boxes[i], i);
            } else if (kind < 8) {  // remove
                EXPECT_FALSE(tree.Remove(boxes[i], i, false));
                live[i] = false;
            } else {  // move without telling the tree: the retry still finds it
                const IntTree::Rect stale = randomRect();
                EXPECT_FALSE(tree.Remove(stale, i, true));
                boxes[i] = randomRect();
                tree.Insert(boxes[i], i);
            }
        }
        const int liveCount = static_cast<int>(std::count(live.begin(), live.end(), true));
        ASSERT_EQ(CheckNode(tree.Root(), true), liveCount);
        for (int q = 0; q < 50; ++q) {
            const int l = coord(4200) - 100, t = coord(4200) - 100;
            const IntTree::Rect query = R(l, t, l + coord(400), t + coord(400));
            std::set<int> found;
            const int visited = tree.Search(query, Collect, &found);
            std::set<int> expected;
            for (size_t i = 0; i < boxes.size(); ++i) {
                if (live[i] && IntTree::Overlap(query, boxes[i])) expected.insert(static_cast<int>(i));
            }
            ASSERT_EQ(found, expected) << "round " << round << " query " << q;
            EXPECT_EQ(visited, static_cast<int>(expected.size()));
        }
    }
    // Everything out again: the root ends an empty leaf and all nodes but it
    // are back in the pool.
    for (size_t i = 0; i < boxes.size(); ++i) {
        if (live[i]) {
            EXPECT_FALSE(tree.Remove(boxes[i], static_cast<int>(i), false));
        }
    }
    EXPECT_TRUE(tree.Root()->IsLeaf());
    EXPECT_EQ(tree.Root()->m_count, 0);
    EXPECT_EQ(tree.NodesInUse(), 1);
    EXPECT_TRUE(tree.Remove(R(0, 0, 1, 1), 5, true));  // not found
}

TEST(CollisionTreeTest, SplitAndCollapse) {
    IntTree tree;
    for (int i = 0; i < 7; ++i) tree.Insert(R(i * 100, 0, i * 100 + 10, 10), i);
    const IntTree::Node* root = tree.Root();
    ASSERT_EQ(root->m_level, 1);
    ASSERT_EQ(root->m_count, 2);
    const int a = root->m_branch[0].m_child->m_count, b = root->m_branch[1].m_child->m_count;
    EXPECT_EQ(a + b, 7);
    EXPECT_GE(a, 2);
    EXPECT_GE(b, 2);
    // The quadratic split keeps the two far ends apart.
    std::set<int> left;
    tree.Search(R(0, 0, 10, 10), Collect, &left);
    EXPECT_EQ(left, (std::set<int>{0}));

    // Emptying one leaf down to one branch re-inserts that branch; the root
    // left with one child gives way to it.
    const IntTree::Node* smaller = a <= b ? root->m_branch[0].m_child : root->m_branch[1].m_child;
    std::vector<int> items;
    for (int i = 0; i < smaller->m_count; ++i) items.push_back(smaller->m_branch[i].m_data);
    for (size_t i = 0; i + 1 < items.size(); ++i) {
        EXPECT_FALSE(tree.Remove(R(items[i] * 100, 0, items[i] * 100 + 10, 10), items[i], false));
    }
    EXPECT_TRUE(tree.Root()->IsLeaf());
    EXPECT_EQ(tree.Root()->m_count, 7 - static_cast<int>(items.size()) + 1);
    EXPECT_EQ(tree.Count(), tree.Root()->m_count);
}

TEST(CollisionTreeTest, SearchEdgesAndEarlyStop) {
    IntTree tree;
    for (int i = 0; i < 40; ++i) tree.Insert(R(i * 20, 0, i * 20 + 9, 9), i);
    struct Case {
        IntTree::Rect query;
        std::set<int> items;
    };
    const Case cases[] = {
        {R(9, 9, 15, 15), {0}},       // touches the last pixel of box 0
        {R(10, 0, 19, 100), {}},      // the gap between two boxes
        {R(29, -5, 40, 0), {1, 2}},
        {R(-100, 10, 1000, 20), {}},
    };
    for (const Case& c : cases) {
        std::set<int> found;
        tree.Search(c.query, Collect, &found);
        EXPECT_EQ(found, c.items);
    }
    // A callback answering false ends the whole search at once.
    int calls = 0;
    auto stop = [](int, void* context) {
        ++*static_cast<int*>(context);
        return false;
    };
    int counter = 0;
    EXPECT_FALSE(tree.Search(tree.Root(), R(0, 0, 1000, 10), counter, stop, &calls));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(counter, 1);
    // Without a callback the counter counts every overlap.
    counter = 0;
    EXPECT_TRUE(tree.Search(tree.Root(), R(0, 0, 1000, 10), counter, nullptr, nullptr));
    EXPECT_EQ(counter, 40);
}

class CollisionIndexTest : public CollisionWorldFixture {
protected:
    void SetUp() override {
        CollisionWorldFixture::SetUp();
        g_Options.compatibilityRounding = false;
        CSprite s;
        s.m_width = s.m_height = 10;
        s.m_bboxRight = s.m_bboxBottom = 9;
        m_sprite = Sprite_AddRecord("box", s);
        m_kind = Object_Add();
        Object_Get(m_kind)->m_spriteIndex = m_sprite;
        m_quiet = Object_Add();
        Object_Get(m_quiet)->m_spriteIndex = m_sprite;
        Object_Get(m_quiet)->m_flags &= ~OBJECT_FLAG_COLLISIONS;
        StartRoom();
    }
    static std::set<CInstance*> Query(int l, int t, int r, int b) {
        Collision_UpdateDirtyInstances();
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
    int32_t m_sprite = -1, m_kind = -1, m_quiet = -1;
};

TEST_F(CollisionIndexTest, InstancesFollowTheirBoxes) {
    CInstance* a = Spawn(m_kind, 0, 0);
    CInstance* b = Spawn(m_kind, 100, 0);
    Collision_AddInstance(a);
    Collision_AddInstance(b);
    EXPECT_TRUE(g_Collision.moved.Contains(a));
    EXPECT_EQ(Query(0, 0, 9, 9), (std::set<CInstance*>{a}));
    // A move goes on the dirty list and reaches the tree at the next query.
    a->SetPosition(200, 0);
    EXPECT_TRUE(g_Collision.dirty.Contains(a));
    EXPECT_EQ(Query(0, 0, 9, 9), (std::set<CInstance*>{}));
    EXPECT_EQ(Query(195, 0, 200, 0), (std::set<CInstance*>{a}));
    EXPECT_FALSE(g_Collision.dirty.Contains(a));
    // Marked and deactivated instances are not brought up to date.
    b->i_marked() = 1;
    b->SetPosition(300, 0);
    EXPECT_EQ(Query(300, 0, 300, 0), (std::set<CInstance*>{}));
    // Destruction leaves tree and lists, even with a stale box.
    b->i_bbox[0] = 5000;
    Room_RemoveActive(&m_room, b);
    m_instances.erase(m_instances.begin() + 1);
    EXPECT_EQ(g_Collision.tree->Count(), 1);
    Collision_ClearMovedList();
    EXPECT_FALSE(g_Collision.moved.Contains(a));
}

TEST_F(CollisionIndexTest, RebuildTakesMembersOnly) {
    CInstance* a = Spawn(m_kind, 0, 0);
    CInstance* quiet = Spawn(m_quiet, 0, 0);
    CInstance* off = Spawn(m_kind, 0, 0);
    off->i_deactivated() = 1;
    a->Compute_BoundingBox(0);  // a clean box is inserted as it is
    Collision_RebuildTree();
    EXPECT_EQ(Query(0, 0, 20, 20), (std::set<CInstance*>{a}));
    EXPECT_EQ(g_Collision.tree->Count(), 1);
    // The kind without collisions got its box but no entry.
    EXPECT_EQ(quiet->m_bboxDirty(), 0);
    // Reset empties the tree and both lists.
    a->SetPosition(1, 1);
    Collision_ResetTree();
    EXPECT_EQ(g_Collision.tree->Count(), 0);
    EXPECT_FALSE(g_Collision.dirty.Contains(a));
    EXPECT_FALSE(g_Collision.moved.Contains(a));
    // With the option off nothing is recorded.
    g_Options.collisionTree = false;
    a->SetPosition(2, 2);
    EXPECT_FALSE(g_Collision.dirty.Contains(a));
    Collision_AddInstance(a);
    EXPECT_EQ(g_Collision.tree->Count(), 0);
}

}  // namespace

}  // namespace collision_tree_test
