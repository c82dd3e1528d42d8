// Tilemap built-ins: cells by cell and by room pixel, the index test under
// the masks, resizing, tilemaps without cells, and tile words.
#include <cmath>
#include <cstring>
#include <memory>

#include "assets/background_table.h"
#include "graphics/texture_table.h"
#include "graphics/vertex_batch.h"
#include "graphics/view_area.h"
#include "layer_builtins_fixture.h"
#include "room/tilemap_cell_access.h"

namespace layer_builtins_test {
namespace {

// A tile set of 16 x 8 pixel tiles with indices 0 .. 9, and a tilemap of 4 x 3
// cells at (10, 20) on a layer offset by (100, 50): it covers room x 110 ..
// 174 and y 70 .. 94.
class TilemapBuiltins : public LayerBuiltinsTest {
protected:
    void SetUp() override {
        LayerBuiltinsTest::SetUp();
        Background_ClearTable();
        m_tileset = Background_AddRecord("tiles", 64, 64);
        CBackground* t = Background_Data(m_tileset);
        t->m_tileWidth = 16;
        t->m_tileHeight = 8;
        t->m_tileCount = 10;
        t->m_tileColumns = 4;
        t->m_tileFrameCount = 1;
        m_layer = MakeLayer(1, 0, "Tiles");
        m_layer->m_xoffset = 100;
        m_layer->m_yoffset = 50;
        m_map = Num("layer_tilemap_create", {N(1), N(10), N(20), N(m_tileset), N(4), N(3)});
    }
    void TearDown() override {
        Background_ClearTable();
        LayerBuiltinsTest::TearDown();
    }
    CTilemapElement* Map() {
        return static_cast<CTilemapElement*>(CLayerManager::GetElementFromID(&m_room, static_cast<int32_t>(m_map)));
    }
    int32_t m_tileset = -1;
    CLayer* m_layer = nullptr;
    double m_map = -1;
};

TEST_F(TilemapBuiltins, MadeWithZeroedCellsAndNoName) {
    EXPECT_GE(m_map, 0);
    EXPECT_EQ(Num("tilemap_get_width", {N(m_map)}), 4);
    EXPECT_EQ(Num("tilemap_get_height", {N(m_map)}), 3);
    EXPECT_EQ(Num("tilemap_get_tileset", {N(m_map)}), m_tileset);
    EXPECT_EQ(Num("tilemap_get_tile_width", {N(m_map)}), 16);
    EXPECT_EQ(Num("tilemap_get_tile_height", {N(m_map)}), 8);
    EXPECT_EQ(Num("tilemap_get_x", {N(m_map)}), 10);
    EXPECT_EQ(Num("tilemap_get_mask", {N(m_map)}), 0x7FFFFFFF);
    EXPECT_EQ(Num("tilemap_get_frame", {N(m_map)}), 0);
    EXPECT_EQ(Num("tilemap_get", {N(m_map), N(3), N(2)}), 0);
    EXPECT_EQ(Num("layer_tilemap_exists", {S("tiles"), N(m_map)}), 1);
    EXPECT_EQ(Num("layer_tilemap_get_id", {N(1)}), -1);  // no name
    Map()->m_pName = m_layer->m_pName;                      // as a tile layer from the room data
    EXPECT_EQ(Num("layer_tilemap_get_id", {N(1)}), m_map);
    Map()->m_pName = nullptr;
}

struct CellRow {
    double x, y;      // cell, or room pixel
    double word;      // written
    double written;   // result of the write
    double cellX, cellY;  // cell answered for the pixel (-1: outside)
};

TEST_F(TilemapBuiltins, CellsByCellAndByPixel) {
    const CellRow byCell[] = {
        {0, 0, 3, 1, 0, 0},  {3, 2, 9, 1, 3, 2},  {4, 0, 3, 0, -1, -1}, {0, 3, 3, 0, -1, -1},
        {-1, 0, 3, 0, -1, -1}, {1, 1, 10, 0, -1, -1},   // index 10: outside the set
        {1, 1, 0x70000002, 1, 1, 1},                      // flags are stored with the word
    };
    for (const CellRow& row : byCell) {
        SCOPED_TRACE(row.x * 100 + row.y);
        EXPECT_EQ(Num("tilemap_set", {N(m_map), N(row.word), N(row.x), N(row.y)}), row.written);
        if (row.written == 1) EXPECT_EQ(Num("tilemap_get", {N(m_map), N(row.x), N(row.y)}), row.word);
        else EXPECT_EQ(Num("tilemap_get", {N(m_map), N(row.x), N(row.y)}) == row.word, false);
    }
    EXPECT_EQ(TakeLog(), "tilemap_set() - tile index outside tile set size\n");

    const CellRow byPixel[] = {
        {110, 70, 5, 1, 0, 0},        // top-left corner: the first cell
        {173.9, 93.9, 6, 1, 3, 2},    // just inside the bottom-right corner
        {174, 80, 5, 0, -1, -1},      // the right edge is outside
        {120, 94, 5, 0, -1, -1},      // the bottom edge is outside
        {109.9, 80, 5, 0, -1, -1},
        {126, 78, 7, 1, 1, 1},
        {NAN, 80, 5, 0, -1, -1},
    };
    for (const CellRow& row : byPixel) {
        SCOPED_TRACE(row.x * 1000 + row.y);
        EXPECT_EQ(Num("tilemap_set_at_pixel", {N(m_map), N(row.word), N(row.x), N(row.y)}), row.written);
        EXPECT_EQ(Num("tilemap_get_cell_x_at_pixel", {N(m_map), N(row.x), N(row.y)}), row.cellX);
        EXPECT_EQ(Num("tilemap_get_cell_y_at_pixel", {N(m_map), N(row.x), N(row.y)}), row.cellY);
        EXPECT_EQ(Num("tilemap_get_at_pixel", {N(m_map), N(row.x), N(row.y)}), row.written == 1 ? row.word : -1);
    }
    EXPECT_EQ(Num("tilemap_get", {N(m_map), N(3), N(2)}), 6);
    // The layer moves the tilemap.
    Num("layer_x", {N(1), N(0)});
    EXPECT_EQ(Num("tilemap_get_cell_x_at_pixel", {N(m_map), N(10), N(70)}), 0);
    EXPECT_EQ(TakeLog(), "");
}

TEST_F(TilemapBuiltins, TheIndexTestUsesTheMaskedWord) {
    // Raw index 12 is outside the set; under a mask of 0x7 it is index 4.
    Num("tilemap_set_mask", {N(m_map), N(0x7)});
    EXPECT_EQ(Num("tilemap_set", {N(m_map), N(12), N(0), N(0)}), 1);
    EXPECT_EQ(Num("tilemap_get", {N(m_map), N(0), N(0)}), 12);  // stored in full
    Num("tilemap_set_mask", {N(m_map), N(0x7FFFFFFF)});
    // Raw index 3 with the top bit: in range whatever the global mask.
    EXPECT_EQ(Num("tilemap_set_at_pixel", {N(m_map), N(static_cast<double>(INT32_MIN) + 3), N(110), N(70)}), 1);
    // The global mask narrows too.
    Num("tilemap_set_global_mask", {N(0x3)});
    EXPECT_EQ(Num("tilemap_get_global_mask", {}), 3);
    EXPECT_EQ(Num("tilemap_set", {N(m_map), N(13), N(1), N(0)}), 1);
    Num("tilemap_set_global_mask", {N(0x7FFFFFFF)});
    EXPECT_EQ(Num("tilemap_set", {N(m_map), N(13), N(1), N(0)}), 0);
    // Without a tile set every word is stored; the pixel built-ins need one.
    Num("tilemap_tileset", {N(m_map), N(77)});
    EXPECT_EQ(Num("tilemap_set", {N(m_map), N(500), N(2), N(0)}), 1);
    TakeLog();
    EXPECT_EQ(Num("tilemap_set_at_pixel", {N(m_map), N(1), N(110), N(70)}), 0);
    EXPECT_EQ(TakeLog(), "ERROR!!! :: tilemap_set_at_pixel() - could not find tileset for this map\n\n");
    EXPECT_EQ(Num("tilemap_get_tile_width", {N(m_map)}), -1);
    EXPECT_EQ(TakeLog(), "ERROR!!! :: tilemap_get_tile_width() - could not find tileset for this map\n");
}

TEST_F(TilemapBuiltins, ClearFillsAndResizeKeepsTheOverlap) {
    Num("tilemap_clear", {N(m_map), N(0x10000004)});
    EXPECT_EQ(Num("tilemap_get", {N(m_map), N(3), N(2)}), 0x10000004);
    Num("tilemap_set", {N(m_map), N(2), N(0), N(0)});
    Num("tilemap_set_width", {N(m_map), N(6)});
    EXPECT_EQ(Num("tilemap_get_width", {N(m_map)}), 6);
    EXPECT_EQ(Num("tilemap_get", {N(m_map), N(3), N(2)}), 0x10000004);
    EXPECT_EQ(Num("tilemap_get", {N(m_map), N(5), N(2)}), 0);
    Num("tilemap_set_height", {N(m_map), N(-3)});
    EXPECT_EQ(Num("tilemap_get_height", {N(m_map)}), 1);
    Num("tilemap_set_width", {N(m_map), N(0)});
    EXPECT_EQ(Num("tilemap_get_width", {N(m_map)}), 1);
    EXPECT_EQ(Num("tilemap_get", {N(m_map), N(0), N(0)}), 2);
    EXPECT_EQ(TakeLog(), "");
}

TEST_F(TilemapBuiltins, TilemapsWithoutCellsAndNegativeSizes) {
    const double empty = Num("layer_tilemap_create", {N(1), N(0), N(0), N(m_tileset), N(0), N(5)});
    EXPECT_GE(empty, 0);
    EXPECT_EQ(Num("tilemap_set", {N(empty), N(1), N(0), N(0)}), 0);
    EXPECT_EQ(TakeLog(), "tilemap_set() - tilemap is 0 by 0, not setting anything\n");
    EXPECT_EQ(Num("tilemap_get", {N(empty), N(0), N(0)}), -1);
    EXPECT_EQ(TakeLog(), "ERROR!!! :: tilemap_get() - tilemap element corrupted\n");
    Num("tilemap_clear", {N(empty), N(1)});
    EXPECT_EQ(TakeLog(), "ERROR!!! :: tilemap_clear() - tilemap element corrupted\n");
    Num("tilemap_get_at_pixel", {N(empty), N(0), N(0)});
    EXPECT_EQ(TakeLog(), "ERROR!!! :: tilemap_get_at_pixel() - tilemap element corrupted\n");
    Num("draw_tilemap", {N(empty), N(0), N(0)});
    EXPECT_EQ(TakeLog(), "ERROR!!! :: draw_tilemap() - tilemap element corrupted\n");
    Num("tilemap_set_width", {N(empty), N(2)});
    EXPECT_EQ(Num("tilemap_get_width", {N(empty)}), 2);
    EXPECT_EQ(Num("tilemap_get_height", {N(empty)}), 5);
    EXPECT_EQ(Num("tilemap_set", {N(empty), N(1), N(1), N(4)}), 1);
    // A negative size is refused: nothing is made.
    const int32_t before = static_cast<int32_t>(ElementIds(m_layer).size());
    EXPECT_EQ(Num("layer_tilemap_create", {N(1), N(0), N(0), N(m_tileset), N(-2), N(5)}), -1);
    EXPECT_EQ(TakeLog(), "layer_tilemap_create() - width and height must not be negative\n");
    EXPECT_EQ(static_cast<int32_t>(ElementIds(m_layer).size()), before);
}

TEST_F(TilemapBuiltins, CellsOfTheGameDataAreCopiedBeforeAWrite) {
    uint32_t shared[4] = {1, 2, 3, 4};  // stands for cells inside the loaded file
    CTilemapElement* m = Map();
    uint32_t* own = m->m_pTiles;
    m->m_pTiles = shared;
    m->m_ownsTiles = 0;
    m->m_mapWidth = 2;
    m->m_mapHeight = 2;
    EXPECT_EQ(Num("tilemap_set", {N(m_map), N(9), N(1), N(1)}), 1);
    EXPECT_EQ(shared[3], 4u);
    EXPECT_EQ(Num("tilemap_get", {N(m_map), N(1), N(1)}), 9);
    EXPECT_EQ(Num("tilemap_get", {N(m_map), N(0), N(1)}), 3);
    MemFree(m->m_pTiles);
    m->m_pTiles = shared;
    m->m_ownsTiles = 0;
    Num("tilemap_set_height", {N(m_map), N(3)});
    EXPECT_EQ(shared[0], 1u);
    EXPECT_EQ(Num("tilemap_get", {N(m_map), N(1), N(1)}), 4);
    MemFree(own);
}

TEST_F(TilemapBuiltins, DrawingChecksTheTileSetAndTheIndex) {
    // No mask applies to this test: index 10 is outside, 0x80000003 inside.
    Num("draw_tile", {N(m_tileset), N(10), N(0), N(0), N(0)});
    EXPECT_EQ(TakeLog(), "draw_tile() - tile index outside tile set count\n");
    Num("draw_tile", {N(m_tileset), N(static_cast<double>(INT32_MIN) + 3), N(0), N(0), N(0)});
    Num("draw_tilemap", {N(m_map), N(5), N(5)});
    EXPECT_EQ(TakeLog(), "");
    Map()->m_frame = 2.5f;
    EXPECT_EQ(Num("tilemap_get_frame", {N(m_map)}), 2.5);
    // Pixel built-ins want the tilemap on a layer; the cell built-ins do not.
    CLayerElement* e = Map();
    m_layer->m_elements.Remove(e);
    e->m_pLayer = nullptr;
    EXPECT_EQ(Num("tilemap_get_at_pixel", {N(m_map), N(110), N(70)}), -1);
    EXPECT_EQ(TakeLog(), "tilemap_get_at_pixel() - couldn't find specified tilemap\n");
    EXPECT_EQ(Num("tilemap_set", {N(m_map), N(1), N(0), N(0)}), 1);
    Num("tilemap_clear", {N(m_map), N(5)});
    EXPECT_EQ(Num("tilemap_get", {N(m_map), N(0), N(0)}), 1);
    m_layer->m_elements.AddFirst(e);
    e->m_pLayer = m_layer;
}

// What draw_tilemap and draw_tile put into the batch follows what the
// built-ins wrote: one quad per drawn cell, at the given position, with the
// calling instance's depth as z, turned by the word's bits.
TEST_F(TilemapBuiltins, DrawnQuadsFollowTheCellsWritten) {
    struct Vertex {
        float x, y, z;
        uint32_t colour;
        float u, v;
    };
    std::vector<uint8_t> pixels(64 * 64 * 4, 255);
    const int32_t texture = GR_Texture_CreateFromPixels(64, 64, pixels.data(), static_cast<uint32_t>(pixels.size()));
    static const uint32_t kTable[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    CBackground* t = Background_Data(m_tileset);
    t->m_textureId = texture;
    t->m_pTileData = kTable;
    const std::unique_ptr<CInstance> made(new CInstance(0, -1, false, 0.0f, 0.0f));  // records are pooled
    CInstance& self = *made;
    self.i_depth = -7.0f;
    GR_SetViewCullRect(-1000.0f, -1000.0f, 4000.0f, 4000.0f, 0.0f);  // the view being drawn
    const auto drawn = [&](const char* name, std::initializer_list<RValue> args) {
        ResetVerts();
        Num(name, args, &self);
        std::vector<Vertex> out(static_cast<size_t>(g_VertexBatch.count));
        if (!out.empty()) std::memcpy(out.data(), GR_BatchBuffer(), out.size() * sizeof(Vertex));
        return out;
    };
    EXPECT_TRUE(drawn("draw_tilemap", {N(m_map), N(0), N(0)}).empty());  // all cells empty
    Num("tilemap_set", {N(m_map), N(2), N(1), N(2)});
    std::vector<Vertex> quad = drawn("draw_tilemap", {N(m_map), N(300), N(400)});
    ASSERT_EQ(quad.size(), 6u);
    EXPECT_EQ(quad[0].x, 300.0f + 16.0f);  // column 1 of 16-pixel tiles
    EXPECT_EQ(quad[0].y, 400.0f + 16.0f);  // row 2 of 8-pixel tiles
    EXPECT_EQ(quad[5].x, 300.0f + 32.0f);
    EXPECT_EQ(quad[0].z, -7.0f);
    const float u0 = quad[0].u, u1 = quad[1].u;
    Num("tilemap_set", {N(m_map), N(Num("tile_set_mirror", {N(2), N(1)})), N(1), N(2)});
    quad = drawn("draw_tilemap", {N(m_map), N(300), N(400)});
    ASSERT_EQ(quad.size(), 6u);
    EXPECT_EQ(quad[0].u, u1);  // left and right exchanged
    EXPECT_EQ(quad[1].u, u0);
    // Masked away: nothing drawn, the cell keeps its word.
    Num("tilemap_set_mask", {N(m_map), N(0x7FF80000)});
    EXPECT_TRUE(drawn("draw_tilemap", {N(m_map), N(0), N(0)}).empty());
    EXPECT_EQ(drawn("draw_tile", {N(m_tileset), N(3), N(0), N(5), N(6)}).size(), 6u);
    EXPECT_TRUE(drawn("draw_tile", {N(m_tileset), N(0), N(0), N(5), N(6)}).empty());
    ResetVerts();
    t->m_pTileData = nullptr;
    GR_Texture_Free(texture);
}

struct WordRow {
    const char* name;
    double word, argument, result;
};

class TileWordBuiltins : public LayerBuiltinsTest {};

TEST_F(TileWordBuiltins, TakenApartAndChanged) {
    const WordRow rows[] = {
        {"tile_set_index", 0x10000005, 7, 0x10000007},
        {"tile_set_index", 0, 0x80000, 0x80000},             // spills into the bits above the index
        {"tile_set_flip", 5, 0.5, 5},
        {"tile_set_flip", 5, 0.51, 0x20000005},
        {"tile_set_mirror", 0x10000005, 0, 5},
        {"tile_set_rotate", 5, 1, 0x40000005},
        {"tile_set_rotate", -1, 0, static_cast<double>(static_cast<int32_t>(0xBFFFFFFFu))},  // signed answer
    };
    for (const WordRow& row : rows) EXPECT_EQ(Num(row.name, {N(row.word), N(row.argument)}), row.result) << row.name;
    EXPECT_EQ(Num("tile_set_empty", {N(0x30000005)}), 0x30000000);  // the flags stay
    EXPECT_EQ(Num("tile_get_empty", {N(0x70000000)}), 1);
    EXPECT_EQ(Num("tile_get_index", {N(0x7008000F)}), 0xF);
    EXPECT_EQ(Num("tile_get_flip", {N(0x20000000)}), 1);
    EXPECT_EQ(Num("tile_get_mirror", {N(0x20000000)}), 0);
    EXPECT_EQ(Num("tile_get_rotate", {N(0x40000000)}), 1);
}

}  // namespace
}  // namespace layer_builtins_test
