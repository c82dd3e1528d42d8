// The collision index after many moves: tree searches against a brute-force
// scan of the instances' own boxes; removal of an entered rectangle leaves
// the same tree as the overlap removal; the work lists keep the order of a
// linked list with front insertion.
#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <memory>
#include <random>
#include <set>
#include <vector>

#include "assets/asset_tables.h"
#include "gamedata/options_chunk.h"
#include "room/room.h"
#include "world/collision_tree.h"
#include "world/instance.h"
#include "world/instance_lists.h"
#include "world/object_kinds.h"
#include "collision_world_fixture.h"

namespace {

// The stored data is a plain int, so a loop index can serve as the item's identity.
typedef RTree<int, int, float, 6, 2> IntTree;

IntTree::Rect R(int l, int t, int r, int b) { return IntTree::Rect{{l, t}, {r, b}}; }

// Both trees hold the same nodes with the same branches in the same order.
bool SameShape(const IntTree::Node* a, const IntTree::Node* b) {
    // Equal counts make the index below valid in both nodes, and equal levels mean that asking a
    // whether it is a leaf also answers for b.
    if (a->m_count != b->m_count || a->m_level != b->m_level) return false;
    for (int i = 0; i < a->m_count; ++i) {
        const IntTree::Rect& ra = a->m_branch[i].m_rect;
        const IntTree::Rect& rb = b->m_branch[i].m_rect;
        if (ra.m_min[0] != rb.m_min[0] || ra.m_min[1] != rb.m_min[1] || ra.m_max[0] != rb.m_max[0] ||
            ra.m_max[1] != rb.m_max[1])
            return false;
        // A leaf branch carries an item and an inner branch carries a child node, so the level
        // decides what is compared. Branches are matched by position: the same items in another
        // order count as a difference.
        if (a->IsLeaf() ? a->m_branch[i].m_data != b->m_branch[i].m_data
                        : !SameShape(a->m_branch[i].m_child, b->m_branch[i].m_child))
            return false;
    }
    return true;
}

// Both trees receive the same inserts and removals in the same order, and only the removal
// function differs. Any difference in shape therefore comes from RemoveEntered.
TEST(CollisionTreeMovesTest, RemoveEnteredLeavesTheSameTree) {
    // The fixed seed repeats the same sequence on every run, so a failure reported after a given
    // number of moves can be reproduced.
    std::mt19937 rng(77);
    // Yields 0 to range - 1, so range must be above zero.
    auto coord = [&](int range) { return static_cast<int>(rng() % static_cast<unsigned>(range)); };
    IntTree overlap, entered;
    std::vector<IntTree::Rect> boxes;
    for (int i = 0; i < 1500; ++i) {
        const int l = coord(2000), t = coord(2000);
        boxes.push_back(R(l, t, l + coord(60), t + coord(60)));
        overlap.Insert(boxes[i], i);
        entered.Insert(boxes[i], i);
    }
    for (int op = 0; op < 6000; ++op) {
        const int i = coord(static_cast<int>(boxes.size()));
        // Small moves, as instances make, and now and then a jump.
        const int d = op % 17 == 0 ? 1500 : 12;
        IntTree::Rect moved = boxes[i];
        // Shifts are symmetric around zero: d = 12 draws from 0..24 and subtracts 12, giving
        // -12..12. The size of the box does not change.
        const int dx = coord(2 * d + 1) - d, dy = coord(2 * d + 1) - d;
        moved.m_min[0] += dx;
        moved.m_max[0] += dx;
        moved.m_min[1] += dy;
        moved.m_max[1] += dy;
        // Both removal functions return false when the item was found and removed, and true when
        // it was not.
        ASSERT_FALSE(overlap.Remove(boxes[i], i, true));
        ASSERT_FALSE(entered.RemoveEntered(boxes[i], i));
        // boxes[i] must always equal the rectangle item i is stored under, because the next
        // removal of i passes it to both trees.
        boxes[i] = moved;
        overlap.Insert(moved, i);
        entered.Insert(moved, i);
        // The comparison walks the whole tree, so it runs only on every 500th move, starting with
        // the first, and once more after the loop.
        if (op % 500 == 0) {
            ASSERT_TRUE(SameShape(overlap.Root(), entered.Root())) << "after " << op << " moves";
        }
    }
    EXPECT_TRUE(SameShape(overlap.Root(), entered.Root()));
    // A rectangle the item was not entered under still finds it.
    EXPECT_FALSE(entered.RemoveEntered(R(-9, -9, -8, -8), 3));
    // Item 3 was taken out by the call above, so even its true rectangle finds nothing now.
    EXPECT_TRUE(entered.RemoveEntered(boxes[3], 3));
}

// Random operations run on the work list and on a std::list that serves as the model, and the two
// must agree after each step.
TEST(CollisionTreeMovesTest, WorkListKeepsLinkedListOrder) {
    std::vector<std::unique_ptr<CInstance>> owned;
    for (int i = 0; i < 40; ++i) owned.push_back(std::make_unique<CInstance>(0, -1, false, 0.0f, 0.0f));
    CollisionWorkList list(COLLISION_LINK_DIRTY);
    std::list<CInstance*> model;  // front first
    std::mt19937 rng(5);
    for (int op = 0; op < 20000; ++op) {
        CInstance* inst = owned[rng() % owned.size()].get();
        const unsigned kind = rng() % 10;
        if (kind < 6) {
            // Pushing an instance that is already listed moves it to the front and does not add a
            // second entry. That is why the model removes it first. With only 40 instances this
            // happens often.
            list.PushFront(inst);
            model.remove(inst);
            model.push_front(inst);
        } else if (kind < 8) {
            // The instance may not be in the list at all; the removal must then change nothing, as
            // it does in the model.
            list.Remove(inst);
            model.remove(inst);
        } else if (kind < 9) {
            // An empty list gives null, so the model's front is read only when there is one.
            CInstance* front = list.TakeFront();
            ASSERT_EQ(front, model.empty() ? nullptr : model.front());
            if (!model.empty()) model.pop_front();
        } else if (rng() % 50 == 0) {
            list.Clear();
            model.clear();
        }
        ASSERT_EQ(list.Count(), static_cast<int32_t>(model.size()));
        // Membership is checked for the instance drawn in this step, whether or not the operation
        // touched it.
        ASSERT_EQ(list.Contains(inst), std::find(model.begin(), model.end(), inst) != model.end());
    }
    // Walking the slots from the back visits the list from the front.
    std::vector<CInstance*> walked;
    // The newest entry has the highest slot. A slot may be empty, so SlotCount can be larger than
    // Count and each slot is tested for null.
    for (int32_t slot = list.SlotCount() - 1; slot >= 0; --slot) {
        if (list.At(slot) != nullptr) walked.push_back(list.At(slot));
    }
    EXPECT_EQ(walked, std::vector<CInstance*>(model.begin(), model.end()));
    // The instances are declared before the list and so outlive it; emptying it here means none is
    // still listed when it is destroyed.
    list.Clear();
}

class CollisionMovesTest : public CollisionWorldFixture {
protected:
    void SetUp() override {
        CollisionWorldFixture::SetUp();
        g_Options.compatibilityRounding = false;
        CSprite s;
        s.m_width = s.m_height = 16;
        s.m_bboxRight = s.m_bboxBottom = 15;
        // With the origin in the middle, turning or mirroring an instance swings its box around
        // its position.
        s.m_xOrigin = s.m_yOrigin = 8;
        m_kind = Object_Add();
        Object_Get(m_kind)->m_spriteIndex = Sprite_AddRecord("mover", s);
        StartRoom();
    }
    int32_t m_kind = -1;
};

// Instances drift, jump, scale and turn; after every round the tree finds
// exactly the live instances whose own boxes overlap each query.
TEST_F(CollisionMovesTest, SearchesMatchBruteForceAfterManyMoves) {
    std::mt19937 rng(2024);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    for (int i = 0; i < 600; ++i) {
        m_instances.push_back(std::make_unique<CInstance>(0, m_kind, true, uniform(0, 2000), uniform(0, 2000)));
        CInstance* inst = m_instances.back().get();
        // An instance is entered both in the room's active list and in the collision index; the
        // searches below depend on the second.
        Room_AddActive(&m_room, inst);
        Collision_AddInstance(inst);
    }
    for (int round = 0; round < 60; ++round) {
        for (auto& owned : m_instances) {
            CInstance* inst = owned.get();
            inst->i_xprevious() = inst->i_x();
            inst->i_yprevious() = inst->i_y();
            const unsigned what = rng() % 100;
            // Of 100 draws, 80 drift by up to 3 pixels per axis, 8 jump anywhere in the area, 6
            // rescale and 6 turn.
            if (what < 80) {
                inst->SetPosition(inst->i_x() + uniform(-3, 3), inst->i_y() + uniform(-3, 3));
            } else if (what < 88) {
                inst->SetPosition(uniform(0, 2000), uniform(0, 2000));
            } else if (what < 94) {
                // The horizontal scale may be negative, which mirrors the box, or close to zero,
                // which makes it very thin. The vertical scale stays positive.
                inst->SetImageScaleX(uniform(-3, 3));
                inst->SetImageScaleY(uniform(0.2f, 3));
            } else {
                inst->SetImageAngle(uniform(0, 360));
            }
        }
        // Some leave the running and come back later.
        CInstance* flip = m_instances[static_cast<size_t>(round * 7) % m_instances.size()].get();
        if (flip->i_deactivated()) {
            flip->i_deactivated() = 0;
            flip->m_bboxDirty() = 1;
            Collision_MarkInstanceDirty(flip);
        } else {
            flip->i_deactivated() = 1;
        }
        // Pending changes must be applied before the queries, so that the tree describes the same
        // positions as the boxes read by the scan below.
        Collision_UpdateDirtyInstances();
        for (int q = 0; q < 40; ++q) {
            // Queries may start up to 100 outside the starting area, where few or no instances are
            // found. Width and height may come out as 0, which makes left equal right or top equal
            // bottom.
            const int l = static_cast<int>(uniform(-100, 2100)), t = static_cast<int>(uniform(-100, 2100));
            const int r = l + static_cast<int>(uniform(0, 300)), b = t + static_cast<int>(uniform(0, 300));
            std::set<CInstance*> found;
            // The callback captures nothing and gets the result set through the context pointer.
            // Returning true lets the search go on to the next hit.
            Collision_SearchRect(
                l, t, r, b,
                [](CInstance* item, void* context) {
                    // The scan below applies the same filter, so an instance that is not live
                    // cannot cause a mismatch even if the tree still reports it.
                    if (item->IsLive()) static_cast<std::set<CInstance*>*>(context)->insert(item);
                    return true;
                },
                &found);
            std::set<CInstance*> expected;
            const CollisionTree::Rect query{{l, t}, {r, b}};
            for (auto& owned : m_instances) {
                // The reference answer uses no tree at all: every instance is tested against the
                // query with its own rectangle. Both results are sets, so the order in which the
                // tree visits its items does not matter.
                if (owned->IsLive() && CollisionTree::Overlap(query, Collision_InstanceRect(owned.get())))
                    expected.insert(owned.get());
            }
            ASSERT_EQ(found, expected) << "round " << round << " query " << q;
        }
    }
}

}  // namespace
