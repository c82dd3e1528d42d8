// The real game's start: obj_setup's Game Start sizes the menu rooms and
// view 0 from the window and sets the start globals; obj_global (persistent,
// in rm_setup) gives the game-wide globals their first values. From room 0
// with a 1366 x 768 window and no settings file the game reaches the title
// with the globals held, and the title draws.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/indices.h"
#include "game_host.h"
#include "room/room.h"
#include "room/room_table.h"
#include "script/value/rvalue.h"
#include "world/misc_functions.h"

namespace {

using game_test::GameHost;

class GameStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameHost::Options o;
        o.width = 1366;
        o.height = 768;
        ASSERT_TRUE(host.Start(o));
    }
    void TearDown() override { host.Stop(); }
    GameHost host;
};

TEST_F(GameStartTest, ReachesTheTitleWithTheMenuRoomsSizedToTheDisplay) {
    EXPECT_EQ(host.Room(), game_idx::rm_title);
    EXPECT_EQ(host.Global("width"), 1366);
    EXPECT_EQ(host.Global("height"), 768);
    const int32_t sized[] = {game_idx::rm_title, game_idx::rm_space, game_idx::rm_store, game_idx::rm_settings,
                             game_idx::rm_statistics};
    for (int32_t r : sized) {
        CRoom* room = Room_Data(r);
        ASSERT_NE(room, nullptr) << r;
        EXPECT_EQ(room->m_width, 1366) << r;
        EXPECT_EQ(room->m_height, 768) << r;
    }
    // A planet room keeps the size its file gives it.
    ASSERT_NE(Room_Data(game_idx::rm_planet_1), nullptr);
    EXPECT_EQ(Room_Data(game_idx::rm_planet_1)->m_width, 1920);
    EXPECT_EQ(Room_Data(game_idx::rm_planet_1)->m_height, 1280);
}

// The globals the two start events set (`start` is 0 again once the title
// has started), read by name (variable_global_get
// sees what compiled code wrote through the file's global slots), and still
// held some frames later.
TEST_F(GameStartTest, StartGlobalsHoldTheirValues) {
    // The title measures the window every step; keep it a 1366 x 768 window
    // (the title's first start asks for full screen, a new slot's option).
    host.Call("window_set_fullscreen", {0});
    host.Step(5);
    const struct {
        const char* name;
        double value;
    } expected[] = {{"width", 1366},      {"height", 768},          {"start", 0},
                    {"gamepad_devices", 1}, {"gamepad_go", 0},      {"dialogTime", 0},
                    {"virtual_key_last", -1}, {"is_spanish", -1}};
    for (const auto& e : expected) {
        EXPECT_EQ(host.Global(e.name), e.value) << e.name;
        RValue v = RValue_MakeUndefined();
        Misc_VariableGlobalGet(e.name, &v);
        ASSERT_EQ(v.Kind(), VALUE_REAL) << e.name;
        EXPECT_EQ(v.val, e.value) << e.name;
    }
    // The persistent controller came along into the title.
    EXPECT_EQ(host.Instances("obj_global").size(), 1u);
}

// The title's creation code runs with the sizes set (no unset argument stops
// it) and the title puts something on the screen.
TEST_F(GameStartTest, TheTitleDraws) {
    host.ClearLogs();
    host.Step(3);
    EXPECT_FALSE(host.DrawLog().empty());
    EXPECT_EQ(host.Room(), game_idx::rm_title);
}

}  // namespace
