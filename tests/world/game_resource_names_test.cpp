// The runner core's names beside the resource family: registered once each,
// object parents and collisions, timelines, run-time rooms. (Switching a
// layer's instances on and off belongs to the layer family, tests/room.)
#include <gtest/gtest.h>

#include "gamedata/timelines.h"
#include "room/room_table.h"
#include "world/builtins_game.h"
#include "world/game_world_fixture.h"
#include "world/instance_pending_lists.h"

namespace {

class GameResourceNames : public GameWorld {
protected:
    void SetUp() override {
        GameWorld::SetUp();
        InitGameResourceFunctions();
    }
};

TEST_F(GameResourceNames, EachNameOnceWithItsCount) {
    const struct {
        const char* name;
        int32_t count;
    } rows[] = {{"script_get_text", 1},       {"timeline_add", 0},
                {"timeline_delete", 1},       {"timeline_moment_clear", 2},  {"timeline_clear", 1},
                {"timeline_moment_add", 3},   {"timeline_moment_add_script", 3}, {"timeline_size", 1},
                {"timeline_max_moment", 1},   {"object_set_collisions", 2},  {"object_set_parent", 2},
                {"object_event_clear", 3},    {"object_event_add", 4},       {"room_add", 0},
                {"room_duplicate", 1},
                {"room_assign", 2},           {"room_instance_add", 4},      {"room_instance_clear", 1}};
    for (const auto& r : rows) {
        int32_t id = -1;
        ASSERT_TRUE(Function_Find(r.name, &id)) << r.name;
        EXPECT_EQ(Function_GetArgCount(id), r.count) << r.name;
    }
    // Game (the four saved-game rows included), action and these names
    // together, none twice.
    EXPECT_EQ(Function_Count(), 102 + 136 + 18);
}

TEST_F(GameResourceNames, ObjectParentsAndCollisions) {
    Call("object_set_parent", {Val(kA), Val(kB)});  // obj_b is obj_a's child: a cycle
    EXPECT_NE(TakeError().find("Creating a cycle in the parent relation."), std::string::npos);
    Call("object_set_parent", {Val(kC), Val(55)});
    EXPECT_NE(TakeError().find("Setting a non-existing parent."), std::string::npos);
    Call("object_set_parent", {Val(kC), Val(kA)});
    EXPECT_TRUE(Object_InheritsFrom(kC, kA));
    Call("object_set_parent", {Val(kC), Val(-5)});
    EXPECT_EQ(TakeError(), "");
    EXPECT_FALSE(Object_InheritsFrom(kC, kA));
    Call("object_set_collisions", {Val(kC), Val(0.0)});
    EXPECT_EQ(Object_Get(kC)->m_flags & OBJECT_FLAG_COLLISIONS, 0u);
}

TEST_F(GameResourceNames, TimelinesAndScriptsAndRooms) {
    TimeLine_Init();
    const double t = Num("timeline_add", {});
    EXPECT_EQ(Num("timeline_size", {Val(t)}), 0.0);
    EXPECT_EQ(Num("timeline_max_moment", {Val(t)}), 0.0);
    EXPECT_EQ(Num("timeline_size", {Val(99)}), -1.0);
    EXPECT_EQ(Num("timeline_delete", {Val(99)}), 0.0);
    EXPECT_NE(TakeError().find("Trying to delete non-existing timeline."), std::string::npos);
    TimeLine_FreeAll();
    EXPECT_EQ(Call("script_get_text", {Val(42)}).text(), "");
    Room_ClearAll();
    const double first = Num("room_add", {});
    EXPECT_EQ(Num("room_add", {}), first + 1);
    EXPECT_EQ(Num("room_duplicate", {Val(1234)}), -1.0);
    EXPECT_EQ(Num("room_instance_add", {Val(1234), Val(0.0), Val(0.0), Val(kA)}), -1.0);
    Room_ClearAll();
}

}  // namespace
