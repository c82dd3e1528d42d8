// The event phases walk each kind's own list through the kind's array of
// its instances: the order is the list's through holes and their closing
// up, and instances joining the list during a visit are met as a walk of the
// nodes would meet them.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "runner/step/game_step.h"
#include "runner/step/step_events.h"
#include "runner/step_world_fixture.h"
#include "world/instance_create.h"
#include "world/object_kinds.h"
#include "script/vm/code.h"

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
        EXPECT_EQ(all[k]->i_x(), static_cast<float>(k) + 2.0f);
        EXPECT_EQ(all[k]->i_xprevious(), static_cast<float>(k) + 1.0f);
    }
}

// What a step handler saw when it ran.
struct Seen {
    int32_t self;  // the instance's id
    int32_t object, type, number;
    bool relative;
    int32_t depth;
    int32_t contextSelf, contextOther;  // ids of the call context's instances
    std::vector<std::string> frames;    // the frame chain's names, innermost first
    bool operator==(const Seen&) const = default;
};

std::vector<std::string> FrameNames() {
    std::vector<std::string> names;
    for (const CallFrame* f = *g_ppCallFrameHead; f != nullptr; f = f->m_prev) names.push_back(f->m_name);
    return names;
}

int32_t IdOf(const CInstance* i) { return i != nullptr ? i->i_id : -1; }

constexpr int32_t kOther = 7, kUser = 10;
CInstance* g_made = nullptr;

// What the first instance's step handler does, and the places (0 to 2) of
// the instances whose step runs.
struct WalkCase {
    const char* name;
    void (*first)(CInstance* self, CInstance* last);
    std::vector<int32_t> stepped;
    bool nests = false;
};

void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name; }

const WalkCase kWalkCases[] = {
    {"Nothing", [](CInstance*, CInstance*) {}, {0, 1, 2}},
    {"SetsTheRelativeFlag", [](CInstance*, CInstance*) { Code_SetArgumentRelative(1); }, {0, 1, 2}},
    {"ChangesItsOwnKind", [](CInstance* self, CInstance*) { Command_InstanceChange(self, 1, false); }, {0, 1, 2}},
    {"ChangesALaterOnesKind", [](CInstance*, CInstance* last) { Command_InstanceChange(last, 1, false); }, {0, 1}},
    {"DestroysItself", [](CInstance* self, CInstance*) { Command_InstanceDestroy(self); }, {0, 1, 2}},
    {"DestroysALaterOne", [](CInstance*, CInstance* last) { Command_InstanceDestroy(last); }, {0, 1}},
    {"MakesOneOfItsKind", [](CInstance*, CInstance*) { g_made = Command_InstanceCreate(0, 0, 0); }, {0, 1, 2}},
    {"PerformsANestedEvent", [](CInstance* self, CInstance*) { Perform_Event(self, self, kOther, kUser); }, {0, 1, 2},
     true},
    {"ChangesTheRoom", [](CInstance*, CInstance*) { New_Room = 0; }, {0}},
};

// Each case runs with the handler's framed form alone, with its frameless
// form too (which the walk calls in one frame of its own), and with its walk
// form (its body in the walk's own loop, as a Step handler has).
enum HandlerForms { kFramedOnly, kFrameless, kWalkForm };
const char* FormName(HandlerForms form) {
    return form == kFramedOnly ? "FramedOnly" : (form == kFrameless ? "WithFramelessForm" : "WithWalkForm");
}
class KindWalkCaseTest : public KindWalkTest, public ::testing::WithParamInterface<std::tuple<WalkCase, HandlerForms>> {};

// The step walk settles a kind's event once and puts the current event, the
// relative flag and the depth back once at its end: whatever the first
// instance's handler does, each handler that runs sees its own event, a
// cleared relative flag and one level of depth, and the walk leaves those
// as it found them; each sees the chain of frames and the call context its
// own frame makes, and the walk leaves those as it found them too.
TEST_P(KindWalkCaseTest, EachStepHandlerSeesItsEventAndFlagsWhateverAnEarlierOneDid) {
    const WalkCase& c = std::get<0>(GetParam());
    if (std::get<1>(GetParam()) == kFramedOnly) FramedFormOnly();
    if (std::get<1>(GetParam()) == kWalkForm) WithWalkForm();
    Kind(0, "obj_walk", {{kStep, kNormal}, {kOther, kUser}});
    Kind(1, "obj_other", {});
    g_made = nullptr;
    const std::vector<CInstance*> all = {Spawn(0), Spawn(0), Spawn(0)};
    std::vector<Seen> seen, nested;
    const auto record = [](std::vector<Seen>& into, CInstance* self) {
        into.push_back({self->i_id, g_CurrentEvent.m_object, g_CurrentEvent.m_type, g_CurrentEvent.m_number,
                        Code_GetArgumentRelative(), PerformEvent_Depth, IdOf(lwl::g_Context.self),
                        IdOf(lwl::g_Context.other), FrameNames()});
    };
    On(0, kStep, kNormal, [&](CInstance* self, CInstance*) {
        record(seen, self);
        if (self != all[0]) return;
        c.first(self, all[2]);
        // Back from what it did, the handler's own event is current.
        EXPECT_EQ(g_CurrentEvent.m_object, 0);
        EXPECT_EQ(g_CurrentEvent.m_type, kStep);
        EXPECT_EQ(g_CurrentEvent.m_number, kNormal);
    });
    On(0, kOther, kUser, [&](CInstance* self, CInstance*) { record(nested, self); });
    g_CurrentEvent = {-5, -6, -7, -8};
    Code_SetArgumentRelative(1);
    // The walk runs inside some code of the caller's.
    CallFrameGuard caller("caller");
    lwl::g_Context = {all[1], all[2]};
    Run_StepEvents(kNormal);

    std::vector<Seen> expected;
    const std::vector<std::string> frames = {"step_world_handler", "caller"};
    for (int32_t at : c.stepped) {
        const int32_t id = all[at]->i_id;
        expected.push_back({id, 0, kStep, kNormal, false, 1, id, id, frames});
    }
    EXPECT_EQ(seen, expected);
    if (c.nests) {
        const int32_t id = all[0]->i_id;
        EXPECT_EQ(nested, (std::vector<Seen>{{id, 0, kOther, kUser, false, 2, id, id,
                                              {"step_world_handler", "step_world_handler", "caller"}}}));
    }
    EXPECT_EQ(FrameNames(), std::vector<std::string>{"caller"});
    EXPECT_EQ(lwl::g_Context.self, all[1]);
    EXPECT_EQ(lwl::g_Context.other, all[2]);
    lwl::g_Context = {};
    if (g_made != nullptr) {
        EXPECT_EQ(g_made->i_objindex, 0);  // made during the walk: not met
    }
    EXPECT_EQ(g_CurrentEvent.m_object, -5);
    EXPECT_EQ(g_CurrentEvent.m_type, -6);
    EXPECT_EQ(g_CurrentEvent.m_number, -7);
    EXPECT_EQ(g_CurrentEvent.m_action, -8);
    EXPECT_TRUE(Code_GetArgumentRelative());
    EXPECT_EQ(PerformEvent_Depth, 0);
    Code_SetArgumentRelative(0);
}

INSTANTIATE_TEST_SUITE_P(Handlers, KindWalkCaseTest,
                         ::testing::Combine(::testing::ValuesIn(kWalkCases),
                                            ::testing::Values(kFramedOnly, kFrameless, kWalkForm)),
                         [](const ::testing::TestParamInfo<std::tuple<WalkCase, HandlerForms>>& info) {
                             return std::string(std::get<0>(info.param).name) + FormName(std::get<1>(info.param));
                         });

}  // namespace
