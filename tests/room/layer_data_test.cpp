// Layers from the ROOM chunk: the four layer types give their elements in the
// documented orders on the room record and in a running room copied from it;
// unknown types keep only the layer; a list that leaves the chunk fails the
// load; the per-step update scrolls layers and animates elements.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "assets/asset_tables.h"
#include "gamedata/general_info.h"
#include "gamepack/chunk_writers.h"
#include "gamepack/chunk_writers_rooms.h"
#include "room/layer_manager.h"
#include "room/layer_runtime.h"
#include "room/room.h"
#include "room/room_table.h"
#include "support/load_helper.h"
#include "world/instance.h"

namespace {

using namespace gamepack;
using namespace gamepack_test;

// Fixture that writes a small game image, loads it, and looks at the room record and at a running
// room copied from it. The image stays a member so that a test can alter its bytes and load it a
// second time.
class LayerData : public ::testing::Test {
protected:
    void SetUp() override {
        GameData_ResetRegistry();
        Room_RegisterChunkReaders();
    }
    // The running room goes first, while the record and asset tables it was filled from still
    // exist. The format flag is global and two of the tests switch it on, so it is put back here
    // for whatever runs next.
    void TearDown() override {
        m_run.Clear();
        Room_FreeAll();
        Assets_ClearTables();
        GameData_Forget();
        g_GeneralInfo.newFormat = false;
    }
    // Writes an image holding the general info and one room with the given layers, then answers
    // the record of room 0. A failed load is reported by EXPECT and does not stop the test, so
    // callers check the result for null before using it.
    CRoom* Load(const std::vector<RoomLayerSource>& layers) {
        RoomSource r;
        r.name = "rm_layers";
        r.entryVersion = 2;
        r.layers = layers;
        GameFileWriter w;
        GeneralInfo g;
        g.version = 14;
        g.gameName = g.fileName = "layers";
        g.versionNumbers[0] = 2;
        WriteGeneral(w, g);
        WriteRooms(w, {r});
        m_image = w.Finish();
        LoadResult res = LoadImage(m_image);
        EXPECT_TRUE(res.ok) << res.error;
        return Room_Data(0);
    }
    // Spells a layer's list from front to back as one letter for the kind and one number, so a
    // single comparison checks kind and order together. Tile 2 gives "T2", instance 100001 gives
    // "I100001", and a kind without its own letter gives "K" and its type number.
    static std::vector<std::string> Order(CLayer* l) {
        std::vector<std::string> out;
        for (CLayerElement* e = l->m_elements.First(); e != nullptr; e = e->m_pNext) {
            if (e->m_type == kLayerElementTile)
                out.push_back("T" + std::to_string(static_cast<CTileElement*>(e)->m_index));
            else if (e->m_type == kLayerElementSprite)
                out.push_back("S" + std::to_string(static_cast<CSpriteElement*>(e)->m_spriteIndex));
            else if (e->m_type == kLayerElementInstance)
                out.push_back("I" + std::to_string(static_cast<CInstanceElement*>(e)->m_instanceID));
            else
                out.push_back("K" + std::to_string(e->m_type));
        }
        return out;
    }

    std::vector<uint8_t> m_image;
    // Target of CopyRoomLayers, kept apart from the record so that both can be compared after the
    // copy.
    CRoom m_run;
};

// An asset layer with two tiles and two sprites, numbered in the order they are written, so that
// any reversal on loading or copying shows in Order().
RoomLayerSource AssetLayer() {
    RoomLayerSource l;
    l.name = "Assets";
    l.id = 12;
    l.type = 3;
    l.depth = 100;
    for (int32_t t : {1, 2}) {
        RoomTileSource tile;
        tile.background = t;
        tile.x = 10 * t;
        // The top byte is the alpha and the low 24 bits are the blend: 0x80 is 128, read back as
        // 128 * 0.003921569, about 0.502, and 0xFF0000 remains as the colour.
        tile.colour = 0x80FF0000u;
        l.tiles.push_back(tile);
    }
    for (int32_t s : {1, 2}) {
        RoomLayerSpriteSource sprite;
        sprite.sprite = s;
        sprite.name = "spr" + std::to_string(s);
        // A frame between two whole numbers shows that the fraction survives loading and copying.
        sprite.frame = 1.5f;
        l.sprites.push_back(sprite);
    }
    return l;
}

TEST_F(LayerData, AssetLayerOrderOnTheRecordAndTheRunningRoom) {
    CRoom* record = Load({AssetLayer()});
    ASSERT_NE(record, nullptr);
    CLayer* l = CLayerManager::GetLayerFromID(record, 12);
    ASSERT_NE(l, nullptr);
    EXPECT_STREQ(l->m_pName, "Assets");
    // The name is not duplicated: the record points at the string inside the loaded game data.
    EXPECT_TRUE(IsPointerInGameData(l->m_pName));
    // Written as T1, T2, S1, S2, the record lists them exactly backwards, as when every element is
    // put in front of those read before it.
    EXPECT_EQ(Order(l), (std::vector<std::string>{"S2", "S1", "T2", "T1"}));

    const int32_t nextId = CLayerManager::NextElementId();
    CLayerManager::CopyRoomLayers(&m_run, record);
    CLayer* c = CLayerManager::GetLayerFromID(&m_run, 12);
    ASSERT_NE(c, nullptr);
    // Copying walks the record and reverses the list once more, which brings back the order of the
    // file.
    EXPECT_EQ(Order(c), (std::vector<std::string>{"T1", "T2", "S1", "S2"}));
    // The copy draws no fresh ids from the counter, so it reads the same before and after.
    EXPECT_EQ(CLayerManager::NextElementId(), nextId);
    // The copies keep the ids of the record's elements.
    for (CLayerElement* e = c->m_elements.First(); e != nullptr; e = e->m_pNext) {
        CLayerElement* original = CLayerManager::GetElementFromID(record, e->m_id);
        ASSERT_NE(original, nullptr);
        EXPECT_EQ(original->m_type, e->m_type);
    }
    // This cast and the one for the last element rely on the order checked above: a tile in front,
    // a sprite at the end.
    auto* tile = static_cast<CTileElement*>(c->m_elements.First());
    EXPECT_EQ(tile->m_x, 10.0f);
    EXPECT_EQ(tile->m_blend, 0xFF0000u);
    EXPECT_FLOAT_EQ(tile->m_alpha, 128 * 0.003921569f);
    EXPECT_TRUE(tile->m_visible);
    auto* sprite = static_cast<CSpriteElement*>(c->m_elements.Last());
    EXPECT_STREQ(sprite->m_pName, "spr2");
    EXPECT_EQ(sprite->m_imageIndex, 1.5f);
}

// One layer of each known type, one of an unknown type and one tile layer without cells go through
// the load, the copy and the room start in turn.
TEST_F(LayerData, EveryLayerTypeAndDepthOrder) {
    RoomLayerSource bg;
    bg.name = "Background";
    bg.id = 3;
    bg.type = 1;
    bg.depth = 500;
    bg.bgSprite = 4;
    bg.bgHtiled = true;
    bg.bgColour = 0xFF00FF00u;
    bg.bgSpeed = 2.0f;
    bg.bgSpeedType = 1;
    RoomLayerSource inst;
    inst.id = 4;
    inst.type = 2;
    inst.depth = 0;
    inst.instances = {100001, 100002};
    RoomLayerSource tiles;
    tiles.name = "Tiles";
    tiles.id = 5;
    tiles.type = 4;
    tiles.depth = 200;
    tiles.tileset = 1;
    tiles.mapWidth = 3;
    tiles.mapHeight = 2;
    tiles.cells = {1, 2, 3, 4, 5, 6};
    RoomLayerSource odd;
    odd.id = 6;
    // No reader knows type 5, so the layer's own fields must survive while its element list stays
    // empty.
    odd.type = 5;
    odd.depth = -10;
    odd.x = 4.0f;
    odd.hspeed = 1.5f;
    odd.visible = false;
    // Shares depth 200 with the layer before it, which tests the order of equal depths, and has
    // zero width, which tests a map without cells.
    RoomLayerSource empty = tiles;
    empty.id = 7;
    empty.mapWidth = 0;
    empty.cells.clear();
    CRoom* record = Load({bg, inst, tiles, odd, empty});
    ASSERT_NE(record, nullptr);
    std::vector<int32_t> ids;
    for (CLayer* l = record->m_Layers.m_pFirst; l != nullptr; l = l->m_pNext) ids.push_back(l->m_id);
    // Layers are sorted by rising depth: -10 is id 6, 0 is id 4, 500 is id 3. Ids 5 and 7 tie at
    // 200 and keep the order of the file.
    EXPECT_EQ(ids, (std::vector<int32_t>{6, 4, 5, 7, 3}));
    // Loading raises the largest known id to at least the highest one read, here 7, so that layers
    // made at run time can be numbered above it.
    EXPECT_GE(CLayerManager::LargestDataLayerId(), 7);

    CLayer* b = CLayerManager::GetLayerFromID(record, 3);
    auto* be = static_cast<CBackgroundElement*>(b->m_elements.First());
    ASSERT_EQ(be->m_type, kLayerElementBackground);
    ASSERT_NE(be->m_pBackground, nullptr);
    EXPECT_EQ(be->m_pBackground->index, 4);
    EXPECT_TRUE(be->m_pBackground->htiled);
    // The alpha byte of 0xFF00FF00 is dropped from the blend, leaving 0x00FF00.
    EXPECT_EQ(be->m_pBackground->blend, 0x00FF00u);
    EXPECT_EQ(be->m_pBackground->xscale, 1.0f);
    // The pointers themselves are compared: the background element borrows its layer's name and
    // has no string of its own.
    EXPECT_EQ(be->m_pName, b->m_pName);

    EXPECT_EQ(Order(CLayerManager::GetLayerFromID(record, 4)), (std::vector<std::string>{"I100002", "I100001"}));
    EXPECT_EQ(CLayerManager::GetInstanceLayerID(record, 100001), 4);

    auto* map = static_cast<CTilemapElement*>(CLayerManager::GetLayerFromID(record, 5)->m_elements.First());
    ASSERT_EQ(map->m_type, kLayerElementTilemap);
    EXPECT_EQ(map->m_mapWidth, 3);
    EXPECT_TRUE(IsPointerInGameData(map->m_pTiles));
    // The 3 by 2 map has six cells, so index 5 is the last one and proves that the whole array is
    // reached.
    EXPECT_EQ(map->m_pTiles[5], 6u);
    CLayer* o = CLayerManager::GetLayerFromID(record, 6);
    EXPECT_TRUE(o->m_elements.Empty());
    EXPECT_EQ(o->m_xoffset, 4.0f);
    EXPECT_EQ(o->m_hspeed, 1.5f);
    EXPECT_FALSE(o->m_visible);

    CLayerManager::CopyRoomLayers(&m_run, record);
    auto* copy = static_cast<CTilemapElement*>(CLayerManager::GetLayerFromID(&m_run, 5)->m_elements.First());
    // The running room gets its own cell array, so changing a tile there leaves the loaded data as
    // it was.
    EXPECT_FALSE(IsPointerInGameData(copy->m_pTiles));
    EXPECT_EQ(copy->m_pTiles[5], 6u);
    auto* none = static_cast<CTilemapElement*>(CLayerManager::GetLayerFromID(&m_run, 7)->m_elements.First());
    // With 0 by 2 cells there is nothing to copy, and the pointer stays null. Code that walks the
    // cells must go by the map size.
    EXPECT_EQ(none->m_pTiles, nullptr);
    EXPECT_EQ(Order(CLayerManager::GetLayerFromID(&m_run, 4)), (std::vector<std::string>{"I100001", "I100002"}));

    // Room start: the listed instances take their elements (a deactivated one
    // goes to the end), an unlisted one goes to a dynamic layer by depth.
    g_GeneralInfo.newFormat = true;
    std::vector<CInstance*> made;
    // The first two ids are listed on layer 4 and the third is on no layer. All three get depth 7,
    // which differs from layer 4's depth of 0.
    for (int32_t id : {100001, 100002, 100003}) {
        auto* i = new CInstance(id, -1, false, 0, 0);
        i->i_depth = 7.0f;
        // The elements hold just an instance id, so the instances have to be in the id map before
        // the runtime is built.
        InstanceIdMap::Add(i);
        made.push_back(i);
    }
    made[0]->i_deactivated() = 1;
    CLayerManager::BuildRoomLayerRuntime(&m_run);
    CLayer* placed = CLayerManager::GetLayerFromID(&m_run, 4);
    // 100001 came first in the copied list, but it is deactivated and so ends up behind 100002.
    EXPECT_EQ(Order(placed), (std::vector<std::string>{"I100002", "I100001"}));
    for (CLayerElement* e = placed->m_elements.First(); e != nullptr; e = e->m_pNext)
        EXPECT_TRUE(e->m_bRuntimeDataInitialised);
    EXPECT_EQ(made[0]->m_layerId, 4);
    EXPECT_EQ(made[0]->i_depth, 7.0f) << "an element's own instance keeps its depth";
    CLayer* dyn = CLayerManager::GetLayerFromID(&m_run, made[2]->m_layerId);
    ASSERT_NE(dyn, nullptr);
    EXPECT_TRUE(dyn->m_dynamic);
    // Instance 100003 had no element in the room data, so its depth of 7 decides the layer, and a
    // dynamic one is made for it.
    EXPECT_EQ(dyn->m_depth, 7);
    // Cleaning takes the instances off their layers and resets their layer ids. It has to run
    // before they are deleted below, as the elements would otherwise still refer to them.
    CLayerManager::CleanRoomLayerRuntime(&m_run);
    EXPECT_FALSE(made[1]->m_onLayer);
    EXPECT_EQ(made[1]->m_layerId, -1);
    // The test owns these instances: each leaves the id map before its memory is freed.
    for (CInstance* i : made) {
        InstanceIdMap::Remove(i);
        delete i;
    }
}

// Loads a well-formed image first, then enlarges one size field in its bytes and loads it again.
TEST_F(LayerData, ALayerListOutsideTheChunkFailsTheLoad) {
    RoomLayerSource big;
    big.id = 1;
    big.type = 4;
    big.mapWidth = 2;
    big.mapHeight = 2;
    big.cells = {1, 2, 3, 4};
    Load({big});
    // The tile layer claims far more cells than the chunk holds.
    const size_t chunk = FindChunk(m_image, "ROOM");
    ASSERT_NE(chunk, 0u);
    bool poked = false;
    // Looks for the width 2, the height 2 and the first cell 1 as consecutive words and stops at
    // the first match. The bound keeps all three reads inside the image.
    for (size_t at = chunk; at + 16 <= m_image.size() && !poked; at += 4) {
        if (ReadLE32(&m_image[at]) == 2 && ReadLE32(&m_image[at + 4]) == 2 && ReadLE32(&m_image[at + 8]) == 1) {
            // 2147483647 by 2 claims 4294967294 cells, which is also more than a signed 32-bit
            // count can hold, so a size check done in 32 bits could be fooled.
            Poke32(m_image, at, 0x7FFFFFFF);
            poked = true;
        }
    }
    ASSERT_TRUE(poked);
    LoadResult res = LoadImage(m_image);
    EXPECT_FALSE(res.ok);
    // The message is checked as well, so that a failure for some other reason does not pass the
    // test.
    EXPECT_NE(res.error.find("layer list"), std::string::npos) << res.error;
}

// Drives Room_UpdateLayers on a layer built by hand, without loading an image.
TEST_F(LayerData, PerStepUpdateScrollsAndAnimates) {
    g_GeneralInfo.newFormat = true;
    CSprite four;
    four.m_frameCount = 4;
    const int32_t sprite = Sprite_AddRecord("spr_four", four);
    CLayer* l = Room_AddLayer(&m_run, 1, 0, false);
    l->m_hspeed = 2.0f;
    l->m_vspeed = -1.0f;
    CSpriteElement* s = CLayerManager::NewSpriteElement();
    s->m_spriteIndex = sprite;
    // With speed type 1 the image speed counts in frames per step; with type 0 it counts in frames
    // per second and is divided by the frame rate, so 15 at 30 fps gives 0.5.
    s->m_speedType = 1;
    CLayerManager::AddElement(&m_run, l, s, true);
    std::vector<float> frames;
    for (int i = 0; i < 5; ++i) {
        // The frame is noted before the update, so five samples show the states after zero to four
        // updates, while the layer is scrolled five times in all.
        frames.push_back(s->m_imageIndex);
        Room_UpdateLayers(&m_run);
    }
    // The fourth update takes the frame from 3 to 4, which equals the frame count and wraps to 0.
    EXPECT_EQ(frames, (std::vector<float>{0, 1, 2, 3, 0}));
    // Five steps of 2 give 10, and five steps of -1 give -5.
    EXPECT_EQ(l->m_xoffset, 10.0f);
    EXPECT_EQ(l->m_yoffset, -5.0f);
    s->m_imageIndex = 0.0f;
    s->m_imageSpeed = -1.0f;
    Room_UpdateLayers(&m_run);
    // 0 - 1 is below zero, so one frame count is added: -1 + 4 = 3.
    EXPECT_EQ(s->m_imageIndex, 3.0f);
    // Wrapped once per step only.
    s->m_imageSpeed = 0.0f;
    s->m_imageIndex = 9.5f;
    Room_UpdateLayers(&m_run);
    // 9.5 - 4 = 5.5, still beyond the last frame; a full modulo would have given 1.5.
    EXPECT_EQ(s->m_imageIndex, 5.5f);
    // A missing sprite never wraps.
    EXPECT_EQ(Layer_AdvanceFrame(7.0f, 1.0f, 1, 60.0f, Room_GetSpriteFrameCount(-5)), 8.0f);
    // Frames per second at 30 fps.
    EXPECT_FLOAT_EQ(Layer_AdvanceFrame(0.0f, 15.0f, 0, 30.0f, 4), 0.5f);

    // A deactivated instance's element stops the walk of its layer.
    auto* i = new CInstance(100050, -1, false, 0, 0);
    i->i_deactivated() = 1;
    InstanceIdMap::Add(i);
    CLayerManager::AddInstanceToLayer(&m_run, l, i);
    CLayerManager::UpdateInstanceActivation(&m_run, i);
    // Deactivated instances are kept at the end of the list, where the sprite would be reached
    // before them. It is unlinked and added last to put it behind the instance.
    l->m_elements.Remove(s);
    l->m_elements.AddLast(s);  // the sprite now follows the deactivated instance
    s->m_imageIndex = 1.0f;
    s->m_imageSpeed = 1.0f;
    Room_UpdateLayers(&m_run);
    EXPECT_EQ(s->m_imageIndex, 1.0f);
    // Active again, the instance no longer stops the walk.
    i->i_deactivated() = 0;
    Room_UpdateLayers(&m_run);
    EXPECT_EQ(s->m_imageIndex, 2.0f);
    // The element has to leave the layer before the instance is freed, since the room outlives
    // this block.
    CLayerManager::RemoveInstance(&m_run, i);
    InstanceIdMap::Remove(i);
    delete i;
}

// Runs one list through a chain of changes and checks after every step that its count and its
// only-instances answer match what is linked.
TEST(LayerElementListTest, CountsItsInstanceElementsThroughEveryChange) {
    // Declared before the elements and therefore destroyed after them. The elements are locals
    // that the list merely links, which is why the list is cleared at the end of the test.
    LayerElementList list;
    CInstanceElement a, b;
    CSpriteElement sprite;
    CTilemapElement tilemap;
    EXPECT_TRUE(list.OnlyInstances());  // empty
    // Each row starts from the state the row before it left, so the order of rows matters. done is
    // what the change answers, and count covers elements of every kind. A refused change, such as
    // linking an element twice, must leave both the count and the only-instances answer as they
    // were.
    const struct {
        const char* step;
        std::function<bool()> change;
        bool done, onlyInstances;
        int32_t count;
    } steps[] = {
        {"instance first", [&] { return list.AddFirst(&a); }, true, true, 1},
        {"sprite last", [&] { return list.AddLast(&sprite); }, true, false, 2},
        {"instance before the sprite", [&] { return list.InsertBefore(&b, &sprite); }, true, false, 3},
        {"linked twice", [&] { return list.AddLast(&a); }, false, false, 3},
        {"sprite out", [&] { return list.Remove(&sprite); }, true, true, 2},
        {"sprite out again", [&] { return list.Remove(&sprite); }, false, true, 2},
        {"tilemap first", [&] { return list.AddFirst(&tilemap); }, true, false, 3},
        {"instance out", [&] { return list.Remove(&a); }, true, false, 2},
        {"tilemap out", [&] { return list.Remove(&tilemap); }, true, true, 1},
        {"emptied", [&] { list.Clear(); return true; }, true, true, 0},
        {"sprite alone", [&] { return list.AddFirst(&sprite); }, true, false, 1},
    };
    for (const auto& s : steps) {
        // The change runs here, once per row; the two checks below look at its result.
        EXPECT_EQ(s.change(), s.done) << s.step;
        EXPECT_EQ(list.OnlyInstances(), s.onlyInstances) << s.step;
        EXPECT_EQ(list.Count(), s.count) << s.step;
    }
    list.Clear();
}

}  // namespace
