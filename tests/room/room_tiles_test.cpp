// Legacy tiles: ids from the tile counter, the id lookup and its cache, the
// stable depth sort, and the operations on the tiles of one depth.
#include <gtest/gtest.h>

#include <vector>

#include "room/room.h"
#include "room/room_table.h"

namespace {

class RoomTiles : public ::testing::Test {
protected:
    void SetUp() override {
        m_savedId = Room_GetLastTileId();
        Room_SetLastTileId(10000000);
    }
    void TearDown() override {
        m_room.Clear();
        Room_SetLastTileId(m_savedId);
    }
    int32_t Add(float depth, float x = 0.0f, int32_t w = 16, float xscale = 1.0f) {
        LegacyTile t;
        t.depth = depth;
        t.x = x;
        t.w = w;
        t.h = 16;
        t.xscale = xscale;
        return m_room.AppendTile(t);
    }
    std::vector<float> Depths() const {
        std::vector<float> out;
        for (int32_t k = 0; k < m_room.m_tileCount; ++k) out.push_back(m_room.m_pTiles[k].depth);
        return out;
    }
    CRoom m_room;
    uint32_t m_savedId = 0;
};

TEST_F(RoomTiles, IdsLookupAndDeletion) {
    EXPECT_EQ(Add(10), 0);
    Add(20);
    Add(30);
    EXPECT_EQ(m_room.m_pTiles[2].id, 10000003);
    EXPECT_EQ(m_room.m_tileCapacity, 10);
    EXPECT_EQ(m_room.m_lastTileIndex, 2);
    m_room.DeleteTile(0);
    // Moved down by the deletion: found by the search, and the cache follows.
    EXPECT_EQ(m_room.FindTileIndex(10000003), 1);
    EXPECT_EQ(m_room.m_lastTileIndex, 1);
    EXPECT_EQ(m_room.FindTileIndex(42), -1);
    m_room.DeleteTile(0);
    m_room.DeleteTile(0);
    EXPECT_EQ(m_room.m_pTiles, nullptr);
    EXPECT_EQ(m_room.m_tileCapacity, 0);

    EXPECT_EQ(m_room.AddTile(1, 0, 0, 16, 16, 5, 6, 100, 0xFFFFFFFFu, 1.0f, 1.0f), 10000004);
    EXPECT_EQ(m_room.TileRecords().m_count, 1);
    m_room.ClearTileRecords();
    EXPECT_EQ(m_room.TileRecords().m_count, 0);
}

TEST_F(RoomTiles, SortIsStableAndByDecreasingDepth) {
    Add(10);
    Add(20);
    Add(10);
    const int32_t first = m_room.m_pTiles[0].id, third = m_room.m_pTiles[2].id;
    m_room.SortTilesByDepth();
    EXPECT_EQ(Depths(), (std::vector<float>{20, 10, 10}));
    EXPECT_EQ(m_room.m_pTiles[1].id, first);
    EXPECT_EQ(m_room.m_pTiles[2].id, third);
}

TEST_F(RoomTiles, LayerOperations) {
    // A tile of width 32 at x 100 with x scale -1 covers 68 <= x < 100.
    Add(5, 100.0f, 32, -1.0f);
    EXPECT_EQ(m_room.FindTileInLayer(5, 100.0f, 8.0f), -1);
    EXPECT_EQ(m_room.FindTileInLayer(5, 68.0f, 8.0f), 0);
    // Two equally near tiles: the earlier one.
    Add(7, 0.0f);
    Add(7, 0.0f);
    EXPECT_EQ(m_room.FindTileInLayer(7, 8.0f, 8.0f), 1);
    m_room.HideTileLayer(7);
    EXPECT_FALSE(m_room.m_pTiles[1].visible);
    EXPECT_TRUE(m_room.m_pTiles[0].visible);
    m_room.ShowTileLayer(7);
    EXPECT_TRUE(m_room.m_pTiles[2].visible);
    m_room.ShiftTileLayer(7, 3.0f, 4.0f);
    EXPECT_EQ(m_room.m_pTiles[2].x, 3.0f);
    EXPECT_EQ(m_room.m_pTiles[2].y, 4.0f);
    m_room.DeleteTileLayer(99);
    EXPECT_EQ(m_room.m_tileCount, 3);
    m_room.DeleteTileLayerAt(7, 5.0f, 6.0f);
    EXPECT_EQ(m_room.m_tileCount, 1);
    m_room.SetTileLayerDepth(5, 6);
    EXPECT_EQ(Depths(), (std::vector<float>{6}));
    m_room.DeleteTileLayer(6);
    EXPECT_EQ(m_room.m_tileCount, 0);
    EXPECT_EQ(m_room.m_tileCapacity, 0);
    m_room.ClearTiles();
    EXPECT_EQ(m_room.m_lastTileIndex, -1);
}

}  // namespace
