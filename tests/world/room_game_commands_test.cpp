// The room and game built-ins: requests through New_Room, the order's ends
// and missing rooms as fatal errors that quit, the transition stand-ins,
// and game speeds too large to convert.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "room/room_table.h"
#include "script/vm/host.h"
#include "world/game_commands.h"
#include "world/game_state.h"
#include "world/misc_functions.h"
#include "world/game_world_fixture.h"

namespace {

// Every test starts with the same three rooms, and InRoom() then puts the game in one of them with
// no request pending.
class RoomGameCommands : public GameWorld {
protected:
    void SetUp() override {
        GameWorld::SetUp();
        Room_ClearAll();
        // Rooms 3, 1, 2 in that order.
        Room_Define(1, "rm_one");
        Room_Define(2, "rm_two");
        Room_Define(3, "rm_three");
        // The order differs from the numbers on purpose: room 1 has 3 before it and 2 after it, so
        // counting room numbers instead of following the order gives wrong answers.
        Room_SetOrder({3, 1, 2});
        // A non-zero kind, so that a request which resets it to 0 can be seen.
        g_RunnerGlobals.m_transitionKind = 7;
    }
    void TearDown() override {
        Room_ClearAll();
        GameWorld::TearDown();
    }
    void InRoom(int32_t room) {
        g_RunnerGlobals.m_currentRoom = room;
        // No case expects -1, so a built-in that leaves New_Room alone cannot pass on a request
        // from an earlier row.
        New_Room = -1;
    }
};

TEST_F(RoomGameCommands, RequestsAndTheirErrors) {
    // Room 3 is first and room 2 last in the order, which is why they are the failing rows for
    // previous and next. A fatal error still leaves a request, -400, in New_Room. The argument
    // column is passed on for room_goto only.
    const struct {
        int32_t room;
        const char* name;
        double argument;
        int32_t request;
        const char* error;  // fatal when not empty
    } cases[] = {
        {1, "room_goto", 2, 2, ""},
        {1, "room_goto", 99, -400, "Unexisting room number: 99"},
        {1, "room_goto_next", 0, 2, ""},
        {2, "room_goto_next", 0, -400, "Moving to next room after the last room."},
        {1, "room_goto_previous", 0, 3, ""},
        {3, "room_goto_previous", 0, -400, "Moving to previous room before the first room."},
        {2, "room_restart", 0, 2, ""},
        {2, "game_end", 0, -100, ""},
        {2, "game_restart", 0, -200, ""},
    };
    for (const auto& c : cases) {
        InRoom(c.room);
        g_RunnerGlobals.m_transitionKind = 7;
        const bool takesRoom = std::string(c.name) == "room_goto";
        Call(c.name, takesRoom ? std::vector<Val>{Val(c.argument)} : std::vector<Val>{});
        EXPECT_EQ(New_Room, c.request) << c.name << " in room " << c.room;
        const std::string error = TakeError();
        if (*c.error != '\0') {
            EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
        } else {
            EXPECT_EQ(error, "") << c.name;
        }
        // rfind with position 0 is a prefix test. It leaves out game_end and game_restart, and the
        // second condition leaves out the fatal rows, so nothing is claimed about the transition
        // kind for those.
        if (std::string(c.name).rfind("room_", 0) == 0 && *c.error == '\0') {
            EXPECT_EQ(g_RunnerGlobals.m_transitionKind, 0) << c.name;
        }
    }
}

TEST_F(RoomGameCommands, LaterRequestWinsAndNeighboursOfTheOrder) {
    InRoom(1);
    Call("room_goto", {Val(3)});
    Call("game_end", {});
    // The room 3 asked for first is overwritten, not queued.
    EXPECT_EQ(New_Room, -100);
    // A room outside the order, such as 42, answers -1 just as the two ends do, and these queries
    // raise no request.
    const struct {
        const char* name;
        double room, answer;
    } cases[] = {{"room_previous", 1, 3}, {"room_previous", 3, -1}, {"room_previous", 42, -1},
                 {"room_next", 1, 2},     {"room_next", 2, -1},     {"room_next", 42, -1}};
    for (const auto& c : cases) EXPECT_EQ(Num(c.name, {Val(c.room)}), c.answer) << c.name << " " << c.room;
    EXPECT_EQ(Num("transition_define", {Val(1), Val(2)}), -1.0);
    EXPECT_EQ(Num("transition_exists", {Val(1)}), -1.0);
}

TEST_F(RoomGameCommands, CompiledFormsMatchTheBuiltIns) {
    InRoom(1);
    Game_RoomGotoNext();
    EXPECT_EQ(New_Room, 2);
    // The current room is still 1, since a request only sets New_Room. The neighbour is therefore
    // 3; counted from the pending room 2 it would be 1.
    Game_RoomGotoPrevious();
    EXPECT_EQ(New_Room, 3);
    Game_RoomRestart();
    EXPECT_EQ(New_Room, 1);
    Game_Restart();
    EXPECT_EQ(New_Room, -200);
    Game_End();
    EXPECT_EQ(New_Room, -100);
}

TEST_F(RoomGameCommands, ScreenSaveWithoutANameReports) {
    Command_ScreenSave("");
    EXPECT_NE(TakeError().find("Trying to save screen to empty image file name."), std::string::npos);
}

TEST_F(RoomGameCommands, RunStateAtStartUp) {
    Run_CaptionInit();
    const RunnerGlobals& g = g_RunnerGlobals;
    EXPECT_EQ(g.m_score, 0);
    EXPECT_EQ(g.m_lives, -1);
    EXPECT_EQ(g.m_health, 100.0);
    EXPECT_EQ(g.m_showScore, 1);
    EXPECT_EQ(g.m_pCaptionScore, nullptr);
    EXPECT_EQ(g.m_pCaptionLives, nullptr);
    // Of the three captions only the health one is allocated at start, and Run_CaptionFree must
    // also null its pointer.
    ASSERT_NE(g.m_pCaptionHealth, nullptr);
    EXPECT_STREQ(g.m_pCaptionHealth->m_text, "Health: ");
    Run_CaptionFree();
    EXPECT_EQ(g.m_pCaptionHealth, nullptr);
}

TEST_F(RoomGameCommands, GameSpeedsBeyondRangeStayFinite) {
    const double inf = std::numeric_limits<double>::infinity();
    // For microseconds the frame rate is a million divided by the value: 1e-300 would give about
    // 1e306 and infinity would give 0, so both ends need a limit. 1e10 gives 0.0001, which is
    // small but still above 0.
    const struct {
        double value;
        int32_t type;
    } cases[] = {{1e10, GAME_SPEED_FPS}, {inf, GAME_SPEED_FPS}, {1e-300, GAME_SPEED_MICROSECONDS},
                 {inf, GAME_SPEED_MICROSECONDS}, {1e10, GAME_SPEED_MICROSECONDS}};
    for (const auto& c : cases) {
        EXPECT_TRUE(Misc_GameSetSpeed(c.value, c.type));
        const double fps = Misc_GameGetSpeed(GAME_SPEED_FPS);
        EXPECT_TRUE(std::isfinite(fps)) << c.value;
        EXPECT_GT(fps, 0.0) << c.value;
        EXPECT_LE(fps, kGameSpeedMaxFPS) << c.value;
    }
    // An ordinary speed comes back exactly, and the extreme ones do not stay set after the test.
    Misc_GameSetSpeed(60, GAME_SPEED_FPS);
    EXPECT_EQ(Misc_GameGetSpeed(GAME_SPEED_FPS), 60.0);
}

}  // namespace
