// Backgrounds and tile sets of a source folder: backgrounds.json packed into
// TPAG, TXTR and BGND beside the sprites, loaded back; mistakes name the field.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "assets/asset_tables.h"
#include "gamepack/source_folder.h"
#include "gamepack/texture_pages.h"
#include "graphics/texture_page_entry.h"
#include "support/load_helper.h"

namespace {

using namespace gamepack_test;
namespace fs = std::filesystem;

// Packs small source folders into a game file, loads the bytes back and compares the resulting
// asset tables with the JSON that went in. A test writes its JSON next to the ground.png that
// SetUp made, Pack turns the folder into a byte vector, and LoadImage fills the global tables that
// the checks read. Chunk readers must be registered before LoadImage runs, so the room test adds
// the room readers itself. The tables outlive a fixture object, so TearDown clears them along with
// the directory.
class BackgroundSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running side by side apart; tests in one process
        // share the path, so it is emptied before use.
        dir = fs::temp_directory_path() / ("gamepack_backgrounds_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        Sprite_RegisterChunkReader();
        Background_RegisterChunkReader();
        // Opaque white, 36 * 20 * 4 = 2880 bytes. The sides differ so that a swapped width and
        // height would show in the size and scale checks.
        WritePng("ground.png", gamepack::RgbaImage{36, 20, std::vector<uint8_t>(36 * 20 * 4, 255)});
    }
    void TearDown() override {
        Assets_ClearTables();
        fs::remove_all(dir);
    }
    void Write(const std::map<std::string, std::string>& files) {
        // Opening the stream truncates an old file, and the temporary closes at the end of the
        // statement, so the text is on disk before Pack reads it. Files not in the map stay as
        // they were.
        for (const auto& [name, text] : files) std::ofstream(dir / name) << text;
    }
    void WritePng(const std::string& name, const gamepack::RgbaImage& image) {
        const gamepack::Bytes png = gamepack::EncodePng(image);
        std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                          static_cast<std::streamsize>(png.size()));
    }
    std::vector<uint8_t> Pack(std::string& error) {
        const std::string out = (dir / "game.ios").string();
        // A failed pack gives an empty vector with the reason left in error, so callers test for
        // emptiness first.
        if (!gamepack::PackFolder(dir.string(), out, error)) return {};
        std::ifstream in(out, std::ios::binary);
        return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    fs::path dir;
};

const char* kGeneral = R"({"name": "backgrounds", "version": [2, 0, 0, 0]})";

TEST_F(BackgroundSourceTest, TileSetsAndPlainBackgroundsLoadBack) {
    // The sprite and both backgrounds use the same PNG, which lets the page entry check below mean
    // something. The null holds index 1 open, so bg_plain lands at 2. The tile set has 2 tiles of
    // 2 frames, hence four numbers in "tiles".
    Write({{"general.json", kGeneral},
           {"sprites.json", R"({"sprites": [{"name": "spr_a", "strip": "ground.png"}]})"},
           {"backgrounds.json", R"({"backgrounds": [
               {"name": "ts_ground", "image": "ground.png", "tile_width": 16, "tile_height": 8, "border_x": 1,
                "border_y": 1, "columns": 2, "frames": 2, "count": 2, "frame_time": 500000, "tiles": [0, 1, 3, 2]},
               null,
               {"name": "bg_plain", "image": "ground.png", "version": 1, "preload": true}]})"}});
    std::string error;
    std::vector<uint8_t> image = Pack(error);
    ASSERT_FALSE(image.empty()) << error;
    LoadResult r = LoadImage(image);
    ASSERT_TRUE(r.ok) << r.error;
    // The null slot counts too: two backgrounds and one gap.
    ASSERT_EQ(Background_Count(), 3);
    const CBackground* ts = Background_Data(Background_Find("ts_ground"));
    ASSERT_NE(ts, nullptr);
    EXPECT_EQ(ts->GetWidth(), 36);
    EXPECT_EQ(ts->GetHeight(), 20);
    EXPECT_EQ(ts->m_tileWidth, 16);
    EXPECT_EQ(ts->m_tileHeight, 8);
    EXPECT_EQ(ts->m_tileColumns, 2);
    EXPECT_EQ(ts->m_tileFrameCount, 2);
    EXPECT_EQ(ts->m_tileCount, 2);
    EXPECT_EQ(ts->m_tileFrameTime, 500000);
    ASSERT_NE(ts->m_pTileData, nullptr);
    // The list 0, 1, 3, 2 first leaves plain counting order at position 2, so a 3 here shows the
    // written data was kept.
    EXPECT_EQ(ts->m_pTileData[2], 3u);
    // The background's frame is its own page entry, not the sprite's.
    ASSERT_NE(ts->m_pTPE, nullptr);
    EXPECT_NE(ts->m_pTPE, Sprite_Data(0)->m_frames[0]);
    EXPECT_FALSE(Background_Exists(1));
    const CBackground* plain = Background_Data(2);
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(plain->GetPreload());
    // bg_plain gives no tile fields, and a missing tile width reads back as 0.
    EXPECT_EQ(plain->m_tileWidth, 0);
}

TEST_F(BackgroundSourceTest, MistakesNameTheField) {
    struct Case {
        const char* json;
        const char* field;
    };
    // In turn: a missing required name, a tiles list too short for its count, and a key that
    // backgrounds do not know.
    const Case cases[] = {
        {R"({"backgrounds": [{"image": "ground.png"}]})", "backgrounds[0].name"},
        {R"({"backgrounds": [{"name": "b", "count": 2, "tiles": [0]}]})", "backgrounds[0].tiles"},
        {R"({"backgrounds": [{"name": "b", "colour": 1}]})", "colour"},
    };
    for (const Case& c : cases) {
        Write({{"general.json", kGeneral}, {"backgrounds.json", c.json}});
        std::string error;
        EXPECT_TRUE(Pack(error).empty()) << c.json;
        EXPECT_NE(error.find(c.field), std::string::npos) << error;
    }
}

}  // namespace

#include "room/room.h"
#include "room/room_table.h"

namespace {

// A stretched legacy background covers its room whatever the chunk order:
// gamepack writes the backgrounds before the rooms, and a file written the
// other way round gets the same scales.
TEST_F(BackgroundSourceTest, StretchedLegacyBackgroundCoversTheRoomInEitherChunkOrder) {
    Room_RegisterChunkReaders();
    const char* rooms = R"({"rooms": [{"name": "rm_sky", "width": 720, "height": 400,
        "backgrounds": [{"visible": true, "index": 0, "stretch": true}]}]})";
    const char* const orders[] = {
        nullptr,
        R"({"chunks": ["GEN8", "OPTN", "ROOM", "TPAG", "BGND", "TXTR", "STRG"]})",
    };
    for (const char* order : orders) {
        SCOPED_TRACE(order != nullptr ? order : "gamepack's own order");
        // Removing a file that does not exist is no error, so this also works on the first pass.
        fs::remove(dir / "pack.json");
        Write({{"general.json", kGeneral},
               {"backgrounds.json", R"({"backgrounds": [{"name": "bg_sky", "image": "ground.png"}]})"},
               {"rooms.json", rooms}});
        if (order != nullptr) Write({{"pack.json", order}});
        std::string error;
        std::vector<uint8_t> image = Pack(error);
        ASSERT_FALSE(image.empty()) << error;
        LoadResult r = LoadImage(image);
        ASSERT_TRUE(r.ok) << r.error;
        const CRoom* room = Room_Data(0);
        ASSERT_NE(room, nullptr);
        // Both scales are 20: 720 / 36 and 400 / 20. Swapped image sides would give 36 and about
        // 11.1.
        EXPECT_FLOAT_EQ(room->m_pBackgrounds[0]->xscale, 720.0f / 36.0f);
        EXPECT_FLOAT_EQ(room->m_pBackgrounds[0]->yscale, 400.0f / 20.0f);
        // Both passes load into the same global tables, so they are emptied here to keep the
        // second pass from seeing the first one's room. TearDown makes no room call of its own.
        Room_FreeAll();
        Assets_ClearTables();
    }
}

}  // namespace
