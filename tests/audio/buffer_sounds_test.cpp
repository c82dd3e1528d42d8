// Buffer sounds, play queues with their events, and recording from a capture
// device fed by hand.
#include <gtest/gtest.h>

#include "audio/al_context.h"
#include "audio/capture_device.h"
#include "data/buffer.h"
#include "script/vm/runtime_error.h"
#include "audio_events_fixture.h"

namespace {

class BufferSounds : public AudioEvents {
protected:
    // Refused arguments show an error: kept off any window, and forgotten after.
    void SetUp() override {
        AudioEvents::SetUp();
        m_headless = g_Error.headless;
        g_Error.headless = true;
    }
    void TearDown() override {
        g_Error.headless = m_headless;
        g_Error.occurred = false;
        RValue_Release(&g_Error.last);
        RValue_SetReal(&g_Error.last, 0.0);
        AudioEvents::TearDown();
        for (int32_t id : m_buffers) Buffer_Free(id);
    }
    // A buffer of `bytes` bytes, all used, holding a constant level.
    int32_t NewBuffer(int32_t bytes, int16_t level = 8000) {
        const int32_t id = Buffer_Create(bytes, BUFFER_FIXED, 1);
        IBuffer* b = Buffer_Get(id);
        for (int32_t i = 0; i + 1 < bytes; i += 2) {
            b->m_pData[i] = static_cast<uint8_t>(level & 0xFF);
            b->m_pData[i + 1] = static_cast<uint8_t>((level >> 8) & 0xFF);
        }
        b->m_usedSize = bytes;
        m_buffers.push_back(id);
        return id;
    }
    std::vector<int32_t> m_buffers;
    bool m_headless = false;
};

TEST_F(BufferSounds, CreationChecksItsArgumentsAndHoldsTheBuffer) {
    const int32_t buf = NewBuffer(176400);
    struct Case {
        int32_t type, rate, offset, length, channels;
        int32_t result;
        float seconds;  // length of a made sound
        int32_t rateUsed;
    };
    const Case cases[] = {
        {BUFFER_S16, 44100, 0, 0, 1, 100000, 1.0f, 44100},         // stereo s16, the whole buffer
        {BUFFER_S16, 500, 0, 2000, 0, 100001, 1.0f, 1000},         // rate held at 1000
        {BUFFER_U8, 96000, -5, 48000, 2, 100002, 1.0f, 48000},     // 3-D plays mono; offset -5 counts as 0
        {BUFFER_S16, 44100, 10, 176400, 0, -1, 0.0f, 0},           // past the data
        {BUFFER_F32, 44100, 0, 0, 0, -1, 0.0f, 0},                 // not a sample type
        {BUFFER_S16, 44100, 0, 0, 3, -1, 0.0f, 0},                 // no such channel layout
    };
    for (const Case& c : cases) {
        const int32_t id = Audio_CreateBufferSound(buf, c.type, c.rate, c.offset, c.length, c.channels);
        EXPECT_EQ(id, c.result);
        if (id < 0) continue;
        EXPECT_FLOAT_EQ(Audio_GetLength(id), c.seconds);
        EXPECT_EQ(Audio_GetSound(id)->sampleRate, c.rateUsed);
    }
    EXPECT_EQ(Buffer_Get(buf)->m_useCount, 3);
    EXPECT_EQ(Audio_CreateBufferSound(9999, BUFFER_S16, 44100, 0, 0, 0), -1);
    EXPECT_EQ(Audio_FreeBufferSound(100001), 1);
    EXPECT_EQ(Audio_FreeBufferSound(100001), 0);
    EXPECT_EQ(Buffer_Get(buf)->m_useCount, 2);
    EXPECT_EQ(Audio_CreateBufferSound(buf, BUFFER_S16, 44100, 0, 0, 0), 100001);  // the freed slot again
    // At shutdown every buffer sound lets go of its buffer.
    Audio_ResetState();
    EXPECT_EQ(Buffer_Get(buf)->m_useCount, 0);
}

TEST_F(BufferSounds, BufferSoundPlaysItsSamples) {
    const int32_t buf = NewBuffer(9600, 16384);
    const int32_t id = Audio_CreateBufferSound(buf, BUFFER_S16, 48000, 0, 0, 0);
    ASSERT_GT(Audio_PlaySoundSimple(id, 0, 1.0f), 0);
    EXPECT_NEAR(SteadyLevel().first, 0.5f * kHalfPower, 1e-3);
}

TEST_F(BufferSounds, PlayQueueReportsEachUsedBuffer) {
    EXPECT_EQ(Audio_CreatePlayQueue(BUFFER_S16, 48000, 5), -1);
    const int32_t q = Audio_CreatePlayQueue(BUFFER_S16, 48000, 0);
    EXPECT_EQ(q, 200000);
    const int32_t a = NewBuffer(960), b = NewBuffer(960), c = NewBuffer(960);
    const int32_t instance = Audio_QueueSound(q, a, 0, 0);
    ASSERT_GT(instance, 0);
    EXPECT_EQ(Audio_QueueSound(q, b, 0, 0), instance);  // the same voice
    EXPECT_EQ(Audio_QueueSound(q + 1, b, 0, 0), -1);
    Tick();
    EXPECT_TRUE(m_events.empty());  // queued, not started
    ASSERT_GT(Audio_PlaySoundSimple(q, 0, 1.0f), 0);
    RenderFloat(480);  // the first buffer is used up
    Tick();
    ASSERT_EQ(m_events.size(), 1u);
    EXPECT_EQ(m_events[0].sub, 74);
    EXPECT_EQ(m_events[0].reals["queue_id"], q);
    EXPECT_EQ(m_events[0].reals["buffer_id"], a);
    EXPECT_EQ(m_events[0].reals["queue_shutdown"], 0.0);
    EXPECT_EQ(Buffer_Get(a)->m_useCount, 0);
    Audio_QueueSound(q, c, 0, 0);
    // Freeing the queue reports every buffer still queued, with the shutdown mark.
    EXPECT_EQ(Audio_FreePlayQueue(q), 1);
    ASSERT_EQ(m_events.size(), 3u);
    EXPECT_EQ(m_events[1].reals["buffer_id"], b);
    EXPECT_EQ(m_events[2].reals["buffer_id"], c);
    EXPECT_EQ(m_events[2].reals["queue_shutdown"], 1.0);
    EXPECT_EQ(Audio_FreePlayQueue(q), 0);
    EXPECT_EQ(Buffer_Get(c)->m_useCount, 0);
}

TEST_F(BufferSounds, RecordingHandsOverBuffersWithEvents) {
    // A capture device fed by hand, standing for the microphone.
    auto* capture = new ALCdevice_capture();
    ASSERT_TRUE(capture->BeginInput(16000, 16000, 32000));
    ALCdevice_struct* saved = g_ZoOpenAL.captureDevice;
    g_ZoOpenAL.captureDevice = capture;

    ConsoleCapture console(g_pDebugConsole);
    EXPECT_EQ(Audio_GetRecorderInfo(0), -1);
    EXPECT_NE(console.Text().find("audio_get_recorder_info: device 0 no longer attached"), std::string::npos);
    ASSERT_EQ(Audio_GetRecorderCount(), 1);
    const int32_t info = Audio_GetRecorderInfo(0);
    ASSERT_GE(info, 0);
    DS_DestroyMapById(info);
    EXPECT_EQ(Audio_StopRecording(0), -1);
    const int32_t slot = Audio_StartRecording(0);
    ASSERT_EQ(slot, 0);
    EXPECT_EQ(Audio_StartRecording(0), -1);  // already recording
    capture->recording.store(1);
    std::vector<int16_t> input(1000, 1234);  // under a tenth of a second: kept
    capture->PushInput(input.data(), 2000);
    Tick();
    EXPECT_TRUE(m_events.empty());
    capture->PushInput(input.data(), 2000);  // 2000 samples waiting
    Tick();
    ASSERT_EQ(m_events.size(), 1u);
    EXPECT_EQ(m_events[0].sub, 73);
    EXPECT_EQ(m_events[0].reals["data_len"], 4000.0);
    EXPECT_EQ(m_events[0].reals["channel_index"], 0.0);
    const int32_t buffer = static_cast<int32_t>(m_events[0].reals["buffer_id"]);
    EXPECT_EQ(m_events[0].buffer, buffer);
    IBuffer* b = Buffer_Get(buffer);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->m_usedSize, 4000);
    EXPECT_EQ(reinterpret_cast<int16_t*>(b->m_pData)[1999], 1234);
    Buffer_Free(buffer);
    EXPECT_EQ(Audio_StopRecording(slot), 0);

    g_ZoOpenAL.captureDevice = saved;
    delete capture;
}

}  // namespace
