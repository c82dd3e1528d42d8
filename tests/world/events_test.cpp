// Event dispatch: the inherited lookup (grandparents, collisions through the
// other kind's parents), the recursion guard, the room-change filter, the
// clean-up skip, timeline moments, and the event and key names.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "runner/app/builtin_variables_global.h"
#include "world/instance.h"
#include "room/room.h"
#include "room/room_table.h"
#include "room/layer_manager.h"
#include "room/room.h"
#include "world/instance_lists.h"
#include "world/instance_pending_lists.h"
#include "world/object_kinds.h"
#include "world/object_kinds.h"
#include "world/game_state.h"
#include "script/vm/host.h"
#include "gamedata/timelines.h"
#include "script/vm/code.h"
#include "script/vm/compiled_game.h"
#include "script/vm/builtin_variables.h"
#include "world/events.h"
#include "script/event_test_support.h"
#include "script/script_test_support.h"
#include "world/variable_access.h"

namespace {

// What the test events saw while they ran.
struct Seen {
    int32_t object, type, number, depth;
};
std::vector<Seen> g_Seen;
int32_t g_SelfCalls = 0;

void RecordEvent(CInstance*, CInstance*) {
    g_Seen.push_back({g_CurrentEvent.m_object, g_CurrentEvent.m_type, g_CurrentEvent.m_number, PerformEvent_Depth});
}

// Performs itself again: the guard must stop the chain.
void RecurseEvent(CInstance* self, CInstance* other) {
    ++g_SelfCalls;
    PerformEvent(self, other, self->i_objindex, EVENT_OTHER, EVENT_OTHER_USER0);
}

void FailingEvent(CInstance*, CInstance*) { g_Error.flag = true; }

class EventsTest : public ScriptErrorTest {
protected:
    void SetUp() override {
        ScriptErrorTest::SetUp();
        g_Seen.clear();
        g_SelfCalls = 0;
        m_record.m_pCompiled = &m_recordEntry;
        m_recurse.m_pCompiled = &m_recurseEntry;
        m_failing.m_pCompiled = &m_failingEntry;
        // Kinds: 0 grandparent, 1 parent of 0, 2 child of 1; 3 wall, 4 brick (child of 3).
        Object_Define(0, "obj_base", -1);
        Object_Define(1, "obj_middle", 0);
        Object_Define(2, "obj_child", 1);
        Object_Define(3, "obj_wall", -1);
        Object_Define(4, "obj_brick", 3);
        g_RunRoom = &m_room;
        g_CurrentEvent = {0, 0, 0, 0};
        New_Room = -1;
    }
    void TearDown() override {
        InstanceIdMap::DeleteAll();
        Object_ClearAll();
        g_RunRoom = nullptr;
        New_Room = -1;
        ScriptErrorTest::TearDown();
    }
    static void Declare(int32_t object, int32_t kind, int32_t sub, CCode* code) {
        DeclareEvent(object, kind, sub, code);
    }
    CInstance* Spawn(int32_t id, int32_t objectIndex) { return SpawnInRoom(&m_room, id, objectIndex); }

    CompiledCodeEntry m_recordEntry{"lwl_record", RecordEvent, nullptr};
    CompiledCodeEntry m_recurseEntry{"lwl_recurse", RecurseEvent, nullptr};
    CompiledCodeEntry m_failingEntry{"lwl_failing", FailingEvent, nullptr};
    CCode m_record, m_recurse, m_failing;
    CRoom m_room;
};

TEST_F(EventsTest, StepEventOfTheGrandparentRunsWithItsObjectAsEventObject) {
    Declare(0, EVENT_STEP, EVENT_STEP_NORMAL, &m_record);
    CInstance* child = Spawn(100001, 2);
    int32_t found = -1;
    EXPECT_NE(Event_FindInherited(2, EVENT_STEP, 0, &found), nullptr);
    EXPECT_EQ(found, 0);
    g_CurrentEvent = {9, 9, 9, 0};
    PerformEvent(child, child, 2, EVENT_STEP, EVENT_STEP_NORMAL);
    ASSERT_EQ(g_Seen.size(), 1u);
    EXPECT_EQ(g_Seen[0].object, 0);
    EXPECT_EQ(g_Seen[0].type, EVENT_STEP);
    EXPECT_EQ(g_Seen[0].number, 0);
    // Restored afterwards.
    EXPECT_EQ(g_CurrentEvent.m_object, 9);
    EXPECT_EQ(g_CurrentEvent.m_type, 9);
    EXPECT_EQ(PerformEvent_Depth, 0);
    // An event nobody declares, or an object kind that does not exist: nothing.
    PerformEvent(child, child, 2, EVENT_DRAW, 0);
    PerformEvent(child, child, 77, EVENT_STEP, 0);
    EXPECT_EQ(g_Seen.size(), 1u);
}

TEST_F(EventsTest, CollisionEventsMatchTheParentOfTheOtherKind) {
    Declare(2, EVENT_COLLISION, 3, &m_record);  // child collides with walls
    int32_t found = -1;
    EXPECT_NE(Event_FindInherited(2, EVENT_COLLISION, 4, &found), nullptr);  // a brick is a wall
    EXPECT_EQ(found, 2);
    EXPECT_EQ(Event_FindInherited(2, EVENT_COLLISION, 1, &found), nullptr);
    EXPECT_EQ(Event_FindInherited(1, EVENT_COLLISION, 4, &found), nullptr);
    CInstance* child = Spawn(100001, 2);
    PerformEvent(child, child, 2, EVENT_COLLISION, 4);
    ASSERT_EQ(g_Seen.size(), 1u);
    EXPECT_EQ(g_Seen[0].number, 4);  // the sub-kind performed, not the ancestor matched
}

TEST_F(EventsTest, ThirtyThirdNestedPerformanceFails) {
    Declare(0, EVENT_OTHER, EVENT_OTHER_USER0, &m_recurse);
    CInstance* self = Spawn(100001, 0);
    PerformEvent(self, self, 0, EVENT_OTHER, EVENT_OTHER_USER0);
    EXPECT_EQ(g_SelfCalls, PERFORM_EVENT_MAX_DEPTH);
    EXPECT_NE(TakeError().find(
                  "PerformEvent recursion depth failure - check for infinite loops, check objects for parenting"),
              std::string::npos);
    EXPECT_EQ(PerformEvent_Depth, 0);
    EXPECT_EQ(g_CurrentEvent.m_object, 0);
    EXPECT_EQ(g_CurrentEvent.m_type, 0);
}

TEST_F(EventsTest, PendingRoomChangeLetsOnlyPersistentInstancesRunSomeKinds) {
    for (int32_t kind : {EVENT_CREATE, EVENT_DESTROY, EVENT_ALARM, EVENT_STEP, EVENT_OTHER, EVENT_DRAW,
                         EVENT_PRECREATE}) {
        Declare(0, kind, 0, &m_record);
    }
    CInstance* plain = Spawn(100001, 0);
    CInstance* keeper = Spawn(100002, 0);
    keeper->i_persistent = 1;
    New_Room = 4;
    struct Case {
        int32_t kind;
        bool keeperRuns;
    };
    for (Case c : {Case{EVENT_CREATE, true}, Case{EVENT_DESTROY, true}, Case{EVENT_ALARM, true},
                   Case{EVENT_OTHER, true}, Case{EVENT_PRECREATE, true}, Case{EVENT_STEP, false},
                   Case{EVENT_DRAW, false}}) {
        g_Seen.clear();
        PerformEvent(plain, plain, 0, c.kind, 0);
        EXPECT_TRUE(g_Seen.empty()) << c.kind;
        PerformEvent(keeper, keeper, 0, c.kind, 0);
        EXPECT_EQ(g_Seen.size(), c.keeperRuns ? 1u : 0u) << c.kind;
    }
    // A persistent room counts like a persistent instance.
    m_room.m_persistent = 1;
    g_Seen.clear();
    PerformEvent(plain, plain, 0, EVENT_ALARM, 0);
    EXPECT_EQ(g_Seen.size(), 1u);
    // Perform_Event_All does nothing while the change is pending.
    g_Seen.clear();
    Perform_Event_All(EVENT_ALARM, 0);
    EXPECT_TRUE(g_Seen.empty());
    New_Room = -1;
    Perform_Event_All(EVENT_ALARM, 0);
    EXPECT_EQ(g_Seen.size(), 2u);
}

TEST_F(EventsTest, CleanUpIsSkippedAfterARuntimeError) {
    Declare(0, EVENT_CLEANUP, 0, &m_record);
    Declare(0, EVENT_STEP, 0, &m_failing);
    CInstance* self = Spawn(100001, 0);
    New_Room = 2;  // clean-up ignores the room change
    PerformEvent(self, self, 0, EVENT_CLEANUP, 0);
    EXPECT_EQ(g_Seen.size(), 1u);
    New_Room = -1;
    PerformEvent(self, self, 0, EVENT_STEP, 0);  // raises the error flag
    PerformEvent(self, self, 0, EVENT_CLEANUP, 0);
    EXPECT_EQ(g_Seen.size(), 1u);
    g_Error.flag = false;
}

TEST_F(EventsTest, TimelineMomentRunsWithTheTimelineAsEventObject) {
    const int32_t index = TimeLine_Add();
    CTimeLine* line = TimeLine_Get(index);
    auto* moment = new CEvent();
    moment->m_pCode = &m_record;
    moment->m_pDefined = moment;
    line->AppendMoment(30, reinterpret_cast<intptr_t>(moment));
    CInstance* self = Spawn(100001, 0);
    TimeLine_PerformMoment(self, self, index, 0);
    ASSERT_EQ(g_Seen.size(), 1u);
    EXPECT_EQ(g_Seen[0].object, index);
    EXPECT_EQ(g_Seen[0].type, 100000);
    EXPECT_EQ(g_Seen[0].number, 30);
    EXPECT_EQ(g_Seen[0].depth, 0);  // no depth guard here
    TimeLine_PerformMoment(self, self, index, 1);  // no such moment
    TimeLine_PerformMoment(self, self, index + 5, 0);
    EXPECT_EQ(g_Seen.size(), 1u);
    TimeLine_FreeAll();
}

TEST_F(EventsTest, LivesAndHealthRaiseTheirEventsWhenTheyRunOut) {
    Declare(0, EVENT_OTHER, EVENT_OTHER_NO_MORE_LIVES, &m_record);
    Declare(0, EVENT_OTHER, EVENT_OTHER_NO_MORE_HEALTH, &m_record);
    Spawn(100001, 0);
    CInstance* self = Spawn(100002, 0);
    BuiltInVariable_Free();
    BuiltInVariable_Init();
    struct Case {
        const char* name;
        double before, after;
        size_t performed;  // instances that performed the event
    };
    const Case cases[] = {
        {"lives", 3, 0, 2}, {"lives", 0, -1, 0}, {"lives", 1, 2, 0},
        {"health", 10, 0, 2}, {"health", 0, -5, 0}, {"health", 0.5, 0.25, 0},
    };
    for (const Case& c : cases) {
        const int32_t id = BuiltInVariable_Find(c.name);
        Val before(c.before), after(c.after);
        Variable_SetValue(self, id, 0x80000000u, &before);
        g_Seen.clear();
        Variable_SetValue(self, id, 0x80000000u, &after);
        EXPECT_EQ(g_Seen.size(), c.performed) << c.name << " " << c.before << " -> " << c.after;
        for (const Seen& seen : g_Seen) {
            EXPECT_EQ(seen.number, c.name[0] == 'l' ? EVENT_OTHER_NO_MORE_LIVES : EVENT_OTHER_NO_MORE_HEALTH);
        }
    }
    BuiltInVariable_Free();
    g_RunnerGlobals = RunnerGlobals();
}

TEST(EventNames, KeyNames) {
    const std::pair<int32_t, const char*> cases[] = {
        {0, "<no key>"}, {1, "<any key>"}, {13, "<Enter>"}, {32, "<Space>"}, {46, "<Delete>"},
        {48, "0-key"},   {65, "A-key"},    {90, "Z-key"},   {97, "Keypad-1"}, {106, "Keypad *"},
        {111, "Keypad /"}, {112, "F1"},    {123, "F12"},    {200, "<unknown>"}, {-5, "<unknown>"},
    };
    for (const auto& [key, name] : cases) EXPECT_STREQ(Event_GetKeyName(key), name) << key;
}

TEST(EventNames, LongAndShortNames) {
    Object_Define(6, "obj_gem", -1);
    struct Case {
        int32_t kind, sub;
        const char* longName;
        const char* shortName;
    };
    const Case cases[] = {
        {0, 0, "Create Event", "Create"},
        {1, 0, "Destroy Event", "Destroy"},
        {2, 3, "Alarm Event for alarm 3", "Alarm 3"},
        {3, 1, " Step Event1", "BeginStep"},
        {3, 2, " Step Event2", "EndStep"},
        {3, 0, " Step Event0", "Step"},
        {4, 6, " Step Eventobj_gem", "obj_gem"},
        {5, 37, "Keyboard Event for <Left> Key", "<Left>"},
        {6, 4, "Mouse Event for Left Pressed", "Left Pressed"},
        {6, 43, "Mouse Event for Joystick 2 Button 8", "Joystick 2 Button 8"},
        {6, 12, "Mouse Event for <unknown>", "<unknown>"},
        {6, 61, "Mouse Event for Mouse Wheel Down", "Mouse Wheel Down"},
        {7, 12, "Other Event: User Defined 2", "User Defined 2"},
        {7, 30, "Other Event: Close Button", "Close Button"},
        {7, 58, "Other Event: Animation Update", "Animation Update"},
        {7, 48, "Other Event: <unknown>", "<unknown>"},
        {7, 62, "Async Event: HTTP", "HTTP"},
        {7, 75, "Async Event: System Event", "System Event"},
        {7, 65, "Async Event: <unknown>", "<unknown>"},
        {7, 80, "Async Event: <unknown>", "<unknown>"},
        {8, 0, "Draw Event", "Draw"},
        {9, 32, "Key Press Event for <Space> Key", "press <Space>"},
        {10, 65, "Key Release Event for A-key Key", "release A-key"},
        {11, 0, "<Unknown Event>", "<Unknown Event>"},
        {12, 0, "<Unknown Event>", "<Unknown Event>"},
        {14, 0, "PreCreate Event", "PreCreate"},
        {15, 0, "<Unknown Event>", "<Unknown Event>"},
        {-1, 0, "<Unknown Event>", "<Unknown Event>"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(std::string(Event_GetLongName(c.kind, c.sub)), c.longName) << c.kind << "," << c.sub;
        EXPECT_EQ(std::string(Event_GetShortName(c.kind, c.sub)), c.shortName) << c.kind << "," << c.sub;
    }
    EXPECT_STREQ(Event_GetMouseName(62), "<unknown>");
    EXPECT_STREQ(Event_GetOtherName(59), "<unknown>");
    EXPECT_STREQ(Event_GetOtherName(-1), "<unknown>");
    Object_ClearAll();
}

TEST(EventLoad, ReadsTheCodeIndexOfTheFirstActionAndStaysInsideTheFile) {
    // File: [0] action list {count 1, offset 16}, [16] action record with code index 5 at byte 32.
    std::vector<uint8_t> file(64, 0);
    auto put = [&](size_t at, uint32_t v) { std::memcpy(&file[at], &v, 4); };
    put(0, 1);
    put(4, 16);
    put(16 + 32, 5);
    CEvent event;
    EXPECT_TRUE(event.Load(file.data(), file.data(), static_cast<uint32_t>(file.size())));
    EXPECT_NE(event.m_pDefined, nullptr);
    ASSERT_NE(event.m_pCode, nullptr);
    // An action offset beyond the file, or an empty list: an event without code.
    put(4, 60);
    CEvent outside;
    EXPECT_TRUE(outside.Load(file.data(), file.data(), static_cast<uint32_t>(file.size())));
    EXPECT_EQ(outside.m_pCode, nullptr);
    put(0, 0);
    CEvent empty;
    EXPECT_TRUE(empty.Load(file.data(), file.data(), static_cast<uint32_t>(file.size())));
    EXPECT_EQ(empty.m_pDefined, nullptr);
    Code_DeleteAll();
}

}  // namespace
