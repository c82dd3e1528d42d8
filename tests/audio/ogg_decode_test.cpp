// Whole-sound decoding, stream information, the memory data source, the
// down-mix of wide streams and the sync groups' mix step.
#include <gtest/gtest.h>

#include "audio/ogg_decode.h"
#include "base/memory_manager.h"
#include "ogg_fixture.h"

namespace {

// Decodes Ogg fixtures into whole OpenAL buffers and checks their size, layout, tone and behaviour
// on bad input, then tests the smaller pieces on their own. The OggEngine tests go through the
// engine: AddOgg with its second argument true runs DecompressOgg and stores the buffer on the
// sound. The OggMemory and OggMix tests use only local data, passing bytes and samples straight to
// the read callbacks and mixing functions.
struct DecodeCase {
    const char* fixture;
    int32_t frames, rate, channels, bytesPerFrame;
};

TEST_F(OggEngine, WholeSoundsDecodeToTheirFullLength) {
    // Samples are 16-bit, so bytesPerFrame is twice the channel count: the stereo case expects
    // 22050 × 4 = 88200 bytes.
    const DecodeCase cases[] = {
        {"mono_8k.ogg", 8000, 8000, 1, 2},
        {"stereo_11k.ogg", 22050, 11025, 2, 4},
        {"quad_8k.ogg", 4000, 8000, 2, 4},  // four channels heard as stereo
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.fixture);
        const int32_t snd = AddOgg(c.fixture, true);
        const int32_t buffer = g_Audio.sounds[static_cast<size_t>(snd)]->alBuffer;
        ASSERT_GT(buffer, 0);
        int32_t size = 0, channels = 0, frequency = 0;
        alGetBufferi(static_cast<uint32_t>(buffer), AL_SIZE, &size);
        alGetBufferi(static_cast<uint32_t>(buffer), AL_CHANNELS, &channels);
        alGetBufferi(static_cast<uint32_t>(buffer), AL_FREQUENCY, &frequency);
        EXPECT_EQ(size, c.frames * c.bytesPerFrame);
        EXPECT_EQ(channels, c.channels);
        EXPECT_EQ(frequency, c.rate);
        EXPECT_NEAR(Audio_GetLength(snd), static_cast<float>(c.frames) / c.rate, 1e-4);
    }
}

TEST_F(OggEngine, DecodedSoundPlaysItsTone) {
    const int32_t snd = AddOgg("mono_8k.ogg", true);
    ASSERT_GT(Audio_PlaySoundSimple(snd, 0, 1.0f), 0);
    std::vector<float> out = RenderFloat(4800);
    float peak = 0.0f;
    for (float v : out) peak = std::max(peak, std::fabs(v));
    // A 0.5 sine, centred: about 0.5 × 0.707 on each speaker.
    EXPECT_GT(peak, 0.25f);
    // A tone mixed at double level would peak near 0.71 and fail here.
    EXPECT_LT(peak, 0.6f);
}

TEST_F(OggEngine, BadDataFailsCleanly) {
    std::vector<uint8_t> ogg = ReadOggFixture("stereo_11k.ogg");
    struct Case {
        const char* what;
        size_t keep;          // bytes kept from the start
        size_t garbleFrom;    // bytes from here on are overwritten
        const char* message;  // expected in the console text
        bool buffer;          // a (partial) buffer still comes back
    };
    const Case cases[] = {
        {"empty", 0, SIZE_MAX, "", false},
        {"not ogg", 64, 0, "opening ogg stream", false},
        // The decoder takes the length from the last page it finds: a cut
        // file decodes what it holds.
        {"truncated", ogg.size() / 2, SIZE_MAX, "Decoding ogg", true},
        {"garbled audio", ogg.size(), ogg.size() / 2, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes(ogg.begin(), ogg.begin() + static_cast<long>(c.keep));
        // The pattern is the same on every run, 11, 48, 85 and so on, and never spells the OggS
        // mark that begins a page.
        for (size_t i = c.garbleFrom; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 37 + 11);
        CAudioSound s;
        s.fileName = "bad";
        s.compressedData = bytes.empty() ? nullptr : bytes.data();
        s.compressedLength = static_cast<int32_t>(bytes.size());
        ConsoleCapture capture(g_pDebugConsole);
        const int32_t buffer = DecompressOgg(&s);
        EXPECT_EQ(buffer > 0, c.buffer);
        // Searching for an empty string succeeds on any text, so the check below cannot show that
        // empty input stays quiet; this one does.
        if (c.keep == 0) {
            EXPECT_EQ(capture.Text(), "");
        }
        EXPECT_NE(capture.Text().find(c.message), std::string::npos) << capture.Text();
        if (buffer > 0) {
            const uint32_t id = static_cast<uint32_t>(buffer);
            alDeleteBuffers(1, &id);
        }
    }
}

TEST_F(OggEngine, StreamInformationOfMemoryAndFileSounds) {
    const int32_t snd = AddOgg("stereo_11k.ogg");
    CAudioSound* s = g_Audio.sounds[static_cast<size_t>(snd)];
    // AddOgg fills in no stream details for a streamed sound, so this call has to come before the
    // field checks. The length is 22050 frames / 11025 Hz = 2 s.
    EXPECT_FLOAT_EQ(Audio_GetLength(snd), 2.0f);
    EXPECT_EQ(s->sampleRate, 11025);
    EXPECT_EQ(s->channels, 2);
    EXPECT_EQ(s->totalFrames, 22050);

    CAudioSound file;
    file.fileStream = 1;
    file.resolvedPath = OggFixturePath("mono_8k.ogg").string();
    Ogg_GetStreamInfo(&file);
    EXPECT_EQ(file.sampleRate, 8000);
    EXPECT_EQ(file.channels, 1);
    EXPECT_FLOAT_EQ(file.length, 1.0f);
}

TEST(OggMemory, SeekMovesTheReadPositionInsideTheData) {
    uint8_t data[100] = {};
    CAudioSound s;
    s.compressedData = data;
    s.compressedLength = 100;
    SOggChannel c;
    c.sound = &s;
    struct Case {
        uint32_t from;
        int64_t offset;
        int whence;
        int result;
        uint32_t position;
    };
    // Landing exactly on the end is allowed. Past the end, as with SEEK_END and 10, the seek fails
    // but still moves to 100. A target before the start (5 - 10) or an unknown whence fails and
    // leaves the position alone.
    const Case cases[] = {
        {5, 10, SEEK_SET, 0, 10},  {5, 10, SEEK_CUR, 0, 15},   {5, 0, SEEK_END, 0, 100},
        {5, -30, SEEK_END, 0, 70}, {5, 10, SEEK_END, -1, 100}, {5, 200, SEEK_SET, -1, 100},
        {5, 1, 7, -1, 5},          {5, -10, SEEK_CUR, -1, 5},
    };
    for (const Case& k : cases) {
        c.readPosition = k.from;
        EXPECT_EQ(OggMem_Seek(&c, k.offset, k.whence), k.result) << k.offset << " " << k.whence;
        EXPECT_EQ(OggMem_Tell(&c), static_cast<long>(k.position));
    }
    uint8_t out[40];
    // Ten bytes are left of the 40 asked for, so the read comes back short; the next returns 0,
    // which tells the decoder that the data has ended.
    c.readPosition = 90;
    EXPECT_EQ(OggMem_Read(out, 1, 40, &c), 10u);
    EXPECT_EQ(c.readPosition, 100u);
    EXPECT_EQ(OggMem_Read(out, 1, 40, &c), 0u);
    EXPECT_EQ(OggMem_Close(&c), 0);
}

TEST(OggMix, WideStreamsFoldToStereo) {
    struct Case {
        int32_t channels;
        std::vector<int16_t> frame;
        int16_t left, right;
    };
    // The weights for each layout add up to 1, so a fold stays inside the 16-bit range. Three
    // channels: (2 × 300 + 1000) / 3 = 533. Six: (2 × 600 + 2 × 600 + 0 + 1000) / 6 = 566.7,
    // rounded to 567. Eight: 2 × (800 + 800 + 800) / 8 = 600.
    const Case cases[] = {
        {3, {300, 1000, -300}, 533, 133},               // L C R: centre shared
        {4, {100, 200, 300, 400}, 200, 300},            // front and rear pairs averaged
        {6, {600, 0, -600, 600, -600, 1000}, 567, -233},  // 5.1: centre and LFE shared
        {8, {800, 0, 0, 800, 0, 800, 0, 0}, 600, 0},
    };
    for (const Case& c : cases) {
        int16_t out[2] = {};
        Ogg_DownmixToStereo(c.frame.data(), 1, c.channels, out);
        EXPECT_EQ(out[0], c.left) << c.channels;
        EXPECT_EQ(out[1], c.right) << c.channels;
    }
}

TEST(OggMix, RampAddsAndHoldsTheRange) {
    struct Case {
        std::vector<int16_t> input, output;
        float g0, g1;
        std::vector<int16_t> expected;
    };
    // The gain moves from g0 in steps of (g1 - g0) / count and stops one step short of g1, so the
    // last ramped sample is 1000 × 0.75 = 750. Sums are held to ±32767, so even -32768 + 0 becomes
    // -32767.
    const Case cases[] = {
        {{32767, -32767, 32767, -32767}, {32767, -32767, 100, -100}, 1.0f, 1.0f, {32767, -32767, 32767, -32767}},
        {{-32768, -32768}, {-32768, 0}, 1.0f, 1.0f, {-32767, -32767}},
        {{1000, 1000, 1000, 1000}, {0, 0, 0, 0}, 0.0f, 1.0f, {0, 250, 500, 750}},  // a ramp from silence
        {{-999, 999}, {0, 0}, 0.5f, 0.5f, {-499, 499}},                             // truncated toward zero
    };
    for (const Case& c : cases) {
        std::vector<int16_t> out = c.output;
        Ogg_MixRamp(c.input.data(), out.data(), static_cast<int32_t>(out.size()), c.g0, c.g1);
        EXPECT_EQ(out, c.expected);
    }
}

}  // namespace
