// Background, sprite and tile elements made by the built-ins: the values a
// new element answers, changes read back, the edge cases of names, blends and
// flags, and ids of another kind of element, which are never taken for one.
#include <cmath>

#include "layer_builtins_fixture.h"

namespace layer_builtins_test {
namespace {

// Adds one layer, id 1 and named "Deco", to the base fixture, so the built-ins can address it by
// number or by name.
class ElementBuiltins : public LayerBuiltinsTest {
protected:
    void SetUp() override {
        // The base set-up has to come first: the layer goes into the room it prepares.
        LayerBuiltinsTest::SetUp();
        m_layer = MakeLayer(1, 0, "Deco");
    }
    // Gives the tests a direct look at the element list, independent of what the built-ins answer.
    CLayer* m_layer = nullptr;
};

// One getter and the number it must answer for a freshly made element.
struct GetterRow {
    const char* getter;
    double value;
};

// Makes one background, one sprite and one tile, then reads every value back, both those passed in
// and those left at their start.
TEST_F(ElementBuiltins, NewElementsAnswerTheirStartingValues) {
    const double b = Num("layer_background_create", {N(1), N(3)});
    // The layer is named "deco" here but was made as "Deco": layer names match in any letter case.
    const double s = Num("layer_sprite_create", {S("deco"), N(20), N(30), N(6)});
    // After the layer come x 5, y 6 and sprite 2; the last four numbers are the region read back
    // below.
    const double t = Num("layer_tile_create", {N(1), N(5), N(6), N(2), N(8), N(16), N(24), N(32)});
    // A new background answers -1 as its blend, while sprites and tiles answer 4294967295, which
    // is -1 taken as an unsigned 32-bit number. Scripts see two different numbers for the
    // untouched colour.
    const GetterRow backgrounds[] = {
        {"layer_background_get_visible", 1}, {"layer_background_get_sprite", 3}, {"layer_background_get_htiled", 0},
        {"layer_background_get_vtiled", 0},  {"layer_background_get_xscale", 1}, {"layer_background_get_yscale", 1},
        {"layer_background_get_stretch", 0}, {"layer_background_get_blend", -1}, {"layer_background_get_alpha", 1},
        {"layer_background_get_index", 0},   {"layer_background_get_speed", 1}};
    for (const GetterRow& row : backgrounds) EXPECT_EQ(Num(row.getter, {N(b)}), row.value) << row.getter;
    const GetterRow sprites[] = {
        {"layer_sprite_get_sprite", 6}, {"layer_sprite_get_index", 0},  {"layer_sprite_get_speed", 1},
        {"layer_sprite_get_xscale", 1}, {"layer_sprite_get_yscale", 1}, {"layer_sprite_get_angle", 0},
        {"layer_sprite_get_blend", 4294967295.0}, {"layer_sprite_get_alpha", 1}, {"layer_sprite_get_x", 20},
        {"layer_sprite_get_y", 30}};
    for (const GetterRow& row : sprites) EXPECT_EQ(Num(row.getter, {N(s)}), row.value) << row.getter;
    const GetterRow tiles[] = {{"layer_tile_get_sprite", 2}, {"layer_tile_get_xscale", 1}, {"layer_tile_get_yscale", 1},
                               {"layer_tile_get_blend", 4294967295.0}, {"layer_tile_get_alpha", 1},
                               {"layer_tile_get_x", 5}, {"layer_tile_get_y", 6}, {"layer_tile_get_visible", 1}};
    for (const GetterRow& row : tiles) EXPECT_EQ(Num(row.getter, {N(t)}), row.value) << row.getter;
    RValue region = Call("layer_tile_get_region", {N(t)});
    EXPECT_EQ(Row(region), (std::vector<double>{8, 16, 24, 32}));
    // The region comes back as an array value that the caller has to release once its numbers are
    // copied out.
    RValue_Release(&region);
    // Made by a script: no name, in front of the older elements.
    EXPECT_EQ(ElementIds(m_layer), (std::vector<int32_t>{static_cast<int32_t>(t), static_cast<int32_t>(s),
                                                         static_cast<int32_t>(b)}));
    // The lookup goes by the element's name, and a background made by a script has none, so it is
    // not found even though it is on the layer.
    EXPECT_EQ(Num("layer_background_get_id", {N(1)}), -1);
    EXPECT_EQ(Num("layer_sprite_exists", {N(1), N(s)}), 1);
    // The id is on layer 1 but belongs to a sprite, so the background check answers no.
    EXPECT_EQ(Num("layer_background_exists", {N(1), N(s)}), 0);
    EXPECT_EQ(Num("layer_tile_exists", {S("Deco"), N(t)}), 1);
    EXPECT_EQ(TakeLog(), "");
}

// One change and the value expected afterwards. The two numbers differ where the built-in converts
// its argument.
struct SetterRow {
    const char* setter;
    double argument;
    const char* getter;
    double readBack;
};

// Each setter is followed at once by its getter, so a later row may overwrite the field of an
// earlier one, as layer_background_change does with the sprite.
TEST_F(ElementBuiltins, ChangesReadBack) {
    const double b = Num("layer_background_create", {N(1), N(0)});
    const double s = Num("layer_sprite_create", {N(1), N(0), N(0), N(0)});
    const double t = Num("layer_tile_create", {N(1), N(0), N(0), N(0), N(0), N(0), N(1), N(1)});
    // Flags on a background are true above one half: 0.5 reads back as 0 and 0.6 as 1. Tiles
    // follow another rule, shown in their table.
    const SetterRow backgroundRows[] = {
        {"layer_background_visible", 0.5, "layer_background_get_visible", 0},
        {"layer_background_htiled", 0.6, "layer_background_get_htiled", 1},
        {"layer_background_vtiled", 1, "layer_background_get_vtiled", 1},
        {"layer_background_stretch", 1, "layer_background_get_stretch", 1},
        {"layer_background_xscale", 2.5, "layer_background_get_xscale", 2.5},
        {"layer_background_yscale", -1, "layer_background_get_yscale", -1},
        {"layer_background_blend", 255, "layer_background_get_blend", 255},
        {"layer_background_alpha", 0.25, "layer_background_get_alpha", 0.25},
        {"layer_background_index", 3, "layer_background_get_index", 3},
        {"layer_background_speed", 0.5, "layer_background_get_speed", 0.5},
        {"layer_background_sprite", 9, "layer_background_get_sprite", 9},
        {"layer_background_change", 11, "layer_background_get_sprite", 11}};
    for (const SetterRow& row : backgroundRows) {
        // The setters answer -1 even when the change is made, so the result says nothing about
        // success.
        EXPECT_EQ(Num(row.setter, {N(b), N(row.argument)}), -1) << row.setter;
        EXPECT_EQ(Num(row.getter, {N(b)}), row.readBack) << row.setter;
    }
    // A blend of -1 is stored as 32 bits and read back unsigned, giving 4294967295.
    const SetterRow spriteRows[] = {
        {"layer_sprite_change", 4, "layer_sprite_get_sprite", 4},
        {"layer_sprite_index", 2, "layer_sprite_get_index", 2},
        {"layer_sprite_speed", 0.5, "layer_sprite_get_speed", 0.5},
        {"layer_sprite_xscale", 3, "layer_sprite_get_xscale", 3},
        {"layer_sprite_yscale", 4, "layer_sprite_get_yscale", 4},
        {"layer_sprite_angle", 90, "layer_sprite_get_angle", 90},
        {"layer_sprite_blend", -1, "layer_sprite_get_blend", 4294967295.0},
        {"layer_sprite_alpha", 0.5, "layer_sprite_get_alpha", 0.5},
        {"layer_sprite_x", 20, "layer_sprite_get_x", 20},
        {"layer_sprite_y", -7, "layer_sprite_get_y", -7}};
    for (const SetterRow& row : spriteRows) {
        EXPECT_EQ(Num(row.setter, {N(s), N(row.argument)}), -1) << row.setter;
        EXPECT_EQ(Num(row.getter, {N(s)}), row.readBack) << row.setter;
    }
    // Tile visibility is true for any number other than zero, so 0.3 gives 1, except that NaN
    // gives 0. Blends lose their fraction, 255.7 becoming 255, and 16777217 is 2^24 + 1, the first
    // whole number a float cannot hold.
    const SetterRow tileRows[] = {
        {"layer_tile_change", 5, "layer_tile_get_sprite", 5},
        {"layer_tile_xscale", 2, "layer_tile_get_xscale", 2},
        {"layer_tile_yscale", 3, "layer_tile_get_yscale", 3},
        {"layer_tile_blend", 255.7, "layer_tile_get_blend", 255},
        {"layer_tile_blend", 16777217, "layer_tile_get_blend", 16777216},  // through single precision
        {"layer_tile_alpha", 0.5, "layer_tile_get_alpha", 0.5},
        {"layer_tile_x", 8, "layer_tile_get_x", 8},
        {"layer_tile_y", 9, "layer_tile_get_y", 9},
        {"layer_tile_visible", 0, "layer_tile_get_visible", 0},
        {"layer_tile_visible", 0.3, "layer_tile_get_visible", 1},
        {"layer_tile_visible", NAN, "layer_tile_get_visible", 0}};
    for (const SetterRow& row : tileRows) {
        EXPECT_EQ(Num(row.setter, {N(t), N(row.argument)}), -1) << row.setter;
        EXPECT_EQ(Num(row.getter, {N(t)}), row.readBack) << row.setter;
    }
    // The four numbers of the region are set in one call and cannot go through the one-argument
    // table.
    Num("layer_tile_region", {N(t), N(1), N(2), N(3), N(4)});
    RValue region = Call("layer_tile_get_region", {N(t)});
    EXPECT_EQ(Row(region), (std::vector<double>{1, 2, 3, 4}));
    RValue_Release(&region);
    EXPECT_EQ(TakeLog(), "");
}

// Makes one element of each of four kinds on the same layer and passes each id to built-ins meant
// for another kind. A missing type check would read or write the fields of the wrong struct.
TEST_F(ElementBuiltins, IdsOfAnotherKindAreNeverTakenForTheKindAsked) {
    const double b = Num("layer_background_create", {N(1), N(0)});
    const double s = Num("layer_sprite_create", {N(1), N(10), N(0), N(0)});
    const double t = Num("layer_tile_create", {N(1), N(0), N(0), N(0), N(0), N(0), N(1), N(1)});
    const double m = Num("layer_tilemap_create", {N(1), N(0), N(0), N(0), N(2), N(2)});
    // Setters leave the other element alone; getters answer their default.
    Num("layer_sprite_x", {N(b), N(99)});
    // The id is a sprite's, so nothing is written; the background's alpha is still 1 further down.
    Num("layer_background_alpha", {N(s), N(0.1)});
    Num("layer_tile_x", {N(m), N(55)});
    Num("tilemap_x", {N(t), N(55)});
    EXPECT_EQ(Num("layer_sprite_get_x", {N(s)}), 10);
    // A background id gives the default 0, not the 99 that was passed to the setter above.
    EXPECT_EQ(Num("layer_sprite_get_x", {N(b)}), 0);
    EXPECT_EQ(Num("layer_background_get_alpha", {N(b)}), 1);
    // The defaults for an id of the wrong kind depend on the getter: 1 for visibility and tile
    // scale, 0 for a sprite's x, -1 for a tilemap's x and -4 for an instance.
    EXPECT_EQ(Num("layer_background_get_visible", {N(s)}), 1);
    EXPECT_EQ(Num("layer_tile_get_xscale", {N(m)}), 1);
    EXPECT_EQ(Num("tilemap_get_x", {N(t)}), -1);
    // A real tilemap at x 0 answers 0, so the -1 above does mark the wrong kind. It also shows
    // that layer_tile_x with 55 left this tilemap alone.
    EXPECT_EQ(Num("tilemap_get_x", {N(m)}), 0);
    EXPECT_EQ(Num("layer_tile_get_x", {N(t)}), 0);
    EXPECT_EQ(Num("layer_instance_get_instance", {N(t)}), -4);
    // With one argument any element counts for layer_tile_exists.
    EXPECT_EQ(Num("layer_tile_exists", {N(m)}), 1);
    // Once a layer is given as well, the kind is checked, and the tilemap no longer counts as a
    // tile.
    EXPECT_EQ(Num("layer_tile_exists", {N(1), N(m)}), 0);
    // The destroy built-ins take an element of any kind.
    Num("layer_background_destroy", {N(s)});
    Num("layer_tile_destroy", {N(m)});
    Num("layer_sprite_destroy", {N(b)});
    // Three destroy calls with mismatched kinds removed three elements, leaving just the tile.
    EXPECT_EQ(ElementIds(m_layer), std::vector<int32_t>{static_cast<int32_t>(t)});
    EXPECT_EQ(TakeLog(), "");
}

// Builds the elements directly through the layer manager, because the create built-ins give no
// names and the lookups by name need them.
TEST_F(ElementBuiltins, NamedElementsFromTheRoomData) {
    auto* background = CLayerManager::NewBackgroundElement();
    // The background's values live in a separate block, which is allocated zeroed and then
    // overwritten with the struct's own starting values.
    background->m_pBackground = static_cast<CLayerBackground*>(MemAllocClear(sizeof(CLayerBackground)));
    *background->m_pBackground = CLayerBackground();
    // Shares the layer's name pointer, as backgrounds loaded from the room data do.
    background->m_pName = m_layer->m_pName;
    const int32_t b = CLayerManager::AddElement(&m_room, m_layer, background, true);
    auto* sprite = CLayerManager::NewSpriteElement();
    sprite->m_pName = "Tree";
    const int32_t s = CLayerManager::AddElement(&m_room, m_layer, sprite, true);
    // Since the background carries the layer's name, asking with that name finds it, in any letter
    // case.
    EXPECT_EQ(Num("layer_background_get_id", {S("DECO")}), b);
    EXPECT_EQ(Num("layer_sprite_get_id", {N(1), S("tree")}), s);
    // An unknown name gives -1, which is no element's id.
    EXPECT_EQ(Num("layer_sprite_get_id", {N(1), S("Bush")}), -1);
    EXPECT_EQ(Num("layer_sprite_get_id", {N(1), S("Deco")}), -1);  // that name is the background's
}

// Destroying an element through a built-in also cleans up after dynamic layers, unlike layers such
// as "Deco" that stay when emptied.
TEST_F(ElementBuiltins, EmptiedDynamicLayersGoWithTheirLastElement) {
    CLayer* dynamic = CLayerManager::AddDynamicLayer(&m_room, 40);
    const double s = Num("layer_sprite_create", {N(dynamic->m_id), N(0), N(0), N(0)});
    Num("layer_sprite_destroy", {N(s)});
    // The layer went with its only element, so the pointer taken above must not be used any more;
    // the check looks the layer up by depth instead.
    EXPECT_EQ(CLayerManager::GetLayerAtDepth(&m_room, 40, true), nullptr);
}

}  // namespace
}  // namespace layer_builtins_test
