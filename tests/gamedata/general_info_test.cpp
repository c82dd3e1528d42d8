// The general information chunk in each of its versions: what the writer
// writes, the reader reads back.
#include <gtest/gtest.h>

#include "gamepack/chunk_writers.h"
#include "support/load_helper.h"

namespace {

using namespace gamepack_test;

// Fills a header with recognisable values; the tests write it with WriteGeneral, load the image
// and compare g_GeneralInfo. Fields that an older version does not store are set all the same, so
// a test can tell a stored value from the reader's default: steamAppId is 480 here but reads as 0
// before version 13.
GeneralInfo SampleHeader(uint8_t version, uint32_t major) {
    GeneralInfo g;
    g.version = version;
    g.debugByte = 0;
    g.fileName = "sample_file";
    g.gameName = "sample";
    g.displayName = "Sample Game";
    g.lastInstanceId = 100123;
    g.lastTileId = 10000456;
    g.gameId = 4242;
    // The comma keeps both assignments inside the loop. The guid becomes 1 to 16 and the
    // identifier 0xA0 to 0xAF, so the two cannot be mistaken for each other.
    for (int i = 0; i < 16; ++i) g.guid[i] = static_cast<uint8_t>(i + 1), g.identifier[i] = static_cast<uint8_t>(0xA0 + i);
    g.versionNumbers[0] = major;
    g.versionNumbers[1] = 3;
    g.versionNumbers[2] = 5;
    g.versionNumbers[3] = 7;
    g.windowWidth = 1024;
    g.windowHeight = 576;
    // The extra 0x40 shows that a bit with no name here passes through a load unchanged.
    g.infoFlags = kInfoFlagFullScreen | kInfoFlagScriptObjects | 0x40;
    g.kept72 = 9;
    g.timeStamp = 0x0102030405060708ull;
    g.kept104 = 0x1111222233334444ull;
    g.featureMask = 0x0200000000000001ull;
    g.steamAppId = 480;
    g.debuggerPort = 7000;
    g.roomOrder = {4, 2, 9};
    g.gameSpeed = 30.0f;
    g.sendUsageReport = true;
    return g;
}

TEST(GeneralInfoChunk, EveryVersionRoundTrips) {
    // Version 14 appears with both majors because the game block needs version 14 or later and a
    // major above 1; each half of that condition has to be tried.
    const struct {
        uint8_t version;
        uint32_t major;
    } cases[] = {{8, 2}, {9, 1}, {10, 2}, {11, 2}, {12, 2}, {13, 2}, {14, 1}, {14, 2}, {15, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE("version " + std::to_string(c.version) + " major " + std::to_string(c.major));
        const GeneralInfo in = SampleHeader(c.version, c.major);
        gamepack::GameFileWriter w;
        gamepack::WriteGeneral(w, in);
        std::vector<uint8_t> image = w.Finish();
        // The room order sits where the version puts it.
        size_t body = FindChunk(image, "GEN8");
        // The sample has three rooms, so the word at this offset is the count that precedes the
        // room numbers. Checking it before the load ties the writer's layout to
        // GeneralInfo_RoomOrderOffset.
        EXPECT_EQ(ReadLE32(image.data() + body + GeneralInfo_RoomOrderOffset(c.version)), 3u);

        LoadResult r = LoadImage(image);
        ASSERT_TRUE(r.ok) << r.error;
        const GeneralInfo& g = g_GeneralInfo;
        const uint8_t v = c.version;
        EXPECT_EQ(g.version, v);
        EXPECT_EQ(g.debugByte, 0);
        EXPECT_EQ(g.fileName, "sample_file");
        EXPECT_EQ(g.gameName, "sample");
        // Versions 8 and 9 do not carry the display name, and the reader puts this fixed text in
        // its place.
        EXPECT_EQ(g.displayName, v >= 10 ? "Sample Game" : "Made with Loomwright: Atelier");
        EXPECT_EQ(g.lastInstanceId, 100123u);
        EXPECT_EQ(g.lastTileId, 10000456u);
        EXPECT_EQ(g.gameId, 4242u);
        EXPECT_EQ(0, std::memcmp(g.guid, in.guid, 16));
        EXPECT_EQ(0, std::memcmp(g.versionNumbers, in.versionNumbers, sizeof in.versionNumbers));
        EXPECT_EQ(g.windowWidth, 1024u);
        EXPECT_EQ(g.windowHeight, 576u);
        EXPECT_EQ(g.infoFlags, in.infoFlags);
        EXPECT_TRUE(g.scriptObjects);
        EXPECT_EQ(g.kept72, 9u);
        EXPECT_EQ(0, std::memcmp(g.identifier, in.identifier, 16));
        EXPECT_EQ(g.timeStamp, in.timeStamp);
        EXPECT_EQ(g.kept104, v >= 11 ? in.kept104 : 0u);
        // Before version 12 the mask reads as all bits set, not as zero.
        EXPECT_EQ(g.featureMask, v >= 12 ? in.featureMask : ~0ull);
        EXPECT_EQ(g.steamAppId, v >= 13 ? 480u : 0u);
        EXPECT_EQ(g.debuggerPort, v >= 14 ? 7000u : 6502u);
        EXPECT_EQ(g.roomOrder, in.roomOrder);
        // Two separate conditions: newFormat follows the major number, newBytecode the chunk
        // version. Version 14 with major 2 is new format but not new bytecode; version 15 is both.
        EXPECT_EQ(g.newFormat, c.major > 1);
        EXPECT_EQ(g.newBytecode, v > 14);
        const bool block = v >= 14 && c.major > 1;
        EXPECT_EQ(g.hasGameBlock, block);
        // Exact comparison is fine, since 30 has an exact float form and is stored and read
        // without arithmetic.
        EXPECT_EQ(g.gameSpeed, block ? 30.0f : 0.0f);
        EXPECT_EQ(g.sendUsageReport, block);
        EXPECT_EQ(g_GameData.formatGeneration, 800u);
    }
}

TEST(GeneralInfoChunk, InAWindowClearsOnlyTheFullScreenBit) {
    gamepack::GameFileWriter w;
    gamepack::WriteGeneral(w, SampleHeader(14, 2));
    std::vector<uint8_t> image = w.Finish();
    g_RunnerSettings.inAWindow = true;
    LoadResult r = LoadImage(image);
    // Cleared before the assertion, which leaves the test when it fails; the setting is global and
    // would otherwise reach later tests.
    g_RunnerSettings.inAWindow = false;
    ASSERT_TRUE(r.ok) << r.error;
    // The sample sets three flags. Only kInfoFlagFullScreen may be missing after the load.
    EXPECT_EQ(g_GeneralInfo.infoFlags, kInfoFlagScriptObjects | 0x40u);
}

TEST(GeneralInfoChunk, OlderTagsAndRepeatedHeaders) {
    // The two headers differ only in game id and room order. Ending with {1}, not {4, 2, 9, 1},
    // shows that the second list replaces the first and is not appended to it.
    GeneralInfo a = SampleHeader(14, 2), b = SampleHeader(14, 2);
    b.gameId = 99;
    b.roomOrder = {1};
    gamepack::GameFileWriter w;
    gamepack::WriteGeneral(w, a, "GEN7");
    gamepack::WriteGeneral(w, b, "GEN8");
    std::vector<uint8_t> image = w.Finish();
    LoadResult r = LoadImage(image);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(g_GameData.formatGeneration, 700u);   // only GEN7/GENL set it
    EXPECT_EQ(g_GeneralInfo.gameId, 99u);            // the later header wins
    EXPECT_EQ(g_GeneralInfo.roomOrder, std::vector<uint32_t>{1});
}

TEST(GeneralInfoChunk, ShortBodyFailsWithReason) {
    gamepack::GameFileWriter w;
    gamepack::WriteGeneral(w, SampleHeader(14, 2));
    std::vector<uint8_t> image = w.Finish();
    size_t body = FindChunk(image, "GEN8");
    // In a version 14 body the room count is at offset 128. A million rooms of 4 bytes each would
    // need 4,000,000 bytes, far more than the image holds.
    Poke32(image, body + 128, 1000000);   // room count far beyond the chunk
    LoadResult r = LoadImage(image);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("room order"), std::string::npos) << r.error;
}

}  // namespace
