// The legacy tile built-ins on the current room: finding the tile at a
// point, the operations on all tiles of one depth, adding and deleting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "room/builtins_room_resource.h"
#include "script/value/ref_array.h"
#include "world/game_world_fixture.h"

namespace {

// Drives the legacy tile built-ins by name through the fixture's Num and Call, then compares the
// room's tile list with short strings. Layout fills the room with four known tiles and keeps their
// ids in m_ids. Name turns an id back into t1 to t4, and State prints the whole list in order, so
// an expected outcome reads as one line. Layout has to run before names mean anything, because
// Name and State depend on m_ids.
class TileBuiltins : public GameWorld {
protected:
    void SetUp() override {
        GameWorld::SetUp();
        InitTileFunctions();
        // tile_add needs an existing background: given index 77, which has no record, it answers
        // -1.
        m_background = Background_AddRecord("bg_tiles", 64, 64);
    }
    void TearDown() override {
        m_room->ClearTiles();
        GameWorld::TearDown();
    }

    // t1 and t2 overlap at depth 100 (boxes 0..10 and 4..14), t3 lies under
    // t1 at depth 200, t4 at depth 100.5.
    void Layout() {
        m_room->ClearTiles();
        // Must be emptied together with the tiles. Otherwise a second Layout would append from
        // index 4 and Name would report t5 to t8.
        m_ids.clear();
        // Each row is x, y, depth. 100.5 is exact in binary, so the float stored here equals the
        // double 100.5 used in a lookup.
        const float places[4][3] = {{0, 0, 100}, {4, 4, 100}, {0, 0, 200}, {0, 0, 100.5f}};
        for (const auto& p : places) {
            const double id = Num("tile_add", {Val(m_background), Val(0.0), Val(0.0), Val(10.0), Val(10.0),
                                               Val(p[0]), Val(p[1]), Val(p[2])});
            m_ids.push_back(static_cast<int32_t>(id));
        }
    }
    std::string Name(int32_t id) const {
        // The name comes from the order of creation, not the place in the room's list, so t3 is
        // still called t3 after t2 has been deleted.
        for (size_t k = 0; k < m_ids.size(); ++k)
            if (m_ids[k] == id) return "t" + std::to_string(k + 1);
        // -1 is the answer of tile_layer_find when no tile matches; "?" marks an id that the
        // latest Layout did not hand out.
        return id == -1 ? "none" : "?";
    }
    // The room's tiles in list order: name x,y depth, and "hidden" when not visible.
    std::string State() const {
        std::string s;
        for (int32_t k = 0; k < m_room->m_tileCount; ++k) {
            const LegacyTile& t = m_room->m_pTiles[k];
            char line[96];
            // %g drops trailing zeros, so the depths print as d100 and d100.5, which the expected
            // strings rely on.
            std::snprintf(line, sizeof line, "%s%s %g,%g d%g%s", s.empty() ? "" : "; ", Name(t.id).c_str(), t.x, t.y,
                          t.depth, t.visible ? "" : " hidden");
            s += line;
        }
        return s;
    }

    int32_t m_background = -1;
    std::vector<int32_t> m_ids;
};

// The centres at depth 100 are (5,5) for t1 and (9,9) for t2. At (9,9) both boxes contain the
// point and t2 wins with distance 0. At (7,7) both squared distances are 8, so list order decides.
TEST_F(TileBuiltins, LayerFindTakesTheNearestCentreAmongTilesContainingThePoint) {
    Layout();
    const struct {
        double depth, x, y;
        const char* want;
    } cases[] = {
        {100, 5, 5, "t1"},     // t1's own centre
        {100, 9, 9, "t2"},     // t2's own centre
        {100, 7, 7, "t1"},     // equally near both centres: the earlier tile
        {100, 0, 0, "t1"},     // left and top edges are inside
        {100, 10, 2, "none"},  // t1's right edge is outside, t2 starts at y 4
        {100, 10, 5, "t2"},
        {100, 14, 14, "none"},
        {200, 5, 5, "t3"},
        {100.5, 5, 5, "t4"},
        {150, 5, 5, "none"},
    };
    for (const auto& c : cases) {
        const double id = Num("tile_layer_find", {Val(c.depth), Val(c.x), Val(c.y)});
        EXPECT_EQ(Name(static_cast<int32_t>(id)), c.want) << c.depth << " " << c.x << "," << c.y;
    }
}

// Depths match exactly: a shift at 100.25 moves neither the tiles at 100 nor the one at 100.5.
// Deleting at (5,5) removes both t1 and t2, since every tile of that depth containing the point
// goes, whereas tile_layer_find answers with just one.
TEST_F(TileBuiltins, OperationsOnOneDepthLeaveOtherDepthsAlone) {
    const std::string fresh = "t1 0,0 d100; t2 4,4 d100; t3 0,0 d200; t4 0,0 d100.5";
    const struct {
        const char* name;
        std::vector<double> args;
        const char* want;
        bool hideFirst = false;  // depths 100 and 200 hidden before the call
    } cases[] = {
        {"tile_layer_hide", {100}, "t1 0,0 d100 hidden; t2 4,4 d100 hidden; t3 0,0 d200; t4 0,0 d100.5"},
        {"tile_layer_show", {100}, "t1 0,0 d100; t2 4,4 d100; t3 0,0 d200 hidden; t4 0,0 d100.5", true},
        {"tile_layer_shift", {100, 5, -2}, "t1 5,-2 d100; t2 9,2 d100; t3 0,0 d200; t4 0,0 d100.5"},
        {"tile_layer_shift", {100.25, 5, 5}, "t1 0,0 d100; t2 4,4 d100; t3 0,0 d200; t4 0,0 d100.5"},
        {"tile_layer_depth", {100, 300}, "t1 0,0 d300; t2 4,4 d300; t3 0,0 d200; t4 0,0 d100.5"},
        {"tile_layer_delete", {100}, "t3 0,0 d200; t4 0,0 d100.5"},
        {"tile_layer_delete_at", {100, 1, 1}, "t2 4,4 d100; t3 0,0 d200; t4 0,0 d100.5"},
        {"tile_layer_delete_at", {100, 5, 5}, "t3 0,0 d200; t4 0,0 d100.5"},
        {"tile_layer_delete", {42}, "t1 0,0 d100; t2 4,4 d100; t3 0,0 d200; t4 0,0 d100.5"},
    };
    for (const auto& c : cases) {
        // Each case changes or deletes tiles, so the layout is rebuilt for every row.
        Layout();
        ASSERT_EQ(State(), fresh);
        std::vector<Val> args;
        for (double a : c.args) args.emplace_back(a);
        // Hiding depth 200 as well lets the show case prove that t3 stays hidden when only depth
        // 100 is shown.
        if (c.hideFirst)
            for (double depth : {100.0, 200.0}) Call("tile_layer_hide", {Val(depth)});
        Call(c.name, args);
        EXPECT_EQ(State(), c.want) << c.name;
        // This also covers the delete at depth 42: a depth without tiles is not an error.
        EXPECT_EQ(TakeError(), "") << c.name;
    }
}

TEST_F(TileBuiltins, AddGivesDefaultsAndDeleteForgetsTheId) {
    Layout();
    const int32_t t2 = m_ids[1];
    for (const char* name : {"tile_get_xscale", "tile_get_yscale", "tile_get_alpha", "tile_get_visible"})
        EXPECT_EQ(Num(name, {Val(t2)}), 1.0) << name;
    EXPECT_EQ(Num("tile_get_blend", {Val(t2)}), 16777215.0);
    EXPECT_EQ(Num("tile_get_count", {}), 4.0);
    // Indices run from 0 to 3 here, so 4 is the first one past the end.
    EXPECT_EQ(Num("tile_get_id", {Val(4.0)}), -1.0);
    Call("tile_delete", {Val(t2)});
    EXPECT_EQ(State(), "t1 0,0 d100; t3 0,0 d200; t4 0,0 d100.5");
    EXPECT_EQ(Num("tile_exists", {Val(t2)}), 0.0);
    EXPECT_EQ(TakeError(), "");
    // A getter on a deleted id answers 0 and reports an error, while tile_exists above answers 0
    // silently.
    EXPECT_EQ(Num("tile_get_x", {Val(t2)}), 0.0);
    EXPECT_NE(TakeError().find("Tile does not exist."), std::string::npos);
    EXPECT_EQ(Num("tile_add", {Val(77.0), Val(0.0), Val(0.0), Val(8.0), Val(8.0), Val(0.0), Val(0.0), Val(0.0)}), -1.0);
    EXPECT_NE(TakeError().find("Background does not exist."), std::string::npos);
    EXPECT_EQ(m_room->m_tileCount, 3);
}

TEST_F(TileBuiltins, IdListsInListOrderAndEmptyWhenNoTileIsAtTheDepth) {
    // Runs before Layout on purpose: with no tiles in the room the answer is undefined, not an
    // empty array.
    EXPECT_EQ(Call("tile_get_ids", {}).raw().Kind(), VALUE_UNDEFINED) << "a room without tiles";
    EXPECT_EQ(Call("tile_get_ids_at_depth", {Val(100.0)}).raw().Kind(), VALUE_UNDEFINED);
    Layout();
    Val all = Call("tile_get_ids", {});
    ASSERT_EQ(RefArray_RowLength(&all.raw(), 0), 4);
    for (int32_t k = 0; k < 4; ++k) EXPECT_EQ(RefArray_ElementForRead(&all.raw(), k)->val, m_ids[k]);
    Val deep = Call("tile_get_ids_at_depth", {Val(100.0)});
    ASSERT_EQ(RefArray_RowLength(&deep.raw(), 0), 2);
    EXPECT_EQ(RefArray_ElementForRead(&deep.raw(), 1)->val, m_ids[1]);
    // The room has tiles now, only none at 55, so the answer is an array without entries.
    Val none = Call("tile_get_ids_at_depth", {Val(55.0)});
    ASSERT_EQ(none.raw().Kind(), VALUE_ARRAY);
    // An empty array may have no row at all, so the row length is read only when a row exists.
    EXPECT_EQ(RefArray_RowCount(&none.raw()) == 0 ? 0 : RefArray_RowLength(&none.raw(), 0), 0);
    EXPECT_EQ(Call("tile_get_ids", {Val(1.0)}).raw().Kind(), VALUE_UNDEFINED);
    EXPECT_NE(TakeError().find("Incorrect argument count"), std::string::npos);
}

}  // namespace
