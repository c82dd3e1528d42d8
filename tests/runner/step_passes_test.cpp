// The instance walks of the game step: the image pass looks up the
// animation-end event once per run of one kind and again after any event,
// and the sweep of destroyed instances runs whenever one is counted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runner/step/game_step.h"
#include "runner/step_world_fixture.h"
#include "world/instance_bbox.h"
#include "world/instance_copy.h"
#include "world/instance_create.h"
#include "world/instance_pending_lists.h"

namespace {

using Trace = std::vector<std::string>;
constexpr int32_t kOther = 7, kAnimationEnd = 7;

class StepPassesTest : public StepWorld {
protected:
    std::string Ran(const char* kind, const CInstance* i) {
        return std::string(kind) + ":7:7:" + std::to_string(i->i_id);
    }
    // With no sprite every step ends an animation.
    std::vector<std::string> AnimationEnds() {
        Take();
        GameStep();
        Trace ends;
        for (const std::string& t : Take())
            if (t.find(":7:7:") != std::string::npos) ends.push_back(t);
        return ends;
    }
};

TEST_F(StepPassesTest, AnimationEndRunsForEveryKindWithTheEventWhateverTheOrder) {
    Kind(0, "obj_plain", {});
    Kind(1, "obj_ends", {{kOther, kAnimationEnd}});
    Kind(2, "obj_child", {}, 1);  // inherits the event
    CInstance* p1 = Spawn(0);
    CInstance* e1 = Spawn(1);
    CInstance* p2 = Spawn(0);
    CInstance* p3 = Spawn(0);
    CInstance* c1 = Spawn(2);
    CInstance* e2 = Spawn(1);
    (void)p1, (void)p2, (void)p3;
    EXPECT_EQ(AnimationEnds(), (Trace{Ran("obj_ends", e1), Ran("obj_child", c1), Ran("obj_ends", e2)}));
}

TEST_F(StepPassesTest, AnEventThatGivesAKindTheEventCountsForItsLaterInstances) {
    Kind(0, "obj_plain", {});
    Kind(1, "obj_ends", {{kOther, kAnimationEnd}});
    CInstance* before = Spawn(0);
    CInstance* ends = Spawn(1);
    CInstance* after = Spawn(0);
    On(1, kOther, kAnimationEnd, [this](CInstance*, CInstance*) {
        CEvent* event = Object_Get(0)->GetOrAddEvent(kOther, kAnimationEnd);
        event->m_pCode = &m_code;
        event->m_pDefined = event;
    });
    (void)before;
    EXPECT_EQ(AnimationEnds(), (Trace{Ran("obj_ends", ends), Ran("obj_plain", after)}));
    // From then on every instance of both kinds has it.
    EXPECT_EQ(AnimationEnds().size(), 3u);
}

TEST_F(StepPassesTest, EveryMarkingIsCountedSoTheStepSweepsIt) {
    Kind(0, "obj_a", {});
    CInstance* kept = Spawn(0);
    CInstance* destroyed = Spawn(0);
    CInstance* marked = Spawn(0);
    GameStep();  // nothing marked: nothing swept
    EXPECT_EQ(ActiveIds(), (std::vector<int32_t>{kept->i_id, destroyed->i_id, marked->i_id}));

    const int32_t counted = g_PendingDeletionCount;
    Command_InstanceDestroy(destroyed);
    EXPECT_EQ(g_PendingDeletionCount, counted + 1);
    // A copy of a marked instance is marked too, and counted once.
    marked->i_marked() = 1;
    auto* copy = new CInstance(150000, 0, false, 0, 0);
    CInstance_CopyFrom(copy, marked, false);
    EXPECT_EQ(copy->i_marked(), 1);
    EXPECT_EQ(g_PendingDeletionCount, counted + 2);
    CInstance_CopyFrom(copy, marked, false);
    EXPECT_EQ(g_PendingDeletionCount, counted + 2);
    delete copy;

    GameStep();
    EXPECT_EQ(ActiveIds(), (std::vector<int32_t>{kept->i_id}));
    EXPECT_EQ(g_PendingDeletionCount, 0);
}

// The walks of the active list take the next instance as the link had it
// before the visit, whether or not it lies in the pool slot after the one
// visited: an instance made during a visit into the freed slot right after
// it is met where the list puts it, and each instance is visited once.
TEST_F(StepPassesTest, AnInstanceMadeDuringTheImagePassIntoTheFreedNextSlotIsMetAsTheListHasIt) {
    Kind(0, "obj_ends", {{kOther, kAnimationEnd}});
    CInstance* a = Spawn(0, 1, 0);
    CInstance* gone = Spawn(0, 2, 0);
    CInstance* c = Spawn(0, 3, 0);
    const auto goneSlot = reinterpret_cast<uintptr_t>(gone);
    Command_InstanceDestroy(gone);
    GameStep();  // swept: its slot is free again
    ASSERT_EQ(ActiveIds(), (std::vector<int32_t>{a->i_id, c->i_id}));
    CInstance* made = nullptr;
    On(0, kOther, kAnimationEnd, [&](CInstance* self, CInstance*) {
        if (self == a && made == nullptr) {
            made = Spawn(0, 4, 0);
            made->SetHspeed(1.0f);
        }
    });
    const Trace ends = AnimationEnds();
    ASSERT_NE(made, nullptr);
    // The pool hands out the lowest free slot: the one right after a.
    if (InstancePool_IsPooled()) {
        EXPECT_EQ(reinterpret_cast<uintptr_t>(made), goneSlot);
    }
    // Linked after c (the same depth), so met once c is visited.
    EXPECT_EQ(ActiveIds(), (std::vector<int32_t>{a->i_id, c->i_id, made->i_id}));
    EXPECT_EQ(ends, (Trace{Ran("obj_ends", a), Ran("obj_ends", c), Ran("obj_ends", made)}));
    // The motion walk moved it once, from where the image pass recorded it.
    EXPECT_EQ(made->i_xprevious(), 4.0f);
    EXPECT_EQ(made->i_x(), 5.0f);
    EXPECT_EQ(a->i_x(), 1.0f);
    EXPECT_EQ(c->i_x(), 3.0f);
}

// The image and motion walks take each next instance's hot part as the
// one after the current one's when the instance lies in the next pool slot:
// across pool blocks, gaps left by destroyed instances and instances linked
// out of creation order, every instance is recorded and moved once, by its
// own speed.
TEST_F(StepPassesTest, TheWalksMoveEveryInstanceOnceByItsOwnSpeedAcrossPoolBlocks) {
    Kind(0, "obj_mover", {});
    std::vector<CInstance*> all;
    for (int k = 0; k < 7000; ++k) {
        CInstance* i = Spawn(0, static_cast<float>(k), 0);
        i->SetHspeed(static_cast<float>(k % 7 + 1));
        if (k % 500 == 250) i->i_depth = -1.0f;  // linked to the front below
        all.push_back(i);
    }
    for (int k = 100; k < 7000; k += 1000) Command_InstanceDestroy(all[k]);
    for (CInstance* i : all)
        if (i->i_depth != 0.0f) CInstance_RelinkByDepth(i);
    GameStep();
    for (int k = 0; k < 7000; ++k) {
        if (k % 1000 == 100) continue;
        EXPECT_EQ(all[k]->i_xprevious(), static_cast<float>(k)) << k;
        EXPECT_EQ(all[k]->i_x(), static_cast<float>(k + k % 7 + 1)) << k;
    }
}

}  // namespace
