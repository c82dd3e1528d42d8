// The game family's registration: every name in its order with its argument
// count and flag, found by name.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "gamedata/general_info.h"
#include "script/vm/builtin_functions.h"
#include "world/builtins_game.h"

namespace {

struct Row {
    const char* name;
    int32_t argCount;
};

// The 102 names of the family in registration order.
const Row kGameRows[] = {
    {"move_random", 2}, {"place_free", 2}, {"place_empty", 2}, {"place_meeting", 3}, {"place_snapped", 2},
    {"move_snap", 2}, {"move_towards_point", 3}, {"move_contact", 1}, {"move_contact_solid", 2},
    {"move_contact_all", 2}, {"move_outside_solid", 2}, {"move_outside_all", 2}, {"move_bounce", 1},
    {"move_bounce_solid", 1}, {"move_bounce_all", 1}, {"move_wrap", 3}, {"motion_set", 2}, {"motion_add", 2},
    {"distance_to_point", 2}, {"distance_to_object", 1}, {"path_start", 4}, {"path_end", 0},
    {"mp_linear_step", 4}, {"mp_linear_path", 5}, {"mp_linear_step_object", 4}, {"mp_linear_path_object", 5},
    {"mp_potential_settings", 4}, {"mp_potential_step", 4}, {"mp_potential_path", 6},
    {"mp_potential_step_object", 4}, {"mp_potential_path_object", 6}, {"mp_grid_create", 6},
    {"mp_grid_destroy", 1}, {"mp_grid_clear_all", 1}, {"mp_grid_clear_cell", 3}, {"mp_grid_clear_rectangle", 5},
    {"mp_grid_add_cell", 3}, {"mp_grid_get_cell", 3}, {"mp_grid_add_rectangle", 5}, {"mp_grid_add_instances", 3},
    {"mp_grid_path", 7}, {"mp_grid_draw", 1}, {"mp_grid_to_ds_grid", 2}, {"collision_point", 5},
    {"collision_point_list", 7}, {"collision_rectangle", 7}, {"collision_rectangle_list", 9},
    {"collision_circle", 6}, {"collision_circle_list", 8}, {"collision_ellipse", 7}, {"collision_ellipse_list", 9},
    {"collision_line", 7}, {"collision_line_list", 9}, {"instance_find", 2}, {"instance_exists", 1},
    {"instance_number", 1}, {"instance_position", 3}, {"instance_position_list", 5}, {"instance_nearest", 3},
    {"instance_furthest", 3}, {"instance_place", 3}, {"instance_place_list", 5}, {"instance_create", 3},
    {"instance_create_depth", 4}, {"instance_create_layer", 4}, {"instance_copy", 1}, {"instance_change", 2},
    {"instance_destroy", -1}, {"instance_sprite", 1}, {"position_empty", 2}, {"position_meeting", 3},
    {"position_destroy", 2}, {"position_change", 4}, {"instance_id_get", 1}, {"instance_deactivate_all", 1},
    {"instance_deactivate_object", 1}, {"instance_deactivate_region", 6}, {"instance_activate_all", 0},
    {"instance_activate_object", 1}, {"instance_activate_region", 5}, {"instance_deactivate_region_special", 8},
    {"room_goto", 1}, {"room_goto_previous", 0}, {"room_goto_next", 0}, {"room_previous", 1}, {"room_next", 1},
    {"room_restart", 0}, {"game_end", 0}, {"game_restart", 0}, {"game_load", 1}, {"game_save", 1},
    {"game_save_buffer", 1}, {"game_load_buffer", 1}, {"transition_define", 2}, {"transition_exists", 1},
    {"sleep", 1}, {"point_in_rectangle", 6}, {"point_in_triangle", 8}, {"point_in_circle", 5},
    {"rectangle_in_rectangle", 8}, {"rectangle_in_triangle", 10}, {"rectangle_in_circle", 7},
};

bool FlagOne(const std::string& name) {
    return name.rfind("mp_grid_", 0) == 0 || name == "mp_linear_path" || name == "mp_linear_path_object" ||
           name == "mp_potential_path" || name == "mp_potential_path_object" || name.rfind("transition_", 0) == 0 ||
           name.rfind("point_in_", 0) == 0 || name.rfind("rectangle_in_", 0) == 0;
}

class GameTableTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        m_savedNewFormat = g_GeneralInfo.newFormat;
        g_GeneralInfo.newFormat = GetParam();
        Function_Free();
        InitGameFunctions();
    }
    void TearDown() override {
        Function_Free();
        g_GeneralInfo.newFormat = m_savedNewFormat;
    }
    bool m_savedNewFormat = false;
};

TEST_P(GameTableTest, EveryNameInOrderWithItsCountAndFlag) {
    const bool newFormat = GetParam();
    ASSERT_EQ(sizeof kGameRows / sizeof kGameRows[0], 102u);
    std::vector<std::string> missing;
    int32_t expectedIndex = 0;
    for (const Row& row : kGameRows) {
        const std::string name = row.name;
        int32_t id = -1;
        const bool found = Function_Find(row.name, &id);
        if (name == "instance_create" && newFormat) {
            EXPECT_FALSE(found) << "instance_create is older data's only";
            continue;
        }
        if (!found) {
            missing.push_back(name);
            continue;
        }
        EXPECT_EQ(id, expectedIndex++) << name << " out of order";
        BuiltinFunction* record = nullptr;
        TBuiltinFunction function = nullptr;
        int32_t argCount = 0;
        uint8_t flag = 0;
        Function_GetInfo(id, &record, &function, &argCount, &flag);
        EXPECT_EQ(argCount, row.argCount) << name;
        EXPECT_EQ(flag, FlagOne(name) ? 1 : 0) << name;
        EXPECT_NE(function, nullptr) << name;
    }
    EXPECT_TRUE(missing.empty()) << "missing: " << ::testing::PrintToString(missing);
    EXPECT_EQ(Function_Count(), expectedIndex) << "no name registered twice, none beyond the table";
}

TEST_P(GameTableTest, BounceUnderTwoNamesIsOneFunction) {
    int32_t a = -1, b = -1;
    ASSERT_TRUE(Function_Find("move_bounce", &a));
    ASSERT_TRUE(Function_Find("move_bounce_solid", &b));
    BuiltinFunction* record = nullptr;
    TBuiltinFunction fa = nullptr, fb = nullptr;
    int32_t count = 0;
    uint8_t flag = 0;
    Function_GetInfo(a, &record, &fa, &count, &flag);
    Function_GetInfo(b, &record, &fb, &count, &flag);
    EXPECT_EQ(fa, fb);
}

INSTANTIATE_TEST_SUITE_P(OlderAndNewFormat, GameTableTest, ::testing::Bool(), ::testing::PrintToStringParamName());

}  // namespace
