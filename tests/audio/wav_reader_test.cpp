// The WAV reader: accepted layouts and the named error of every bad file;
// the glue that opens and closes the layer.
#include "audio/wav_reader.h"
#include "audio/zo_openal.h"
#include "audio_fixture.h"

namespace {
// No pad byte follows an odd payload; a caller that needs one appends it itself, as listOdd does
// below.
std::vector<uint8_t> Chunk(const char* id, const std::vector<uint8_t>& payload) {
    std::vector<uint8_t> v;
    PutChunk(v, id, payload);
    return v;
}
// Concatenates the parts in argument order and adds nothing between them, so the order given here
// is the chunk order the parser meets.
std::vector<uint8_t> Join(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> v;
    for (const auto& p : parts)
        for (uint8_t b : p) v.push_back(b);
    return v;
}

// One file image and its outcome. The parser must report the error exactly; format and frames are
// compared only when it is None, so refused rows carry 0 for both.
struct WavCase {
    const char* name;
    std::vector<uint8_t> bytes;
    WavError error;
    int32_t format;     // when accepted
    int32_t frames;     // frames of the buffer made
};

std::vector<WavCase> Cases() {
    const auto fmtMono16 = Chunk("fmt ", FmtPayload(1, 22050, 16));
    const auto data4 = Chunk("data", Samples16({1, 2, 3, 4}));
    auto fmt18 = FmtPayload(2, 8000, 8);
    fmt18.insert(fmt18.end(), {0, 0});
    auto fmt17 = FmtPayload(1, 8000, 16);
    fmt17.push_back(0);
    std::vector<uint8_t> listOdd = Chunk("LIST", {1, 2, 3, 4, 5});
    listOdd.push_back(0);  // pad byte
    // The image is built whole and then loses its last byte, so the data chunk still claims 4
    // bytes while only 3 remain.
    std::vector<uint8_t> truncated = RiffWave(Join({fmtMono16, Chunk("data", Samples16({1, 2}))}));
    truncated.resize(truncated.size() - 1);
    // Frames are data bytes divided by frame size: 8 bytes of mono 16-bit make 4 frames, 4 bytes
    // of stereo 8-bit make 2. The partial case has 6 bytes against a 4-byte frame and yields 0
    // frames, not 1.
    return {
        {"mono 16-bit", RiffWave(Join({fmtMono16, data4})), WavError::None, AL_FORMAT_MONO16, 4},
        {"odd LIST chunk first", RiffWave(Join({listOdd, fmtMono16, data4})), WavError::None, AL_FORMAT_MONO16, 4},
        {"fmt of 18 bytes", RiffWave(Join({Chunk("fmt ", fmt18), Chunk("data", {128, 128, 128, 128})})), WavError::None,
         AL_FORMAT_STEREO8, 2},
        // No pad after an odd "fmt ": the samples start at an odd offset.
        {"fmt of 17 bytes", RiffWave(Join({Chunk("fmt ", fmt17), Chunk("data", Samples16({7, 8}))})), WavError::None,
         AL_FORMAT_MONO16, 2},
        {"24-bit", RiffWave(Join({Chunk("fmt ", FmtPayload(1, 8000, 24)), data4})), WavError::UnsupportedLayout, 0, 0},
        {"data before fmt", RiffWave(Join({data4, fmtMono16})), WavError::NoFormatBeforeData, 0, 0},
        {"data past the end", truncated, WavError::ChunkPastEnd, 0, 0},
        {"short", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V'}, WavError::NotRiffWave, 0, 0},
        {"not WAVE", Join({{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'V', 'I', ' '}}), WavError::NotRiffWave, 0, 0},
        {"fmt too short", RiffWave(Join({Chunk("fmt ", {1, 0, 1, 0}), data4})), WavError::FormatTooShort, 0, 0},
        {"float samples", RiffWave(Join({Chunk("fmt ", FmtPayload(1, 8000, 32, 3)), data4})), WavError::NotPcm, 0, 0},
        {"no data", RiffWave(fmtMono16), WavError::NoData, 0, 0},
        {"rate 0", RiffWave(Join({Chunk("fmt ", FmtPayload(1, 0, 16)), data4})), WavError::BadSampleRate, 0, 0},
        {"header cut", RiffWave({'f', 'm', 't'}), WavError::ChunkPastEnd, 0, 0},
        // Not whole frames: a buffer is made but holds no sound.
        {"partial frame", RiffWave(Join({Chunk("fmt ", FmtPayload(2, 8000, 16)), Chunk("data", {1, 2, 3, 4, 5, 6})})),
         WavError::None, AL_FORMAT_STEREO16, 0},
    };
}

// Each image goes through the bare parser and through buffer creation, and both must give the same
// error.
TEST_F(ManualMix, WavFilesGoodAndBad) {
    for (const WavCase& c : Cases()) {
        WavSound sound;
        EXPECT_EQ(WAV_Parse(c.bytes.data(), c.bytes.size(), &sound), c.error) << c.name;
        EXPECT_STRNE(WAV_ErrorText(c.error), "unknown error");
        // Starts at a value other than None, so an accepted file passes only if the call writes
        // the error on success too.
        WavError error = WavError::NotPcm;
        const uint32_t id = ZoOpenAL_CreateBufferFromWAV(c.bytes.data(), c.bytes.size(), &error);
        EXPECT_EQ(error, c.error) << c.name;
        if (c.error != WavError::None) {
            EXPECT_EQ(id, 0u) << c.name;
            continue;
        }
        ASSERT_NE(id, 0u) << c.name;
        EXPECT_EQ(sound.format, c.format) << c.name;
        EXPECT_EQ(AL_FindBuffer(context, id)->frameCount, c.frames) << c.name;
    }
}

// The rate is truncated, so 11025.7 becomes 11025 and not 11026. Three channels have no matching
// format and give id 0.
TEST_F(ManualMix, BufferFromPcm) {
    const uint8_t data[4] = {128, 129, 130, 131};
    const uint32_t id = ZoOpenAL_CreateBufferFromPCM(data, 4, 2, 8, 11025.7f);
    ASSERT_NE(id, 0u);
    EXPECT_EQ(AL_FindBuffer(context, id)->format, AL_FORMAT_STEREO8);
    EXPECT_EQ(AL_FindBuffer(context, id)->frequency, 11025);
    EXPECT_EQ(ZoOpenAL_CreateBufferFromPCM(data, 4, 3, 8, 8000), 0u);
}

// A failed read or skip consumes nothing. Of 7 bytes the first read takes 4; the second needs 4,
// finds 3 and fails; the 16-bit read then takes bytes 5 and 6, leaving one. Skipping 2 fails, and
// skipping 1 reaches the end.
TEST(MemoryStream, ReadsOnlyWhatIsThere) {
    const uint8_t bytes[] = {1, 2, 3, 4, 5, 6, 7};
    ZoOpenAL_MemoryStream s;
    s.Init(bytes, sizeof bytes);
    uint32_t u32 = 0;
    uint16_t u16 = 0;
    EXPECT_TRUE(s.ReadU32(&u32));
    // Values are assembled low byte first, whatever the byte order of the host.
    EXPECT_EQ(u32, 0x04030201u);
    EXPECT_FALSE(s.ReadU32(&u32));  // 3 left: nothing moves
    EXPECT_EQ(s.remaining, 3u);
    EXPECT_TRUE(s.ReadU16(&u16));
    EXPECT_EQ(u16, 0x0605);
    EXPECT_TRUE(s.Skip(0));
    EXPECT_FALSE(s.Skip(2));
    EXPECT_TRUE(s.Skip(1));
    EXPECT_TRUE(s.AtEnd());
}
}  // namespace

namespace {
// The 17-byte format payload puts the first sample at offset 12 + 8 + 17 + 8 = 45, so 16-bit
// samples must be readable from an odd position.
TEST_F(ManualMix, SamplesAtAnOddOffsetPlay) {
    auto fmt17 = FmtPayload(1, 48000, 16);
    fmt17.push_back(0);
    const std::vector<uint8_t> wav = RiffWave(Join({Chunk("fmt ", fmt17), Chunk("data", Samples16({16384, -8192, 0}))}));
    const uint32_t buffer = ZoOpenAL_CreateBufferFromWAV(wav.data(), wav.size());
    ASSERT_NE(buffer, 0u);
    const uint32_t source = NewSource();
    alSourcei(source, AL_BUFFER, static_cast<int32_t>(buffer));
    alSourcei(source, AL_SOURCE_UNPANNED, 1);
    alSourcePlay(source);
    const std::vector<float> out = RenderFloat(2);
    // Samples are scaled by 1/32768: 16384 gives 0.5 and -8192 gives -0.25. Index 2 is the first
    // channel of the second frame.
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    EXPECT_FLOAT_EQ(out[2], -0.25f);
}
}  // namespace
