// Rooms: a running room built from a ROOM fixture, the depth-ordered active
// list, removal of dead instances with its collision-index threshold, the
// moves between the two lists, placement records added at run time and the
// teardown of a room.
#include <gtest/gtest.h>

#include <cstdarg>
#include <memory>
#include <string>
#include <vector>

#include "base/console.h"
#include "assets/asset_tables.h"
#include "world/instance.h"
#include "gamepack/chunk_writers.h"
#include "gamepack/chunk_writers_objects.h"
#include "gamepack/chunk_writers_rooms.h"
#include "support/load_helper.h"
#include "room/layer_manager.h"
#include "room/room.h"
#include "room/room_table.h"
#include "world/collision_tree.h"
#include "world/instance_pending_lists.h"
#include "world/object_kinds.h"
#include "gamedata/options_chunk.h"
#include "script/vm/code.h"

namespace {

using namespace gamepack;

// Object kinds 0..2 with depths 10, 0, -5.
std::vector<std::optional<ObjectSource>> Kinds() {
    std::vector<std::optional<ObjectSource>> kinds;
    const int32_t depths[] = {10, 0, -5};
    for (int32_t i = 0; i < 3; ++i) {
        ObjectSource o;
        o.name = "obj_" + std::to_string(i);
        o.depth = depths[i];
        kinds.emplace_back(o);
    }
    return kinds;
}

class RoomTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameData_ResetRegistry();
        Object_RegisterChunkReader();
        Room_RegisterChunkReaders();
        PendingObjectChanges.Clear();
        PendingActivations.Clear();
        PendingDepthChanges.Clear();
        g_PendingDeletionCount = 0;
    }
    void TearDown() override {
        delete m_run;
        m_run = nullptr;
        g_RunRoom = nullptr;
        Room_FreeAll();
        Object_ClearAll();
        g_Options.collisionTree = false;
        Collision_DestroyTree();
        GameData_Forget();
    }
    // Loads a file with the three kinds and these rooms.
    void Load(const std::vector<std::optional<RoomSource>>& rooms) {
        GameFileWriter w;
        GeneralInfo g;
        g.version = 14;
        g.gameName = g.fileName = "rooms";
        g.versionNumbers[0] = 1;
        g.lastInstanceId = 100050;
        g.roomOrder = {0};
        WriteGeneral(w, g);
        WriteObjects(w, Kinds(), 14);
        WriteRooms(w, rooms);
        m_image = w.Finish();
        gamepack_test::LoadResult r = gamepack_test::LoadImage(m_image);
        ASSERT_TRUE(r.ok) << r.error;
    }
    // Enters data room `index` as the current room.
    CRoom* Enter(int32_t index) {
        delete m_run;
        m_run = new CRoom();
        g_RunRoom = m_run;
        m_run->CreateFromRoom(Room_Data(index), false, true);
        return m_run;
    }
    static std::vector<int32_t> ActiveIds(const CRoom* room) {
        std::vector<int32_t> ids;
        for (CInstance* i = room->m_pActiveFirst; i != nullptr; i = i->m_pNext()) ids.push_back(i->i_id);
        return ids;
    }
    static std::vector<int32_t> DeactivatedIds(const CRoom* room) {
        std::vector<int32_t> ids;
        for (CInstance* i = room->m_pDeactiveFirst; i != nullptr; i = i->m_pNext()) ids.push_back(i->i_id);
        return ids;
    }
    std::vector<uint8_t> m_image;
    CRoom* m_run = nullptr;
};

RoomInstanceSource Placed(int32_t object, int32_t id, int32_t x = 0, uint32_t colour = 0xFFFFFFFFu) {
    RoomInstanceSource s;
    s.object = object;
    s.id = id;
    s.x = x;
    s.y = 2 * x;
    s.colour = colour;
    return s;
}

TEST_F(RoomTest, RunningRoomFromTheFixture) {
    RoomSource r;
    r.name = "rm_main";
    r.caption = "Main";
    r.width = 320;
    r.speed = 60;
    r.colour = 0x102030;
    r.backgrounds[2].visible = true;
    r.backgrounds[2].hspeed = 3;
    r.views[1].visible = true;
    r.views[1].wview = 200;
    r.instances = {Placed(0, 100001, 5), Placed(-1, 100002), Placed(2, 100003, 7, 0x800000FFu), Placed(1, 100004),
                   Placed(0, 100005), Placed(1, 100004)};
    RoomTileSource t;
    t.x = 4;
    t.depth = 1000;
    t.colour = 0x40FF0000u;
    r.tiles = {t};
    Load({r});
    CRoom* data = Room_Data(0);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->m_pActiveFirst, nullptr);
    CRoom* room = Enter(0);

    // Placeholders make nothing; ids are kept in record order.
    ASSERT_EQ(room->m_createdIdCount, 5);
    EXPECT_EQ(std::vector<int32_t>(room->m_pCreatedIds, room->m_pCreatedIds + 5),
              (std::vector<int32_t>{100001, 100003, 100004, 100005, 100004}));
    // Depth order (-5, 0, 0, 10, 10); equal depths in the order they came.
    EXPECT_EQ(ActiveIds(room), (std::vector<int32_t>{100003, 100004, 100004, 100001, 100005}));
    EXPECT_EQ(room->m_instanceCount, 5);
    CInstance* tinted = InstanceIdMap::Find(100003);
    ASSERT_NE(tinted, nullptr);
    EXPECT_EQ(tinted->i_imageblend, 0xFFu);
    EXPECT_FLOAT_EQ(tinted->i_imagealpha, 128.0f / 255.0f);
    EXPECT_EQ(tinted->i_x(), 7.0f);
    EXPECT_EQ(tinted->i_y(), 14.0f);
    EXPECT_EQ(InstanceIdMap::Find(100001)->i_imagealpha, 1.0f);
    // Every id answers; a doubled id answers the first instance entered.
    for (int32_t id : {100001, 100003, 100004, 100005}) EXPECT_NE(InstanceIdMap::Find(id), nullptr) << id;
    EXPECT_EQ(InstanceIdMap::Find(100004), room->m_pActiveFirst->m_pNext());

    EXPECT_STREQ(room->m_pCaption, "Main");
    EXPECT_EQ(room->m_width, 320);
    EXPECT_EQ(room->m_speed, 60);
    EXPECT_EQ(room->m_colour, 0x102030u);
    EXPECT_EQ(room->m_pBackgrounds[2]->visible, 1);
    EXPECT_EQ(room->m_pBackgrounds[2]->hspeed, 3.0f);
    EXPECT_EQ(room->m_pViews[1]->wview, 200.0f);
    ASSERT_EQ(room->m_tileCount, 1);
    EXPECT_EQ(room->m_pTiles[0].x, 4.0f);
    EXPECT_EQ(room->m_pTiles[0].depth, 1000.0f);
    EXPECT_EQ(room->m_pTiles[0].blend, 0xFF0000u);
    EXPECT_FLOAT_EQ(room->m_pTiles[0].alpha, 64.0f / 255.0f);

    // Entering again (not persistent) makes the same ids again.
    Enter(0);
    EXPECT_EQ(ActiveIds(m_run), (std::vector<int32_t>{100003, 100004, 100004, 100001, 100005}));
    EXPECT_EQ(InstanceIdMap::Count(), 5);
}

TEST_F(RoomTest, EmptyInstanceListMakesNothing) {
    RoomSource r;
    r.name = "rm_empty";
    Load({r});
    EXPECT_EQ(Room_Data(0)->InstanceRecords().m_count, 0);
    EXPECT_EQ(Room_Data(0)->m_hasInstanceRecords, 0);
    CRoom* room = Enter(0);
    EXPECT_EQ(room->m_pActiveFirst, nullptr);
    EXPECT_EQ(room->m_createdIdCount, 0);
}

TEST_F(RoomTest, InsertionByDepth) {
    struct Case {
        std::vector<int32_t> depths;
        std::vector<int32_t> order;  // creation positions from head to tail
    };
    const Case cases[] = {
        {{0, 10, 0}, {0, 2, 1}},
        {{5, 3, -100}, {2, 1, 0}},  // lowest goes to the head
        {{1, 1, 1}, {0, 1, 2}},
        {{7}, {0}},
    };
    for (const Case& c : cases) {
        CRoom room;
        g_RunRoom = &room;
        std::vector<CInstance*> made;
        for (int32_t d : c.depths) made.push_back(room.AddInstanceWithDepth(d, -1, 0, 0));
        std::vector<int32_t> order;
        for (CInstance* i = room.m_pActiveFirst; i != nullptr; i = i->m_pNext()) {
            for (size_t k = 0; k < made.size(); ++k)
                if (made[k] == i) order.push_back(static_cast<int32_t>(k));
        }
        EXPECT_EQ(order, c.order);
        EXPECT_EQ(room.m_instanceCount, static_cast<int32_t>(c.depths.size()));
        // A changed depth alone does not move an instance.
        made[0]->i_depth = -1000;
        EXPECT_EQ(room.m_pActiveLast->m_listDepth, static_cast<float>(c.depths[c.order.back()]));
        g_RunRoom = nullptr;
    }
}

TEST_F(RoomTest, AddInstanceOnMissingLayerMakesNothing) {
    CRoom room;
    g_RunRoom = &room;
    Room_SetLastInstanceId(100100);
    EXPECT_EQ(room.AddInstanceOnLayer(nullptr, -1, 0, 0), nullptr);
    EXPECT_EQ(Room_GetLastInstanceId(), 100100u);
    CLayer* layer = Room_AddLayer(&room, 3, 250, false);
    CInstance* on = room.AddInstanceOnLayer(layer, -1, 0, 0);
    ASSERT_NE(on, nullptr);
    EXPECT_EQ(on->i_id, 100101);
    EXPECT_EQ(on->i_depth, 250.0f);
    EXPECT_EQ(on->m_layerId, 3);
    EXPECT_EQ(InstanceIdMap::Find(100101), on);
    g_RunRoom = nullptr;
}

// 250 marked instances leave the collision index one by one; 251 drop it and
// build it again from the instances that stay. A stray entry that belongs to
// no instance of the room shows which happened.
TEST_F(RoomTest, RemoveDeadInstancesThreshold) {
    for (int32_t marked : {250, 251}) {
        SCOPED_TRACE(marked);
        g_Options.collisionTree = true;
        Collision_ResetTree();
        CRoom room;
        g_RunRoom = &room;
        const int32_t kind = Object_Add();
        CSprite box;
        box.m_width = box.m_height = 10;
        box.m_bboxRight = box.m_bboxBottom = 9;
        Object_Get(kind)->m_spriteIndex = Sprite_AddRecord("box", box);
        std::vector<CInstance*> all;
        for (int32_t i = 0; i < marked + 3; ++i) all.push_back(room.AddInstance(kind, 0, 0));
        auto stray = std::make_unique<CInstance>(1, -1, false, 0.0f, 0.0f);
        g_Collision.tree->Insert(Collision_InstanceRect(stray.get()), stray.get(), 0);
        for (int32_t i = 0; i < marked; ++i) all[i]->i_marked() = 1;
        // A marked instance on the deactivated list stays.
        all[marked]->i_marked() = 1;
        all[marked]->i_deactivated() = 1;
        room.ProcessActivationChanges();
        g_PendingDeletionCount = marked;
        room.RemoveDeadInstances();
        EXPECT_EQ(g_PendingDeletionCount, 0);
        EXPECT_EQ(room.m_instanceCount, 2);
        EXPECT_EQ(room.m_deactiveCount, 1);
        EXPECT_EQ(InstanceIdMap::Count(), 3);
        Collision_UpdateDirtyInstances();
        // One by one: the two live ones, the deactivated one and the stray
        // entry stay; rebuilt: the two live ones only.
        EXPECT_EQ(g_Collision.tree->Count(), marked == 250 ? 4 : 2);
        Collision_DestroyTree();
        room.Clear();
        EXPECT_EQ(InstanceIdMap::Count(), 0);
        g_RunRoom = nullptr;
        stray.reset();
        Object_ClearAll();
        Assets_ClearTables();
    }
}

TEST_F(RoomTest, ActivationChangesMoveBetweenTheLists) {
    CRoom room;
    g_RunRoom = &room;
    const int32_t kind = Object_Add();
    CInstance* a = room.AddInstanceWithDepth(0, kind, 0, 0);
    CInstance* b = room.AddInstanceWithDepth(5, kind, 0, 0);
    CInstance* c = room.AddInstanceWithDepth(9, kind, 0, 0);
    a->SetDeactivated(true);
    c->SetDeactivated(true);
    room.ProcessActivationChanges();
    EXPECT_EQ(ActiveIds(&room), (std::vector<int32_t>{b->i_id}));
    EXPECT_EQ(DeactivatedIds(&room), (std::vector<int32_t>{a->i_id, c->i_id}));
    EXPECT_EQ(Object_Get(kind)->m_instanceCount, 1);
    // A reactivated instance goes where its depth puts it.
    c->SetDeactivated(false);
    room.ProcessActivationChanges();
    EXPECT_EQ(ActiveIds(&room), (std::vector<int32_t>{b->i_id, c->i_id}));
    EXPECT_EQ(DeactivatedIds(&room), (std::vector<int32_t>{a->i_id}));
    // Unlinking changes only the count of the list it was found on, once.
    room.UnlinkInstance(a);
    room.UnlinkInstance(a);
    EXPECT_EQ(room.m_instanceCount, 2);
    EXPECT_EQ(room.m_deactiveCount, 0);
    EXPECT_EQ(room.m_pDeactiveFirst, nullptr);
    InstanceIdMap::Remove(a);
    delete a;
    EXPECT_EQ(room.m_instanceCount, 2);
    // Deleting an instance whose flag has not reached the lists yet.
    b->SetDeactivated(true);
    room.DeleteInstance(b);
    EXPECT_EQ(ActiveIds(&room), (std::vector<int32_t>{c->i_id}));
    EXPECT_EQ(room.m_instanceCount, 1);
    g_RunRoom = nullptr;
}

TEST_F(RoomTest, PlacementRecordsAddedAtRunTime) {
    RoomSource r;
    r.name = "rm";
    r.instances = {Placed(0, 100001)};
    r.instances[0].creationCode = -1;
    Load({r});
    CRoom* data = Room_Data(0);
    Room_SetLastInstanceId(100060);
    EXPECT_EQ(data->AddInstanceRecord(1, 3.9f, -2.7f), 100061);
    EXPECT_EQ(data->AddInstanceRecord(2, 0, 0), 100062);
    data->ClearInstanceRecords();
    ASSERT_EQ(data->InstanceRecords().m_count, 3);
    const RoomInstanceRecord& added = data->InstanceRecords().m_pItems[1];
    EXPECT_EQ(added.x, 3);
    EXPECT_EQ(added.y, -2);
    EXPECT_EQ(added.colour, 0xFFFFFFFFu);
    CRoom* room = Enter(0);
    EXPECT_EQ(ActiveIds(room), (std::vector<int32_t>{100062, 100061, 100001}));
    // Run-time records name no code, whatever the code table's first entry is.
    EXPECT_EQ(InstanceIdMap::Find(100061)->m_pCreationCode, nullptr);
    EXPECT_EQ(InstanceIdMap::Find(100061)->m_pPreCreationCode, nullptr);
    // A room made at run time takes records too.
    const int32_t made = Room_Add();
    EXPECT_EQ(Room_Data(made)->AddInstanceRecord(0, 1, 1), 100063);
}

struct LineCounter : tagIConsole {
    int lines = 0;
    std::string first;
    void Output(const char* format, ...) override {
        char buffer[256];
        va_list args;
        va_start(args, format);
        vsnprintf(buffer, sizeof(buffer), format, args);
        va_end(args);
        if (lines++ == 0) first = buffer;
    }
};

TEST_F(RoomTest, DumpStopsAtAThousandLines) {
    CRoom room;
    g_RunRoom = &room;
    for (int32_t i = 0; i < 1500; ++i) room.AddInstanceWithDepth(i, -1, 0, 0);
    LineCounter counter;
    tagIConsole* saved = g_pDebugConsole;
    g_pDebugConsole = &counter;
    room.DumpActiveList();
    g_pDebugConsole = saved;
    EXPECT_EQ(counter.first, "Dump active list\n");
    EXPECT_EQ(counter.lines, 1001);
    g_RunRoom = nullptr;
}

TEST_F(RoomTest, DuplicateAndAssignCopyTheDescription) {
    RoomSource r;
    r.name = "rm";
    r.width = 111;
    r.instances = {Placed(0, 100001), Placed(1, 100002)};
    Load({r, RoomSource{}});
    const int32_t copy = Room_Duplicate(0);
    CRoom* dup = Room_Data(copy);
    ASSERT_NE(dup, nullptr);
    EXPECT_EQ(dup->m_width, 111);
    EXPECT_EQ(dup->m_ownsData, 1);
    EXPECT_EQ(dup->InstanceRecords().m_count, 2);
    EXPECT_EQ(dup->m_pActiveFirst, nullptr);
    ASSERT_TRUE(Room_Assign(1, 0));
    // Entering the assigned room gives each placed instance once.
    CRoom* room = Enter(1);
    EXPECT_EQ(room->m_instanceCount, 2);
    EXPECT_EQ(InstanceIdMap::Count(), 2);
}

TEST_F(RoomTest, TeardownDeletesEveryInstance) {
    auto* room = new CRoom();
    g_RunRoom = room;
    CInstance* a = room->AddInstance(-1, 0, 0);
    CInstance* b = room->AddInstance(-1, 0, 0);
    b->SetDeactivated(true);
    room->ProcessActivationChanges();
    a->i_persistent = 1;
    PendingObjectChanges.Add(a);
    EXPECT_EQ(InstanceIdMap::Count(), 2);
    delete room;
    EXPECT_EQ(InstanceIdMap::Count(), 0);
    EXPECT_EQ(PendingObjectChanges.m_count, 0);
    EXPECT_EQ(g_RunRoom, nullptr);
}

// A copy of a room with live instances copies them: the active ones by
// depth with their state and ids, the deactivated ones in order.
TEST_F(RoomTest, CopyOfARoomWithLiveInstancesCopiesBothLists) {
    RoomSource r;
    r.name = "rm";
    Load({r});
    auto* source = new CRoom();
    g_RunRoom = source;
    source->CreateFromRoom(Room_Data(0), false, false);
    const int32_t kind = Object_Add();
    CInstance* deep = source->AddInstanceWithDepth(9, kind, 5, 6);
    CInstance* near = source->AddInstanceWithDepth(-3, kind, 7, 8);
    CInstance* off = source->AddInstanceWithDepth(0, kind, 1, 2);
    off->SetDeactivated(true);
    source->ProcessActivationChanges();
    const std::vector<int32_t> active = ActiveIds(source), deactivated = DeactivatedIds(source);
    ASSERT_EQ(active.size(), 2u);

    CRoom copy;
    copy.CreateFromRoom(source, false, false);
    EXPECT_EQ(ActiveIds(&copy), active);
    EXPECT_EQ(DeactivatedIds(&copy), deactivated);
    EXPECT_EQ(copy.m_instanceCount, 2);
    ASSERT_NE(copy.m_pActiveFirst, nullptr);
    EXPECT_NE(copy.m_pActiveFirst, source->m_pActiveFirst) << "copies, not the source's instances";
    for (CInstance* i = copy.m_pActiveFirst; i != nullptr; i = i->m_pNext()) {
        const CInstance* from = i->i_id == deep->i_id ? deep : near;
        EXPECT_EQ(i->i_x(), from->i_x());
        EXPECT_EQ(i->i_depth, from->i_depth);
    }
    ASSERT_NE(copy.m_pDeactiveFirst, nullptr);
    EXPECT_TRUE(copy.m_pDeactiveFirst->i_deactivated());
    EXPECT_EQ(copy.m_pDeactiveFirst->i_y(), 2.0f);
    delete source;
    g_RunRoom = nullptr;
}

}  // namespace
