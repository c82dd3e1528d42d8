// The AL calls on buffers, sources and the listener: accepted values, the
// errors recorded in the context, and the source life cycle.
#include <cmath>

#include "audio/al_mixer.h"
#include "audio_fixture.h"

namespace {
// Stereo 16-bit frames take 4 bytes: 12 bytes make 3 frames, while 10 would make two and a half
// and are refused. The quad row has a size of one whole frame, so its error comes from the format
// alone.
TEST_F(ManualMix, BufferDataChecksSizeAndFormat) {
    const int16_t data[6] = {};
    struct {
        int32_t format, size, error, frames;
    } cases[] = {
        {AL_FORMAT_STEREO16, 10, AL_INVALID_VALUE, 0},  // not whole frames
        {AL_FORMAT_STEREO16, 12, AL_NO_ERROR, 3},
        {AL_FORMAT_MONO8, 0, AL_INVALID_VALUE, 0},
        {AL_FORMAT_QUAD16, 8, AL_INVALID_ENUM, 0},
        {AL_FORMAT_STEREO_DOUBLE_EXT, 16, AL_NO_ERROR, 1},
    };
    for (const auto& c : cases) {
        // Cleared by hand so that an error left by the previous row cannot pass for this one's.
        context->lastError = AL_NO_ERROR;
        uint32_t id = 0;
        alGenBuffers(1, &id);
        alBufferData(id, c.format, data, c.size, 22050);
        EXPECT_EQ(alGetContextError(), c.error) << std::hex << c.format << " " << std::dec << c.size;
        int32_t size = -1;
        alGetBufferi(id, AL_SIZE, &size);
        // A refused upload leaves the new buffer empty, with size and frame count both 0.
        EXPECT_EQ(size, c.error == AL_NO_ERROR ? c.size : 0);
        EXPECT_EQ(AL_FindBuffer(context, id)->frameCount, c.frames);
    }
    alBufferData(999, AL_FORMAT_MONO8, data, 1, 8000);
    EXPECT_EQ(alGetContextError(), AL_INVALID_NAME);
    EXPECT_EQ(alGetError(), AL_NO_ERROR);  // the layer-wide error is never set
}

TEST_F(ManualMix, BufferQueries) {
    const int16_t data[4] = {};
    const uint32_t id = NewBuffer(AL_FORMAT_STEREO16, data, 8, 44100);
    struct {
        int32_t parameter, value;
    } cases[] = {{AL_FREQUENCY, 44100}, {AL_BITS, 16}, {AL_CHANNELS, 2}, {AL_SIZE, 8}};
    for (const auto& c : cases) {
        int32_t v = -1;
        alGetBufferi(id, c.parameter, &v);
        EXPECT_EQ(v, c.value) << std::hex << c.parameter;
    }
    int32_t v = -1;
    // Gain belongs to sources and the listener, so a buffer query for it is an unknown parameter.
    alGetBufferi(id, AL_GAIN, &v);
    EXPECT_EQ(alGetContextError(), AL_INVALID_ENUM);
    EXPECT_TRUE(alIsBuffer(id));
    alBufferLabel(id, "jump");
    EXPECT_EQ(AL_FindBuffer(context, id)->label, "jump");
    alDeleteBuffers(1, &id);
    EXPECT_FALSE(alIsBuffer(id));
}

TEST_F(ManualMix, SourceFloatParametersAreRangeChecked) {
    const uint32_t s = NewSource();
    // A pitch of zero is not an error: it is raised to 0.001, so the source still moves forward.
    alSourcef(s, AL_PITCH, 0.0f);
    float v = 0;
    alGetSourcef(s, AL_PITCH, &v);
    EXPECT_FLOAT_EQ(v, 0.001f);
    alSourcef(s, AL_GAIN, 0.5f);
    // A refused value must leave the old one in place, which is why 0.5 is set first and read back
    // after the error.
    alSourcef(s, AL_GAIN, -1.0f);
    EXPECT_EQ(alGetContextError(), AL_INVALID_VALUE);
    EXPECT_FLOAT_EQ(AL_FindSource(context, s)->gain, 0.5f);
    context->lastError = 0;
    // NaN compares false with everything, so a check written as "less than zero" would let it
    // through; it has to be refused explicitly or by a test that only valid values pass.
    alSourcef(s, AL_MAX_GAIN, NAN);
    EXPECT_EQ(alGetContextError(), AL_INVALID_VALUE);
    context->lastError = 0;
    alSourcef(s, AL_CONE_OUTER_ANGLE, 400.0f);
    EXPECT_EQ(alGetContextError(), AL_INVALID_VALUE);
    context->lastError = 0;
    alSourcef(s, 0x4242, 1.0f);
    EXPECT_EQ(alGetContextError(), AL_INVALID_ENUM);
    context->lastError = 0;
    alSourcei(s, AL_LOOPING, 2);
    EXPECT_EQ(alGetContextError(), AL_INVALID_VALUE);
    // Source 77 does not exist, yet the null pointer is what gets reported: the output pointer is
    // checked before the name. With a valid pointer the same call reports the name.
    alGetSourcei(77, AL_LOOPING, nullptr);
    EXPECT_EQ(alGetContextError(), AL_INVALID_VALUE);
    int32_t i = 0;
    alGetSourcei(77, AL_LOOPING, &i);
    EXPECT_EQ(alGetContextError(), AL_INVALID_NAME);
    // Reading a float parameter as an integer cuts the fraction off: 2.75 gives 2, not 3.
    alSourcef(s, AL_REFERENCE_DISTANCE, 2.75f);
    EXPECT_EQ(SourceInt(s, AL_REFERENCE_DISTANCE), 2);
    EXPECT_EQ(SourceInt(s, AL_SOURCE_TYPE), AL_UNDETERMINED);
    EXPECT_EQ(SourceInt(s, AL_DISTANCE_MODEL), AL_INVERSE_DISTANCE_CLAMPED);
}

// The buffer holds 64 frames, and neither the first 10 nor the 20 after the restart reach its end,
// so the state changes come from the calls and not from the sound running out.
TEST_F(ManualMix, PlayPauseStopAndOffsets) {
    std::vector<float> data(64, 0.25f);
    const uint32_t buffer = NewBuffer(AL_FORMAT_MONO_FLOAT32, data.data(), 64 * 4, 48000);
    const uint32_t s = NewSource();
    EXPECT_EQ(SourceInt(s, AL_SOURCE_STATE), AL_INITIAL);
    alSourcei(s, AL_BUFFER, static_cast<int32_t>(buffer));
    alSourcePlay(s);
    RenderFloat(10);
    alSourcePause(s);
    EXPECT_EQ(SourceInt(s, AL_SAMPLE_OFFSET), 10);
    alSourcePlay(s);  // from the kept position
    EXPECT_EQ(SourceInt(s, AL_SAMPLE_OFFSET), 10);
    alSourcePlay(s);  // playing: starts over
    EXPECT_EQ(SourceInt(s, AL_SAMPLE_OFFSET), 0);
    RenderFloat(20);
    alSourceStop(s);
    EXPECT_EQ(SourceInt(s, AL_SAMPLE_OFFSET), 0);  // not heard: no offset
    // The stop keeps the internal position; only the offset query answers 0 for a stopped source.
    EXPECT_EQ(AL_FindSource(context, s)->samplePosition, 20u);
    alSourcei(s, AL_BUFFER, 0);
    EXPECT_EQ(SourceInt(s, AL_BUFFER), 0);
    // Playing with no buffer attached still counts as playing here, so attaching one afterwards is
    // refused.
    alSourcePlay(s);
    context->lastError = 0;
    alSourcei(s, AL_BUFFER, static_cast<int32_t>(buffer));  // not while playing
    EXPECT_EQ(alGetContextError(), AL_INVALID_VALUE);
}

// A deleted source's id is handed out again with its old parameters, so code that takes a new
// source cannot count on default values and has to set what it needs.
TEST_F(ManualMix, DeletedSourceComesBackWithItsSettings) {
    uint32_t ids[5];
    alGenSources(5, ids);
    EXPECT_EQ(ids[4], 5u);
    alSourcef(ids[4], AL_GAIN, 0.25f);
    alDeleteSources(1, &ids[4]);
    EXPECT_EQ(SourceInt(5, AL_SOURCE_STATE), -1);  // no longer in the list
    const uint32_t again = NewSource();
    EXPECT_EQ(again, 5u);
    EXPECT_FLOAT_EQ(AL_FindSource(context, again)->gain, 0.25f);
}

TEST_F(ManualMix, UnqueueTakesOnlyProcessedBuffers) {
    const int16_t data[2] = {};
    // Each buffer is 2 bytes of mono 16-bit sound, a single frame, so rendering one frame finishes
    // the first and leaves the second pending.
    uint32_t buffers[2] = {NewBuffer(AL_FORMAT_MONO16, data, 2, 48000), NewBuffer(AL_FORMAT_MONO16, data, 2, 48000)};
    const uint32_t s = NewSource();
    alSourceQueueBuffers(s, 2, buffers);
    alSourcePlay(s);
    RenderFloat(1);
    EXPECT_EQ(SourceInt(s, AL_BUFFERS_PROCESSED), 1);
    uint32_t out[2] = {};
    // Asking for more than has been processed fails as a whole: nothing is removed, and both
    // buffers stay queued. Asking for one then returns the oldest.
    alSourceUnqueueBuffers(s, 2, out);
    EXPECT_EQ(alGetContextError(), AL_INVALID_VALUE);
    EXPECT_EQ(SourceInt(s, AL_BUFFERS_QUEUED), 2);
    alSourceUnqueueBuffers(s, 1, out);
    EXPECT_EQ(out[0], buffers[0]);
    EXPECT_EQ(SourceInt(s, AL_BUFFERS_QUEUED), 1);
}

TEST_F(ManualMix, ListenerCalls) {
    alListenerf(AL_GAIN, -1.0f);
    EXPECT_EQ(alGetContextError(), AL_INVALID_VALUE);
    alListenerf(AL_GAIN, 0.5f);
    EXPECT_FLOAT_EQ(context->listenerGain, 0.5f);
    // The six values are the "at" vector followed by the "up" vector, so index 5 lands in
    // listenerUp[2].
    const float orientation[6] = {1, 0, 0, 0, 0, 1};
    alListenerfv(AL_ORIENTATION, orientation);
    EXPECT_FLOAT_EQ(context->listenerAt[0], 1.0f);
    EXPECT_FLOAT_EQ(context->listenerUp[2], 1.0f);
    alDistanceModel(0xD007);
    EXPECT_EQ(alGetContextError(), AL_INVALID_VALUE);
    alDistanceModel(AL_LINEAR_DISTANCE);
    EXPECT_EQ(context->distanceModel, AL_LINEAR_DISTANCE);
    alListenerMask(6);
    const uint32_t s = NewSource();
    alSourcePlay(s);
    EXPECT_EQ(AL_FindSource(context, s)->listenerMask, 6u);
}

// Source parameters computed directly.
class SourceParams : public ManualMix {
protected:
    // The source is a local that never joins the context's list, so a test can set its fields
    // directly and read the computed gains without rendering.
    ALsourceParams Calc(const ALsource& s) {
        ALsourceParams p;
        ALu_CalcSourceParams(&s, context, device, &p, s.gain);
        return p;
    }
};

// Source and listener share the origin, so there is no direction to pan by. The sound is split at
// equal power, the square root of one half on each of the first two channels.
TEST_F(SourceParams, AtTheListenerOnlyTheAmbientPart) {
    ALsource s;
    const ALsourceParams p = Calc(s);
    EXPECT_FLOAT_EQ(p.gains[0], 0.70710677f);
    EXPECT_FLOAT_EQ(p.gains[1], 0.70710677f);
    EXPECT_EQ(p.gains[2], 0.0f);
}

// With a reference distance and rolloff of 1, the inverse model gives 1/2 at distance 2 and the
// linear one 1 - (5 - 1) / (9 - 1) = 0.5 at distance 5. At 0.5 the clamped gain is 1, half of it
// panned right and half ambient, hence the 0.70710677 term.
TEST_F(SourceParams, DistanceModels) {
    struct {
        int32_t model;
        float distance, gain;
    } cases[] = {
        {AL_INVERSE_DISTANCE_CLAMPED, 2, 0.5f}, {AL_INVERSE_DISTANCE_CLAMPED, 0.5f, 0.5f + 0.5f * 0.70710677f}, {AL_INVERSE_DISTANCE, 4, 0.25f},
        {AL_LINEAR_DISTANCE_CLAMPED, 5, 0.5f},  {AL_LINEAR_DISTANCE, 9, 0.0f},             {AL_EXPONENT_DISTANCE, 4, 0.25f},
        {AL_NONE, 7, 1.0f},
    };
    for (const auto& c : cases) {
        ALsource s;
        s.relative = 1;
        s.distanceModel = c.model;
        s.maxDistance = 9.0f;
        // To the right: within the reference distance part of it is ambient.
        s.position[0] = c.distance;
        EXPECT_NEAR(Calc(s).gains[1], c.gain, 1e-5) << std::hex << c.model << std::dec << " at " << c.distance;
    }
}

// The angle of 180 lies between 90 and 270, so the gain is (180 - 90) / (270 - 90) = 0.5 of the
// way from 1 to the outer gain 0. The minimum gain is applied after the cone, lifting 0.5 to 0.75.
TEST_F(SourceParams, ConeAndGainLimits) {
    ALsource s;
    s.relative = 1;
    s.unpanned = 1;
    s.position[2] = -1;  // ahead
    s.direction[2] = -1;  // facing away from the listener: 180 degrees
    s.coneInnerAngle = 90;
    s.coneOuterAngle = 270;
    s.coneOuterGain = 0.0f;
    EXPECT_NEAR(Calc(s).gains[0], 0.5f, 1e-5);  // half way through the cone
    s.minGain = 0.75f;
    EXPECT_NEAR(Calc(s).gains[0], 0.75f, 1e-5);
}

TEST_F(SourceParams, DopplerShift) {
    ALsource s;
    s.relative = 1;
    s.position[0] = 10;
    s.velocity[0] = -34.33f;  // towards the listener at a tenth of the speed of sound
    // The pitch is c / (c - v), here about 1.111; a Doppler factor of 0 switches the shift off
    // although the source still moves.
    EXPECT_NEAR(Calc(s).pitch, 343.3f / (343.3f - 34.33f), 1e-5);
    s.dopplerFactor = 0.0f;
    EXPECT_FLOAT_EQ(Calc(s).pitch, 1.0f);
}

// Both ends must reach exactly one: -32768 gives -1 and 32767 gives 1 while 0 stays 0, so a single
// divisor for both signs would not do.
TEST(ConvertToFloat, ExtremesMapToOne) {
    const uint8_t bytes[] = {0, 128, 255};
    const int16_t shorts[] = {-32768, 0, 32767};
    float out[3];
    ALu_ConvertToFloat(out, bytes, 1, 3);
    EXPECT_FLOAT_EQ(out[0], -1.0f);
    EXPECT_FLOAT_EQ(out[2], 1.0f);
    ALu_ConvertToFloat(out, shorts, 2, 3);
    EXPECT_FLOAT_EQ(out[0], -1.0f);
    EXPECT_FLOAT_EQ(out[1], 0.0f);
    EXPECT_FLOAT_EQ(out[2], 1.0f);
}
}  // namespace
