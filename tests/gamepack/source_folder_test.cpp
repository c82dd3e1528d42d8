// Packing a source folder: what the JSON says ends up in the loaded game, and
// mistakes are reported with their file and field.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "gamepack/source_folder.h"
#include "support/load_helper.h"

namespace source_folder_test {

namespace {

using namespace gamepack_test;
namespace fs = std::filesystem;

// Packs a folder of JSON files into a game image, loads that image and compares the loader's
// global state with what the JSON said. The second test stops at BuildFromFolder and looks only at
// the error text. Each test gets an empty folder named after the process id, fills it through
// Write and loses it in TearDown. The loaded values live in globals such as g_GeneralInfo and
// g_Options, which outlast the fixture.
class SourceFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("gamepack_source_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    void Write(const std::map<std::string, std::string>& files) {
        // Each stream closes at the end of its loop step, so the files are complete when Write
        // returns. A name that already exists is overwritten.
        for (const auto& [name, text] : files) std::ofstream(dir / name) << text;
    }
    fs::path dir;
};

// The guid is 32 hex digits, two to a byte, in order: "00" is byte 0 and the last pair, "0f", is
// byte 15 with the value 15.
const char* kGeneral = R"({
  "name": "packed", "display_name": "Packed Game", "format_version": 14, "version": [2, 1, 0, 0],
  "game_id": 9, "window": {"width": 320, "height": 200}, "flags": {"fullscreen": true},
  "room_order": [2, 0], "game_speed": 50, "guid": "000102030405060708090a0b0c0d0e0f"
})";

TEST_F(SourceFolderTest, PacksWhatTheJsonSays) {
    // SPRT is listed in pack.json although the folder has no sprites.json; the chunk must still be
    // present in the image. Key "a" is declared but given no text in English.
    Write({{"general.json", kGeneral},
           {"options.json", R"({"layout": "old", "window_colour": "#102030", "draw_colour": 255,
                                "sleep_margin": 3, "constants": {"LIVES": "3", "NAME": "hero"}})"},
           {"languages.json", R"({"keys": ["a", "b"], "languages": [
                                  {"name": "English", "region": "GB", "texts": {"b": "Bee"}}]})"},
           {"pack.json", R"({"chunks": ["GEN8", "OPTN", "LANG", "SPRT", "STRG"]})"}});
    std::string out = (dir / "game.ios").string();
    std::string error;
    ASSERT_TRUE(gamepack::PackFolder(dir.string(), out, error)) << error;
    std::ifstream in(out, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration. The iterators read raw bytes, so whitespace is not skipped.
    std::vector<uint8_t> image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_NE(FindChunk(image, "SPRT"), 0u);
    LoadResult r = LoadImage(image);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(g_GeneralInfo.gameName, "packed");
    EXPECT_EQ(g_GeneralInfo.displayName, "Packed Game");
    EXPECT_EQ(g_GeneralInfo.gameId, 9u);
    EXPECT_EQ(g_GeneralInfo.windowWidth, 320u);
    EXPECT_EQ(g_GeneralInfo.infoFlags, 3u);
    EXPECT_EQ(g_GeneralInfo.roomOrder, (std::vector<uint32_t>{2, 0}));
    EXPECT_EQ(g_GeneralInfo.gameSpeed, 50.0f);
    EXPECT_EQ(g_GeneralInfo.guid[15], 15);
    EXPECT_TRUE(g_GeneralInfo.newFormat);
    EXPECT_EQ(g_Options.windowColour, 0x302010u);  // "#102030": red 0x10, green 0x20, blue 0x30
    EXPECT_EQ(g_Options.drawColour, 255u);
    EXPECT_EQ(g_RunnerSettings.sleepMargin, 3);
    ASSERT_EQ(g_Options.constants.size(), 2u);
    // Index 1 is NAME, the second constant written in options.json.
    EXPECT_EQ(g_Options.constants[1].value, "hero");
    EXPECT_EQ(g_Languages.entryCount, 2);
    // A language has one slot per key, in key order. English translates only "b", so slot 0 is
    // null and slot 1 holds "Bee".
    EXPECT_EQ(g_Languages.languages[0].entries[0], nullptr);
    EXPECT_STREQ(g_Languages.languages[0].entries[1], "Bee");
    // This global outlives the test, so the 3 loaded from the image is replaced before other tests
    // read it.
    g_RunnerSettings.sleepMargin = 10;
}

TEST_F(SourceFolderTest, ErrorsNameFileAndField) {
    const struct {
        std::map<std::string, std::string> files;
        const char* expected;
    } cases[] = {
        {{}, "general.json: missing"},
        {{{"general.json", "{\n\"name\": \"x\",\n  oops }"}}, "general.json: line 3"},
        {{{"general.json", R"({"name": "x", "windw": 1})"}}, "general.json: field \"windw\": unknown field"},
        {{{"general.json", R"({"name": "x", "window": {"width": -4}})"}}, "general.json: field \"window.width\""},
        {{{"general.json", R"({"name": "x", "room_order": [1, "two"]})"}}, "field \"room_order\": item 1"},
        {{{"general.json", R"({"name": "x", "version": [2, 0]})"}}, "field \"version\""},
        {{{"general.json", R"({"game_id": 3})"}}, "field \"name\""},
        {{{"general.json", R"({"name": "x"})"}, {"options.json", R"({"layout": "sideways"})"}},
         "options.json: field \"layout\""},
        {{{"general.json", R"({"name": "x"})"}, {"options.json", R"({"window_colour": "#12345"})"}},
         "options.json: field \"window_colour\""},
        {{{"general.json", R"({"name": "x"})"}, {"options.json", R"({"layout": "old", "collision_tree": true})"}},
         "options.json: field \"collision_tree\": the old layout cannot carry it"},
        {{{"general.json", R"({"name": "x"})"}, {"options.json", R"({"layout": "old", "compatibility_rounding": false})"}},
         "options.json: field \"compatibility_rounding\""},
        {{{"general.json", R"({"name": "x"})"}, {"languages.json", R"({"keys": ["a"], "languages": [{"name": "E", "texts": {"z": "?"}}]})"}},
         "languages.json: field \"languages[0].texts.z\""},
        {{{"general.json", R"({"name": "x"})"}, {"pack.json", R"({"chunks": ["GEN8", "TOOLONG"]})"}},
         "pack.json: field \"chunks\""},
    };
    for (const auto& c : cases) {
        // Without emptying the folder, an options.json from one case would still be there for the
        // languages.json case and could produce the wrong error.
        fs::remove_all(dir);
        fs::create_directories(dir);
        Write(c.files);
        // A new writer per case keeps whatever a refused build had already written out of the next
        // one.
        gamepack::GameFileWriter w;
        std::string error;
        EXPECT_FALSE(gamepack::BuildFromFolder(dir.string(), w, error)) << c.expected;
        // Only a part of the message is compared, so wording after the file and field may change
        // without breaking the case.
        EXPECT_NE(error.find(c.expected), std::string::npos) << "wanted \"" << c.expected << "\" in: " << error;
    }
}

}  // namespace

}  // namespace source_folder_test
