// Speaker layouts, the panning table, the panning index and the layout option.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "audio/al_panning.h"
#include "audio/manual_device.h"
#include "audio_fixture.h"

namespace panning_test {

namespace {
// Builds manual devices in several formats and checks the panning table each one gets: a row per
// direction, a column per speaker channel, each entry that speaker's share. The layout option is
// read while the device is constructed, so a lookup must be installed before that. The last tests
// check the format helpers alone. kHalfPower is the square root of one half: two speakers with
// this share together carry full power.
constexpr float kHalfPower = 0.70710677f;

struct RowCase {
    int32_t format;
    int32_t row;
    std::vector<std::pair<int, float>> nonZero;  // (speaker channel, share); others 0
};

TEST(Panning, TableRowsByLayout) {
    // Rows go clockwise from the front: 0 ahead, 128 right, 256 behind, 384 left. Stereo speakers
    // stand at -90 and 90 degrees, so behind gives the same shares as ahead. Mono uses channel 2,
    // the one 5.1 uses for its centre.
    const RowCase cases[] = {
        {AL_FORMAT_STEREO16, 0, {{0, kHalfPower}, {1, kHalfPower}}},
        {AL_FORMAT_STEREO16, 128, {{1, 1.0f}}},
        {AL_FORMAT_STEREO16, 384, {{0, 1.0f}}},
        {AL_FORMAT_STEREO16, 256, {{0, kHalfPower}, {1, kHalfPower}}},
        {AL_FORMAT_51CHN32, 0, {{2, 1.0f}}},
        {AL_FORMAT_MONO16, 0, {{2, 1.0f}}},
        {AL_FORMAT_MONO_FLOAT32, 300, {{2, 1.0f}}},
    };
    for (const RowCase& c : cases) {
        ALCdevice_manual device(c.format);
        for (int ch = 0; ch < ALU_SPEAKER_CHANNELS; ++ch) {
            float expected = 0.0f;
            for (auto [channel, share] : c.nonZero)
                if (channel == ch) expected = share;
            EXPECT_NEAR(device.panning[c.row][ch], expected, 1e-5)
                << "format " << std::hex << c.format << std::dec << " row " << c.row << " channel " << ch;
        }
    }
}

TEST(Panning, EveryRowKeepsConstantPower) {
    for (int32_t format : {AL_FORMAT_STEREO16, AL_FORMAT_QUAD32, AL_FORMAT_51CHN32, AL_FORMAT_61CHN32}) {
        ALCdevice_manual device(format);
        for (int row = 0; row < ALU_PANNING_ROWS; ++row) {
            // Power is the sum of the squared shares. Holding it at 1 keeps the loudness steady as
            // a sound moves around the listener.
            float power = 0.0f;
            for (float share : device.panning[row]) power += share * share;
            EXPECT_NEAR(power, 1.0f, 1e-5) << std::hex << format << std::dec << " row " << row;
        }
    }
}

TEST(Panning, SevenOneLeavesTheLowFrequencyColumnEmpty) {
    ALCdevice_manual device(AL_FORMAT_71CHN32);
    EXPECT_EQ(device.speakerCount, 8);
    for (int row = 0; row < ALU_PANNING_ROWS; ++row) EXPECT_EQ(device.panning[row][3], 0.0f) << row;
}

TEST(Panning, UnknownFormatOnlyClearsTheTable) {
    ALCdevice_manual device(AL_FORMAT_STEREO16);
    // The format is changed after construction, so the speaker count of 2 is left over from stereo
    // while the table is rebuilt as all zeros.
    device.format = AL_FORMAT_REAR16;
    ALu_InitPanning(&device);
    EXPECT_EQ(device.speakerCount, 2);
    for (int row = 0; row < ALU_PANNING_ROWS; ++row)
        for (float share : device.panning[row]) EXPECT_EQ(share, 0.0f);
}

TEST(Panning, IndexOfDirections) {
    struct {
        float x, z;
        int32_t row;
    } cases[] = {{0, 0, 0}, {1, 0, 128}, {0, 1, 256}, {-1, 0, 384}, {0, -1, 0}, {1, -1, 64}, {-1, 1, 320}};
    // x points right and z points behind. A full turn is 512 rows, so (-1, 1), at 225 degrees,
    // gives 225 / 360 × 512 = 320. No direction at all counts as ahead.
    for (const auto& c : cases) EXPECT_EQ(ALu_PanningIndex(c.x, c.z), c.row) << c.x << "," << c.z;
}

// The lookup is a plain function and cannot capture, so tests hand it the option text through this
// variable.
const char* s_layoutText = "";
const char* LayoutOption(const char* key, const char* defaultValue) {
    return std::string(key) == "layout" ? s_layoutText : defaultValue;
}

class LayoutOptionTest : public ::testing::Test {
protected:
    void TearDown() override { ALu_SetOptionLookup(nullptr); }
    // The stereo setup after the option, as angles in degrees.
    std::vector<float> StereoAngles(const char* text) {
        s_layoutText = text;
        ALu_SetOptionLookup(&LayoutOption);
        float angles[2] = {-90 * 0.017453292f, 90 * 0.017453292f};
        int32_t order[2] = {0, 1};
        ALu_ParseLayout("layout", angles, order, 2);
        // Rounding to whole degrees removes the float error of the conversion, so the vectors can
        // be compared exactly.
        return {std::round(angles[0] / 0.017453292f), std::round(angles[1] / 0.017453292f)};
    }
};

TEST_F(LayoutOptionTest, SetsAnglesAndReportsBadItems) {
    ConsoleCapture debug(g_pDebugConsole);
    EXPECT_EQ(StereoAngles("fl=-60, fr = 60"), (std::vector<float>{-60, 60}));
    EXPECT_EQ(StereoAngles("fl=200"), (std::vector<float>{-90, 90}));
    EXPECT_NE(debug.Text().find("Invalid angle for speaker \"fl\": 200\n"), std::string::npos);
    // An unknown speaker, an empty item, a missing name and a speaker that stereo does not have
    // all leave the angles unchanged.
    EXPECT_EQ(StereoAngles("middle=10,,=5,fc=0"), (std::vector<float>{-90, 90}));
    EXPECT_NE(debug.Text().find("Unknown speaker for layout: \"middle\"\n"), std::string::npos);
}

TEST_F(LayoutOptionTest, PositionsAreSortedByAngle) {
    s_layoutText = "front-left=90,front-right=-90";
    ALu_SetOptionLookup(&LayoutOption);
    // The option puts channel 1 at -90 degrees and channel 0 at 90, so sorting by angle lists
    // channel 1 first.
    ALCdevice_manual device(AL_FORMAT_STEREO16);
    EXPECT_EQ(device.speakerOrder[0], 1);
    EXPECT_EQ(device.speakerOrder[1], 0);
    EXPECT_NEAR(device.panning[128][0], 1.0f, 1e-5);  // right now drives channel 0
}

TEST(Formats, FloatFormatForHardwareChannels) {
    struct {
        int32_t hardware, format, channels;
    } cases[] = {{1, AL_FORMAT_MONO_FLOAT32, 1}, {2, AL_FORMAT_STEREO_FLOAT32, 2}, {4, AL_FORMAT_QUAD32, 4},
                 {6, AL_FORMAT_51CHN32, 6},      {7, AL_FORMAT_61CHN32, 7},      {8, AL_FORMAT_71CHN32, 8},
                 {3, AL_FORMAT_STEREO_FLOAT32, 2}};
    // Three hardware channels have no format of their own: stereo is chosen instead, and this is
    // the only case that prints a message.
    for (const auto& c : cases) {
        ConsoleCapture debug(g_pDebugConsole);
        int32_t channels = 0;
        EXPECT_EQ(ALFormat_FloatForChannels(c.hardware, &channels), c.format) << c.hardware;
        EXPECT_EQ(channels, c.channels);
        EXPECT_EQ(ALFormat_BytesPerFrame(c.format), 4 * c.channels);
        EXPECT_EQ(debug.Text().empty(), c.hardware != 3);
    }
}

TEST(Formats, ChannelsAndBytes) {
    struct {
        int32_t format, channels, bytes;
    } cases[] = {{AL_FORMAT_MONO8, 1, 1},  {AL_FORMAT_STEREO16, 2, 2},       {AL_FORMAT_REAR16, 0, 0},
                 {AL_FORMAT_71CHN8, 8, 1}, {AL_FORMAT_QUAD16_LOKI, 4, 2},    {AL_FORMAT_STEREO_DOUBLE_EXT, 2, 8},
                 {0x1234, 0, 0}};
    // Channels and bytes are both 0 for formats the helpers do not support, here AL_FORMAT_REAR16
    // and 0x1234.
    for (const auto& c : cases) {
        EXPECT_EQ(ALFormat_Channels(c.format), c.channels) << std::hex << c.format;
        EXPECT_EQ(ALFormat_BytesPerSample(c.format), c.bytes) << std::hex << c.format;
    }
}
}  // namespace

}  // namespace panning_test
