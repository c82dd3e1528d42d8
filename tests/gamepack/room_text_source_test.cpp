// Room files (rooms/NN_name.room): settings, views and backgrounds reach the
// room; placed instances come first in file order with their creation code,
// then one instance per grid unit row by row (a 32-pixel unit takes one
// instance for its four cells); ids count on from the first id; a bad line is
// an error naming the file and the line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gamepack/json_fields.h"
#include "gamepack/source_room_text.h"

namespace {

namespace fs = std::filesystem;

// Writes small .room files into a temp folder and checks what ReadRoomTextFolder makes of them:
// the room settings, the order and ids of the instances, the code indices, and the errors. The
// number that starts a file name decides the room's index, and object names are looked up in the
// fixture's list, so their position there is the expected object number. Code names go through a
// CodeNames object that adds to the test's own entry list.
class RoomTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("zivuzo_room_text_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    void Write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }

    fs::path dir;
    const std::vector<std::string> objects = {"obj_hero", "obj_ground", "obj_lava", "obj_tool"};
};

TEST_F(RoomTextTest, PlacedInstancesThenGridUnitsRowByRow) {
    // The prefix 01 makes this room 1. The grid is 6 cells of 16 pixels by 2 rows, 96 by 32, so it
    // fills the upper half of the room. "L" is a 32-pixel unit, drawn as two letters on each of
    // two rows.
    Write("01_rm_a.room", R"(# a comment
room rm_a
size 96 64
speed 60
colour #204060
persistent yes
creation 7
view 0 0 0 48 32 0 0 96 64 follow obj_hero 20 10
view 1 -990 0 40 30 5 5 40 30 hidden
background 0 3
background 1 4 -10 10
legend
# obj_ground
L obj_lava 32
grid
##LL..
..LL.#
end
place obj_hero 8 4
place obj_tool 40 4 code 9
)");
    std::vector<gamepack::CodeEntrySource> entries;
    // The code list is empty, yet the file's code numbers 7 and 9 come through unchanged: a number
    // is taken as it is and not looked up.
    const gamepack::CodeNames code(&entries);
    const auto rooms = gamepack::ReadRoomTextFolder(dir.string(), objects, 100001, code);
    ASSERT_EQ(rooms.size(), 2u);
    // No file starts with 00, so slot 0 exists but is empty.
    EXPECT_FALSE(rooms[0].has_value());
    ASSERT_TRUE(rooms[1].has_value());
    const gamepack::RoomSource& r = *rooms[1];
    EXPECT_EQ(r.name, "rm_a");
    EXPECT_EQ(r.width, 96);
    EXPECT_EQ(r.height, 64);
    EXPECT_EQ(r.speed, 60);
    EXPECT_EQ(r.colour, 0x604020u);
    EXPECT_TRUE(r.persistent);
    EXPECT_EQ(r.creationCode, 7);
    EXPECT_TRUE(r.viewsEnabled);
    EXPECT_TRUE(r.views[0].visible);
    EXPECT_EQ(r.views[0].object, 0);
    // After the view's index come its x, y, width and height in the room, then the same four for
    // the port, so 96 is the port's width. The two numbers after the followed object are the
    // borders.
    EXPECT_EQ(r.views[0].wport, 96);
    EXPECT_EQ(r.views[0].hborder, 20);
    EXPECT_FALSE(r.views[1].visible);
    EXPECT_EQ(r.views[1].xview, -990);
    EXPECT_TRUE(r.backgrounds[0].visible);
    EXPECT_EQ(r.backgrounds[0].index, 3);
    EXPECT_EQ(r.backgrounds[0].hspeed, 0);
    // Background 0 gives no speeds and is not tiled; background 1 gives both and is tiled both
    // ways.
    EXPECT_FALSE(r.backgrounds[0].vtiled);
    EXPECT_TRUE(r.backgrounds[1].visible);
    EXPECT_EQ(r.backgrounds[1].index, 4);
    EXPECT_EQ(r.backgrounds[1].hspeed, -10);
    EXPECT_EQ(r.backgrounds[1].vspeed, 10);
    EXPECT_TRUE(r.backgrounds[1].htiled && r.backgrounds[1].vtiled);
    struct Want {
        int32_t object, x, y, id, code;
    };
    // The place lines stand last in the file but take the first two ids. Row 0 then gives "#" at x
    // 0 and 16 and "L" at 32; in row 1 the "LL" belongs to that same unit, leaving "#" in column
    // 5, at 5 * 16 = 80. A code of -1 means none.
    const Want want[] = {{0, 8, 4, 100001, -1},  {3, 40, 4, 100002, 9},  {1, 0, 0, 100003, -1},
                         {1, 16, 0, 100004, -1}, {2, 32, 0, 100005, -1}, {1, 80, 16, 100006, -1}};
    // The sizes must match before the loop indexes both lists.
    ASSERT_EQ(r.instances.size(), std::size(want));
    for (size_t i = 0; i < std::size(want); ++i) {
        EXPECT_EQ(r.instances[i].object, want[i].object) << i;
        EXPECT_EQ(r.instances[i].x, want[i].x) << i;
        EXPECT_EQ(r.instances[i].y, want[i].y) << i;
        EXPECT_EQ(r.instances[i].id, want[i].id) << i;
        EXPECT_EQ(r.instances[i].creationCode, want[i].code) << i;
    }
}

TEST_F(RoomTextTest, CodeByNameIsAddedToTheCodeList) {
    Write("00_rm_b.room", "room rm_b\ncreation lwl_Room_rm_b_Create\nplace obj_hero 0 0 code lwl_RoomCC_rm_b_3_Create\n");
    std::vector<gamepack::CodeEntrySource> entries;
    const gamepack::CodeNames code(&entries);
    const auto rooms = gamepack::ReadRoomTextFolder(dir.string(), objects, 1, code);
    // Names are added in the order the file gives them, so the room's is 0 and the instance's is
    // 1.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "lwl_Room_rm_b_Create");
    EXPECT_EQ(rooms[0]->creationCode, 0);
    EXPECT_EQ(rooms[0]->instances[0].creationCode, 1);
}

TEST_F(RoomTextTest, ErrorsNameTheFileAndLine) {
    struct Case {
        const char* text;
        const char* where;
    };
    const Case cases[] = {
        {"room rm\nsize 10\n", "rooms/00_rm.room:2"},
        {"room rm\ncolour 204060\n", "rooms/00_rm.room:2"},
        {"room rm\nplace obj_nobody 0 0\n", "rooms/00_rm.room:2"},
        {"room rm\nwobble 3\n", "rooms/00_rm.room:2"},
        {"room rm\nbackground 0 3 -1\n", "rooms/00_rm.room:2"},
        {"room rm\nlegend\n# obj_ground\ngrid\n#x\nend\n", "column 2"},
        {"room rm\nlegend\n# obj_ground\ngrid\n##\n", "no \"end\""},
        {"size 10 10\n", "no \"room NAME\""},
    };
    for (const Case& c : cases) {
        // Starts from an empty folder, so the case's file is the only room read.
        fs::remove_all(dir);
        fs::create_directories(dir);
        Write("00_rm.room", c.text);
        try {
            // No code list is given, and none of the cases mentions code, so that cannot be the
            // cause of an error here.
            gamepack::ReadRoomTextFolder(dir.string(), objects, 1, gamepack::CodeNames());
            FAIL() << c.text << " was accepted";
        } catch (const gamepack::SourceError& e) {
            EXPECT_NE(std::string(e.what()).find(c.where), std::string::npos) << e.what();
        }
    }
}

}  // namespace
