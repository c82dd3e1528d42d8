// Boxes the collision phase leaves stale (a move that keeps the box inside
// its tree entry) must answer exactly as boxes brought up to date at once:
// whole game steps of moving instances, some destroyed, deactivated, moved
// after that and reactivated in the same step, give the same events in the
// same order with the stale boxes allowed and with them ruled out, and the
// same events as the pair list without the tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "assets/asset_tables.h"
#include "assets/runtime_sprites.h"
#include "gamedata/options_chunk.h"
#include "runner/step/game_step.h"
#include "runner/step_world_fixture.h"
#include "world/collision_tree.h"
#include "world/instance_activation.h"
#include "world/instance_create.h"
#include "world/instance_place_move.h"

namespace {

using Trace = std::vector<std::string>;

enum class Mode { PairList, Tree, TreeBoxesAtOnce };

class CollisionDeferredBoxTest : public StepWorld {
protected:
    void SetUp() override {
        StepWorld::SetUp();
        m_steps = g_GameStepCount;
    }
    void TearDown() override {
        // Other tests count their steps from where this one found the count.
        g_GameStepCount = m_steps;
        g_Options.compatibilityRounding = false;
        StepWorld::TearDown();
        Collision_DestroyTree();
        Collision_ClearMovedList();
        g_Options.collisionTree = false;
        Assets_ClearTables();
    }

    // Runs the same world for some steps; answers each step's trace.
    // eventsDestroy: collision events destroy and deactivate the other
    // instance (their order then decides, so only the tree modes compare).
    std::vector<Trace> Run(Mode mode, bool eventsDestroy) {
        Room_SetCurrent(0, nullptr);
        delete m_room;
        m_room = new CRoom();
        Room_SetCurrent(0, m_room);
        Room_SetLastInstanceId(100000);
        PendingObjectChanges.Clear();
        PendingDepthChanges.Clear();
        PendingActivations.Clear();
        Object_FreeEventLists();
        Object_ClearAll();
        Assets_ClearTables();
        step_world::Actions().clear();
        g_Options.collisionTree = mode != Mode::PairList;
        // Boxes round alike in both modes (as new-format games have them).
        g_Options.compatibilityRounding = true;
        Collision_ResetTree();
        const bool atOnce = mode == Mode::TreeBoxesAtOnce;

        CSprite box;
        box.m_width = box.m_height = 10;
        box.m_bboxRight = box.m_bboxBottom = 9;
        const int32_t sprite = Sprite_AddRecord("spr_box", box);
        Kind(0, "obj_a", {{EVENT_COLLISION, 1}, {EVENT_STEP, EVENT_STEP_END}});
        Kind(1, "obj_b", {{EVENT_COLLISION, 0}, {EVENT_STEP, EVENT_STEP_BEGIN}});
        Kind(2, "obj_quiet", {{EVENT_STEP, EVENT_STEP_NORMAL}});

        int32_t step = 0;
        int32_t hits = 0;
        // Ruling the stale boxes out: a new sprite shape generation before
        // every box update makes each hold unusable.
        auto noStale = [atOnce] {
            if (atOnce) Sprite_ShapeChanged();
        };
        // Some b destroy or deactivate themselves before they move.
        On(1, EVENT_STEP, EVENT_STEP_BEGIN, [&step, noStale](CInstance* self, CInstance*) {
            noStale();
            const int32_t k = (self->i_id + step) % 11;
            if (k == 0) Command_InstanceDestroy(self);
            else if (k == 1) Activation_DeactivateObject(self, self, self->i_id);
        });
        // Every fifth step ends with all instances active again.
        On(0, EVENT_STEP, EVENT_STEP_END, [&step, noStale](CInstance*, CInstance*) {
            noStale();
            if (step % 5 == 4) Activation_ActivateAll();
        });
        On(0, EVENT_COLLISION, 1, [&hits, eventsDestroy, noStale](CInstance* self, CInstance* other) {
            noStale();
            const int32_t k = hits++ % 4;
            if (eventsDestroy && k == 0) Command_InstanceDestroy(other);
            if (eventsDestroy && k == 1) Activation_DeactivateObject(self, other, other->i_id);
            // A destroyed or deactivated instance moved afterwards.
            if (eventsDestroy && k < 2) other->SetPosition(other->i_x() + 3.0f, other->i_y() - 2.0f);
            const bool meets = Command_PlaceMeeting(self, 1, self->i_x() + 4.0f, self->i_y() + 1.0f);
            step_world::Trace().push_back(meets ? "meets" : "free");
        });

        uint32_t seed = 12345;
        auto next = [&seed](int32_t range) {
            seed = seed * 1103515245u + 12345u;
            return static_cast<int32_t>((seed >> 8) % static_cast<uint32_t>(range));
        };
        for (int32_t n = 0; n < 120; ++n) {
            CInstance* i = Spawn(n % 3, static_cast<float>(next(240)), static_cast<float>(next(240)));
            i->SetSpriteIndex(sprite);
            i->i_hspeed() = static_cast<float>(next(31) - 15) / 10.0f;
            i->i_vspeed() = static_cast<float>(next(31) - 15) / 10.0f;
        }
        Take();
        std::vector<Trace> steps;
        for (step = 0; step < 40; ++step) {
            noStale();
            GameStep();
            steps.push_back(Take());
        }
        return steps;
    }
    int32_t m_steps = 0;
};

TEST_F(CollisionDeferredBoxTest, StaleBoxesAnswerAsFreshOnesAndAsThePairList) {
    const std::vector<Trace> tree = Run(Mode::Tree, false);
    const std::vector<Trace> atOnce = Run(Mode::TreeBoxesAtOnce, false);
    const std::vector<Trace> pairs = Run(Mode::PairList, false);
    ASSERT_EQ(tree.size(), atOnce.size());
    int32_t collisions = 0;
    for (size_t s = 0; s < tree.size(); ++s) {
        EXPECT_EQ(tree[s], atOnce[s]) << "step " << s;
        Trace a = tree[s], b = pairs[s];
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        EXPECT_EQ(a, b) << "step " << s;
        collisions += static_cast<int32_t>(std::count_if(
            tree[s].begin(), tree[s].end(), [](const std::string& e) { return e.find(":4:") != std::string::npos; }));
    }
    EXPECT_GT(collisions, 20);  // the world does collide
}

TEST_F(CollisionDeferredBoxTest, DestroyedAndDeactivatedByCollisionEventsAnswerAsFreshOnes) {
    const std::vector<Trace> tree = Run(Mode::Tree, true);
    const std::vector<Trace> atOnce = Run(Mode::TreeBoxesAtOnce, true);
    ASSERT_EQ(tree.size(), atOnce.size());
    for (size_t s = 0; s < tree.size(); ++s) EXPECT_EQ(tree[s], atOnce[s]) << "step " << s;
}

}  // namespace
