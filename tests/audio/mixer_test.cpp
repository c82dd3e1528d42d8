// Mixing passes through the manual device: exact output samples for known
// buffers, panning, 16-bit clamping, queues, looping and the gain ramp.
#include <cmath>

#include "audio/zo_openal.h"
#include "audio_fixture.h"

namespace {
// Two speakers at this gain together carry the power of one at full gain, as 0.7071 squared,
// twice, is 1.
constexpr float kHalfPower = 0.70710677f;  // 1 / sqrt(2)

// Eight frames go into a pass of sixteen, so the source ends inside the pass and the rest of the
// output has to be silence.
TEST_F(ManualMix, WavBufferOnSourceGivesKnownSamples) {
    const std::vector<int16_t> samples = {16384, -16384, 8192, -8192, 32767, -32768, 4096, 1000};
    const std::vector<uint8_t> wav = Wav16(1, 48000, samples);
    const uint32_t buffer = ZoOpenAL_CreateBufferFromWAV(wav.data(), wav.size());
    ASSERT_NE(buffer, 0u);
    const uint32_t source = NewSource();
    alSourcei(source, AL_BUFFER, static_cast<int32_t>(buffer));
    alSourcePlay(source);

    const std::vector<float> out = RenderFloat(16);
    // At the listener a sound has no direction: half power on both speakers.
    // The last frame of a buffer that ends is not mixed.
    for (int i = 0; i < 16; ++i) {
        // The test on i comes first, so samples is not read beyond its eight entries while i runs
        // to 15. Frame 0 gives 16384 / 32768 * 0.7071 = 0.3536; frame 7, the value 1000, is the
        // one dropped at the end.
        const float expected = i < 7 ? samples[i] / 32768.0f * kHalfPower : 0.0f;
        EXPECT_FLOAT_EQ(out[2 * i], expected) << "frame " << i;
        EXPECT_FLOAT_EQ(out[2 * i + 1], expected) << "frame " << i;
    }
    EXPECT_EQ(SourceInt(source, AL_SOURCE_STATE), AL_STOPPED);
    // A queue differs here: once its three buffers have run out, QueueAdvancesThroughItsBuffers
    // reads 0 for the same property.
    EXPECT_EQ(SourceInt(source, AL_BUFFER), 1);  // a single buffer stays set
}

// A position relative to the listener, with +x to the right and -z ahead, and the level expected
// on each speaker. At distance 2 the 0.5 sound drops to 0.25: a sound fully to one side puts all
// of it on that speaker, while one ahead puts 0.25 * 0.7071 = 0.177 on both.
struct PanRow {
    float x, y, z;
    float left, right;  // output for a constant 0.5 mono sound
};

TEST_F(ManualMix, PanningRowsOnStereo) {
    const PanRow rows[] = {
        {2, 0, 0, 0.0f, 0.25f},                                    // right, attenuated to 1/2
        {-2, 0, 0, 0.25f, 0.0f},                                   // left
        {0, 0, -2, 0.25f * kHalfPower, 0.25f * kHalfPower},        // ahead
        {0, 0, 2, 0.25f * kHalfPower, 0.25f * kHalfPower},         // behind
        {0, 2, 0, 0.25f * kHalfPower, 0.25f * kHalfPower},         // above: ambient only
        {0, 0, 0, 0.5f * kHalfPower, 0.5f * kHalfPower},           // at the listener
    };
    std::vector<float> constant(64, 0.5f);
    const uint32_t buffer = NewBuffer(AL_FORMAT_MONO_FLOAT32, constant.data(), 64 * 4, 48000);
    for (const PanRow& row : rows) {
        // A new source for each row has no earlier gain to ramp from, so all eight frames can be
        // checked against the final level.
        const uint32_t source = NewSource();
        alSourcei(source, AL_BUFFER, static_cast<int32_t>(buffer));
        alSourcei(source, AL_SOURCE_RELATIVE, 1);
        alSourcei(source, AL_LOOPING, 1);
        alSource3f(source, AL_POSITION, row.x, row.y, row.z);
        alSourcePlay(source);
        const std::vector<float> out = RenderFloat(8);
        for (int i = 0; i < 8; ++i) {
            EXPECT_NEAR(out[2 * i], row.left, 1e-6) << row.x << "," << row.y << "," << row.z;
            EXPECT_NEAR(out[2 * i + 1], row.right, 1e-6) << row.x << "," << row.y << "," << row.z;
        }
        // The source loops, so without this stop it would still sound in the next row's pass and
        // add to its levels.
        alSourceStop(source);
    }
}

// The conversion itself, without the limiter that keeps a mix from reaching it.
TEST_F(ManualMix, SixteenBitOutputClamps) {
    Open(AL_FORMAT_STEREO16);
    ZoOpenAL_SetOutputLimiter(false);
    // The sixth sample is padding. The last frame of a buffer that ends is not mixed, so 0.25 must
    // not be the last one if it is to be heard.
    const float samples[] = {1.5f, -1.5f, 0.99999f, -0.00002f, 0.25f, 0.0f};
    const uint32_t buffer = NewBuffer(AL_FORMAT_MONO_FLOAT32, samples, sizeof samples, 48000);
    const uint32_t source = NewSource();
    alSourcei(source, AL_BUFFER, static_cast<int32_t>(buffer));
    alSourcei(source, AL_SOURCE_UNPANNED, 1);  // gain 1 on every speaker
    alSourcePlay(source);
    int16_t out[10];
    device->Render(out, 5);
    // 1.5 would be 49152 and is held at 32767. 0.99999 * 32768 is 32767.67 and gives 32767;
    // -0.00002 * 32768 is -0.66 and gives 0, so the fraction is cut off towards zero, where
    // rounding would give -1.
    const int16_t expected[] = {32767, -32768, 32767, 0, 8192};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(out[2 * i], expected[i]) << i;
        EXPECT_EQ(out[2 * i + 1], expected[i]) << i;
    }
}

TEST_F(ManualMix, StereoSourceKeepsItsSides) {
    // Four frames of left and right, of which three are rendered; the silent fourth keeps the
    // checked ones clear of the buffer's end. The first two each sound on one side only, so any
    // leak or swap between the sides shows.
    const int16_t frames[] = {16384, 0, 0, -16384, 8192, 4096, 0, 0};
    const uint32_t buffer = NewBuffer(AL_FORMAT_STEREO16, frames, sizeof frames, 48000);
    const uint32_t source = NewSource();
    alSourcei(source, AL_BUFFER, static_cast<int32_t>(buffer));
    alSourcei(source, AL_SOURCE_UNPANNED, 1);
    alSourcePlay(source);
    const std::vector<float> out = RenderFloat(3);
    const float expected[] = {0.5f, 0.0f, 0.0f, -0.5f, 0.25f, 0.125f};
    for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(out[i], expected[i]) << i;
}

// The length of expected is also the number of output channels, since the test renders one frame
// and compares the sizes before the values.
struct StereoOnDevice {
    int32_t format;
    std::vector<float> expected;  // first output frame for the source frame (0.5, 0.25)
};

TEST_F(ManualMix, StereoSourceOnOtherOutputLayouts) {
    const StereoOnDevice cases[] = {
        {AL_FORMAT_MONO_FLOAT32, {0.375f}},             // both sides at half gain
        {AL_FORMAT_61CHN32, {0, 0, 0, 0, 0, 0, 0}},     // no mapping onto seven channels
    };
    // The same frame three times, so that the one rendered is not the buffer's last.
    const float frame[] = {0.5f, 0.25f, 0.5f, 0.25f, 0.5f, 0.25f};
    for (const StereoOnDevice& c : cases) {
        Open(c.format);
        const uint32_t buffer = NewBuffer(AL_FORMAT_STEREO_FLOAT32, frame, sizeof frame, 48000);
        const uint32_t source = NewSource();
        alSourcei(source, AL_BUFFER, static_cast<int32_t>(buffer));
        alSourcei(source, AL_SOURCE_UNPANNED, 1);
        alSourcePlay(source);
        const std::vector<float> out = RenderFloat(1);
        ASSERT_EQ(out.size(), c.expected.size());
        for (size_t i = 0; i < out.size(); ++i) EXPECT_FLOAT_EQ(out[i], c.expected[i]) << c.format << " ch " << i;
    }
}

TEST_F(ManualMix, QueueAdvancesThroughItsBuffers) {
    int16_t data[3][4];
    uint32_t buffers[3];
    for (int k = 0; k < 3; ++k) {
        // The values climb from 1024 to 12288 without a repeat, so a frame that is skipped,
        // doubled or taken from the wrong buffer changes the output.
        for (int j = 0; j < 4; ++j) data[k][j] = static_cast<int16_t>(1024 * (4 * k + j + 1));
        buffers[k] = NewBuffer(AL_FORMAT_MONO16, data[k], sizeof data[k], 48000);
    }
    const uint32_t source = NewSource();
    alSourceQueueBuffers(source, 3, buffers);
    alSourcei(source, AL_SOURCE_UNPANNED, 1);
    alSourcePlay(source);
    EXPECT_EQ(SourceInt(source, AL_BUFFERS_QUEUED), 3);

    std::vector<float> out = RenderFloat(6);
    const int16_t first[] = {data[0][0], data[0][1], data[0][2], data[0][3], data[1][0], data[1][1]};
    for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(out[2 * i], first[i] / 32768.0f) << i;
    EXPECT_EQ(SourceInt(source, AL_BUFFERS_PROCESSED), 1);
    // The offset counts from the start of the buffer now playing, not of the queue: six frames
    // less the four of the first buffer leave 2.
    EXPECT_EQ(SourceInt(source, AL_SAMPLE_OFFSET), 2);

    // The queue runs out inside this pass: its last frame is not mixed.
    out = RenderFloat(6);
    // Only the end of the whole queue loses a frame. The last frame of the second buffer,
    // data[1][3], is heard, and data[2][3] is not.
    const float second[] = {data[1][2] / 32768.0f, data[1][3] / 32768.0f, data[2][0] / 32768.0f,
                            data[2][1] / 32768.0f, data[2][2] / 32768.0f, 0.0f};
    for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(out[2 * i], second[i]) << i;
    EXPECT_EQ(SourceInt(source, AL_SOURCE_STATE), AL_STOPPED);
    EXPECT_EQ(SourceInt(source, AL_BUFFERS_PROCESSED), 3);
    EXPECT_EQ(SourceInt(source, AL_BUFFER), 0);

    uint32_t taken[3] = {};
    // Only processed buffers can be unqueued, so this has to follow the pass that used up all
    // three. They come back in the order they were queued.
    alSourceUnqueueBuffers(source, 3, taken);
    EXPECT_EQ(taken[0], buffers[0]);
    EXPECT_EQ(taken[2], buffers[2]);
    EXPECT_EQ(SourceInt(source, AL_BUFFERS_QUEUED), 0);
}

TEST_F(ManualMix, LoopingSourceWrapsAndKeepsPlaying) {
    const float data[] = {0.1f, 0.2f, 0.3f, 0.4f};
    const uint32_t buffer = NewBuffer(AL_FORMAT_MONO_FLOAT32, data, sizeof data, 48000);
    const uint32_t source = NewSource();
    alSourcei(source, AL_BUFFER, static_cast<int32_t>(buffer));
    alSourcei(source, AL_LOOPING, 1);
    alSourcei(source, AL_SOURCE_UNPANNED, 1);
    alSourcePlay(source);
    const std::vector<float> out = RenderFloat(10);
    // Ten frames are two full turns of four and two more, hence the offset of 2 below. When
    // looping, the buffer's last frame, 0.4, is mixed like the others.
    for (int i = 0; i < 10; ++i) EXPECT_FLOAT_EQ(out[2 * i], data[i % 4]) << i;
    EXPECT_EQ(SourceInt(source, AL_SOURCE_STATE), AL_PLAYING);
    EXPECT_EQ(SourceInt(source, AL_SAMPLE_OFFSET), 2);
}

// The interpolation itself: the limiter would hold the full-scale sample.
TEST_F(ManualMix, HalfRateBufferInterpolates) {
    ZoOpenAL_SetOutputLimiter(false);
    const float data[] = {0.0f, 1.0f, 0.5f, 0.5f};
    const uint32_t buffer = NewBuffer(AL_FORMAT_MONO_FLOAT32, data, sizeof data, 24000);
    const uint32_t source = NewSource();
    alSourcei(source, AL_BUFFER, static_cast<int32_t>(buffer));
    alSourcei(source, AL_SOURCE_UNPANNED, 1);
    alSourcePlay(source);
    const std::vector<float> out = RenderFloat(4);
    // At 24000 Hz each output frame moves half a source frame, so the positions are 0, 0.5, 1 and
    // 1.5. The last lies midway between 1.0 and 0.5, which gives 0.75, and four steps of a half
    // leave the offset at 2.
    const float expected[] = {0.0f, 0.5f, 1.0f, 0.75f};
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(out[2 * i], expected[i]) << i;
    EXPECT_EQ(SourceInt(source, AL_SAMPLE_OFFSET), 2);
}

TEST_F(ManualMix, GainChangeRampsAcrossOnePass) {
    const uint32_t source = ConstantLoop();
    alSourcePlay(source);
    // This pass puts gain 1 in use, so the change to 0 has a level to ramp down from.
    RenderFloat(8);
    alSourcef(source, AL_GAIN, 0.0f);
    float gain = -1;
    alGetSourcef(source, AL_GAIN, &gain);
    EXPECT_FLOAT_EQ(gain, 1.0f);  // the pass has not used the new gain yet
    const std::vector<float> out = RenderFloat(8);
    // The ramp starts at the old gain and reaches the new one only as the pass ends: frame 0 is
    // still 0.5, frame 4 is 0.25 and frame 7 is 0.0625.
    for (int i = 0; i < 8; ++i) EXPECT_NEAR(out[2 * i], 0.5f * (1.0f - i / 8.0f), 1e-6) << i;
    alGetSourcef(source, AL_GAIN, &gain);
    EXPECT_FLOAT_EQ(gain, 0.0f);
}

TEST_F(ManualMix, MaskedSourceIsSilentButAdvances) {
    std::vector<float> constant(64, 0.5f);
    const uint32_t buffer = NewBuffer(AL_FORMAT_MONO_FLOAT32, constant.data(), 64 * 4, 48000);
    const uint32_t source = NewSource();
    alSourcei(source, AL_BUFFER, static_cast<int32_t>(buffer));
    alSourcePlay(source);
    // 2 and 1 share no bit, so the device does not hear this source, yet its offset must move on
    // by the full pass.
    alSourceMask(source, 2);  // the device mask is 1
    const std::vector<float> out = RenderFloat(8);
    for (float v : out) EXPECT_EQ(v, 0.0f);
    EXPECT_EQ(SourceInt(source, AL_SAMPLE_OFFSET), 8);
}

TEST_F(ManualMix, NoCurrentContextMixesAndAdvancesNothing) {
    std::vector<float> constant(64, 0.5f);
    const uint32_t buffer = NewBuffer(AL_FORMAT_MONO_FLOAT32, constant.data(), 64 * 4, 48000);
    const uint32_t source = NewSource();
    alSourcei(source, AL_BUFFER, static_cast<int32_t>(buffer));
    alSourcePlay(source);
    alcMakeContextCurrent(nullptr);
    const std::vector<float> out = RenderFloat(8);
    // Silence would be written as 0, so finding -99 everywhere tells an untouched output from a
    // silent one.
    for (float v : out) EXPECT_EQ(v, -99.0f);  // not written
    // The source is queried through the current context, so the context has to be back before the
    // offset is read.
    alcMakeContextCurrent(context);
    EXPECT_EQ(SourceInt(source, AL_SAMPLE_OFFSET), 0);
}

TEST_F(ManualMix, SourceStartedBetweenPassesBeginsAtItsOffset) {
    std::vector<float> constant(4800, 0.5f);
    const uint32_t buffer = NewBuffer(AL_FORMAT_MONO_FLOAT32, constant.data(), 4800 * 4, 48000);
    const uint32_t source = NewSource();
    alSourcei(source, AL_BUFFER, static_cast<int32_t>(buffer));
    alSourcei(source, AL_SOURCE_UNPANNED, 1);
    // The play comes after this store and before the one to mixClock. The two clocks are then
    // 10000 microseconds apart, which is 480 frames at 48000 Hz: frames 0 to 479 are silent and
    // the sound opens on frame 480.
    g_ZoOpenAL.frameTime.store(1010000);  // 10 ms after the last pass ended
    alSourcePlay(source);
    g_ZoOpenAL.mixClock.store(1000000);
    const std::vector<float> out = RenderFloat(1600);
    EXPECT_EQ(out[2 * 479], 0.0f);
    EXPECT_FLOAT_EQ(out[2 * 480], 0.5f);
    EXPECT_EQ(SourceInt(source, AL_SAMPLE_OFFSET), 1600 - 480);
}

TEST_F(ManualMix, FormatWithoutMixingFunctionIsReportedAndStillEnds) {
    const double data[] = {0.5, 0.5, 0.5, 0.5};
    const uint32_t buffer = NewBuffer(AL_FORMAT_MONO_DOUBLE_EXT, data, sizeof data, 48000);
    const uint32_t source = NewSource();
    alSourcei(source, AL_BUFFER, static_cast<int32_t>(buffer));
    alSourcePlay(source);
    // The capture has to be in place before the pass, which is what prints the message.
    ConsoleCapture debug(g_pDebugConsole);
    const std::vector<float> out = RenderFloat(8);
    for (float v : out) EXPECT_EQ(v, 0.0f);
    EXPECT_NE(debug.Text().find("no mixing function for 1 source channels 8 source bytes\n"), std::string::npos);
    // Although nothing could be mixed, the four frames are used up within the pass of eight, so
    // code that waits for the sound to stop is not left waiting.
    EXPECT_EQ(SourceInt(source, AL_SOURCE_STATE), AL_STOPPED);
}

TEST_F(ManualMix, OffsetBeyondTheEndNeverReadsPastTheBuffer) {
    const float data[] = {0.5f, 0.5f};
    const uint32_t buffer = NewBuffer(AL_FORMAT_MONO_FLOAT32, data, sizeof data, 48000);
    const uint32_t source = NewSource();
    alSourcei(source, AL_BUFFER, static_cast<int32_t>(buffer));
    alSourcePlay(source);
    // Set after the play, on a source already running, and far beyond the two frames there are. At
    // 4 bytes a frame this is 4,000,000,000 bytes, more than a signed 32-bit integer can hold.
    alSourcef(source, AL_SAMPLE_OFFSET, 1e9f);
    const std::vector<float> out = RenderFloat(4);
    for (float v : out) EXPECT_EQ(v, 0.0f);
    EXPECT_EQ(SourceInt(source, AL_SOURCE_STATE), AL_STOPPED);
}

TEST_F(ManualMix, EmptyBufferOnALoopingSourceStopsIt) {
    uint32_t buffer = 0;
    alGenBuffers(1, &buffer);  // no data
    const uint32_t source = NewSource();
    alSourcei(source, AL_BUFFER, static_cast<int32_t>(buffer));
    alSourcei(source, AL_LOOPING, 1);
    alSourcePlay(source);
    RenderFloat(4);
    // Going back to the start of an empty buffer yields no frame, so a loop over it could never
    // fill a pass; the source has to stop even though it is set to loop.
    EXPECT_EQ(SourceInt(source, AL_SOURCE_STATE), AL_STOPPED);
}
}  // namespace
