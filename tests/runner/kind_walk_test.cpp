// The event phases walk each kind's own list through the kind's array of
// its instances: the order is the list's through holes and their closing
// up, and instances joining the list during a visit are met as a walk of the
// nodes would meet them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runner/step/game_step.h"
#include "runner/step/step_events.h"
#include "runner/step_world_fixture.h"
#include "world/instance_create.h"
#include "world/object_kinds.h"

namespace {

using Trace = std::vector<std::string>;
constexpr int32_t kStep = 3, kNormal = 0;

class KindWalkTest : public StepWorld {
protected:
    std::string Stepped(const CInstance* i) { return "obj_walk:3:0:" + std::to_string(i->i_id); }
    // The step events of one phase, in order.
    Trace StepPhase() {
        Take();
        Run_StepEvents(kNormal);
        return Take();
    }
    // What a walk of the kind's nodes meets.
    Trace NodeOrder(int32_t kind) {
        Trace t;
        for (ObjectInstanceNode* n = Object_Get(kind)->m_pInstancesFirst; n != nullptr; n = n->m_pNext)
            if (n->m_pInstance != nullptr) t.push_back(Stepped(n->m_pInstance));
        return t;
    }
};

TEST_F(KindWalkTest, StepEventsFollowTheKindListThroughHolesAndClosingUp) {
    Kind(0, "obj_walk", {{kStep, kNormal}});
    std::vector<CInstance*> all;
    for (int k = 0; k < 200; ++k) all.push_back(Spawn(0));
    // Destroy all but every third: more than a quarter of the slots empty.
    for (size_t k = 0; k < all.size(); ++k)
        if (k % 3 != 0) Command_InstanceDestroy(all[k]);
    GameStep();
    CObject* kind = Object_Get(0);
    EXPECT_EQ(kind->m_instanceCount, 67);
    // The array was closed up along the way: few holes are left.
    EXPECT_EQ(kind->m_walkCount - kind->m_walkHoles, 67);
    EXPECT_LE(kind->m_walkHoles, 32);
    EXPECT_EQ(StepPhase(), NodeOrder(0));
    // Holes close up once there are enough of them, and only between walks.
    const int32_t holes = kind->m_walkHoles;
    Command_InstanceDestroy(all[3]);
    Command_InstanceDestroy(all[198]);
    GameStep();
    EXPECT_EQ(kind->m_walkHoles, holes + 2);
    EXPECT_EQ(StepPhase(), NodeOrder(0));
    EXPECT_EQ(StepPhase().size(), 65u);
    // all[3] and all[198] are gone already: their records were freed.
    for (size_t k = 0; k < all.size(); k += 3)
        if (k != 3 && k != 198) Command_InstanceDestroy(all[k]);
    On(0, kStep, kNormal, [&](CInstance*, CInstance*) { EXPECT_GT(g_ObjectWalksUnderway, 0); });
    GameStep();
    EXPECT_EQ(kind->m_walkCount, 0);
    EXPECT_EQ(kind->m_walkHoles, 0);
    EXPECT_TRUE(StepPhase().empty());
}

TEST_F(KindWalkTest, AnInstanceJoiningDuringAVisitIsMetUnlessTheLastWasBeingVisited) {
    Kind(0, "obj_walk", {{kStep, kNormal}});
    CInstance* a1 = Spawn(0);
    CInstance* a2 = Spawn(0);
    CInstance* a3 = Spawn(0);
    CInstance* late = Spawn(0);
    CObject* kind = Object_Get(0);
    // `late` joins the kind once, while `visited` is being stepped.
    bool once = true;
    const auto joinWhile = [&](CInstance* visited) {
        Object_RemoveInstance(kind, late);
        once = true;
        On(0, kStep, kNormal, [&, visited](CInstance* self, CInstance*) {
            if (self == visited && once) {
                once = false;
                Object_AddInstance(kind, late);
            }
        });
    };
    // Joining while a middle one is visited: met at the end, as the nodes
    // would have it.
    joinWhile(a2);
    EXPECT_EQ(StepPhase(), (Trace{Stepped(a1), Stepped(a2), Stepped(a3), Stepped(late)}));

    // Joining while the last one is visited: its next was settled (none).
    joinWhile(a3);
    EXPECT_EQ(StepPhase(), (Trace{Stepped(a1), Stepped(a2), Stepped(a3)}));
    EXPECT_EQ(StepPhase(), (Trace{Stepped(a1), Stepped(a2), Stepped(a3), Stepped(late)}));
}

TEST_F(KindWalkTest, AnInstanceLeavingDuringAVisitIsNotMet) {
    Kind(0, "obj_walk", {{kStep, kNormal}});
    CInstance* a1 = Spawn(0);
    CInstance* a2 = Spawn(0);
    CInstance* a3 = Spawn(0);
    CInstance* a4 = Spawn(0);
    CObject* kind = Object_Get(0);
    On(0, kStep, kNormal, [&](CInstance* self, CInstance*) {
        if (self == a1) Object_RemoveInstance(kind, a3);
    });
    EXPECT_EQ(StepPhase(), (Trace{Stepped(a1), Stepped(a2), Stepped(a4)}));
    EXPECT_EQ(NodeOrder(0), (Trace{Stepped(a1), Stepped(a2), Stepped(a4)}));
}

// The image and motion passes load instances ahead as the last walk met
// them: a list reordered since moves every instance once all the same.
TEST_F(KindWalkTest, MotionMovesEveryInstanceOnceWhateverTheListOrderWas) {
    Kind(0, "obj_walk", {});
    std::vector<CInstance*> all;
    for (int k = 0; k < 100; ++k) {
        CInstance* i = Spawn(0, static_cast<float>(k), 0);
        i->SetHspeed(1.0f);
        all.push_back(i);
    }
    GameStep();
    // Reverse the list by depth, then step again.
    for (size_t k = 0; k < all.size(); ++k) {
        all[k]->i_depth = -static_cast<float>(k);
        PendingDepthChanges.Add(all[k]);
    }
    Run_ApplyPendingChanges();
    GameStep();
    for (size_t k = 0; k < all.size(); ++k) {
        EXPECT_EQ(all[k]->i_x, static_cast<float>(k) + 2.0f);
        EXPECT_EQ(all[k]->i_xprevious, static_cast<float>(k) + 1.0f);
    }
}

}  // namespace
