// Tilemaps: resizing (cells kept, game-data cells copied), new cell blocks
// (negative sizes refused), the cell under a pixel at the edges, the frame
// advance (no animation without frames or frame time), and the quads
// written into the batch: culled to the view, turned by mirror, flip and
// rotate, nothing for empty cells or indices past the tile count, and the
// global mask.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "assets/background_table.h"
#include "base/memory_manager.h"
#include "graphics/texture_table.h"
#include "graphics/vertex_batch.h"
#include "room/layer_manager.h"
#include "room/room.h"
#include "room/tilemap_draw.h"

namespace {

struct Vertex {
    float x, y, z;
    uint32_t colour;
    float u, v;
};

class TilemapTest : public ::testing::Test {
protected:
    void SetUp() override {
        Background_ClearTable();
        ResetVerts();
        m_savedMask = g_TilemapGlobalMask;
        // A 64 x 16 image of four 16 x 16 tiles; tile index i shows image
        // tile i (index 0 is the empty tile).
        std::vector<uint8_t> pixels(64 * 16 * 4, 255);
        m_texture = GR_Texture_CreateFromPixels(64, 16, pixels.data(), static_cast<uint32_t>(pixels.size()));
        const int32_t index = Background_AddRecord("ts", 64, 16);
        m_set = Background_Data(index);
        m_set->m_textureId = m_texture;
        m_set->m_tileWidth = m_set->m_tileHeight = 16;
        m_set->m_tileColumns = 4;
        m_set->m_tileFrameCount = 1;
        m_set->m_tileCount = 4;
        m_set->m_tileFrameTime = 100000;
        m_set->m_pTileData = kTable;
        m_map.m_tileset = index;
        m_map.m_pLayer = &m_layer;
    }
    void TearDown() override {
        ResetVerts();
        if (m_map.m_ownsTiles) MemFree(m_map.m_pTiles);
        g_TilemapGlobalMask = m_savedMask;
        GR_Texture_Free(m_texture);
        Background_ClearTable();
    }
    void SetCells(int32_t w, int32_t h, std::vector<uint32_t> cells) {
        ASSERT_TRUE(Tilemap_AllocateCells(&m_map, w, h));
        std::memcpy(m_map.m_pTiles, cells.data(), cells.size() * 4);
    }
    // The vertices the draw wrote into the open batch.
    std::vector<Vertex> Drawn(const int32_t rect[4]) {
        ResetVerts();
        Tilemap_Draw(rect, &m_layer, &m_map, 0.0f, 0.0f, 0.0f);
        std::vector<Vertex> out(static_cast<size_t>(g_VertexBatch.count));
        if (!out.empty()) std::memcpy(out.data(), GR_BatchBuffer(), out.size() * sizeof(Vertex));
        return out;
    }

    static constexpr uint32_t kTable[4] = {0, 1, 2, 3};
    int32_t m_texture = -1;
    CBackground* m_set = nullptr;
    CLayer m_layer;
    CTilemapElement m_map;
    uint32_t m_savedMask = 0;
};

const int32_t kWholeView[4] = {-1000, -1000, 1000, 1000};

TEST_F(TilemapTest, ResizeKeepsTheOverlapAndNeverGoesBelowOneCell) {
    SetCells(3, 2, {1, 2, 3, 4, 5, 6});
    m_map.SetSize(2, 3);
    EXPECT_EQ(m_map.m_mapWidth, 2);
    EXPECT_EQ(m_map.m_mapHeight, 3);
    EXPECT_EQ(std::vector<uint32_t>(m_map.m_pTiles, m_map.m_pTiles + 6), (std::vector<uint32_t>{1, 2, 4, 5, 0, 0}));
    m_map.SetSize(0, -4);
    EXPECT_EQ(m_map.m_mapWidth, 1);
    EXPECT_EQ(m_map.m_mapHeight, 1);
    EXPECT_EQ(m_map.m_pTiles[0], 1u);
}

TEST_F(TilemapTest, NegativeSizesAreRefusedAtCreation) {
    SetCells(2, 1, {7, 8});
    for (auto [w, h] : {std::pair{-1, 4}, std::pair{4, -1}}) {
        EXPECT_FALSE(Tilemap_AllocateCells(&m_map, w, h));
        EXPECT_EQ(m_map.m_mapWidth, 2);
        EXPECT_EQ(m_map.m_pTiles[1], 8u);
    }
    EXPECT_TRUE(Tilemap_AllocateCells(&m_map, 0, 0));
    EXPECT_EQ(m_map.m_pTiles, nullptr);
    EXPECT_TRUE(Drawn(kWholeView).empty());
}

TEST_F(TilemapTest, CellFromPixelAtTheEdges) {
    SetCells(4, 2, std::vector<uint32_t>(8, 1));
    m_layer.m_xoffset = 100.0f;
    m_map.m_x = 10.0f;
    struct Case {
        float x, y;
        bool inside;
        int32_t cx, cy;
    } cases[] = {
        {110.0f, 0.0f, true, 0, 0},      // left and top edges: column and row 0
        {126.0f, 31.9f, true, 1, 1},
        {174.0f, 5.0f, false, 0, 0},     // rx = width x tile width: outside
        {140.0f, 32.0f, false, 0, 0},    // the bottom edge
        {109.9f, 5.0f, false, 0, 0},
        {std::nanf(""), 5.0f, false, 0, 0},
    };
    for (const Case& c : cases) {
        int32_t cx = -9, cy = -9;
        EXPECT_EQ(Tilemap_CellAtPixel(&m_map, c.x, c.y, &cx, &cy), c.inside) << c.x << "," << c.y;
        if (!c.inside) continue;
        EXPECT_EQ(cx, c.cx);
        EXPECT_EQ(cy, c.cy);
    }
    CTilemapElement loose;
    loose.m_tileset = m_map.m_tileset;
    int32_t cx, cy;
    EXPECT_FALSE(Tilemap_CellAtPixel(&loose, 0.0f, 0.0f, &cx, &cy));   // on no layer
}

TEST_F(TilemapTest, FramesAdvanceOnlyWithFramesAndFrameTime) {
    m_set->m_tileFrameCount = 4;
    // 0.1 s frames at 20 steps a second: half a frame per step.
    EXPECT_FLOAT_EQ(Tilemap_NextFrame(0.0f, m_set, 20.0), 0.5f);
    EXPECT_FLOAT_EQ(Tilemap_NextFrame(3.75f, m_set, 20.0), 0.25f);
    m_set->m_tileFrameTime = 0;
    EXPECT_FLOAT_EQ(Tilemap_NextFrame(1.0f, m_set, 20.0), 1.0f);
    m_set->m_tileFrameTime = 100000;
    m_set->m_tileFrameCount = 0;
    EXPECT_FLOAT_EQ(Tilemap_NextFrame(1.0f, m_set, 20.0), 1.0f);
    EXPECT_FLOAT_EQ(Tilemap_NextFrame(1.0f, nullptr, 20.0), 1.0f);
    // A tile set without columns draws nothing.
    m_set->m_tileFrameCount = 1;
    m_set->m_tileColumns = 0;
    SetCells(1, 1, {1});
    EXPECT_TRUE(Drawn(kWholeView).empty());
}

TEST_F(TilemapTest, QuadsAreTurnedByTheFlagBits) {
    // Image tile 1 spans u 0.25 .. 0.5 and v 0 .. 1.
    SetCells(4, 1, {1, 1 | kTileMirror, 1 | kTileFlip, 1 | kTileRotate});
    const std::vector<Vertex> v = Drawn(kWholeView);
    ASSERT_EQ(v.size(), 24u);
    struct Corner {
        float u, v;
    };
    // Top-left and bottom-right corners of each quad (vertices 0 and 5).
    const Corner expected[4][2] = {{{0.25f, 0}, {0.5f, 1}}, {{0.5f, 0}, {0.25f, 1}}, {{0.25f, 1}, {0.5f, 0}},
                                   {{0.25f, 1}, {0.5f, 0}}};
    for (int q = 0; q < 4; ++q) {
        EXPECT_FLOAT_EQ(v[q * 6].x, 16.0f * q);
        EXPECT_FLOAT_EQ(v[q * 6 + 5].x, 16.0f * q + 16.0f);
        EXPECT_FLOAT_EQ(v[q * 6].u, expected[q][0].u) << q;
        EXPECT_FLOAT_EQ(v[q * 6].v, expected[q][0].v) << q;
        EXPECT_FLOAT_EQ(v[q * 6 + 5].u, expected[q][1].u) << q;
        EXPECT_FLOAT_EQ(v[q * 6 + 5].v, expected[q][1].v) << q;
    }
    // Rotated: top-right shows the image's top-left.
    EXPECT_FLOAT_EQ(v[18 + 1].u, 0.25f);
    EXPECT_FLOAT_EQ(v[18 + 1].v, 0.0f);
}

TEST_F(TilemapTest, EmptyCellsIndicesPastTheCountAndTheMaskDrawNothingOrUnturned) {
    SetCells(5, 1, {0 | kTileMirror, 4, 0x7FFFF, 2, 3});
    EXPECT_EQ(Drawn(kWholeView).size(), 12u);   // only tiles 2 and 3
    SetCells(1, 1, {1 | kTileMirror});
    g_TilemapGlobalMask = kTileIndexMask;
    const std::vector<Vertex> v = Drawn(kWholeView);
    ASSERT_EQ(v.size(), 6u);
    EXPECT_FLOAT_EQ(v[0].u, 0.25f);              // drawn unturned
    EXPECT_EQ(m_map.m_pTiles[0], 1u | kTileMirror);   // the cell keeps its bits
}

TEST_F(TilemapTest, OnlyCellsInsideTheViewAreVisited) {
    SetCells(10, 10, std::vector<uint32_t>(100, 1));
    m_layer.m_xoffset = 8.0f;
    // Columns 2 .. 4 and rows 1 .. 2 are visited.
    const int32_t rect[4] = {50, 20, 80, 40};
    const std::vector<Vertex> v = Drawn(rect);
    EXPECT_EQ(v.size(), 6u * 3u * 2u);
    EXPECT_FLOAT_EQ(v[0].x, 8.0f + 32.0f);
    EXPECT_FLOAT_EQ(v[0].y, 16.0f);
}

}  // namespace

namespace {

// Offsets the game can write (layer_x, tilemap_x) far past any view, or NaN:
// nothing is drawn from a NaN position, a far one is culled like any other.
TEST_F(TilemapTest, NaNAndFarOffsetsDrawNothingAndDoNotOverflow) {
    SetCells(2, 2, {1, 2, 3, 1});
    ASSERT_EQ(Drawn(kWholeView).size(), 24u);
    const float nan = std::nanf("");
    const struct {
        float layerX, layerY, frame;
        size_t vertices;
    } cases[] = {{nan, 0.0f, 0.0f, 0},    {0.0f, nan, 0.0f, 0},      {1e30f, 0.0f, 0.0f, 0},
                 {-1e30f, -1e30f, 0.0f, 0}, {3e9f, -3e9f, 0.0f, 0},  {0.0f, 0.0f, nan, 24},
                 {0.0f, 0.0f, 1e30f, 24},   {-990.0f, 0.0f, 0.0f, 24}};
    for (const auto& c : cases) {
        m_layer.m_xoffset = c.layerX;
        m_layer.m_yoffset = c.layerY;
        m_map.m_frame = c.frame;
        EXPECT_EQ(Drawn(kWholeView).size(), c.vertices) << c.layerX << "," << c.layerY << "," << c.frame;
    }
}

}  // namespace
