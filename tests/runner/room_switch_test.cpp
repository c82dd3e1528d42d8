// Room switches at the level of the room operations: carried persistent
// instances keep id and state, a persistent room keeps its instances, room end
// sees no pending change, game end cleans up persistent instances first.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "room/room_table.h"
#include "runner/step/room_switch.h"
#include "runner/step_world_fixture.h"

namespace {

using Trace = std::vector<std::string>;

class RoomSwitchTest : public StepWorld {
protected:
    void SetUp() override {
        StepWorld::SetUp();
        Room_SetCurrent(0, nullptr);
        Kind(0, "obj_keep", {{0, 0}, {7, 4}, {7, 5}, {7, 3}, {12, 0}});
        Object_Get(0)->m_flags |= OBJECT_FLAG_PERSISTENT;
        Kind(1, "obj_stay", {{0, 0}, {7, 4}, {12, 0}, {7, 3}});
        Room_Define(0, "rm_a");
        Room_Define(1, "rm_b");
        // Rooms made at run time hold an empty entry and their placement records.
        Room_Data(0)->MakeEmptyDataRecord();
        Room_Data(1)->MakeEmptyDataRecord();
        Room_Data(0)->AddInstanceRecord(0, 10, 10);
        Room_Data(0)->AddInstanceRecord(1, 20, 20);
        Room_Data(1)->AddInstanceRecord(1, 30, 30);
        Room_Data(1)->m_persistent = 1;
    }
    void TearDown() override {
        RoomArray_Clear();
        PersistentCarry_Free();
        Room_ClearAll();
        StepWorld::TearDown();
    }
    static CInstance* Find(int32_t object) {
        for (CInstance* i = g_RunRoom->m_pActiveFirst; i != nullptr; i = i->m_pNext())
            if (i->i_objindex == object) return i;
        return nullptr;
    }
    static bool Has(const Trace& t, const std::string& prefix) {
        return std::any_of(t.begin(), t.end(), [&](const std::string& s) { return s.rfind(prefix, 0) == 0; });
    }
};

TEST_F(RoomSwitchTest, PersistentInstancesAndRoomsKeepTheirState) {
    StartGame();
    ASSERT_NE(g_RunRoom, nullptr);
    CInstance* keep = Find(0);
    ASSERT_NE(keep, nullptr);
    const int32_t keepId = keep->i_id;
    keep->i_x() = 77;
    Take();

    int32_t seenInRoomEnd = 0;
    On(0, 7, 5, [&](CInstance*, CInstance*) { seenInRoomEnd = New_Room; });
    New_Room = 1;
    SwitchRoom(New_Room);
    EXPECT_EQ(seenInRoomEnd, -1) << "room end code sees no pending change";
    EXPECT_EQ(New_Room, -1);
    Trace t = Take();
    EXPECT_FALSE(Has(t, "obj_keep:0:0")) << "a carried instance gets no create event";
    EXPECT_TRUE(Has(t, "obj_stay:0:0"));
    ASSERT_NE(Find(0), nullptr);
    EXPECT_EQ(Find(0)->i_id, keepId);
    EXPECT_FLOAT_EQ(Find(0)->i_x(), 77);
    Find(1)->i_x() = 33;

    // The non-persistent room again: built anew, its placed instances made
    // again, except that its placed persistent one takes the carried state.
    SwitchRoom(0);
    t = Take();
    EXPECT_TRUE(Has(t, "obj_stay:0:0"));
    EXPECT_FALSE(Has(t, "obj_keep:0:0"));
    EXPECT_EQ(Find(0)->i_id, keepId);
    EXPECT_FLOAT_EQ(Find(0)->i_x(), 77);
    const std::vector<int32_t> ids = ActiveIds();
    EXPECT_EQ(std::count(ids.begin(), ids.end(), keepId), 1);

    // The persistent room again: nothing made, its instance as it was left.
    SwitchRoom(1);
    t = Take();
    EXPECT_FALSE(Has(t, "obj_stay:0:0"));
    EXPECT_TRUE(Has(t, "obj_stay:7:4"));
    EXPECT_FLOAT_EQ(Find(1)->i_x(), 33);
    EXPECT_EQ(g_RunRoom, RoomArray_Get(1));

    // Game end: clean-up for the persistent instance only, before game end.
    EndGame();
    t = Take();
    const auto cleanUp = std::find(t.begin(), t.end(), "obj_keep:12:0:" + std::to_string(keepId));
    const auto gameEnd = std::find(t.begin(), t.end(), "obj_keep:7:3:" + std::to_string(keepId));
    ASSERT_NE(cleanUp, t.end());
    EXPECT_LT(cleanUp, gameEnd);
    EXPECT_LT(std::find_if(t.begin(), t.end(), [](const std::string& s) { return s.rfind("obj_stay:7:3", 0) == 0; }),
              t.end());
    EXPECT_FALSE(Has(t, "obj_stay:12:0"));
    EXPECT_EQ(g_RunRoom, nullptr);
    EXPECT_EQ(RoomArray_Count(), 0);
}

// The running rooms grow only to rooms the game holds: a room made at run
// time starts as any other, an index past every room is a fatal runtime error
// that grows nothing (the index may come from a file).
TEST_F(RoomSwitchTest, RunningRoomsGrowOnlyToRoomsTheGameHolds) {
    StartGame();
    const int32_t added = Room_Add();
    ASSERT_EQ(added, 2);
    SwitchRoom(added);
    EXPECT_EQ(RoomArray_Count(), 3);
    ASSERT_NE(g_RunRoom, nullptr);
    EXPECT_EQ(Room_GetCurrentIndex(), 2);
    // Only the carried persistent instance is in it.
    ASSERT_EQ(g_RunRoom->m_instanceCount, 1);
    EXPECT_EQ(g_RunRoom->m_pActiveFirst->i_objindex, 0);

    for (int32_t index : {3, 5, 0x10000000, 0x7FFFFFFE, 0x7FFFFFFF}) {
        SCOPED_TRACE(index);
        SwitchRoom(index);
        EXPECT_EQ(RoomArray_Count(), 3);
        const char* error = RValue_GetString(&g_Error.last);
        ASSERT_NE(error, nullptr);
        EXPECT_NE(std::string(error).find("Unexisting room number: " + std::to_string(index)), std::string::npos);
        EXPECT_TRUE(g_Error.ending);
        RValue_Release(&g_Error.last);
        g_Error.ending = false;
        g_Error.occurred = false;
        New_Room = -1;
        SwitchRoom(0);  // back into a room for the next case
    }
}

}  // namespace

namespace {

// A room order may name a room the file lacks (an empty slot, or an index
// past the table): the game is told when it goes there, and stays as it was.
TEST_F(RoomSwitchTest, GoingToARoomTheFileLacksIsReported) {
    Room_Define(3, "rm_d");   // leaves slot 2 empty
    Room_SetOrder({0, 2, 9, 1, 3});
    const bool savedHeadless = g_Error.headless;
    g_Error.headless = true;
    StartGame();
    ASSERT_NE(g_RunRoom, nullptr);
    for (int32_t missing : {2, 9}) {
        Error_ResetForRelaunch();
        RValue_Release(&g_Error.last);
        g_Error.occurred = false;
        CRoom* before = g_RunRoom;
        Room_Start(missing, false);
        const char* text = RValue_GetString(&g_Error.last);
        ASSERT_NE(text, nullptr) << missing;
        EXPECT_NE(std::string(text).find("Unexisting room number: " + std::to_string(missing)), std::string::npos);
        EXPECT_EQ(g_RunRoom, before);
    }
    Error_ResetForRelaunch();
    RValue_Release(&g_Error.last);
    g_Error.occurred = false;
    g_Error.headless = savedHeadless;
    New_Room = -1;
}

}  // namespace
