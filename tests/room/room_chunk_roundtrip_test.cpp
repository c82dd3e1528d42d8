// The ROOM chunk: what the writer writes the room reader reads back, field by
// field; long lists stop at eight slots; offsets and counts that leave the
// chunk are refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/asset_tables.h"
#include "gamepack/chunk_writers.h"
#include "gamepack/chunk_writers_rooms.h"
#include "support/load_helper.h"
#include "room/room.h"
#include "room/room_table.h"

namespace {

using namespace gamepack;
using namespace gamepack_test;

// Each test writes a whole game file in memory, may damage it, and loads it through the registered
// readers. Rooms, asset tables and registry are global, hence the resets around each test.
class RoomChunk : public ::testing::Test {
protected:
    void SetUp() override {
        GameData_ResetRegistry();
        Room_RegisterChunkReaders();
    }
    void TearDown() override {
        Room_FreeAll();
        Assets_ClearTables();
        GameData_Forget();
    }
    // An empty optional takes an index but has no room behind it. The general chunk goes in first
    // and carries the version the rooms are read under.
    std::vector<uint8_t> Write(const std::vector<std::optional<RoomSource>>& rooms, uint8_t version = 14) {
        GameFileWriter w;
        GeneralInfo g;
        g.version = version;
        g.gameName = g.fileName = "rooms";
        g.versionNumbers[0] = 1;
        WriteGeneral(w, g);
        WriteRooms(w, rooms);
        return w.Finish();
    }
    // A member, so that the bytes outlive LoadImage: placement and tile records are built from the
    // game data on first use. Members are destroyed after TearDown, so the rooms are freed first.
    std::vector<uint8_t> m_image;
};

RoomSource Named(const char* name) {
    RoomSource r;
    r.name = name;
    return r;
}

// Neighbouring numeric fields get different values, so two fields read in swapped order fail a
// comparison.
RoomSource Full() {
    RoomSource r;
    r.name = "rm_full";
    r.caption = "Full room";
    r.width = 640;
    r.height = 480;
    r.speed = 45;
    r.persistent = true;
    r.colour = 0x123456;
    r.showColour = false;
    r.viewsEnabled = true;
    r.clearViews = true;
    r.clearDisplay = false;
    r.physics = true;
    // Both gravities have a fraction, so truncation can be told from other conversions: -2.5 gives
    // -2 where rounding down would give -3, and 9.8 gives 9 where rounding to nearest would give
    // 10.
    r.gravityX = -2.5f;
    r.gravityY = 9.8f;
    r.pixelsToMeters = 0.25f;
    RoomBackgroundSource& b = r.backgrounds[1];
    b = {true, true, 0, 12, -7, false, true, 2, -3, true};
    RoomViewSource& v = r.views[7];
    v = {true, 10, 20, 300, 200, 1, 2, 600, 400, 40, 50, 4, 5, 3};
    RoomInstanceSource i;
    i.x = -4;
    i.y = 9;
    i.object = 6;
    i.id = 100077;
    i.scaleX = 2.0f;
    i.scaleY = -1.5f;
    i.colour = 0x7F00FF00u;
    i.angle = 45.0f;
    r.instances = {i};
    RoomTileSource t{1, 2, 3, 4, 5, 6, 7, -100, 10000009, 0.5f, 2.0f, 0xFF0000FFu};
    r.tiles = {t, t};
    return r;
}

TEST_F(RoomChunk, RoundTrip) {
    // Added before the load because the stretched background at index 0 needs its size: 640 / 320
    // across and 480 / 240 down, both 2. Without such a record the load still succeeds, as the
    // version 5 test shows.
    Background_AddRecord("bg", 320, 240);
    m_image = Write({Full(), std::nullopt, Named("rm_plain")});
    LoadResult res = LoadImage(m_image);
    ASSERT_TRUE(res.ok) << res.error;
    // The count covers indices, not rooms: the empty one at 1 is counted, and rm_plain keeps index
    // 2.
    ASSERT_EQ(Room_Count(), 3);
    EXPECT_FALSE(Room_Exists(1));
    EXPECT_STREQ(Room_GetName(0), "rm_full");
    EXPECT_EQ(Room_Find("rm_plain"), 2);

    CRoom* r = Room_Data(0);
    EXPECT_STREQ(r->m_pName, "rm_full");
    EXPECT_STREQ(r->m_pCaption, "Full room");
    EXPECT_EQ(r->m_width, 640);
    EXPECT_EQ(r->m_height, 480);
    EXPECT_EQ(r->m_speed, 45);
    EXPECT_EQ(r->m_persistent, 1);
    EXPECT_EQ(r->m_colour, 0x123456u);
    EXPECT_EQ(r->m_showColour, 0);
    EXPECT_EQ(r->m_enableViews, 1);
    EXPECT_EQ(r->m_clearViews, 1);
    EXPECT_EQ(r->m_clearDisplay, 0);
    EXPECT_EQ(r->m_physics, 1);
    EXPECT_EQ(r->m_gravityX, -2);  // truncated toward zero
    EXPECT_EQ(r->m_gravityY, 9);
    EXPECT_FLOAT_EQ(r->m_pixelsToMeters, 0.25f);

    const RoomBackground* b = r->m_pBackgrounds[1];
    EXPECT_EQ(b->visible, 1);
    EXPECT_EQ(b->foreground, 1);
    EXPECT_EQ(b->index, 0);
    EXPECT_EQ(b->x, 12.0f);
    EXPECT_EQ(b->y, -7.0f);
    EXPECT_EQ(b->htiled, 0);
    EXPECT_EQ(b->vtiled, 1);
    EXPECT_EQ(b->hspeed, 2.0f);
    EXPECT_EQ(b->vspeed, -3.0f);
    EXPECT_EQ(b->xscale, 2.0f);  // stretched: 640 / 320
    EXPECT_EQ(b->yscale, 2.0f);
    EXPECT_EQ(r->m_pBackgrounds[0]->xscale, 1.0f);

    const RoomView* v = r->m_pViews[7];
    EXPECT_EQ(v->visible, 1);
    EXPECT_EQ(v->xview, 10.0f);
    EXPECT_EQ(v->yview, 20.0f);
    EXPECT_EQ(v->wview, 300.0f);
    EXPECT_EQ(v->hview, 200.0f);
    EXPECT_EQ(v->xport, 1);
    EXPECT_EQ(v->yport, 2);
    EXPECT_EQ(v->wport, 600);
    EXPECT_EQ(v->hport, 400);
    EXPECT_EQ(v->hborder, 40);
    EXPECT_EQ(v->vborder, 50);
    EXPECT_EQ(v->hspeed, 4);
    EXPECT_EQ(v->vspeed, 5);
    EXPECT_EQ(v->object, 3);
    EXPECT_EQ(r->m_pViews[0]->wview, 640.0f);

    ASSERT_EQ(r->InstanceRecords().m_count, 1);
    const RoomInstanceRecord& i = r->InstanceRecords().m_pItems[0];
    EXPECT_EQ(i.x, -4);
    EXPECT_EQ(i.y, 9);
    EXPECT_EQ(i.objectIndex, 6);
    EXPECT_EQ(i.id, 100077);
    EXPECT_EQ(i.scaleX, 2.0f);
    EXPECT_EQ(i.scaleY, -1.5f);
    EXPECT_EQ(i.colour, 0x7F00FF00u);
    EXPECT_EQ(i.angle, 45.0f);
    // Code id -1 still takes an entry of the instance code table, naming none.
    EXPECT_GE(i.creationCode, 0);
    // Two ids of -1 still get two different slots, since creation and pre-creation code are
    // reserved separately.
    EXPECT_NE(i.creationCode, i.preCreationCode);

    ASSERT_EQ(r->TileRecords().m_count, 2);
    EXPECT_EQ(r->m_tileCount, 2);
    const RoomTile& t = r->TileRecords().m_pItems[1];
    EXPECT_EQ(t.x, 1);
    EXPECT_EQ(t.y, 2);
    EXPECT_EQ(t.background, 3);
    EXPECT_EQ(t.left, 4);
    EXPECT_EQ(t.top, 5);
    EXPECT_EQ(t.width, 6);
    EXPECT_EQ(t.height, 7);
    EXPECT_EQ(t.depth, -100);
    EXPECT_EQ(t.id, 10000009);
    EXPECT_EQ(t.scaleX, 0.5f);
    EXPECT_EQ(t.scaleY, 2.0f);
    EXPECT_EQ(t.colour, 0xFF0000FFu);

    CRoom* plain = Room_Data(2);
    EXPECT_EQ(plain->m_pCaption, nullptr);
    EXPECT_EQ(plain->m_colour, 0xC0C0C0u);
    EXPECT_EQ(plain->m_clearDisplay, 1);
    EXPECT_EQ(plain->InstanceRecords().m_count, 0);
}

// Full asks for physics and a gravity of 9.8, yet with version 5 both read as zero and the load
// still succeeds.
TEST_F(RoomChunk, OldFormatVersionHasNoPhysics) {
    m_image = Write({Full()}, 5);
    LoadResult res = LoadImage(m_image);
    ASSERT_TRUE(res.ok) << res.error;
    EXPECT_EQ(Room_Data(0)->m_physics, 0);
    EXPECT_EQ(Room_Data(0)->m_gravityY, 0);
}

TEST_F(RoomChunk, LongListsStopAtEightSlots) {
    RoomSource r;
    r.name = "rm_long";
    r.backgrounds.resize(12);
    r.views.resize(12);
    // Entry k carries k, so 7 in slot 7 shows that the list is read from its front, while entries
    // 8 to 11 find no slot and do not fail the load.
    for (size_t k = 0; k < 12; ++k) {
        r.backgrounds[k].x = static_cast<int32_t>(k);
        r.views[k].xview = static_cast<int32_t>(k);
    }
    m_image = Write({r});
    LoadResult res = LoadImage(m_image);
    ASSERT_TRUE(res.ok) << res.error;
    const CRoom* room = Room_Data(0);
    EXPECT_EQ(room->m_pBackgrounds[7]->x, 7.0f);
    EXPECT_EQ(room->m_pViews[7]->xview, 7.0f);
}

// Offsets of the entry (name, list, record) moved out of the chunk, and a
// list count too large for it.
TEST_F(RoomChunk, OffsetsAndCountsOutsideTheChunkAreRefused) {
    struct Case {
        const char* what;
        uint32_t entryWord;  // byte offset in the entry of the list word to follow (0: the entry itself)
        uint32_t listPatch;  // byte offset in that list to overwrite (4: count field follows the offset)
        uint32_t value;
    };
    // Values close to 2^32 also catch sums that wrap: 0xFFFFFFF0 plus a size of 16 is 0 in 32
    // bits, which would pass a plain check against the chunk end. The 0 of the background case
    // becomes 4 below, a place inside the file but in front of the chunk.
    const Case cases[] = {
        {"entry offset", 0, 0, 0xFFFFFF00u},
        {"background list", kRoomRecBackgrounds, 0, 0},
        {"view count", kRoomRecViews, 1, 0x10000000u},
        {"instance record", kRoomRecInstances, 2, 0xFFFFFFF0u},
        {"tile list", kRoomRecTiles, 0, 0xFFFFFFF0u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // SetUp runs once for the whole loop, so the rooms of the previous case are freed here,
        // before the image they may still have records to build from is replaced.
        Room_FreeAll();
        RoomSource r = Full();
        m_image = Write({r});
        const size_t body = FindChunk(m_image, "ROOM");
        // The offset of the first room sits one word into the body. Offsets count from the start
        // of the file, not of the chunk, so they index m_image directly.
        const uint32_t entry = ReadLE32(m_image.data() + body + 4);
        if (c.entryWord == 0) {
            Poke32(m_image, body + 4, c.value);
        } else if (c.listPatch == 0) {
            Poke32(m_image, entry + c.entryWord, c.value == 0 ? 4u : c.value);  // 4: inside the file header
        } else {
            const uint32_t list = ReadLE32(m_image.data() + entry + c.entryWord);
            // listPatch 1: the count; 2: the first record offset.
            Poke32(m_image, list + (c.listPatch == 1 ? 0 : 4), c.value);
        }
        LoadResult res = LoadImage(m_image);
        EXPECT_FALSE(res.ok);
        EXPECT_NE(res.error.find("ROOM"), std::string::npos) << res.error;
    }
}

// A table with names alone still gives rooms with a width of 640 and a speed of 30, and the empty
// entry keeps "c" at index 2.
TEST_F(RoomChunk, NamesOnlyTable) {
    GameFileWriter w;
    GeneralInfo g;
    g.version = 14;
    g.gameName = g.fileName = "names";
    WriteGeneral(w, g);
    WriteRoomTable(w, {std::string("a"), std::nullopt, std::string("c")});
    m_image = w.Finish();
    LoadResult res = LoadImage(m_image);
    ASSERT_TRUE(res.ok) << res.error;
    EXPECT_EQ(Room_Find("c"), 2);
    EXPECT_EQ(Room_Data(0)->m_width, 640);
    EXPECT_EQ(Room_Data(0)->m_speed, 30);
}

}  // namespace

namespace {

// One record offset of a seven-tile list moved to each edge of the chunk, at
// positions checked four at a time and in the tail: a record must fit
// wholly inside the chunk, and one that just fits is accepted.
TEST_F(RoomChunk, EveryRecordOffsetIsCheckedAgainstBothEndsOfTheChunk) {
    RoomSource base = Named("rm_tiles");
    base.tiles.resize(7, RoomTileSource{1, 2, 3, 4, 5, 6, 7, -100, 10000009, 0.5f, 2.0f, 0xFF0000FFu});
    // The values index the at array below, so both must keep the same order.
    enum Edge { kBeforeStart, kAtStart, kLastFit, kPastLastFit };
    struct Case {
        uint32_t record;
        Edge edge;
        bool ok;
    };
    const Case cases[] = {
        {0, kBeforeStart, false}, {3, kPastLastFit, false}, {4, kBeforeStart, false}, {6, kPastLastFit, false},
        {5, kPastLastFit, false}, {0, kAtStart, true},      {6, kLastFit, true},      {2, kLastFit, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "record " << c.record << " edge " << c.edge);
        Room_FreeAll();
        m_image = Write({base});
        const size_t body = FindChunk(m_image, "ROOM");
        const auto start = static_cast<uint32_t>(body);
        // The word in front of the body is its length, so end is one past the last byte of the
        // chunk.
        const uint32_t end = start + ReadLE32(m_image.data() + body - 4);
        const uint32_t entry = ReadLE32(m_image.data() + body + 4);
        const uint32_t list = ReadLE32(m_image.data() + entry + kRoomRecTiles);
        // A record of R bytes at end - R has its last byte at end - 1 and just fits; one byte
        // further it reaches past the chunk. start - 1 is still inside the file, so only a check
        // against the chunk's own start can refuse it.
        const uint32_t at[] = {start - 1, start, end - kRoomTileRecordSize, end - kRoomTileRecordSize + 1};
        // Skips the count word, then four bytes per record: the offset of record 6 is at list +
        // 28. An accepted offset may point at bytes written for something else, so only the load
        // result is checked, not the tile's fields.
        Poke32(m_image, list + 4 + 4 * c.record, at[c.edge]);
        LoadResult res = LoadImage(m_image);
        EXPECT_EQ(res.ok, c.ok) << res.error;
        if (!c.ok) {
            EXPECT_NE(res.error.find("tile list"), std::string::npos) << res.error;
        }
    }
}

}  // namespace
