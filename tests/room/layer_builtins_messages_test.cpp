// Every layer built-in: the message and result of a wrong argument count,
// and the result and report when its layer or element names nothing.
#include <cmath>

#include "layer_builtins_fixture.h"

namespace layer_builtins_test {
namespace {

constexpr double kUndefined = -12345;  // what Num answers for an unwritten result
constexpr double kSkip = NAN;          // no call that finds nothing (it would make something)

struct MemberRow {
    const char* name;
    int32_t args;           // the right count; a wrong call passes one more
    const char* wrong;      // the wrong-count message (through the error routine)
    double wrongResult;
    double missResult;      // every argument 9999: no such layer, element or tile set
    const char* missLog;    // what the consoles receive then
};

#define E(text) "ERROR!!! :: " text "\n"

const MemberRow kRows[] = {
    // Layers.
    {"layer_get_id", 1, "layer_get_id() - wrong number of arguments", -1, -1, ""},
    {"layer_get_depth", 1, "layer_get_depth() - wrong number of arguments", -1, -1,
     "layer_get_depth() - layer not found in current room\n"},
    {"layer_destroy", 1, "layer_destroy() - wrong number of arguments", -1, -1,
     "layer_destroy() - layer not found in current room\n"},
    {"layer_destroy_instances", 1, "layer_destroy_instances() - takes one argument", -1, -1,
     "layer_destroy_instances() - can't find specified layer\n"},
    {"layer_add_instance", 2, "layer_add_instance() - wrong number of arguments", -1, -1,
     E("layer_add_instance() - could not find specified layer in current room")},
    {"layer_has_instance", 2, "layer_has_instance() - wrong number of arguments", -1, -1,
     "layer_has_instance() - could not find specified layer in current room\n"},
    {"layer_set_visible", 2, "layer_set_visible() - wrong number of arguments", -1, -1,
     "layer_set_visible() - could not find specified layer in current room\n"},
    {"layer_get_visible", 1, "layer_get_visible() - wrong number of arguments", 0, 0,
     "layer_get_visible() - could not find specified layer in current room\n"},
    {"layer_exists", 1, "layer_exists() - wrong number of arguments", 0, 0, ""},
    {"layer_x", 2, "layer_x() - wrong number of arguments", -1, -1, ""},
    {"layer_y", 2, "layer_y() - wrong number of arguments", -1, -1, ""},
    {"layer_get_x", 1, "layer_get_x() - wrong number of arguments", 0, 0, ""},
    {"layer_get_y", 1, "layer_get_y() - wrong number of arguments", 0, 0, ""},
    {"layer_hspeed", 2, "layer_hspeed() - wrong number of arguments", -1, -1, ""},
    {"layer_vspeed", 2, "layer_vspeed() - wrong number of arguments", -1, -1, ""},
    {"layer_get_hspeed", 1, "layer_get_hspeed() - wrong number of arguments", 0, 0, ""},
    {"layer_get_vspeed", 1, "layer_get_vspeed() - wrong number of arguments", 0, 0, ""},
    {"layer_script_begin", 2, "layer_script_begin() - wrong number of arguments", -1, -1, ""},
    {"layer_script_end", 2, "layer_script_end() - wrong number of arguments", -1, -1, ""},
    {"layer_shader", 2, "layer_shader() - wrong number of arguments", -1, -1, ""},
    {"layer_get_script_begin", 1, "layer_get_script_begin() - wrong number of arguments", -1, -1, ""},
    {"layer_get_script_end", 1, "layer_get_script_end() - wrong number of arguments", -1, -1, ""},
    {"layer_get_shader", 1, "layer_get_shader() - wrong number of arguments", -1, -1, ""},
    // Queries and elements.
    {"layer_get_all_elements", 1, "layer_get_all_elements() - takes one argument", -1, -1,
     "layer_get_all_elements() - can't find specified layer\n"},
    {"layer_get_name", 1, "layer_get_name() - takes a layer name or ID", -1, -1, ""},
    {"layer_depth", 2, "layer_depth() - wrong number of parameters", -1, -1,
     "layer_depth() - can't find specified layer\n"},
    {"layer_get_element_layer", 1, "layer_get_element_layer() - takes a single parameter", -1, -1,
     "layer_get_element_layer() - can't find specified element\n"},
    {"layer_get_element_type", 1, "layer_get_element_type() - takes a single parameter", -1, -1,
     "layer_get_element_type() - can't find specified element\n"},
    {"layer_element_move", 2, "layer_element_move() - takes two parameters", -1, -1,
     "layer_element_move() - can't find specified element\n"},
    {"layer_force_draw_depth", 2, "layer_force_draw_depth() - takes two parameters", kUndefined, kSkip, ""},
    {"layer_instance_get_instance", 1, "layer_instance_get_instance() - wrong number of arguments", -4, -4, ""},
    // Background elements.
    {"layer_background_get_id", 1, "layer_background_get_id() - wrong number of arguments", -1, -1, ""},
    {"layer_background_exists", 2, "layer_background_exists() - wrong number of arguments", -1, 0, ""},
    {"layer_background_create", 2, "layer_background_create() - wrong number of arguments", -1, -1,
     "layer_background_create() - could not find specified layer in current room"},
    {"layer_background_destroy", 1, "layer_background_destroy() - wrong number of arguments", -1, -1, ""},
    {"layer_background_visible", 2, "layer_background_visible() - wrong number of arguments", -1, -1, ""},
    {"layer_background_htiled", 2, "layer_background_htiled() - wrong number of arguments", -1, -1, ""},
    {"layer_background_vtiled", 2, "layer_background_vtiled() - wrong number of arguments", -1, -1, ""},
    {"layer_background_xscale", 2, "layer_background_xscale() - wrong number of arguments", -1, -1, ""},
    {"layer_background_yscale", 2, "layer_background_yscale() - wrong number of arguments", -1, -1, ""},
    {"layer_background_stretch", 2, "layer_background_stretch() - wrong number of arguments", -1, -1, ""},
    {"layer_background_blend", 2, "layer_background_blend() - wrong number of arguments", -1, -1, ""},
    {"layer_background_alpha", 2, "layer_background_alpha() - wrong number of arguments", -1, -1, ""},
    {"layer_background_index", 2, "layer_background_index() - wrong number of arguments", -1, -1, ""},
    {"layer_background_speed", 2, "layer_background_speed() - wrong number of arguments", -1, -1, ""},
    {"layer_background_sprite", 2, "layer_background_sprite() - wrong number of arguments", -1, -1, ""},
    {"layer_background_change", 2, "layer_background_sprite() - wrong number of arguments", -1, -1, ""},
    {"layer_background_get_visible", 1, "layer_background_get_visible() - wrong number of arguments", -1, 1, ""},
    {"layer_background_get_sprite", 1, "layer_background_get_sprite() - wrong number of arguments", -1, -1, ""},
    {"layer_background_get_htiled", 1, "layer_background_get_htiled() - wrong number of arguments", -1, 0, ""},
    {"layer_background_get_vtiled", 1, "layer_background_get_vtiled() - wrong number of arguments", -1, 0, ""},
    {"layer_background_get_xscale", 1, "layer_background_get_xscale() - wrong number of arguments", -1, 1, ""},
    {"layer_background_get_yscale", 1, "layer_background_get_yscale() - wrong number of arguments", -1, 1, ""},
    {"layer_background_get_stretch", 1, "layer_background_get_stretch() - wrong number of arguments", -1, 0, ""},
    {"layer_background_get_blend", 1, "layer_background_get_blend() - wrong number of arguments", -1, 0, ""},
    {"layer_background_get_alpha", 1, "layer_background_get_alpha() - wrong number of arguments", -1, 0, ""},
    {"layer_background_get_index", 1, "layer_background_get_index() - wrong number of arguments", -1, -1, ""},
    {"layer_background_get_speed", 1, "layer_background_get_speed() - wrong number of arguments", -1, 0, ""},
    // Sprite elements.
    {"layer_sprite_get_id", 2, "layer_sprite_get_id() - wrong number of arguments", -1, -1, ""},
    {"layer_sprite_exists", 2, "layer_sprite_exists() - wrong number of arguments", -1, 0, ""},
    {"layer_sprite_create", 4, "layer_sprite_create() - wrong number of arguments", -1, -1,
     "layer_sprite_create() - could not find specified layer in current room\n"},
    {"layer_sprite_destroy", 1, "layer_sprite_destroy() - wrong number of arguments", -1, -1, ""},
    {"layer_sprite_change", 2, "layer_sprite_change() - wrong number of arguments", -1, -1, ""},
    {"layer_sprite_index", 2, "layer_sprite_index() - wrong number of arguments", -1, -1, ""},
    {"layer_sprite_speed", 2, "layer_sprite_speed() - wrong number of arguments", -1, -1, ""},
    {"layer_sprite_xscale", 2, "layer_sprite_xscale() - wrong number of arguments", -1, -1, ""},
    {"layer_sprite_yscale", 2, "layer_sprite_yscale() - wrong number of arguments", -1, -1, ""},
    {"layer_sprite_angle", 2, "layer_sprite_angle() - wrong number of arguments", -1, -1, ""},
    {"layer_sprite_blend", 2, "layer_sprite_blend() - wrong number of arguments", -1, -1, ""},
    {"layer_sprite_alpha", 2, "layer_sprite_alpha() - wrong number of arguments", -1, -1, ""},
    {"layer_sprite_x", 2, "layer_sprite_x() - wrong number of arguments", -1, -1, ""},
    {"layer_sprite_y", 2, "layer_sprite_y() - wrong number of arguments", -1, -1, ""},
    {"layer_sprite_get_sprite", 1, "layer_sprite_get_sprite() - wrong number of arguments", -1, -1, ""},
    {"layer_sprite_get_index", 1, "layer_sprite_get_index() - wrong number of arguments", -1, -1, ""},
    {"layer_sprite_get_speed", 1, "layer_sprite_get_speed() - wrong number of arguments", -1, 0, ""},
    {"layer_sprite_get_xscale", 1, "layer_sprite_get_xscale() - wrong number of arguments", -1, 1, ""},
    {"layer_sprite_get_yscale", 1, "layer_sprite_get_yscale() - wrong number of arguments", -1, 1, ""},
    {"layer_sprite_get_angle", 1, "layer_sprite_get_angle() - wrong number of arguments", -1, 0, ""},
    {"layer_sprite_get_blend", 1, "layer_sprite_get_blend() - wrong number of arguments", -1, 0, ""},
    {"layer_sprite_get_alpha", 1, "layer_sprite_get_alpha() - wrong number of arguments", -1, 0, ""},
    {"layer_sprite_get_x", 1, "layer_sprite_get_x() - wrong number of arguments", -1, 0, ""},
    {"layer_sprite_get_y", 1, "layer_sprite_get_y() - wrong number of arguments", -1, 0, ""},
    // Activation.
    {"instance_activate_layer", 1, "instance_activate_layer() - wrong number of arguments", 0, 0, ""},
    {"instance_deactivate_layer", 1, "instance_deactivate_layer() - wrong number of arguments", 0, 0, ""},
    // Tilemaps.
    {"layer_tilemap_get_id", 1, "layer_tilemap_get_id() - wrong number of arguments", -1, -1,
     "layer_tilemap_get_id() - specified tilemap not found\n"},
    {"layer_tilemap_exists", 2, "layer_tilemap_exists() - wrong number of arguments", 0, 0,
     "layer_tilemap_exists() - specified tilemap not found\n"},
    {"layer_tilemap_create", 6, "layer_tilemap_create() - wrong number of arguments", -1, -1,
     "layer_tilemap_create() - could not find specified layer in current room\n"},
    {"layer_tilemap_destroy", 1, "layer_tilemap_destroy() - wrong number of arguments", -1, -1, ""},
    {"tilemap_tileset", 2, "tilemap_tileset() - wrong number of arguments", -1, -1, ""},
    {"tilemap_x", 2, "tilemap_x() - wrong number of arguments", -1, -1, ""},
    {"tilemap_y", 2, "tilemap_y() - wrong number of arguments", -1, -1, ""},
    {"tilemap_set", 4, "tilemap_set() - wrong number of arguments\n", 0, 0,
     "tilemap_set() - couldn't find specified tilemap\n"},
    {"tilemap_set_at_pixel", 4, "tilemap_set_at_pixel() - wrong number of arguments", 0, 0,
     "tilemap_set_at_pixel() - couldn't find specified tilemap\n"},
    {"tilemap_get_tileset", 1, "tilemap_get_tileset() - wrong number of arguments", -1, -1, ""},
    {"tilemap_get_tile_width", 1, "tilemap_get_tile_width() - wrong number of arguments", -1, -1, ""},
    {"tilemap_get_tile_height", 1, "tilemap_get_tile_height() - wrong number of arguments", -1, -1, ""},
    {"tilemap_get_width", 1, "tilemap_get_width() - wrong number of arguments", -1, -1, ""},
    {"tilemap_get_height", 1, "tilemap_get_height() - wrong number of arguments", -1, -1, ""},
    {"tilemap_set_width", 2, "tilemap_set_width() - wrong number of arguments", -1, -1, ""},
    {"tilemap_set_height", 2, "tilemap_set_height() - wrong number of arguments", -1, -1, ""},
    {"tilemap_get_x", 1, "tilemap_get_x() - wrong number of arguments", -1, -1, ""},
    {"tilemap_get_y", 1, "tilemap_get_y() - wrong number of arguments", -1, -1, ""},
    {"tilemap_get", 3, "tilemap_get() - wrong number of arguments", -1, -1,
     "tilemap_get() - couldn't find specified tilemap\n"},
    {"tilemap_get_at_pixel", 3, "tilemap_get_at_pixel() - wrong number of arguments", -1, -1,
     "tilemap_get_at_pixel() - couldn't find specified tilemap\n"},
    {"tilemap_get_cell_x_at_pixel", 3, "tilemap_get_cell_x_at_pixel() - wrong number of arguments", -1, -1,
     "tilemap_get_cell_x_at_pixel() - couldn't find specified tilemap\n"},
    {"tilemap_get_cell_y_at_pixel", 3, "tilemap_get_cell_y_at_pixel() - wrong number of arguments", -1, -1,
     "tilemap_get_cell_y_at_pixel() - couldn't find specified tilemap\n"},
    {"tilemap_clear", 2, "tilemap_clear() - wrong number of arguments", -1, -1, ""},
    {"draw_tilemap", 3, "draw_tilemap() - wrong number of arguments", -1, -1,
     "draw_tilemap() - couldn't find specified tilemap\n"},
    {"draw_tile", 5, "draw_tile() - wrong number of arguments", -1, -1, "draw_tile() - couldn't find specified tilemap\n"},
    {"tilemap_set_global_mask", 1, "tilemap_set_global_mask() - wrong number of arguments", -1, -1, ""},
    {"tilemap_set_mask", 2, "tilemap_set_mask() - wrong number of arguments", -1, -1,
     "tilemap_set_mask() - couldn't find specified tilemap\n"},
    {"tilemap_get_mask", 1, "tilemap_get_mask() - wrong number of arguments", -1, -1, ""},
    {"tilemap_get_frame", 1, "tilemap_get_frame() - wrong number of arguments", -1, -1,
     "tilemap_get_frame() - couldn't find specified tilemap\n"},
    // Tile words (9999 is index 9999 with no flag bits).
    {"tile_set_empty", 1, "tile_set_empty() - wrong number of arguments", -1, 0, ""},
    {"tile_set_index", 2, "tile_set_index() - wrong number of arguments", -1, 9999, ""},
    {"tile_set_flip", 2, "tile_set_flip() - wrong number of arguments", -1, 9999 + 0x20000000, ""},
    {"tile_set_mirror", 2, "tile_set_mirror() - wrong number of arguments", -1, 9999 + 0x10000000, ""},
    {"tile_set_rotate", 2, "tile_set_rotate() - wrong number of arguments", -1, 9999 + 0x40000000, ""},
    {"tile_get_empty", 1, "tilemap_tile_get_empty() - wrong number of arguments", -1, 0, ""},
    {"tile_get_index", 1, "tilemap_tile_get_index() - wrong number of arguments", -1, 9999, ""},
    {"tile_get_flip", 1, "tilemap_tile_get_flip() - wrong number of arguments", -1, 0, ""},
    {"tile_get_mirror", 1, "tilemap_tile_get_mirror() - wrong number of arguments", -1, 0, ""},
    {"tile_get_rotate", 1, "tilemap_tile_get_rotate() - wrong number of arguments", -1, 0, ""},
    // Tile elements.
    {"layer_tile_create", 8, "layer_tile_create() - wrong number of arguments", -1, -1,
     "layer_tile_create() - could not find specified layer in current room\n"},
    {"layer_tile_destroy", 1, "layer_tile_destroy() - wrong number of arguments", -1, -1, ""},
    {"layer_tile_change", 2, "\"layer_tile_change\"() - wrong number of arguments", -1, -1, ""},
    {"layer_tile_xscale", 2, "\"layer_tile_xscale\"() - wrong number of arguments", -1, -1, ""},
    {"layer_tile_yscale", 2, "\"layer_tile_yscale\"() - wrong number of arguments", -1, -1, ""},
    {"layer_tile_blend", 2, "\"layer_tile_blend\"() - wrong number of arguments", -1, -1, ""},
    {"layer_tile_alpha", 2, "\"layer_tile_alpha\"() - wrong number of arguments", -1, -1, ""},
    {"layer_tile_x", 2, "\"layer_tile_x\"() - wrong number of arguments", -1, -1, ""},
    {"layer_tile_y", 2, "\"layer_tile_y\"() - wrong number of arguments", -1, -1, ""},
    {"layer_tile_region", 5, "layer_tile_region() - wrong number of arguments", -1, -1, ""},
    {"layer_tile_visible", 2, "\"layer_tile_visible\"() - wrong number of arguments", -1, -1, ""},
    {"layer_tile_get_sprite", 1, "\"layer_tile_get_sprite\"() - wrong number of arguments", -1, -1, ""},
    {"layer_tile_get_xscale", 1, "\"layer_tile_get_xscale\"() - wrong number of arguments", -1, 1, ""},
    {"layer_tile_get_yscale", 1, "\"layer_tile_get_yscale\"() - wrong number of arguments", -1, 1, ""},
    {"layer_tile_get_blend", 1, "\"layer_tile_get_blend\"() - wrong number of arguments", -1, 0, ""},
    {"layer_tile_get_alpha", 1, "\"layer_tile_get_alpha\"() - wrong number of arguments", -1, 0, ""},
    {"layer_tile_get_x", 1, "\"layer_tile_get_x\"() - wrong number of arguments", -1, 0, ""},
    {"layer_tile_get_y", 1, "\"layer_tile_get_y\"() - wrong number of arguments", -1, 0, ""},
    {"layer_tile_get_region", 1, "layer_tile_get_region() - wrong number of arguments", -1, -1, ""},
    {"layer_tile_get_visible", 1, "\"layer_tile_get_visible\"() - wrong number of arguments", -1, 0, ""},
};
#undef E


class LayerBuiltinMessages : public LayerBuiltinsTest {
public:
    double CallN(const char* name, int32_t n, double value) {
        int32_t id = -1;
        EXPECT_TRUE(Function_Find(name, &id)) << name;
        if (id < 0) return kUndefined;
        BuiltinFunction* record = nullptr;
        TBuiltinFunction fn = nullptr;
        int32_t count = 0;
        uint8_t flag = 0;
        Function_GetInfo(id, &record, &fn, &count, &flag);
        std::vector<RValue> args(static_cast<size_t>(n) + 1, N(value));  // one spare so none reads past
        RValue result = RValue_MakeUndefined();
        {
            ArgumentTextScope scope;
            fn(&result, nullptr, nullptr, n, args.data());
        }
        const double d = result.Kind() == VALUE_UNDEFINED ? kUndefined : RValue_ToReal(&result);
        RValue_Release(&result);
        return d;
    }
};

TEST_F(LayerBuiltinMessages, WrongCountsAndMissesOfEveryMember) {
    MakeLayer(1, 0, "Only");  // a room with a layer, but none of id 9999
    for (const MemberRow& row : kRows) {
        SCOPED_TRACE(row.name);
        TakeLog();
        EXPECT_EQ(CallN(row.name, row.args + 1, 9999), row.wrongResult);
        EXPECT_EQ(TakeLog(), std::string("ERROR!!! :: ") + row.wrong + "\n");
        if (std::isnan(row.missResult)) continue;
        EXPECT_EQ(CallN(row.name, row.args, 9999), row.missResult);
        EXPECT_EQ(TakeLog(), row.missLog);
    }
    EXPECT_EQ(m_room.m_Layers.m_Count, 1);
}

TEST_F(LayerBuiltinMessages, MembersWithTheirOwnCountRules) {
    // At least one argument; the name is optional.
    EXPECT_EQ(CallN("layer_create", 0, 0), -1);
    EXPECT_EQ(TakeLog(), "ERROR!!! :: layer_create() - must have at least 1 argument\n");
    EXPECT_EQ(CallN("layer_get_all", 1, 0), -1);
    EXPECT_EQ(TakeLog(), "ERROR!!! :: layer_get_all() - doesn't take any arguments\n");
    EXPECT_EQ(CallN("layer_tile_exists", 3, 9999), 0);
    EXPECT_EQ(TakeLog(), "ERROR!!! :: layer_tile_exists() - takes one or two parameters\n");
    EXPECT_EQ(CallN("layer_tile_exists", 1, 9999), 0);
    EXPECT_EQ(CallN("layer_tile_exists", 2, 9999), 0);
    RValue none = Call("layer_get_id_at_depth", {});
    EXPECT_EQ(Row(none), std::vector<double>{-1});
    RValue_Release(&none);
    EXPECT_EQ(TakeLog(), "ERROR!!! :: layer_get_id_at_depth() - takes a single argument\n");
    // No count check at all: extra arguments are ignored.
    EXPECT_EQ(CallN("tilemap_get_global_mask", 3, 0), 0x7FFFFFFF);
    EXPECT_EQ(CallN("layer_get_target_room", 2, 0), -1);
    EXPECT_EQ(CallN("layer_is_draw_depth_forced", 2, 0), 0);
    EXPECT_EQ(CallN("layer_reset_target_room", 2, 0), kUndefined);
    EXPECT_EQ(CallN("layer_set_target_room", 0, 0), kUndefined);
    EXPECT_EQ(CallN("layer_get_target_room", 0, 0), -1);
    EXPECT_EQ(TakeLog(), "");
}

}  // namespace
}  // namespace layer_builtins_test
