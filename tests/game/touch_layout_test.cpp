// The touch buttons' layout kept usable: the worked cases of pulling buttons
// back onto the screen and pushing overlapping buttons apart, in and out of
// the settings room.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/indices.h"
#include "game_host.h"
#include "script/value/rvalue.h"
#include "script/vm/builtin_variables.h"

RValue* lwl_Script_scr_button_seperate(CInstance*, CInstance*, RValue*, int32_t, RValue**);
RValue* lwl_Script_scr_move_button_up(CInstance*, CInstance*, RValue*, int32_t, RValue**);

namespace {

using game_test::GameHost;

// The position in this list is the button number used by Place, X, Y and the script's argument: in
// the settings room, passing 1 moves "right". Reordering the names would break those cases.
const char* const kNames[] = {"left", "right", "up", "down", "use", "interact"};

// room answers a chosen index while alive.
class RoomAs {
public:
    // m_row is looked up once and reused by the destructor. Keep the object local to a test body,
    // so that the getter is put back before TearDown stops the host.
    explicit RoomAs(int room) : m_row(BuiltInVariable_Find("room")) {
        s_room = room;
        m_saved = g_VariableTable.rows[m_row].getter;
        // The table takes a plain function pointer, so the lambda can't capture; the room number
        // has to reach it through the static s_room. Objects alive together would share that
        // number, so keep to one at a time.
        g_VariableTable.rows[m_row].getter = [](CInstance*, uint32_t, RValue* out) {
            *out = RValue_MakeReal(s_room);
            return true;
        };
    }
    ~RoomAs() { g_VariableTable.rows[m_row].getter = m_saved; }

private:
    static inline int s_room = 0;
    int32_t m_row;
    PFN_GetVariable m_saved;
};

class TouchLayoutTest : public ::testing::Test {
protected:
    // A failed ASSERT here skips the test body, but gtest still calls TearDown.
    void SetUp() override {
        ASSERT_TRUE(host.Start());
        auto cursors = host.Instances(game_idx::obj_mouse);
        ASSERT_FALSE(cursors.empty());
        // The script runs with this instance as self and leaves smallest_dem on it, which the
        // first test reads back.
        caller = cursors[0];
        host.SetGlobal("width", 1024);
        host.SetGlobal("height", 768);
        host.SetGlobal("touch_size", 1);
        // Every button far from the others by default.
        for (int k = 0; k < 6; ++k) Place(k, 100 + 150 * k, 600);
    }
    void TearDown() override {
        host.Stop();
    }
    // Positions are stored as fractions of the screen while the tests think in pixels. The 1024
    // and 768 here and in X and Y must match the width and height set in SetUp.
    void Place(int k, double x, double y) {
        host.SetGlobal(std::string(kNames[k]) + "_touch_x", x / 1024);
        host.SetGlobal(std::string(kNames[k]) + "_touch_y", y / 768);
    }
    double X(int k) { return host.Global(std::string(kNames[k]) + "_touch_x") * 1024; }
    double Y(int k) { return host.Global(std::string(kNames[k]) + "_touch_y") * 768; }
    void Separate(double moving) {
        RValue arg = RValue_MakeReal(moving);
        RValue* args[] = {&arg};
        RValue result = RValue_MakeReal(0);
        lwl_Script_scr_button_seperate(caller, caller, &result, 1, args);
    }
    GameHost host;
    CInstance* caller = nullptr;
};

// The centres of the overlap differ by 50 across and 10 down, so 25 of the 75 overlap horizontally
// and 65 vertically. The smaller overlap decides the axis: button 0 goes left by 25 plus a gap of
// 5, from 100 to 70.
TEST_F(TouchLayoutTest, OverlappingPairPushedHorizontally) {
    Place(0, 100, 200);
    Place(1, 150, 210);
    Separate(0);
    EXPECT_NEAR(X(0), 70, 1e-6);
    EXPECT_NEAR(Y(0), 200, 1e-6);
    EXPECT_NEAR(X(1), 150, 1e-6);
    EXPECT_NEAR(Y(1), 210, 1e-6);
    EXPECT_EQ(GameHost::Var(caller, "smallest_dem"), 768);
}

// Pushing button 0 left by 45 + 5 would put it at -40, off the screen. It stays at 10 and button 1
// goes right by the same 50, from 40 to 90.
TEST_F(TouchLayoutTest, RefusedMoveLeavesTheFirstAndPushesTheSecond) {
    Place(0, 10, 300);
    Place(1, 40, 300);
    Separate(0);
    EXPECT_NEAR(X(0), 10, 1e-6);
    EXPECT_NEAR(X(1), 90, 1e-6);
}

TEST_F(TouchLayoutTest, SamePlaceIsNeverSeparatedAndFarPairsStay) {
    Place(0, 300, 300);
    Place(1, 300, 300);
    Place(2, 600, 300);
    Place(3, 675, 300);  // exactly 75 apart: no overlap
    Separate(0);
    EXPECT_NEAR(X(0), 300, 1e-6);
    EXPECT_NEAR(X(1), 300, 1e-6);
    EXPECT_NEAR(X(2), 600, 1e-6);
    EXPECT_NEAR(X(3), 675, 1e-6);
}

TEST_F(TouchLayoutTest, EdgesPullBackByTheSmallerSide) {
    Place(0, 980, 750);
    Place(1, 300, -0.5 * 768);
    Place(2, -20, 100);
    Separate(0);
    // The pull of 10 is divided by the smaller side, 768, even for x. Read back across 1024 it
    // becomes 13.33 pixels, so 980 ends at about 966.67.
    EXPECT_NEAR(X(0), 725.0 / 768 * 1024, 1e-6);
    EXPECT_NEAR(Y(0), 738, 1e-6);
    EXPECT_NEAR(Y(1), 1, 1e-6);
    EXPECT_NEAR(X(2), 1, 1e-6);
    Place(3, 973, 742);  // just inside both limits
    Separate(0);
    EXPECT_NEAR(X(3), 973, 1e-6);
    EXPECT_NEAR(Y(3), 742, 1e-6);
}

TEST_F(TouchLayoutTest, SettingsRoomPushesOnlyTheMovingButton) {
    RoomAs settings(9);
    struct Case {
        double moving;
        double x0, x1;  // left and right afterwards
    };
    // Only the button named by the argument gives way: 0 goes left to 70, 1 goes right to 180,
    // both ending 80 apart. With 2 or -1 the overlapping pair stays as it is.
    for (const Case& c : {Case{0, 70, 150}, Case{1, 100, 180}, Case{2, 100, 150}, Case{-1, 100, 150}}) {
        Place(0, 100, 200);
        Place(1, 150, 210);
        Separate(c.moving);
        EXPECT_NEAR(X(0), c.x0, 1e-6) << c.moving;
        EXPECT_NEAR(X(1), c.x1, 1e-6) << c.moving;
    }
}

TEST_F(TouchLayoutTest, OutsideTheSettingsRoomTheArgumentMakesNoDifference) {
    std::vector<double> first;
    // Buttons 0, 1 and 4 all overlap one another and are placed afresh each round. The first
    // round's result becomes the reference for the second.
    for (double moving : {0.0, 5.0}) {
        Place(0, 100, 200);
        Place(1, 150, 210);
        Place(4, 120, 220);
        Separate(moving);
        std::vector<double> got;
        for (int k = 0; k < 6; ++k) {
            got.push_back(X(k));
            got.push_back(Y(k));
        }
        if (first.empty())
            first = got;
        else
            for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], first[i], 1e-9) << i;
    }
}

// Option buttons (menu items, 40 high) rise one row per call into a free row. Music and
// effects volume buttons: they stay on every system.
TEST_F(TouchLayoutTest, MoveButtonUpIntoFreeRows) {
    auto moveUp = [&](double target) {
        RValue arg = RValue_MakeReal(target);
        RValue* args[] = {&arg};
        RValue result = RValue_MakeReal(0);
        lwl_Script_scr_move_button_up(caller, caller, &result, 1, args);
    };
    // One row is 48, so y goes 500, 452, 404. The next row, 356, is then taken by the second item,
    // which blocks the first until it moves.
    const double a = host.Call("instance_create_depth", {5000, 500, 0, 99});
    moveUp(99);
    EXPECT_EQ(GameHost::Var(host.Find(static_cast<int32_t>(a)), "y"), 452);
    moveUp(99);
    EXPECT_EQ(GameHost::Var(host.Find(static_cast<int32_t>(a)), "y"), 404);
    const double b = host.Call("instance_create_depth", {5000, 356, 0, 100});
    moveUp(99);  // a menu item right above: stays
    EXPECT_EQ(GameHost::Var(host.Find(static_cast<int32_t>(a)), "y"), 404);
    moveUp(b);  // by instance id
    EXPECT_EQ(GameHost::Var(host.Find(static_cast<int32_t>(b)), "y"), 308);
    EXPECT_EQ(GameHost::Var(host.Find(static_cast<int32_t>(a)), "y"), 404);
    moveUp(-100);  // names no instance
    EXPECT_EQ(GameHost::Var(host.Find(static_cast<int32_t>(b)), "y"), 308);
}

}  // namespace
