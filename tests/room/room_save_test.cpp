// Saved rooms and saved layers: the element order after a load, dynamic
// layers and missing names, the legacy tiles and views of a room piece, and
// pieces cut short or with impossible counts refused without a change.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "gamedata/general_info.h"
#include "room/layer_manager.h"
#include "room/room.h"
#include "room/room_save.h"
#include "script/value/value_serialise.h"
#include "world/instance.h"

namespace {

class RoomSave : public ::testing::Test {
protected:
    void SetUp() override {
        m_savedFormat = g_GeneralInfo.newFormat;
        g_GeneralInfo.newFormat = true;
        CLayerManager::InitPools();
    }
    void TearDown() override {
        m_room.Clear();
        m_loaded.Clear();
        g_GeneralInfo.newFormat = m_savedFormat;
    }
    static std::vector<int32_t> Kinds(CLayer* l) {
        std::vector<int32_t> out;
        for (CLayerElement* e = l->m_elements.First(); e != nullptr; e = e->m_pNext) out.push_back(e->m_type);
        return out;
    }
    static std::vector<uint8_t> Bytes(const MemoryValueBuffer& b) {
        return std::vector<uint8_t>(b.Data(), b.Data() + b.Size());
    }

    CRoom m_room;
    CRoom m_loaded;
    bool m_savedFormat = false;
};

// A layer holding, from the first, a background, a sprite and a tilemap.
CLayer* FillLayer(CRoom* room, int32_t id) {
    CLayer* l = Room_AddLayer(room, id, 40, false);
    CTilemapElement* m = CLayerManager::NewTilemapElement();
    m->m_mapWidth = 2;
    m->m_mapHeight = 2;
    static uint32_t cells[4] = {1, 2, 3, 0x10000004u};
    m->m_pTiles = static_cast<uint32_t*>(MemAlloc(sizeof cells));
    std::memcpy(m->m_pTiles, cells, sizeof cells);
    m->m_ownsTiles = 1;
    CLayerManager::AddElement(room, l, m, false);
    CSpriteElement* s = CLayerManager::NewSpriteElement();
    s->m_spriteIndex = 3;
    s->m_x = 12.5f;
    CLayerManager::AddElement(room, l, s, false);
    CBackgroundElement* b = CLayerManager::NewBackgroundElement();
    b->m_pBackground = static_cast<CLayerBackground*>(MemAllocClear(sizeof(CLayerBackground)));
    *b->m_pBackground = CLayerBackground();
    b->m_pBackground->index = 9;
    CLayerManager::AddElement(room, l, b, false);
    return l;
}

TEST_F(RoomSave, ALayerComesBackWithSpritesThenTilemapsThenBackgrounds) {
    CLayer* l = FillLayer(&m_room, 5);
    EXPECT_EQ(Kinds(l), (std::vector<int32_t>{1, 4, 5}));
    CLayer* dyn = Room_AddLayer(&m_room, 8, 60, true);
    MemoryValueBuffer out;
    Room_WriteLayer(l, &out);
    Room_WriteLayer(dyn, &out);

    MemoryValueBuffer in(out.Data(), out.Size());
    SavedLayer first, second;
    ASSERT_TRUE(Room_ReadLayer(first, &in));
    ASSERT_TRUE(Room_ReadLayer(second, &in));
    EXPECT_EQ(in.Remaining(), 0u);
    CLayer* a = Room_ApplyLayer(&m_loaded, first, true);
    CLayer* b = Room_ApplyLayer(&m_loaded, second, true);
    EXPECT_EQ(Kinds(a), (std::vector<int32_t>{4, 5, 1}));
    auto* map = static_cast<CTilemapElement*>(a->m_elements.First()->m_pNext);
    EXPECT_EQ(map->m_pTiles[3], 0x10000004u);
    EXPECT_TRUE(map->m_bRuntimeDataInitialised);
    // Loaded elements get new ids and are found like any other.
    CLayerElement* sprite = a->m_elements.First();
    EXPECT_EQ(CLayerManager::GetElementFromID(&m_loaded, sprite->m_id), sprite);
    // The dynamic layer keeps its id and kind; its missing name stays missing.
    EXPECT_EQ(b->m_id, 8);
    EXPECT_TRUE(b->m_dynamic);
    EXPECT_EQ(b->m_pName, nullptr);
    // Its id is never given to a layer made later in the run.
    EXPECT_GT(CLayerManager::AddDynamicLayer(&m_loaded, 0)->m_id, 8);
}

TEST_F(RoomSave, RoomPieceRoundTripsTilesViewsAndCaption) {
    m_room.m_width = 800;
    m_room.m_pViews[2]->wview = 640.5f;
    m_room.m_pViews[2]->cameraId = 4;
    m_room.m_tileCapacity = 5;
    m_room.m_pTiles = static_cast<LegacyTile*>(MemAlloc(sizeof(LegacyTile) * 5));
    for (int32_t k = 0; k < 3; ++k) {
        LegacyTile t;
        t.id = 10000 + k;
        t.depth = static_cast<float>(k);
        m_room.m_pTiles[m_room.m_tileCount++] = t;
    }
    FillLayer(&m_room, 5);
    MemoryValueBuffer out;
    m_room.SaveToBuffer(&out);

    MemoryValueBuffer in(out.Data(), out.Size());
    ASSERT_TRUE(m_loaded.LoadFromBuffer(&in, false));
    EXPECT_EQ(m_loaded.m_pCaption, nullptr);
    EXPECT_EQ(m_loaded.m_width, 800);
    EXPECT_EQ(m_loaded.m_pViews[2]->wview, 640.0f);
    EXPECT_EQ(m_loaded.m_pViews[2]->cameraId, 4);
    EXPECT_EQ(m_loaded.m_tileCount, 3);
    EXPECT_EQ(m_loaded.m_tileCapacity, 3);
    EXPECT_EQ(m_loaded.m_lastTileIndex, 2);
    EXPECT_EQ(m_loaded.m_pTiles[2].id, 10002);
    EXPECT_EQ(CLayerManager::GetLayerCount(&m_loaded), 1);

    // Saved again, the loaded room writes what was read (element ids aside).
    MemoryValueBuffer again;
    m_loaded.m_pViews[2]->wview = 640.5f;
    m_loaded.SaveToBuffer(&again);
    EXPECT_EQ(Bytes(again), Bytes(out));
}

TEST_F(RoomSave, CutOrImpossiblePiecesChangeNothing) {
    FillLayer(&m_room, 5);
    auto* i = new CInstance(100900, -1, false, 4.0f, 5.0f);
    m_room.InsertActiveByDepth(i, 0.0f);
    MemoryValueBuffer out;
    m_room.SaveToBuffer(&out);
    const std::vector<uint8_t> whole = Bytes(out);
    for (size_t cut = 0; cut < whole.size(); cut += 3) {
        MemoryValueBuffer in(whole.data(), cut);
        ASSERT_FALSE(m_loaded.LoadFromBuffer(&in, false)) << cut;
        ASSERT_EQ(CLayerManager::GetLayerCount(&m_loaded), 0) << cut;
        ASSERT_EQ(m_loaded.m_pActiveFirst, nullptr) << cut;
    }
    // A tilemap claiming 0x10000 x 0x10000 cells is refused before any allocation.
    CLayer* big = Room_AddLayer(&m_room, 9, 0, false);
    CTilemapElement* m = CLayerManager::NewTilemapElement();
    m->m_mapWidth = 1;
    m->m_mapHeight = 1;
    m->m_pTiles = static_cast<uint32_t*>(MemAllocClear(4));
    m->m_ownsTiles = 1;
    CLayerManager::AddElement(&m_room, big, m, false);
    MemoryValueBuffer one;
    Room_WriteLayer(big, &one);
    std::vector<uint8_t> bytes = Bytes(one);
    // Width and height follow the id, name, 10 header values, the background
    // count, the tilemap count, the tile set, its name and two floats.
    const size_t header = 4 + 2 + 4 * 10 + 4 + 4;
    const size_t widthAt = header + 4 + 2 + 8;
    const int32_t huge = 0x10000;
    std::memcpy(&bytes[widthAt], &huge, 4);
    std::memcpy(&bytes[widthAt + 4], &huge, 4);
    MemoryValueBuffer in(bytes.data(), bytes.size());
    SavedLayer staged;
    EXPECT_FALSE(Room_ReadLayer(staged, &in));
    MemoryValueBuffer again(bytes.data(), bytes.size());
    EXPECT_EQ(CLayerManager::ReadLayer(&m_loaded, &again), nullptr);
    EXPECT_EQ(CLayerManager::GetLayerCount(&m_loaded), 0);
    MemoryValueBuffer good(one.Data(), one.Size());
    CLayer* read = CLayerManager::ReadLayer(&m_loaded, &good);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->m_id, 9);
    m_room.DeleteActiveInstances();
}

}  // namespace
