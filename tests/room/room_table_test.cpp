// The room table: names, lookups, the room order queries, rooms made at run
// time and the id counters.
#include "room/room_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/window_mapping.h"
#include "room/layer_manager.h"
#include "services/gui_settings.h"
#include "room/room.h"
#include "world/instance_lists.h"
#include "world/instance_pending_lists.h"
#include "world/object_kinds.h"

namespace {

class RoomTableTest : public ::testing::Test {
protected:
    void SetUp() override { Room_Init(); }
    void TearDown() override { Room_FreeAll(); }
    // Rooms 0..n-1 named rm_<i> (index `hole` left empty) and an order.
    static void Make(int32_t n, std::vector<uint32_t> order, int32_t hole = -1) {
        for (int32_t i = 0; i < n; ++i)
            if (i != hole) Room_Define(i, ("rm_" + std::to_string(i)).c_str());
        Room_SetOrder(order);
    }
};

TEST_F(RoomTableTest, OrderQueries) {
    struct Case {
        std::vector<uint32_t> order;
        int32_t room, previous, next;
    };
    const Case cases[] = {
        {{3, 1, 2}, 1, 3, 2},
        {{3, 1, 2}, 3, -1, 1},
        {{3, 1, 2}, 2, 1, -1},
        {{3, 1, 2}, 0, -1, -1},   // not in the order
        {{3, 1, 2}, 10, -1, -1},  // made by room_add
        {{2}, 2, -1, -1},         // a single entry has no neighbours
        {{1, 2, 1, 3}, 1, 2, 3},  // previous of the first occurrence past 0, next of the last
    };
    for (const Case& c : cases) {
        Room_FreeAll();
        Make(10, c.order);
        if (c.room == 10) {
            EXPECT_EQ(Room_Add(), 10);
        }
        EXPECT_EQ(Room_Previous(c.room), c.previous) << c.room;
        EXPECT_EQ(Room_Next(c.room), c.next) << c.room;
        EXPECT_EQ(Room_First(), static_cast<int32_t>(c.order.front()));
        EXPECT_EQ(Room_Last(), static_cast<int32_t>(c.order.back()));
    }
    Room_SetOrder({});
    EXPECT_EQ(Room_First(), -1);
    EXPECT_EQ(Room_Last(), -1);
}

TEST_F(RoomTableTest, NamesLookupsAndRunTimeRooms) {
    Make(10, {0}, 4);
    for (int32_t index : {-1, 10, 4}) EXPECT_STREQ(Room_GetName(index), "<undefined>") << index;
    EXPECT_STREQ(Room_GetName(3), "rm_3");
    EXPECT_EQ(Room_Find("rm_3"), 3);
    EXPECT_EQ(Room_Find("RM_3"), -1);
    EXPECT_FALSE(Room_Exists(4));
    EXPECT_EQ(Room_Data(4), nullptr);

    EXPECT_EQ(Room_Add(), 10);
    EXPECT_EQ(Room_Add(), 11);
    EXPECT_STREQ(Room_GetName(10), "__newroom10");
    EXPECT_STREQ(Room_GetName(11), "__newroom11");
    EXPECT_EQ(Room_OrderCount(), 1);  // not added to the order

    EXPECT_EQ(Room_Duplicate(4), -1);  // empty slot: nothing added
    EXPECT_EQ(Room_Count(), 12);
    EXPECT_EQ(Room_Duplicate(3), 12);
    EXPECT_STREQ(Room_GetName(12), "__newroom12");
    EXPECT_NE(Room_Data(12), Room_Data(3));

    CRoom* before = Room_Data(5);
    EXPECT_FALSE(Room_Assign(4, 3));
    EXPECT_FALSE(Room_Assign(5, 4));
    EXPECT_TRUE(Room_Assign(5, 3));
    EXPECT_NE(Room_Data(5), nullptr);
    EXPECT_NE(Room_Data(5), before);
    EXPECT_STREQ(Room_GetName(5), "rm_5");  // the destination keeps its name
}

// Each load starts the display and GUI values afresh: a relaunched game does
// not inherit the last one's GUI size, maximise values, port scale or
// window-to-GUI offsets.
TEST_F(RoomTableTest, InitResetsTheDisplayAndGuiValues) {
    GUI_SetSize(320, 200);
    const float maximise[4] = {2.0f, 3.0f, 10.0f, 20.0f};
    GUI_SetMaximise(4, maximise);
    g_GuiSettings.windowToGui[12] = 7.0f;
    g_GuiSettings.windowToGui[13] = -9.0f;
    g_DisplayMapping.portScaleX = 2.5f;
    g_DisplayMapping.portScaleY = 0.5f;
    Room_Init();
    EXPECT_EQ(g_GuiSettings.width, -1);
    EXPECT_EQ(g_GuiSettings.height, -1);
    EXPECT_EQ(g_GuiSettings.maximise, 0);
    EXPECT_EQ(g_GuiSettings.offsetX, kGuiOffsetUnset);
    EXPECT_EQ(g_GuiSettings.offsetY, kGuiOffsetUnset);
    EXPECT_EQ(g_GuiSettings.scaleX, 1.0f);
    EXPECT_EQ(g_GuiSettings.scaleY, 1.0f);
    EXPECT_EQ(g_GuiSettings.windowToGui[12], 0.0f);
    EXPECT_EQ(g_GuiSettings.windowToGui[13], 0.0f);
    EXPECT_EQ(g_DisplayMapping.portScaleX, 1.0f);
    EXPECT_EQ(g_DisplayMapping.portScaleY, 1.0f);
}

TEST_F(RoomTableTest, IdCounters) {
    Room_SetLastInstanceId(100005);
    Room_SetLastTileId(10000000);
    EXPECT_EQ(Room_NextInstanceId(), 100006u);
    EXPECT_EQ(Room_NextInstanceId(), 100007u);
    EXPECT_EQ(Room_GetLastInstanceId(), 100007u);
    EXPECT_EQ(Room_NextTileId(), 10000001u);
    EXPECT_EQ(Room_GetLastTileId(), 10000001u);
}

}  // namespace
