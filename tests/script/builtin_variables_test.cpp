// The built-in variable rows: their order and read-only marks against the
// golden dump, the motion coupling and conversions of the instance rows, the
// physics rows, and the global rows (arguments, room, views, input, errors).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "world/instance.h"
#include "base/timing.h"
#include "graphics/graphics_state.h"
#include "motion/physics_world.h"
#include "platform/input_state.h"
#include "room/layer_manager.h"
#include "room/room.h"
#include "room/room_table.h"
#include "room/layer_manager.h"
#include "room/room.h"
#include "world/instance_lists.h"
#include "world/instance_pending_lists.h"
#include "world/object_kinds.h"
#include "world/game_state.h"
#include "script/vm/host.h"
#include "script/vm/builtin_variables.h"
#include "runner/app/builtin_variables_global.h"
#include "script/script_test_support.h"
#include "world/variable_access.h"

namespace {

// Index that Set and Get pass by default, for rows used without one. As a signed number it is the
// lowest 32-bit value, so an array row sees it as out of range; the view test passes it on purpose
// and expects entry 0.
constexpr uint32_t kNoIndex = 0x80000000u;

// Each test gets a freshly built table, a room installed as the running room and one active
// instance, m_self, through which the helpers read and write rows. The state behind the rows is
// global, so whatever a test changes has to be undone in TearDown.
class BuiltinVariablesTest : public ScriptErrorTest {
protected:
    void SetUp() override {
        ScriptErrorTest::SetUp();
        // Freeing before the init makes row positions independent of what an earlier test left in
        // the table.
        BuiltInVariable_Free();
        BuiltInVariable_Init();
        g_RunRoom = &m_room;
        // An alias of m_room: a field checked through m_fields is the one a row reaches through
        // g_RunRoom.
        m_fields = &m_room;
        m_self = Spawn(100001);
    }
    void TearDown() override {
        // Spawn registers every instance in the id map, so the cleanup goes through the map and
        // m_self gets no delete of its own.
        InstanceIdMap::DeleteAll();
        g_RunRoom = nullptr;
        Room_ClearAll();
        // The captions go first, because the assignment on the next line overwrites the struct
        // that refers to them.
        RunnerGlobals_FreeCaptions();
        g_RunnerGlobals = RunnerGlobals();
        // The depth test leaves an entry here and the room test leaves a target in New_Room; both
        // would leak into the next test.
        PendingDepthChanges.Clear();
        New_Room = -1;
        BuiltInVariable_Free();
        ScriptErrorTest::TearDown();
    }
    // The instance ends up in two places, the id map and the room's active list. Code that deletes
    // one early has to take it out of both first, as the motion test does.
    CInstance* Spawn(int32_t id) {
        auto* inst = new CInstance(id, -1, false, 0, 0);
        InstanceIdMap::Add(inst);
        Room_AddActive(&m_room, inst);
        return inst;
    }
    // An unknown name is a non-fatal failure: the negative id is still returned and the test runs
    // on.
    static int32_t Id(const char* name) {
        const int32_t id = BuiltInVariable_Find(name);
        EXPECT_GE(id, 0) << name;
        return id;
    }
    // The result is that of Variable_SetValue, and tests use false as the sign of a refused write.
    // The by-value parameter gives the call an address to read from, even for temporaries.
    bool SetValue(const char* name, Val value, uint32_t index) { return Variable_SetValue(m_self, Id(name), index, &value); }
    // With this overload and the text one below, a bare literal 0 is ambiguous, since it converts
    // equally well to double and to a null pointer. Callers write 0.0 instead.
    bool Set(const char* name, double value, uint32_t index = kNoIndex) { return SetValue(name, Val(value), index); }
    bool Set(const char* name, const char* value, uint32_t index = kNoIndex) { return SetValue(name, Val(value), index); }
    // Expects the read to succeed, so a row that reports an error but still returns true passes
    // here; such tests look at TakeError afterwards.
    Val Get(const char* name, uint32_t index = kNoIndex) {
        Val out;
        EXPECT_TRUE(Variable_GetValue(m_self, Id(name), index, &out));
        return out;
    }
    // The kind is checked before the raw number is used, because raw().val means nothing for a
    // text or undefined value.
    double Num(const char* name, uint32_t index = kNoIndex) {
        Val v = Get(name, index);
        EXPECT_EQ(v.kind(), VALUE_REAL) << name;
        return v.raw().val;
    }

    CRoom m_room;
    CRoom* m_fields = nullptr;
    CInstance* m_self = nullptr;
};

// The dump's form: one name a line, read-only rows marked with '*'.
std::string DumpTable() {
    std::string text;
    for (int32_t i = 0; i < g_VariableTable.count; ++i) {
        const BuiltinVariable& row = g_VariableTable.rows[i];
        text += row.name;
        text += row.writable ? "\n" : "*\n";
    }
    return text;
}

TEST_F(BuiltinVariablesTest, TableMatchesTheGoldenDumpInOrderWithReadOnlyMarks) {
    const auto golden = std::filesystem::path(ZIVUZO_TEST_SOURCE_DIR) / "golden" / "builtin_variables.txt";
    std::ifstream in(golden);
    // An unreadable golden file stops the test here, rather than showing up as a difference
    // against empty text.
    ASSERT_TRUE(in) << golden;
    std::stringstream expected;
    expected << in.rdbuf();
    // One comparison covers names, order and marks. Adding, moving or re-marking a row means
    // changing the golden text and the fixed positions below.
    EXPECT_EQ(DumpTable(), expected.str());
    // Instance rows come first; the global rows start right after them.
    EXPECT_EQ(BuiltInVariable_Find("x"), 0);
    // Rows 0 to 84 are the 85 instance rows, which is why globalStart is 85.
    EXPECT_EQ(BuiltInVariable_Find("layer"), 84);
    EXPECT_EQ(g_VariableTable.globalStart, 85);
    EXPECT_EQ(BuiltInVariable_Find("argument_relative"), 85);
    // Counted from the end: five rows follow os_type.
    EXPECT_EQ(BuiltInVariable_Find("os_type"), g_VariableTable.count - 6);
}

// ---- Instance rows ----

struct MotionCase {
    // Applied in this order to a new instance, after which all four motion rows are compared with
    // the numbers below.
    std::vector<std::pair<const char*, double>> assignments;
    double hspeed, vspeed, speed, direction;
};

TEST_F(BuiltinVariablesTest, MotionSettersKeepSpeedsAndDirectionCoupled) {
    // Angles are in degrees, counter-clockwise with y pointing down. For hspeed 3 and vspeed 4 the
    // speed is 5 and the angle below the x axis is 53.1301, so direction is 360 - 53.1301 =
    // 306.8699. For -3600000.5, adding 10001 turns (3600360) gives 359.5.
    const std::vector<MotionCase> cases = {
        {{{"hspeed", 3}, {"vspeed", 4}}, 3, 4, 5, 306.8699},
        {{{"hspeed", 0}, {"vspeed", -2}}, 0, -2, 2, 90},
        {{{"hspeed", 0}, {"vspeed", 0}}, 0, 0, 0, 0},
        {{{"speed", 2}, {"direction", 0}}, 2, 0, 2, 0},
        {{{"speed", 2}, {"direction", 90}}, 0, -2, 2, 90},
        {{{"speed", 2}, {"direction", -90}}, 0, 2, 2, 270},
        {{{"direction", 720}}, 0, 0, 0, 0},
        {{{"direction", 360}}, 0, 0, 0, 0},
        {{{"direction", -3600000.5}}, 0, 0, 0, 359.5},
        // Values that repeated steps of 360 could never reduce end at 0.
        {{{"speed", 1}, {"direction", std::numeric_limits<double>::infinity()}}, 1, 0, 1, 0},
        {{{"speed", 1}, {"direction", -std::numeric_limits<double>::infinity()}}, 1, 0, 1, 0},
        {{{"speed", 1}, {"direction", std::numeric_limits<double>::quiet_NaN()}}, 1, 0, 1, 0},
    };
    CInstance* const kept = m_self;
    for (const MotionCase& c : cases) {
        // A new instance for each case, because setting direction acts on the speed already stored
        // and an earlier case would otherwise show through.
        CInstance* fresh = Spawn(100100);
        m_self = fresh;
        for (const auto& [name, value] : c.assignments) EXPECT_TRUE(Set(name, value));
        EXPECT_NEAR(Num("hspeed"), c.hspeed, 1e-4);
        EXPECT_NEAR(Num("vspeed"), c.vspeed, 1e-4);
        EXPECT_NEAR(Num("speed"), c.speed, 1e-4);
        // The wider tolerance leaves room for expected angles written with four decimals.
        EXPECT_NEAR(Num("direction"), c.direction, 1e-3) << c.assignments.back().first;
        // Both registrations are dropped before the delete; otherwise the room and the final
        // DeleteAll would meet a dangling pointer.
        Room_RemoveActive(&m_room, fresh);
        InstanceIdMap::Remove(fresh);
        delete fresh;
    }
    m_self = kept;
    // A huge finite direction lands inside [0, 360).
    EXPECT_TRUE(Set("direction", 1e30));
    EXPECT_GE(Num("direction"), 0.0);
    // The bound is strict: a full turn has to read as 0, as the 360 and 720 cases show.
    EXPECT_LT(Num("direction"), 360.0);
}

TEST_F(BuiltinVariablesTest, SpeedAssignedAgainIsIgnoredButDirectionAlwaysActs) {
    Set("speed", 2);
    Set("direction", 0.0);
    // Writing the field directly bypasses the setters, leaving speed 2 and direction 0 beside an
    // hspeed of 7 that no longer fits them.
    m_self->i_hspeed() = 7;  // stale on purpose
    // The value equals the stored speed, so the components are not recomputed and the 7 survives.
    Set("speed", 2);
    EXPECT_EQ(Num("hspeed"), 7);
    // Direction is unchanged too, yet this setter recomputes: hspeed becomes 2 * cos(0) = 2.
    Set("direction", 0.0);
    EXPECT_EQ(Num("hspeed"), 2);
    EXPECT_EQ(Num("vspeed"), 0);
}

TEST_F(BuiltinVariablesTest, ConversionsOfFlagsAlarmsAndImageRows) {
    struct Case {
        const char* name;
        double assigned;
        double read;
    };
    // The rows differ in how they convert. For solid, -1 counts as true; for timeline_running it
    // reads 0. mask_index 2.5 gives 2 and path_endaction 3.5 gives 4, which agrees with halves
    // rounding to even. image_blend wraps -1 to 2^32 - 1, path positions are clamped to 0..1, and
    // x is kept as a float, so 0.1 comes back as 0.1f. No layer exists yet, so layer reads -1.
    const Case cases[] = {
        {"solid", 0.5, 0},          {"solid", 1.5, 1},           {"solid", -1, 1},
        {"visible", 0, 0},          {"persistent", 2, 1},        {"timeline_running", -1, 0},
        {"timeline_running", 0.6, 1}, {"timeline_loop", 0.4, 0}, {"image_blend", -1, 4294967295.0},
        {"mask_index", 2.5, 2},     {"path_endaction", 3.5, 4},  {"path_position", 1.7, 1},
        {"path_positionprevious", -2, 0}, {"layer", 7.9, -1},    {"x", 0.1, 0.1f},
    };
    for (const Case& c : cases) {
        // The write reports success even where the stored value differs from the assigned one, as
        // with layer.
        EXPECT_TRUE(Set(c.name, c.assigned));
        EXPECT_EQ(Num(c.name), c.read) << c.name << " = " << c.assigned;
    }
    // Alarm indexes above 11 (and negative ones) address alarm 0.
    Set("alarm", 5, 12);
    EXPECT_EQ(Num("alarm", 0), 5);
    // This is index 4294967295 and lands on alarm 0 again, replacing the 5. The read at index 12
    // takes the same fallback and finds the 6.
    Set("alarm", 6, static_cast<uint32_t>(-1));
    EXPECT_EQ(Num("alarm", 12), 6);
    Set("alarm", 9, 3);
    EXPECT_EQ(Num("alarm", 3), 9);
    // image_single.
    Set("image_index", 1);
    Set("image_speed", 0.5);
    // While image_speed is not 0, image_single reads -1 whatever the current image_index is.
    EXPECT_EQ(Num("image_single"), -1);
    // A frame number is split over two rows: image_index takes it and image_speed stops at 0.
    Set("image_single", 2);
    EXPECT_EQ(Num("image_index"), 2);
    EXPECT_EQ(Num("image_speed"), 0);
    // Assigning -1 restarts the animation at speed 1, not at the earlier 0.5, and leaves
    // image_index where it was.
    Set("image_single", -1);
    EXPECT_EQ(Num("image_speed"), 1);
    EXPECT_EQ(Num("image_index"), 2);
    // No sprite: the sprite measures read 0. Read-only rows refuse writes.
    for (const char* name : {"sprite_width", "sprite_height", "sprite_xoffset", "sprite_yoffset"}) {
        EXPECT_EQ(Num(name), 0) << name;
        EXPECT_FALSE(Set(name, 3)) << name;
    }
    // Nothing in the test assigns these rows, so these are the values they start with.
    EXPECT_EQ(Num("webgl_enabled"), 1);
    EXPECT_EQ(Num("display_aa"), 0);
    EXPECT_EQ(Num("async_load"), -1);
    EXPECT_EQ(Num("event_data"), -1);
    EXPECT_FALSE(Set("async_load", 3));
}

TEST_F(BuiltinVariablesTest, DepthIsListedOnceAndLayerRowsFollowTheRoomLayers) {
    Set("depth", 10);
    // The second write changes the depth again and the third repeats it, but the instance still
    // has one pending entry, whose count is checked below.
    Set("depth", 20);
    Set("depth", 20);
    EXPECT_EQ(PendingDepthChanges.m_count, 1);
    EXPECT_EQ(Num("depth"), 20);

    // Layer 5 lies at depth 300 and layer 6 at depth 400. The last argument is what separates an
    // ordinary layer from one made for a depth.
    Room_AddLayer(&m_room, 5, 300, false);
    Room_AddLayer(&m_room, 6, 400, true);
    Set("layer", 5);
    EXPECT_EQ(Num("layer"), 5);
    // Joining a layer also moves the instance to that layer's depth, replacing the 20.
    EXPECT_EQ(Num("depth"), 300);
    Set("layer", 6);  // a layer the runner made for a depth reads as no layer
    EXPECT_EQ(Num("layer"), -1);
    Set("layer", 99);
    EXPECT_EQ(Num("layer"), -1);
    EXPECT_EQ(m_self->m_onLayer, 0);
}

TEST_F(BuiltinVariablesTest, PhysicsRowsNeedAWorldAndABody) {
    // Reading without a body is no failure: Get succeeds and the value is undefined.
    EXPECT_EQ(Get("phy_mass").kind(), VALUE_UNDEFINED);
    // Without a world: the room message, not the object message.
    EXPECT_FALSE(Set("phy_position_x", 10));
    EXPECT_NE(TakeError().find("Can not set any physics properties as physics has not been in this room."),
              std::string::npos);
    // The world is still absent, yet this setter complains about the object, so the two setters do
    // not test their preconditions in the same way.
    EXPECT_FALSE(Set("phy_rotation", 10));
    EXPECT_NE(TakeError().find("as physics have not been enabled for this object."), std::string::npos);

    // The 0.1 is the scale from pixels to world units that the expected numbers below rely on.
    CPhysicsWorld world(30, 0.1f);
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.userData.pointer = reinterpret_cast<uintptr_t>(m_self);
    b2Body* body = world.m_pWorld->CreateBody(&def);
    b2MassData mass;
    mass.mass = 2;
    mass.center.Set(1, 2);
    // Box2D takes the inertia about the body origin, not the centre of mass: 1 about the centre
    // plus mass 2 times the squared distance 1 + 4 gives 11, which phy_inertia must return.
    mass.I = 1 + 2 * (1 + 4);  // about the origin
    body->SetMassData(&mass);
    auto* physics = new CPhysicsObject(&world, body, 0, 0, -1);
    // The setters need both links, the world on the room and the physics object on the instance;
    // the calls above failed because they were missing.
    m_fields->m_pPhysicsWorld = &world;
    m_fields->m_speed = 30;
    m_self->m_pPhysicsObject = physics;

    EXPECT_TRUE(Set("phy_position_x", 50));
    EXPECT_NEAR(body->GetPosition().x, 5.0f, 1e-5);
    EXPECT_NEAR(Num("phy_position_x"), 50, 1e-4);
    EXPECT_TRUE(Set("phy_speed_y", 2));  // pixels per step at 30 steps per second
    // 2 pixels a step * 30 steps * 0.1 = 6 world units a second. The linear velocity row uses
    // pixels per second and so reads 60.
    EXPECT_NEAR(body->GetLinearVelocity().y, 6.0f, 1e-5);
    EXPECT_NEAR(Num("phy_linear_velocity_y"), 60, 1e-3);
    EXPECT_NEAR(Num("phy_speed"), 2, 1e-4);
    EXPECT_TRUE(Set("phy_rotation", 90));
    EXPECT_NEAR(Num("phy_rotation"), 90, 1e-3);
    EXPECT_EQ(Num("phy_inertia"), 1 + 2 * (1 + 4));
    // 0.6 turns the flag on and 0.5 turns it off, so exactly half counts as false.
    EXPECT_TRUE(Set("phy_bullet", 0.6));
    EXPECT_EQ(Num("phy_bullet"), 1);
    EXPECT_TRUE(Set("phy_bullet", 0.5));
    EXPECT_EQ(Num("phy_bullet"), 0);
    EXPECT_EQ(Num("phy_collision_points"), 0);
    // With no collision points, element 0 does not exist. The read returns true but writes
    // nothing, which shows only because the value was preset to 42.
    Val untouched(42.0);
    EXPECT_TRUE(Variable_GetValue(m_self, Id("phy_collision_x"), 0, &untouched));
    EXPECT_EQ(untouched.raw().val, 42);
    // A static body given a velocity becomes kinematic and moves; 0 leaves it static.
    body->SetType(b2_staticBody);
    EXPECT_TRUE(Set("phy_linear_velocity_x", 0.0));
    EXPECT_EQ(Num("phy_kinematic"), 0);
    EXPECT_TRUE(Set("phy_linear_velocity_x", 50));
    EXPECT_EQ(Num("phy_kinematic"), 1);
    EXPECT_NEAR(Num("phy_linear_velocity_x"), 50, 1e-3);
    // The world is a local and is destroyed when the test ends, so the instance and the room must
    // both let go of it before TearDown runs.
    m_self->m_pPhysicsObject = nullptr;
    delete physics;
    m_fields->m_pPhysicsWorld = nullptr;
}

// ---- Global rows ----

TEST_F(BuiltinVariablesTest, BackgroundAndViewRowsAddressEntryZeroForBadIndexes) {
    // 8 is one past the last entry, and the last value is -1 seen as unsigned.
    for (uint32_t index : {kNoIndex, 8u, static_cast<uint32_t>(-1)}) {
        Set("view_xview", 11, index);
        EXPECT_EQ(m_fields->m_pViews[0]->xview, 11) << index;
        // Cleared so that the next index has to write the 11 itself.
        m_fields->m_pViews[0]->xview = 0;
    }
    Set("background_x", 7, 7);
    EXPECT_EQ(m_fields->m_pBackgrounds[7]->x, 7);
    EXPECT_EQ(Num("background_x", 7), 7);
    // Only the difference matters, since the counter is global and earlier writes may have raised
    // it. The port size is rounded, 640.6 to 641, and raises the counter once; the border leaves
    // it alone.
    const int32_t dirty = g_WorldMatrixDirtyCount;
    Set("view_wport", 640.6, 2);
    EXPECT_EQ(m_fields->m_pViews[2]->wport, 641);
    EXPECT_EQ(g_WorldMatrixDirtyCount, dirty + 1);
    Set("view_hborder", 3, 2);
    EXPECT_EQ(g_WorldMatrixDirtyCount, dirty + 1);
    EXPECT_EQ(Num("background_width"), 0);
}

TEST_F(BuiltinVariablesTest, ArgumentRowsStayInsideTheArgumentList) {
    // The rows work on this array directly: the checks of args[1] and args[2] further down see the
    // writes without any copying back.
    RValue args[3] = {RValue_MakeReal(10), RValue_MakeReal(11), RValue_MakeReal(12)};
    ScriptArgumentScope scope(args, 3);
    EXPECT_EQ(Num("argument_count"), 3);
    EXPECT_EQ(Num("argument2"), 12);
    // A numbered row past the list quietly reads as undefined, while the indexed row argument[3]
    // below reports an error.
    EXPECT_EQ(Get("argument3").kind(), VALUE_UNDEFINED);
    EXPECT_EQ(TakeError(), "");
    EXPECT_EQ(Num("argument", 1), 11);
    // Get still expects a true result here, so the error text is the only sign of the bad read.
    Get("argument", 3);
    EXPECT_NE(TakeError().find("illegal access of argument, argument is not provided to script"), std::string::npos);
    // Writes inside the list land; writes past it are errors and change nothing.
    EXPECT_TRUE(Set("argument1", 21));
    EXPECT_EQ(args[1].val, 21);
    EXPECT_TRUE(Set("argument", 22, 2));
    EXPECT_EQ(args[2].val, 22);
    EXPECT_FALSE(Set("argument3", 5));
    EXPECT_NE(TakeError().find("illegal access of argument"), std::string::npos);
    EXPECT_FALSE(Set("argument", 5, 7));
    EXPECT_NE(TakeError().find("illegal access of argument"), std::string::npos);
}

TEST_F(BuiltinVariablesTest, RoomRowsTransitionsSpeedAndInstanceIds) {
    Set("transition_kind", 5);
    EXPECT_EQ(Num("transition_kind"), 0);
    EXPECT_NE(std::string(m_console->Text()).find("BUG: Room transitions don't function well - setting to 0"),
              std::string::npos);
    // 0.4 is above 0 but is refused as if it were not, so a speed this small never reaches the
    // room.
    EXPECT_FALSE(Set("room_speed", 0.4));
    EXPECT_NE(TakeError().find("Trying to set the room speed to a value <= 0."), std::string::npos);
    EXPECT_TRUE(Set("room_speed", 30));
    EXPECT_EQ(m_fields->m_speed, 30);
    EXPECT_EQ(Num("room_speed"), 30);
    // A string that spells a number is converted like any other value.
    Val number("7");
    EXPECT_TRUE(Variable_SetValue(m_self, Id("score"), kNoIndex, &number));
    EXPECT_EQ(Num("score"), 7);
    Room_Define(3, "rm_three");
    // The assignment yields number itself, so its address stays valid for the call. The text "3"
    // is converted, and the row only needs New_Room to record the target.
    EXPECT_TRUE(Variable_SetValue(m_self, Id("room"), kNoIndex, &(number = Val("3"))));
    EXPECT_EQ(New_Room, 3);
    Set("room_caption", "Hall");
    EXPECT_EQ(Get("room_caption").text(), "Hall");
    // A number empties this caption. The caption_lives row treats one differently and stores its
    // text.
    Set("room_caption", 3);
    EXPECT_EQ(Get("room_caption").text(), "");
    EXPECT_EQ(Num("instance_count"), 1);
    EXPECT_EQ(Num("instance_id", 0), 100001);
    // Only m_self is active, so index 1 is past the end and reads -4.
    EXPECT_EQ(Num("instance_id", 1), -4);
    EXPECT_EQ(Get("game_guid").text(), "");
    const std::string program = Get("program_directory").text();
    // Fatal on purpose, because back() on an empty string is undefined behaviour.
    ASSERT_FALSE(program.empty());
    EXPECT_EQ(program.back(), '/');
}

TEST_F(BuiltinVariablesTest, InputRowsKeepOnlyWhatTheInputLayerAccepts) {
    // The input state is global, so it is emptied before the first check.
    IO_Clear();
    Set("keyboard_lastchar", "A");
    EXPECT_EQ(IO_GetLastChar(), 65);
    // The first character takes two bytes, C3 A9, which decode to E9. The letter after them ends
    // the hex escape; a letter from a to f would become part of it.
    Set("keyboard_lastchar", "\xC3\xA9t\xC3\xA9");  // decoded, not its first byte
    EXPECT_EQ(IO_GetLastChar(), 0xE9);
    EXPECT_EQ(Get("keyboard_lastchar").text(), "\xC3\xA9");
    // A number is not accepted as a character, so the earlier E9 stays.
    Set("keyboard_lastchar", 66);
    EXPECT_EQ(IO_GetLastChar(), 0xE9);
    Set("mouse_button", 2);
    // Button 4 is refused and leaves the 2 in place, just as key 300 below leaves the key at 0.
    Set("mouse_button", 4);
    EXPECT_EQ(Num("mouse_button"), 2);
    Set("keyboard_key", 300);
    EXPECT_EQ(Num("keyboard_key"), 0);
    Set("keyboard_string", "typed");
    EXPECT_EQ(Get("keyboard_string").text(), "typed");
    // Here a number is not ignored: it empties the typed text.
    Set("keyboard_string", 1);
    EXPECT_EQ(Get("keyboard_string").text(), "");
}

TEST_F(BuiltinVariablesTest, TextRowsTakeStringsAndPrintOtherKinds) {
    Set("caption_score", "Points: ");
    EXPECT_EQ(Get("caption_score").text(), "Points: ");
    Set("caption_lives", 3);  // a number is stored as its text
    EXPECT_EQ(Get("caption_lives").text(), "3");
    // A fraction is printed with two decimals, while the whole number 3 above has none.
    Set("caption_health", 2.5);
    EXPECT_EQ(Get("caption_health").text(), "2.50");
    Set("error_last", 12);
    EXPECT_EQ(Get("error_last").text(), "12");
    Set("error_last", "boom");
    EXPECT_EQ(Get("error_last").text(), "boom");
    Set("error_occurred", "1");  // converted as a number, not read as raw bits
    EXPECT_EQ(Num("error_occurred"), 1);
    Set("error_occurred", 0.4);
    EXPECT_EQ(Num("error_occurred"), 0);
    // Assigning the row also marks the score display as set.
    Set("show_score", 1);
    EXPECT_EQ(g_RunnerGlobals.m_scoreDisplaySet, 1);
    EXPECT_EQ(Get("pointer_null").kind(), VALUE_PTR);
    EXPECT_EQ(Get("undefined").kind(), VALUE_UNDEFINED);
}

TEST_F(BuiltinVariablesTest, WorkingDirectoryIsTheGameFileFolder) {
    // A directory that already exists would make the next call do nothing, so the test starts by
    // dropping it.
    Variable_FreeWorkingDirectory();
    Variable_InitWorkingDirectory("/games/demo/game.ios");
    Variable_InitWorkingDirectory("/elsewhere/other.ios");  // made once
    EXPECT_EQ(Get("working_directory").text(), "/games/demo/");
    Variable_FreeWorkingDirectory();
    Variable_InitWorkingDirectory("game.ios");
    // A path without a slash has no folder part, so the result is empty rather than "./".
    EXPECT_EQ(Get("working_directory").text(), "");
    Variable_FreeWorkingDirectory();
}

}  // namespace
