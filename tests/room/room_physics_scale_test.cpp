// A physics room's pixel-to-metre scale is checked when the room is read: a
// scale that is not a positive number fails the load instead of giving a
// world that divides by it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "assets/asset_tables.h"
#include "gamepack/chunk_writers.h"
#include "gamepack/chunk_writers_rooms.h"
#include "room/room.h"
#include "room/room_table.h"
#include "support/load_helper.h"

namespace {

using namespace gamepack;
using namespace gamepack_test;

TEST(RoomPhysicsScale, PhysicsRoomsNeedAPositiveScale) {
    struct Case {
        bool physics;
        float scale;
        bool ok;
    };
    const Case cases[] = {{true, 0.1f, true}, {true, 0.0f, false}, {true, -0.5f, false},
                          {true, NAN, false}, {true, INFINITY, false}, {false, 0.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        GameData_ResetRegistry();
        Room_RegisterChunkReaders();
        GameFileWriter w;
        GeneralInfo g;
        g.version = 14;
        g.gameName = g.fileName = "rooms";
        WriteGeneral(w, g);
        RoomSource r;
        r.name = "rm_physics";
        r.physics = c.physics;
        r.pixelsToMeters = c.scale;
        WriteRooms(w, {r});
        std::vector<uint8_t> image = w.Finish();
        LoadResult res = LoadImage(image);
        EXPECT_EQ(res.ok, c.ok) << res.error;
        if (!c.ok) {
            EXPECT_NE(res.error.find("scale"), std::string::npos) << res.error;
        }
        Room_FreeAll();
        Assets_ClearTables();
        GameData_Forget();
    }
}

}  // namespace
