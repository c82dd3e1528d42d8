// The event built-ins, called by name: user events and performed events found
// through the parent chain, events borrowed from another object kind, and
// event_inherited from inside a running event.
#include <gtest/gtest.h>

#include <vector>

#include "world/instance.h"
#include "room/room.h"
#include "room/layer_manager.h"
#include "room/room.h"
#include "world/instance_lists.h"
#include "world/instance_pending_lists.h"
#include "world/object_kinds.h"
#include "world/object_kinds.h"
#include "script/vm/host.h"
#include "script/vm/builtin_functions.h"
#include "world/builtins_misc.h"
#include "script/vm/code.h"
#include "script/vm/compiled_game.h"
#include "world/events.h"
#include "world/misc_functions.h"
#include "script/event_test_support.h"
#include "script/script_test_support.h"

namespace {

// Runs events through the script built-ins and checks which code ran, for which instance and under
// which event context. Small native functions stand in for compiled scripts; each appends a record
// to g_Ran, which the tests clear before a call and read after it. The fixture sets up a
// three-level parent chain and one unrelated kind, and the tests declare events on chosen levels
// to see where the lookup ends.
struct Ran {
    const char* code;
    int32_t self, object, type, number;
};
std::vector<Ran> g_Ran;

// Copies g_CurrentEvent while the code is running, so the record keeps the context of that moment
// even if a nested event changes it later.
void Note(const char* code, CInstance* self) {
    g_Ran.push_back({code, self->i_id, g_CurrentEvent.m_object, g_CurrentEvent.m_type, g_CurrentEvent.m_number});
}
void BaseCode(CInstance* self, CInstance*) { Note("base", self); }
void LoneCode(CInstance* self, CInstance*) { Note("lone", self); }
// Runs its own part, then what its ancestors declare.
void ChildCode(CInstance* self, CInstance* other) {
    // Recorded before the nested call, so the child's entry comes ahead of its ancestor's in
    // g_Ran.
    Note("child", self);
    CallBuiltin("event_inherited", {}, self, other);
}

class EventBuiltins : public ScriptErrorTest {
protected:
    void SetUp() override {
        ScriptErrorTest::SetUp();
        g_Ran.clear();
        // Empties the function table first, so that it holds what InitMiscFunctions registers.
        Function_Free();
        InitMiscFunctions();
        // The code objects only point at their entries. Both are fixture members and so outlive
        // TearDown, where the kinds that use them are cleared.
        m_base.m_pCompiled = &m_baseEntry;
        m_lone.m_pCompiled = &m_loneEntry;
        m_child.m_pCompiled = &m_childEntry;
        // 0 base <- 1 middle <- 2 child; 3 lone has no parent.
        Object_Define(0, "obj_base", -1);
        Object_Define(1, "obj_middle", 0);
        Object_Define(2, "obj_child", 1);
        Object_Define(3, "obj_lone", -1);
        g_RunRoom = &m_room;
        g_CurrentEvent = {0, 0, 0, 0};
        New_Room = -1;
    }
    void TearDown() override {
        // Instances go first, while their kinds and the running room are still in place.
        InstanceIdMap::DeleteAll();
        Object_ClearAll();
        g_RunRoom = nullptr;
        Function_Free();
        ScriptErrorTest::TearDown();
    }
    static void Declare(int32_t object, int32_t kind, int32_t sub, CCode* code) {
        DeclareEvent(object, kind, sub, code);
    }
    CInstance* Spawn(int32_t id, int32_t objectIndex) { return SpawnInRoom(&m_room, id, objectIndex); }

    CompiledCodeEntry m_baseEntry{"lwl_base", BaseCode, nullptr};
    CompiledCodeEntry m_loneEntry{"lwl_lone", LoneCode, nullptr};
    CompiledCodeEntry m_childEntry{"lwl_child", ChildCode, nullptr};
    CCode m_base, m_lone, m_child;
    CRoom m_room;
};

TEST_F(EventBuiltins, PerformedEventsAreFoundThroughTheParentChain) {
    Declare(0, EVENT_OTHER, 13, &m_base);  // User Defined 3
    Declare(0, EVENT_STEP, EVENT_STEP_END, &m_base);
    Declare(3, EVENT_DRAW, 0, &m_lone);
    CInstance* child = Spawn(100001, 2);
    CInstance* lone = Spawn(100002, 3);
    struct Case {
        const char* name;
        std::vector<double> args;
        CInstance* self;
        const char* code;  // null: nothing runs
        int32_t object, type, number;
    };
    // The object column is the kind that declares the event, not the kind of self. In the second
    // borrowed case the search starts at kind 2, climbs through 1 and finds the event on 0, so
    // object is 0 while self remains the lone instance. User event 3 maps to number 13, and 4 to
    // 14, which no kind declares. Kind 77 is not defined at all.
    const Case cases[] = {
        {"event_user", {3}, child, "base", 0, EVENT_OTHER, 13},
        {"event_user", {4}, child, nullptr, 0, 0, 0},
        {"event_user", {2147483647.0}, child, nullptr, 0, 0, 0},  // 10 + n does not wrap
        {"event_perform", {EVENT_STEP, EVENT_STEP_END}, child, "base", 0, EVENT_STEP, EVENT_STEP_END},
        {"event_perform", {EVENT_DRAW, 0}, child, nullptr, 0, 0, 0},
        // Borrowed from another kind, run for self.
        {"event_perform_object", {3, EVENT_DRAW, 0}, child, "lone", 3, EVENT_DRAW, 0},
        {"event_perform_object", {2, EVENT_OTHER, 13}, lone, "base", 0, EVENT_OTHER, 13},
        {"event_perform_object", {77, EVENT_DRAW, 0}, child, nullptr, 0, 0, 0},
    };
    for (const Case& c : cases) {
        g_Ran.clear();
        std::vector<Val> args;
        for (double a : c.args) args.emplace_back(a);
        Val result = CallBuiltin(c.name, args, c.self, c.self);
        EXPECT_EQ(result.kind(), VALUE_UNDEFINED) << c.name;
        if (c.code == nullptr) {
            EXPECT_TRUE(g_Ran.empty()) << c.name << " " << c.args[0];
            // There is no record to inspect, and the checks below index g_Ran[0].
            continue;
        }
        ASSERT_EQ(g_Ran.size(), 1u) << c.name;
        EXPECT_STREQ(g_Ran[0].code, c.code) << c.name;
        EXPECT_EQ(g_Ran[0].self, c.self->i_id) << c.name;
        EXPECT_EQ(g_Ran[0].object, c.object) << c.name;
        EXPECT_EQ(g_Ran[0].type, c.type) << c.name;
        EXPECT_EQ(g_Ran[0].number, c.number) << c.name;
    }
    // The nesting counter must be back at zero after all the calls, including those that found no
    // event.
    EXPECT_EQ(PerformEvent_Depth, 0);
}

TEST_F(EventBuiltins, InheritedRunsTheNearestAncestorsEvent) {
    // The child's step calls event_inherited; its parent lacks the event, the grandparent has it.
    Declare(2, EVENT_STEP, 0, &m_child);
    // Kind 1 is left without a step event, so the search has to pass over it to reach kind 0.
    Declare(0, EVENT_STEP, 0, &m_base);
    CInstance* child = Spawn(100001, 2);
    Perform_Event(child, child, EVENT_STEP, 0);
    ASSERT_EQ(g_Ran.size(), 2u);
    EXPECT_STREQ(g_Ran[0].code, "child");
    EXPECT_STREQ(g_Ran[1].code, "base");
    EXPECT_EQ(g_Ran[1].object, 0);
    EXPECT_EQ(g_Ran[1].self, 100001);

    // Without a parent, in a timeline moment, or for an unknown event object: nothing.
    Declare(3, EVENT_STEP, 0, &m_child);
    CInstance* lone = Spawn(100002, 3);
    g_Ran.clear();
    Perform_Event(lone, lone, EVENT_STEP, 0);
    // The single record is the lone instance's own code; its event_inherited call added nothing.
    ASSERT_EQ(g_Ran.size(), 1u);
    // The contexts are set by hand, with no event running. Self is the child in all three, and its
    // ancestor does declare a step event, so the last case shows that the search starts from the
    // event's object and not from the kind of self.
    const CurrentEvent contexts[] = {
        {2, EVENT_TYPE_TIMELINE, 0, 0},
        {99, EVENT_STEP, 0, 0},
        {3, EVENT_STEP, 0, 0},
    };
    for (const CurrentEvent& e : contexts) {
        g_Ran.clear();
        g_CurrentEvent = e;
        // Goes through the built-in by name and then through the direct function; neither may run
        // anything.
        CallBuiltin("event_inherited", {}, child, child);
        Misc_EventInherited(child, child);
        EXPECT_TRUE(g_Ran.empty()) << e.m_object << " " << e.m_type;
    }
    // Finding nothing to inherit is not reported as a script error.
    EXPECT_EQ(TakeError(), "");
}

}  // namespace
