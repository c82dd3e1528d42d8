// Collision events in both candidate modes: the pair list of the object
// kinds and the collision tree around the moved instances.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "assets/asset_tables.h"
#include "runner/step/collision_events.h"
#include "world/collision_tree.h"
#include "gamedata/options_chunk.h"
#include "runner/step_world_fixture.h"

namespace {

using Trace = std::vector<std::string>;

class CollisionEventsTest : public StepWorld, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        StepWorld::SetUp();
        g_Options.collisionTree = GetParam();
        Collision_ResetTree();
        CSprite box;
        box.m_width = box.m_height = 10;
        box.m_bboxRight = box.m_bboxBottom = 9;
        m_sprite = Sprite_AddRecord("spr_box", box);
        Kind(0, "obj_a", {{4, 1}, {4, 2}});
        Kind(1, "obj_b", {{4, 0}});
        Kind(2, "obj_wall", {});
        Object_Get(2)->m_flags |= OBJECT_FLAG_SOLID;
    }
    void TearDown() override {
        StepWorld::TearDown();
        Collision_DestroyTree();
        Collision_ClearMovedList();
        g_Options.collisionTree = false;
        Assets_ClearTables();
    }
    CInstance* Boxed(int32_t object, float x, float y) {
        CInstance* i = Spawn(object, x, y);
        i->SetSpriteIndex(m_sprite);
        i->i_xprevious() = x;
        i->i_yprevious() = y;
        return i;
    }
    static std::string Ev(const CInstance* i, int32_t sub) {
        return std::string(Object_GetName(i->i_objindex)) + ":4:" + std::to_string(sub) + ":" + std::to_string(i->i_id);
    }
    int32_t m_sprite = -1;
};

TEST_P(CollisionEventsTest, OverlappingPairGetsOneEventEachPerStep) {
    CInstance* a = Boxed(0, 0, 0);
    CInstance* b = Boxed(1, 5, 0);
    Boxed(1, 100, 100);  // far away: no pair
    Trace firsts;
    for (int step = 0; step < 3; ++step) {
        Collision_ProcessEvents();
        Trace t = Take();
        if (!t.empty()) firsts.push_back(t.front());
        std::sort(t.begin(), t.end());
        EXPECT_EQ(t, (Trace{Ev(a, 1), Ev(b, 0)})) << "step " << step;
    }
    // Tree mode: when neither moves, the two take turns in receiving the
    // first event; the pair list keeps its order.
    ASSERT_EQ(firsts.size(), 3u);
    EXPECT_EQ(firsts[0] != firsts[1], GetParam());
    EXPECT_EQ(firsts[0], firsts[2]);
}

TEST_P(CollisionEventsTest, SolidPairGoesBackBeforeAndAfterTheEvents) {
    Boxed(2, 20, 0);
    CInstance* mover = Boxed(0, 0, 0);
    mover->i_hspeed() = 15;
    mover->SetPosition(15, 0);  // this step's move ran into the wall
    Collision_ProcessEvents();
    EXPECT_EQ(Take(), Trace{Ev(mover, 2)});
    // The re-applied motion still overlaps: back to where the step began.
    EXPECT_FLOAT_EQ(mover->i_x(), 0);
}

TEST_P(CollisionEventsTest, DeactivatedOrMarkedInstancesTakeNoPart) {
    const struct {
        bool deactivate, mark;
    } cases[] = {{true, false}, {false, true}};
    for (const auto& c : cases) {
        Boxed(0, 0, 0);
        CInstance* b = Boxed(1, 5, 0);
        b->i_deactivated() = c.deactivate ? 1 : 0;
        b->i_marked() = c.mark ? 1 : 0;
        Collision_ProcessEvents();
        EXPECT_EQ(Take(), Trace{});
        m_room->DeleteActiveInstances();
    }
}

TEST_P(CollisionEventsTest, InstanceMadeByACollisionEventIsNotTestedInThatPhase) {
    CInstance* a = Boxed(0, 0, 0);
    CInstance* b = Boxed(1, 5, 0);
    bool made = false;
    On(0, 4, 1, [this, &made](CInstance*, CInstance*) {
        if (!made) Boxed(1, 2, 0);
        made = true;
    });
    Collision_ProcessEvents();
    Trace t = Take();
    std::sort(t.begin(), t.end());
    EXPECT_EQ(t, (Trace{Ev(a, 1), Ev(b, 0)}));
}

// A kind whose only collision events come through an ancestor (its own or
// the other kind's) still collides; a kind that no collision event names
// takes part in no pair even while it overlaps and moves.
TEST_P(CollisionEventsTest, AncestorsPairAndUnnamedKindsStayQuiet) {
    Kind(3, "obj_b_child", {}, 1);
    Kind(4, "obj_free", {});
    Object_BuildEventLists();
    CInstance* a = Boxed(0, 0, 0);
    CInstance* child = Boxed(3, 100, 0);
    CInstance* free = Boxed(4, 3, 0);
    Collision_ProcessEvents();
    EXPECT_EQ(Take(), Trace{});
    // Only the child and the free instance move (in tree mode only they are
    // looked for).
    child->SetPosition(5, 0);
    free->SetPosition(4, 0);
    Collision_ProcessEvents();
    Trace t = Take();
    std::sort(t.begin(), t.end());
    EXPECT_EQ(t, (Trace{Ev(a, 3), Ev(child, 0)}));
}

// A long kind's instances are passed over by their kept boxes; an event that
// moves one of them, or the instance being tested, is seen by the rest of the
// walk as a walk link by link sees it. Each case runs with the kind short
// (walked link by link) and long (40 more instances far away, kept boxes):
// the events must be the same.
TEST_P(CollisionEventsTest, AnEventMovingInstancesIsSeenByTheRestOfTheWalk) {
    struct Case {
        const char* name;
        float moveLast[2];   // where a's first event puts the last b (NaN: stays)
        float moveA[2];      // where it puts a
    };
    const float stay = std::nanf("");
    const Case cases[] = {
        {"nothing moves", {stay, stay}, {stay, stay}},
        {"the last b moves onto a", {3, 0}, {stay, stay}},
        {"a moves onto the last b", {stay, stay}, {300, 0}},
        {"a moves away", {stay, stay}, {900, 900}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> runs[2];
        for (int filler : {0, 40}) {
            SCOPED_TRACE(std::string(c.name) + (filler ? ", kept boxes" : ", link by link"));
            m_room->DeleteActiveInstances();
            CInstance* a = Boxed(0, 0, 0);
            CInstance* first = Boxed(1, 5, 0);
            CInstance* second = Boxed(1, 2, 2);
            for (int k = 0; k < filler; ++k) Boxed(1, 500.0f + 12.0f * static_cast<float>(k % 10), 300.0f + 12.0f * static_cast<float>(k / 10));
            CInstance* last = Boxed(1, 300, 0);
            auto role = [&](const CInstance* i) {
                return i == a ? "a" : i == first ? "first" : i == second ? "second" : i == last ? "last" : "filler";
            };
            std::vector<std::string>& log = runs[filler ? 1 : 0];
            bool moved = false;
            On(0, 4, 1, [&](CInstance* self, CInstance* other) {
                log.push_back(std::string(role(self)) + ">" + role(other));
                if (moved) return;
                moved = true;
                if (!std::isnan(c.moveLast[0])) last->SetPosition(c.moveLast[0], c.moveLast[1]);
                if (!std::isnan(c.moveA[0])) a->SetPosition(c.moveA[0], c.moveA[1]);
            });
            On(1, 4, 0, [&](CInstance* self, CInstance* other) {
                log.push_back(std::string(role(self)) + ">" + role(other));
            });
            Collision_ProcessEvents();
            Take();
        }
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(runs[0].empty());
        EXPECT_EQ(runs[1], runs[0]);
    }
}

INSTANTIATE_TEST_SUITE_P(BothModes, CollisionEventsTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Tree" : "PairList"; });

}  // namespace
