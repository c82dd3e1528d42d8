// The options chunk in both layouts, its constants and its settings.
#include <gtest/gtest.h>

#include "gamepack/chunk_writers.h"
#include "support/load_helper.h"

namespace {

using namespace gamepack_test;

// Makes the header that is written ahead of each options chunk. It affects how the options are
// read: major decides whether the data is new format, and version decides whether flag23 is read
// at all, which is why the tests vary both.
GeneralInfo Header(uint32_t major, uint8_t version = 14) {
    GeneralInfo g;
    g.version = version;
    g.gameName = "opts";
    g.versionNumbers[0] = major;
    return g;
}

// One set of values for either layout, so a single list of checks serves both. The constants
// VersionMajor and VersionMinor also end up as numbers in versionMajor and versionMinor, while
// MAX_LIVES is an ordinary constant.
gamepack::OptionsSource SampleOptions(gamepack::OptionsLayout layout) {
    gamepack::OptionsSource s;
    s.layout = layout;
    OptionSettings& o = s.options;
    o.fullScreen = true;
    o.flag1 = true;
    o.newAudioSystem = false;
    o.showCursor = false;
    o.value1 = 33;
    o.windowColour = 0x123456;
    o.setDisplayMode = true;
    o.value2 = 2;
    o.value4 = 4;
    o.value6 = 6;
    o.flags9To14[2] = false;
    o.flag16 = false;
    o.flag18 = 1;
    o.flag19 = false;
    o.everyErrorFatal = true;
    o.missingVariableMarker = true;
    o.flag23 = true;
    o.hasDrawColour = true;
    o.drawColour = 0xFF0000;
    o.constants = {{"VersionMajor", "3"}, {"VersionMinor", "14"}, {"MAX_LIVES", "5"}};
    // Kept outside the options because a load puts it into g_RunnerSettings, not g_Options.
    s.sleepMargin = 4;
    return s;
}

// The window colour callback leaves its argument here, so the test can see that the load passed
// the colour on as well as storing it.
uint32_t g_colourSeen = 0;
void SeeColour(uint32_t c) { g_colourSeen = c; }

TEST(OptionsChunk, BothLayoutsRoundTrip) {
    for (auto layout : {gamepack::OptionsLayout::Old, gamepack::OptionsLayout::New}) {
        for (uint32_t major : {1u, 2u}) {
            SCOPED_TRACE(std::string(layout == gamepack::OptionsLayout::Old ? "old" : "new") + " layout, major " +
                         std::to_string(major));
            gamepack::GameFileWriter w;
            gamepack::WriteGeneral(w, Header(major));
            gamepack::OptionsSource in = SampleOptions(layout);
            gamepack::WriteOptions(w, in);
            std::vector<uint8_t> image = w.Finish();
            // Installed only for the load and removed before the assertion that could end the
            // test, so no later load calls it.
            g_OptionSetWindowColour = SeeColour;
            g_RunnerSettings.showErrors = false;   // -noerrors holds only until the defaults
            LoadResult r = LoadImage(image);
            g_OptionSetWindowColour = nullptr;
            ASSERT_TRUE(r.ok) << r.error;
            const OptionSettings& o = g_Options;
            EXPECT_TRUE(g_RunnerSettings.showErrors);
            EXPECT_TRUE(o.fullScreen);
            EXPECT_TRUE(o.flag1);
            EXPECT_FALSE(o.newAudioSystem);
            EXPECT_FALSE(o.showCursor);
            EXPECT_EQ(o.value1, 33u);
            EXPECT_EQ(o.windowColour, 0x123456u);
            EXPECT_EQ(g_colourSeen, 0x123456u);
            EXPECT_TRUE(o.setDisplayMode);
            EXPECT_EQ(o.value2, 2u);
            EXPECT_EQ(o.value4, 4u);
            EXPECT_EQ(o.value6, 6u);
            // The sample clears only index 2 of this group. Checking the neighbour as well would
            // show a flag read one place off.
            EXPECT_FALSE(o.flags9To14[2]);
            EXPECT_TRUE(o.flags9To14[3]);
            EXPECT_FALSE(o.flag16);
            EXPECT_EQ(o.flag18, 1u);
            EXPECT_FALSE(o.flag19);
            EXPECT_TRUE(o.everyErrorFatal);
            EXPECT_TRUE(o.missingVariableMarker);
            EXPECT_TRUE(o.flag23);
            // The collision options come only from the new layout in new-format data.
            bool derived = layout == gamepack::OptionsLayout::New && major > 1;
            // True in just one of the four combinations. The old layout gives false even with
            // major 2, and the new layout gives false with major 1.
            EXPECT_EQ(o.collisionTree, derived);
            EXPECT_EQ(o.compatibilityRounding, derived);
            EXPECT_TRUE(o.hasDrawColour);
            // The same value as the sample's 0xFF0000: 255 * 65536 = 16711680.
            EXPECT_EQ(o.drawColour, 16711680u);
            EXPECT_EQ(g_RunnerSettings.sleepMargin, 4);
            EXPECT_EQ(o.versionMajor, 3);
            EXPECT_EQ(o.versionMinor, 14);
            // Only the sample's own three constants may be listed. Its other settings, such as the
            // draw colour and the sleep margin, must not turn up among them.
            ASSERT_EQ(o.constants.size(), 3u);
            EXPECT_EQ(o.constants[2].name, "MAX_LIVES");
            EXPECT_EQ(o.constants[2].value, "5");
        }
    }
    // The margin is a runner-wide setting that the loads changed to 4, so it is put back by hand
    // for the tests that follow.
    g_RunnerSettings.sleepMargin = 10;
}

TEST(OptionsChunk, SettingsConstantsAndFormatChecks) {
    // Header version 4: the version-5 flag is not read; only settings: no constants left.
    gamepack::GameFileWriter w;
    // The second argument is the header version, 4. flag23 is set in the source below and still
    // has to read as false.
    gamepack::WriteGeneral(w, Header(2, 4));
    gamepack::OptionsSource in;
    in.options.flag23 = true;
    in.options.hasDrawColour = true;
    in.options.drawColour = 255;
    in.sleepMargin = 7;
    gamepack::WriteOptions(w, in);
    std::vector<uint8_t> image = w.Finish();
    // Stays on for the second load as well, where it has to override a stored full-screen option.
    g_RunnerSettings.inAWindow = true;
    LoadResult r = LoadImage(image);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_FALSE(g_Options.flag23);
    EXPECT_EQ(g_Options.drawColour, 255u);
    EXPECT_TRUE(g_Options.constants.empty());

    // -inawindow keeps full screen off.
    gamepack::GameFileWriter w2;
    gamepack::WriteGeneral(w2, Header(2));
    gamepack::OptionsSource full;
    // The file itself asks for full screen, so the false checked below can only come from the
    // setting.
    full.options.fullScreen = true;
    gamepack::WriteOptions(w2, full);
    std::vector<uint8_t> image2 = w2.Finish();
    r = LoadImage(image2);
    g_RunnerSettings.inAWindow = false;
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_FALSE(g_Options.fullScreen);

    // A new-layout chunk with format number 1 or 3 is declined: defaults stay, the load goes on.
    for (uint32_t format : {1u, 3u}) {
        // Starts from the first image, which carries a draw colour. hasDrawColour being false
        // afterwards shows that nothing was taken from the declined chunk and that nothing stayed
        // from an earlier load.
        std::vector<uint8_t> bad = image;
        // In the new layout the format number is the word at body offset 4.
        Poke32(bad, FindChunk(bad, "OPTN") + 4, format);
        r = LoadImage(bad);
        EXPECT_TRUE(r.ok) << r.error;
        EXPECT_TRUE(g_Options.flags9To14[0]);
        EXPECT_FALSE(g_Options.hasDrawColour);
    }
    g_RunnerSettings.sleepMargin = 10;
}

TEST(OptionsChunk, ConstantsBeyondTheChunkFail) {
    gamepack::GameFileWriter w;
    gamepack::WriteGeneral(w, Header(2));
    // The offsets poked below belong to the old layout: the number of constants at 140, then the
    // first constant's text offset at 144.
    gamepack::WriteOptions(w, SampleOptions(gamepack::OptionsLayout::Old));
    std::vector<uint8_t> image = w.Finish();
    size_t body = FindChunk(image, "OPTN");
    std::vector<uint8_t> manyConstants = image, badText = image;
    // Multiplied by an entry size of 4 or 8 bytes, this count wraps to 0 in 32 bits. A bounds
    // check made in 32-bit arithmetic would let it through.
    Poke32(manyConstants, body + 140, 0x40000000);
    Poke32(badText, body + 144, 0xFFFFFF00);
    for (auto* bad : {&manyConstants, &badText}) {
        LoadResult r = LoadImage(*bad);
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.error.find("options chunk"), std::string::npos) << r.error;
    }
}

}  // namespace
