// The layer family's registration: every name once, in order, with its
// count and flag 1; two names share one function.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "room/builtins_layer.h"
#include "script/vm/builtin_functions.h"

namespace {

// Registration order is part of what is checked: entry i of the table is compared with the record
// at index i. A name added, dropped or moved in InitLayerFunctions therefore needs the same change
// at the same place here, and a new total in the checks on 153.
TEST(LayerRegistration, AllNamesInOrderWithTheirCounts) {
    // Each string packs a name and its argument count with one space between, so "layer_create 2"
    // stands for the name layer_create registered with count 2. No name may contain a space, since
    // the parse below ends the name at the first one.
    static const char* const kNames[] = {
        "layer_get_id 1", "layer_get_id_at_depth 1", "layer_get_depth 1", "layer_create 2", "layer_destroy 1",
        "layer_destroy_instances 1", "layer_add_instance 2", "layer_has_instance 2", "layer_set_visible 2",
        "layer_get_visible 1", "layer_exists 1", "layer_x 2", "layer_y 2", "layer_get_x 1", "layer_get_y 1",
        "layer_hspeed 2", "layer_vspeed 2", "layer_get_hspeed 1", "layer_get_vspeed 1", "layer_script_begin 2",
        "layer_script_end 2", "layer_shader 2", "layer_get_script_begin 1", "layer_get_script_end 1",
        "layer_get_shader 1", "layer_set_target_room 1", "layer_get_target_room 0", "layer_reset_target_room 0",
        "layer_get_all 0", "layer_get_all_elements 1", "layer_get_name 1", "layer_depth 2", "layer_get_element_layer 1",
        "layer_get_element_type 1", "layer_element_move 2", "layer_force_draw_depth 2", "layer_is_draw_depth_forced 0",
        "layer_get_forced_depth 0", "layer_background_get_id 1", "layer_background_exists 2",
        "layer_background_create 2", "layer_background_destroy 1", "layer_background_visible 2",
        "layer_background_htiled 2", "layer_background_vtiled 2", "layer_background_xscale 2",
        "layer_background_yscale 2", "layer_background_stretch 2", "layer_background_blend 2",
        "layer_background_alpha 2", "layer_background_index 2", "layer_background_speed 2", "layer_background_sprite 2",
        "layer_background_change 2", "layer_background_get_visible 1", "layer_background_get_sprite 1",
        "layer_background_get_htiled 1", "layer_background_get_vtiled 1", "layer_background_get_xscale 1",
        "layer_background_get_yscale 1", "layer_background_get_stretch 1", "layer_background_get_blend 1",
        "layer_background_get_alpha 1", "layer_background_get_index 1", "layer_background_get_speed 1",
        "layer_sprite_get_id 2", "layer_sprite_exists 2", "layer_sprite_create 4", "layer_sprite_destroy 1",
        "layer_sprite_change 2", "layer_sprite_index 2", "layer_sprite_speed 2", "layer_sprite_xscale 2",
        "layer_sprite_yscale 2", "layer_sprite_angle 2", "layer_sprite_blend 2", "layer_sprite_alpha 2",
        "layer_sprite_x 2", "layer_sprite_y 2", "layer_sprite_get_sprite 1", "layer_sprite_get_index 1",
        "layer_sprite_get_speed 1", "layer_sprite_get_xscale 1", "layer_sprite_get_yscale 1",
        "layer_sprite_get_angle 1", "layer_sprite_get_blend 1", "layer_sprite_get_alpha 1", "layer_sprite_get_x 1",
        "layer_sprite_get_y 1", "instance_activate_layer 1", "instance_deactivate_layer 1", "layer_tilemap_get_id 1",
        "layer_tilemap_exists 2", "layer_tilemap_create 6", "layer_tilemap_destroy 1", "tilemap_tileset 2",
        "tilemap_x 2", "tilemap_y 2", "tilemap_set 4", "tilemap_set_at_pixel 4", "tilemap_get_tileset 1",
        "tilemap_get_tile_width 1", "tilemap_get_tile_height 1", "tilemap_get_width 1", "tilemap_get_height 1",
        "tilemap_set_width 2", "tilemap_set_height 2", "tilemap_get_x 1", "tilemap_get_y 1", "tilemap_get 3",
        "tilemap_get_at_pixel 3", "tilemap_get_cell_x_at_pixel 3", "tilemap_get_cell_y_at_pixel 3", "tilemap_clear 2",
        "draw_tilemap 3", "draw_tile 5", "tilemap_set_global_mask 1", "tilemap_get_global_mask 0", "tilemap_set_mask 2",
        "tilemap_get_mask 1", "tilemap_get_frame 1", "tile_set_empty 1", "tile_set_index 2", "tile_set_flip 2",
        "tile_set_mirror 2", "tile_set_rotate 2", "tile_get_empty 1", "tile_get_index 1", "tile_get_flip 1",
        "tile_get_mirror 1", "tile_get_rotate 1", "layer_tile_exists 2", "layer_tile_create 8", "layer_tile_destroy 1",
        "layer_tile_change 2", "layer_tile_xscale 2", "layer_tile_yscale 2", "layer_tile_blend 2", "layer_tile_alpha 2",
        "layer_tile_x 2", "layer_tile_y 2", "layer_tile_region 5", "layer_tile_visible 2", "layer_tile_get_sprite 1",
        "layer_tile_get_xscale 1", "layer_tile_get_yscale 1", "layer_tile_get_blend 1", "layer_tile_get_alpha 1",
        "layer_tile_get_x 1", "layer_tile_get_y 1", "layer_tile_get_region 1", "layer_tile_get_visible 1",
        "layer_instance_get_instance 1",
    };
    // Starts from an empty table, so that the layer family begins at index 0. Records left by an
    // earlier test would shift every index and raise the count.
    Function_Free();
    InitLayerFunctions();
    // This has to stop the test when it fails: the loop asks for indices 0 to 152 and would
    // otherwise go past the registered records.
    ASSERT_EQ(Function_Count(), 153);
    // Guards the other side of the loop, which reads kNames[i] up to 152. It also tells a slip in
    // the table apart from a slip in the registration.
    ASSERT_EQ(sizeof kNames / sizeof kNames[0], 153u);
    for (int32_t i = 0; i < 153; ++i) {
        char name[64];
        int32_t count = -1;
        // The width 63 leaves one byte of name for the terminator. A result of 2 means that both
        // the name and the number were read; an entry without its count would give 1.
        ASSERT_EQ(std::sscanf(kNames[i], "%63s %d", name, &count), 2);
        BuiltinFunction* record = nullptr;
        TBuiltinFunction fn = nullptr;
        int32_t argc = 0;
        uint8_t flag = 0;
        Function_GetInfo(i, &record, &fn, &argc, &flag);
        // Wrapped in std::string so that the text is compared, not two pointers. The index is
        // printed because one missing name makes every later entry differ; the first index
        // reported is the one to look at.
        EXPECT_EQ(std::string(record->name), name) << i;
        EXPECT_EQ(argc, count) << name;
        EXPECT_EQ(flag, 1) << name;
    }
    int32_t sprite = -1, change = -1, width = -1;
    ASSERT_TRUE(Function_Find("layer_background_sprite", &sprite));
    ASSERT_TRUE(Function_Find("layer_background_change", &change));
    // The two names keep separate records, so the equal pointers found below come from a shared
    // function and not from one record found twice.
    EXPECT_NE(sprite, change);
    BuiltinFunction* a = nullptr;
    BuiltinFunction* b = nullptr;
    TBuiltinFunction fa = nullptr, fb = nullptr;
    // Both calls below write to the same argc and flag. The second overwrites the first, which
    // does no harm as only fa and fb are compared.
    int32_t argc = 0;
    uint8_t flag = 0;
    Function_GetInfo(sprite, &a, &fa, &argc, &flag);
    Function_GetInfo(change, &b, &fb, &argc, &flag);
    EXPECT_EQ(fa, fb);
    // Looks a count up by name and index, a second way to the number the loop got from
    // Function_GetInfo.
    ASSERT_TRUE(Function_Find("tilemap_set_width", &width));
    EXPECT_EQ(Function_GetArgCount(width), 2);
    // Empties the table again, so that the next test in this process does not find these records.
    Function_Free();
}

}  // namespace
