// A data room's placement and tile records are built from the game data on
// first use: built in any order they equal what the file holds, and their
// code slots keep the numbers that loading them at once gave (file order).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamepack/chunk_writers.h"
#include "gamepack/chunk_writers_rooms.h"
#include "support/load_helper.h"
#include "room/room.h"
#include "room/room_table.h"
#include "script/vm/code.h"

namespace {

using namespace gamepack;
using namespace gamepack_test;

// Two rooms with creation code and placements naming codes (and none), then
// a room without records.
std::vector<std::optional<RoomSource>> Rooms() {
    std::vector<std::optional<RoomSource>> rooms;
    for (int32_t r = 0; r < 2; ++r) {
        // The reference holds only until the next emplace_back, which may move the elements, so it
        // is not used beyond this pass of the loop.
        RoomSource& room = rooms.emplace_back().emplace();
        room.name = "rm_" + std::to_string(r);
        room.creationCode = 10 + r;
        for (int32_t i = 0; i < 3; ++i) {
            RoomInstanceSource p;
            p.x = 10 * r + i;
            p.y = -i;
            p.object = i == 1 ? -1 : r + i;
            p.id = 100000 + 10 * r + i;
            // Placement 0 has both codes, 1 only creation code and 2 neither. The ids differ
            // between the rooms: 100, 101 and 300 in room 0, 200, 201 and 301 in room 1.
            p.creationCode = i == 2 ? -1 : 100 * (r + 1) + i;
            p.preCreationCode = i == 0 ? 300 + r : -1;
            p.scaleX = 1.5f + static_cast<float>(i);
            p.scaleY = -2.0f;
            p.colour = 0x80000000u | static_cast<uint32_t>(r * 16 + i);
            p.angle = 30.0f * static_cast<float>(i);
            room.instances.push_back(p);
        }
        for (int32_t t = 0; t < 2; ++t)
            room.tiles.push_back({t, r, 3, 4, 5, 6, 7, -100 * t, 10000000 + 10 * r + t, 0.5f, 2.0f, 0xFF0000FFu});
    }
    rooms.emplace_back().emplace().name = "rm_empty";
    return rooms;
}

class RoomRecordsOnFirstUse : public ::testing::Test {
protected:
    void SetUp() override {
        Code_DeleteAll();
        GameData_ResetRegistry();
        Room_RegisterChunkReaders();
        m_sources = Rooms();
        GameFileWriter w;
        GeneralInfo g;
        g.version = 14;
        g.gameName = g.fileName = "lazy";
        g.versionNumbers[0] = 1;
        WriteGeneral(w, g);
        WriteRooms(w, m_sources);
        m_image = w.Finish();
        // Taken before the load, which reserves slots from here on; the expected slot numbers are
        // counted from it.
        m_firstSlot = Code_Count();
        LoadResult res = LoadImage(m_image);
        ASSERT_TRUE(res.ok) << res.error;
    }
    void TearDown() override {
        Room_FreeAll();
        Code_DeleteAll();
        GameData_Forget();
    }

    // The slot of each code in file order: room creation code, then per
    // placement its creation code and its pre-creation code.
    int32_t RoomCodeSlot(int32_t r) const { return m_firstSlot + 7 * r; }
    // A room with records takes seven slots, one for itself and two for each of its three
    // placements, ids of -1 included. For room 1, placement 1, the creation code is at m_firstSlot
    // + 7 + 1 + 2, so 10 further on, and the pre-creation code at 11. Another number of placements
    // in Rooms would change the 7 here and the 14 in the tests.
    int32_t PlacementSlot(int32_t r, int32_t i, bool pre) const { return RoomCodeSlot(r) + 1 + 2 * i + (pre ? 1 : 0); }

    // Reading the records builds them if they are pending. r picks the source to compare with and
    // the slots to expect, so room may also be a duplicate of room r.
    void ExpectRecordsOfFile(CRoom* room, int32_t r) {
        SCOPED_TRACE("room " + std::to_string(r));
        const RoomSource& src = *m_sources[static_cast<size_t>(r)];
        // This call does the building, so it has to come before the RecordsPending check.
        const RoomRecordList<RoomInstanceRecord>& placed = room->InstanceRecords();
        EXPECT_FALSE(room->RecordsPending());
        ASSERT_EQ(placed.m_count, 3);
        for (int32_t i = 0; i < 3; ++i) {
            const RoomInstanceSource& p = src.instances[static_cast<size_t>(i)];
            const RoomInstanceRecord& rec = placed.m_pItems[i];
            EXPECT_EQ(rec.x, p.x);
            EXPECT_EQ(rec.y, p.y);
            EXPECT_EQ(rec.objectIndex, p.object);
            EXPECT_EQ(rec.id, p.id);
            EXPECT_EQ(rec.scaleX, p.scaleX);
            EXPECT_EQ(rec.scaleY, p.scaleY);
            EXPECT_EQ(rec.colour, p.colour);
            EXPECT_EQ(rec.angle, p.angle);
            EXPECT_EQ(rec.creationCode, PlacementSlot(r, i, false));
            EXPECT_EQ(rec.preCreationCode, PlacementSlot(r, i, true));
            const CCode* made = Code_GetByIndex(rec.creationCode);
            const CCode* pre = Code_GetByIndex(rec.preCreationCode);
            // A slot reserved for id -1 holds no code and reads as null, which is turned back into
            // -1 for the comparison: both slots of placement 2 exist yet give null.
            EXPECT_EQ(made != nullptr ? made->m_index : -1, p.creationCode);
            EXPECT_EQ(pre != nullptr ? pre->m_index : -1, p.preCreationCode);
        }
        const RoomRecordList<RoomTile>& tiles = room->TileRecords();
        ASSERT_EQ(tiles.m_count, 2);
        for (int32_t t = 0; t < 2; ++t) {
            const RoomTileSource& s = src.tiles[static_cast<size_t>(t)];
            const RoomTile& tile = tiles.m_pItems[t];
            EXPECT_EQ(tile.x, s.x);
            EXPECT_EQ(tile.y, s.y);
            EXPECT_EQ(tile.background, s.background);
            EXPECT_EQ(tile.depth, s.depth);
            EXPECT_EQ(tile.id, s.id);
            EXPECT_EQ(tile.scaleX, s.scaleX);
            EXPECT_EQ(tile.colour, s.colour);
        }
    }

    std::vector<std::optional<RoomSource>> m_sources;
    // Must stay for the whole test, since rooms are built after SetUp has returned.
    std::vector<uint8_t> m_image;
    int32_t m_firstSlot = 0;
};

// Room 1 is built before room 0, so slots numbered at build time instead of at load would come out
// in the wrong order.
TEST_F(RoomRecordsOnFirstUse, RoomsBuiltInReverseOrderKeepTheirRecordsAndCodeSlots) {
    // Every slot is taken at load: the rooms' own creation code is made then.
    EXPECT_EQ(Code_Count(), m_firstSlot + 14);
    for (int32_t r = 0; r < 2; ++r) {
        EXPECT_TRUE(Room_Data(r)->RecordsPending());
        const CCode* code = Room_Data(r)->m_pCreationCode;
        ASSERT_NE(code, nullptr);
        EXPECT_EQ(code->m_index, 10 + r);
        EXPECT_EQ(code, Code_GetByIndex(RoomCodeSlot(r)));
        // The tile count is known from the load, and reading it does not build the room: room 0 is
        // still pending further down.
        EXPECT_EQ(Room_Data(r)->m_tileCount, 2);
    }
    ExpectRecordsOfFile(Room_Data(1), 1);
    EXPECT_TRUE(Room_Data(0)->RecordsPending());
    ExpectRecordsOfFile(Room_Data(0), 0);
    EXPECT_EQ(Code_Count(), m_firstSlot + 14);
    EXPECT_EQ(Room_Data(2)->InstanceRecords().m_count, 0);
    EXPECT_EQ(Room_Data(2)->TileRecords().m_count, 0);
    EXPECT_EQ(Code_Count(), m_firstSlot + 14);
}

TEST_F(RoomRecordsOnFirstUse, ReadingAPlacementCodeSlotBuildsItsRoom) {
    // Looking up a reserved slot builds the whole room that owns it. The code id is 100 * (1 + 1)
    // + 1 = 201.
    const CCode* code = Code_GetByIndex(PlacementSlot(1, 1, false));
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(code->m_index, 201);
    EXPECT_FALSE(Room_Data(1)->RecordsPending());
    EXPECT_TRUE(Room_Data(0)->RecordsPending());
    ExpectRecordsOfFile(Room_Data(1), 1);

    // A walk of the code list sees the other room's code objects too.
    Code_FillReserved();
    EXPECT_FALSE(Room_Data(0)->RecordsPending());
    bool listed = false;
    // Following m_pNext builds nothing by itself, so the reserved slots are filled first. 300 is
    // the pre-creation code of placement 0 in room 0, which was still pending until then.
    for (const CCode* c = g_pCodeList; c != nullptr; c = c->m_pNext) listed |= c->m_index == 300;
    EXPECT_TRUE(listed);
}

TEST_F(RoomRecordsOnFirstUse, DuplicatingARoomNotYetBuiltCopiesItsRecords) {
    const int32_t copy = Room_Duplicate(0);
    ASSERT_GE(copy, 0);
    // The copy is held to the slots of room 0, so both rooms share code slots while each has its
    // own record array.
    ExpectRecordsOfFile(Room_Data(copy), 0);
    ExpectRecordsOfFile(Room_Data(0), 0);
    EXPECT_EQ(Room_Data(copy)->InstanceRecords().m_pItems == Room_Data(0)->InstanceRecords().m_pItems, false);
    // Run-time edits go to the built records.
    const int32_t id = Room_Data(1)->AddInstanceRecord(2, 5.0f, 6.0f);
    // Room 1 was still pending when the record was added, so its three file records had to be
    // built first; the new one lands behind them at index 3.
    ASSERT_EQ(Room_Data(1)->InstanceRecords().m_count, 4);
    EXPECT_EQ(Room_Data(1)->InstanceRecords().m_pItems[3].id, id);
    EXPECT_EQ(Room_Data(1)->InstanceRecords().m_pItems[0].id, 100010);
}

TEST_F(RoomRecordsOnFirstUse, RoomsNeverBuiltAreFreedAndLeaveTheirSlotsEmpty) {
    ExpectRecordsOfFile(Room_Data(0), 0);
    Room_FreeAll();  // room 1 was never built
    // The slots of room 1 can no longer be built and read as null, while the code objects already
    // made for room 0 outlive their room. Filling the reserved slots afterwards has to cope with
    // the missing room.
    EXPECT_EQ(Code_GetByIndex(PlacementSlot(1, 0, false)), nullptr);
    EXPECT_NE(Code_GetByIndex(PlacementSlot(0, 0, false)), nullptr);
    Code_FillReserved();
    Code_DeleteAll();
    EXPECT_EQ(Code_Count(), 0);
}

}  // namespace
