// Streamed sounds on the decoder threads, streams named at run time, and
// sync groups, all mixed through the manual device.
#include <gtest/gtest.h>

#include "base/file_names.h"
#include "ogg_fixture.h"

namespace {

// Plays Ogg sounds through the decoder threads and checks the OpenAL sources, the voices and the
// mixed output. Decoding happens on other threads, so a test polls with WaitFor, which checks its
// condition, mixes the given frames if any, ticks the engine and sleeps 10 ms. Without a frame
// count a wait renders nothing, so it can watch buffers and states change without using up the
// sound. Peak gives the loudest absolute sample of a rendered block, or 0 for an empty one.
// Voices, sounds, streams and groups are reached through the globals g_Audio and g_OggAudio.
float Peak(const std::vector<float>& v) {
    float p = 0.0f;
    for (float x : v) p = std::max(p, std::fabs(x));
    return p;
}

TEST_F(OggEngine, InMemoryStreamPlaysToItsEndAndTheVoiceEnds) {
    const int32_t snd = AddOgg("stereo_short.ogg");  // 1000 frames: one buffer
    const int32_t id = Audio_PlaySoundSimple(snd, 0, 1.0f);
    ASSERT_EQ(id, 400001);
    CAudioVoice* v = Audio_FindVoice(id);
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->streamed);
    const uint32_t source = Audio_VoiceSource(v);
    ASSERT_TRUE(WaitFor([&] { return SourceInt(source, AL_SOURCE_STATE) == AL_PLAYING; }));
    EXPECT_GT(Peak(RenderFloat(2000)), 0.2f);
    // Played through, the channel drains and the next update ends the voice.
    EXPECT_TRUE(WaitFor([&] { return !Audio_IsPlaying(id); }, 6000));
    EXPECT_FALSE(v->active);
}

TEST_F(OggEngine, LoopedStreamKeepsRefillingAndStops) {
    const int32_t snd = AddOgg("stereo_short.ogg");
    const int32_t id = Audio_PlaySoundSimple(snd, 1, 1.0f);
    CAudioVoice* v = Audio_FindVoice(id);
    ASSERT_NE(v, nullptr);
    // Read while the voice is live, because the last wait still asks for the source's state after
    // the voice has ended.
    const uint32_t source = Audio_VoiceSource(v);
    SOggChannel* channel = g_OggAudio.GetChannel(v->sourceIndex, -1);
    ASSERT_NE(channel, nullptr);
    // Each buffer is a full half, rewound as often as needed: several
    // buffers go by and the source keeps two queued.
    ASSERT_TRUE(WaitFor([&] { return channel->buffersPlayed >= 3; }, 12000));
    EXPECT_TRUE(Audio_IsPlaying(id));
    EXPECT_GT(Peak(RenderFloat(2000)), 0.2f);
    Audio_StopSound(id);  // soft: ends on the second tick, then the channel stops
    // This wait renders no frames, so the source cannot simply run dry: leaving AL_PLAYING means
    // it was stopped.
    EXPECT_TRUE(WaitFor([&] { return !v->active && SourceInt(source, AL_SOURCE_STATE) != AL_PLAYING; }));
}

TEST_F(OggEngine, SeekOnAPausedStreamStaysPausedAtTheNewPlace) {
    const int32_t snd = AddOgg("stereo_11k.ogg");  // 2 s
    const int32_t id = Audio_PlaySoundSimple(snd, 0, 1.0f);
    CAudioVoice* v = Audio_FindVoice(id);
    ASSERT_NE(v, nullptr);
    const uint32_t source = Audio_VoiceSource(v);
    ASSERT_TRUE(WaitFor([&] { return SourceInt(source, AL_SOURCE_STATE) == AL_PLAYING; }));
    Audio_PauseSound(id);
    EXPECT_EQ(SourceInt(source, AL_SOURCE_STATE), AL_PAUSED);
    SOggChannel* channel = g_OggAudio.GetChannel(v->sourceIndex, -1);
    ASSERT_NE(channel, nullptr);
    // The channel keeps the target in milliseconds, so 1.5 s shows up as 1500, and 0.5 s of the
    // sound remains.
    Audio_SetTrackPos(id, 1.5f);
    // The seek refills both buffers from the new place and pauses again.
    ASSERT_TRUE(WaitFor([&] { return channel->startMilliseconds == 1500 && SourceInt(source, AL_BUFFERS_QUEUED) == 2; }));
    EXPECT_TRUE(WaitFor([&] { return SourceInt(source, AL_SOURCE_STATE) == AL_PAUSED; }));
    EXPECT_NEAR(Audio_GetTrackPos(id), 1.5f, 0.01f);
    Audio_ResumeSound(id);
    EXPECT_EQ(SourceInt(source, AL_SOURCE_STATE), AL_PLAYING);
    // What is left (0.5 s) plays out and the voice ends.
    EXPECT_TRUE(WaitFor([&] { return !Audio_IsPlaying(id); }, 6000));
}

TEST_F(OggEngine, SuspendedThreadsLeaveSourcesDryUntilResumed) {
    const int32_t snd = AddOgg("stereo_short.ogg");
    // Looped, so the voice is still alive after far more rendering than the 1000-frame sound
    // lasts.
    const int32_t id = Audio_PlaySoundSimple(snd, 1, 1.0f);
    const uint32_t source = Audio_VoiceSource(Audio_FindVoice(id));
    ASSERT_TRUE(WaitFor([&] { return SourceInt(source, AL_SOURCE_STATE) == AL_PLAYING; }));
    Audio_Suspend();
    for (COggThread* t : g_OggAudio.threads) {
        if (t->initialised.load()) {
            EXPECT_TRUE(t->suspended.load());
        }
    }
    for (int i = 0; i < 20; ++i) RenderFloat(4800);  // far more than the two queued buffers
    // A streaming source stops by itself once its queue has played out. The voice has to survive
    // this, or Audio_Resume would have nothing to refill.
    EXPECT_EQ(SourceInt(source, AL_SOURCE_STATE), AL_STOPPED);
    Audio_Resume();
    // The refill finds the source dry and starts it again.
    EXPECT_TRUE(WaitFor([&] { return SourceInt(source, AL_SOURCE_STATE) == AL_PLAYING; }));
    EXPECT_TRUE(Audio_IsPlaying(id));
}

TEST_F(OggEngine, FileStreamsAreCreatedPlayedAndDestroyed) {
    // The bundle area is global and decides where stream names are looked up, so the old value is
    // put back at the end.
    const std::string saved = File_GetBundleArea();
    File_SetBundleArea(OggFixturePath("").parent_path().string().c_str());
    ConsoleCapture capture(g_pDebugConsole);
    EXPECT_EQ(Audio_CreateStream("missing.ogg"), -1);
    EXPECT_NE(capture.Text().find("audio_create_stream : could not file file 'missing.ogg'"), std::string::npos);
    const int32_t stream = Audio_CreateStream("mono_8k.ogg");
    EXPECT_EQ(stream, 300000);
    EXPECT_FLOAT_EQ(Audio_GetLength(stream), 1.0f);
    const int32_t id = Audio_PlaySoundSimple(stream, 0, 1.0f);
    CAudioVoice* v = Audio_FindVoice(id);
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(WaitFor([&] { return SourceInt(Audio_VoiceSource(v), AL_SOURCE_STATE) == AL_PLAYING; }));
    EXPECT_GT(Peak(RenderFloat(2000)), 0.2f);

    // Stream ids are 300000 plus the slot in g_Audio.streams. 250000 lies below that range and
    // 300005 names a slot with no stream, so both return -1.
    EXPECT_EQ(Audio_DestroyStream(250000), -1);
    EXPECT_NE(capture.Text().find("audio_destroy_stream : Invalid stream id: 250000"), std::string::npos);
    EXPECT_EQ(Audio_DestroyStream(300005), -1);
    EXPECT_EQ(Audio_DestroyStream(stream), 1);
    // Destroying a stream that is still playing keeps its record until the channel has stopped.
    // Until then the id still exists, but a new play is refused with 0.
    EXPECT_TRUE(Audio_Exists(stream));
    EXPECT_EQ(Audio_PlaySoundSimple(stream, 0, 1.0f), 0);
    // The record goes once its channel has stopped.
    EXPECT_TRUE(WaitFor([&] { return g_Audio.streams[0] == nullptr; }, 2000));
    File_SetBundleArea(saved.c_str());
}

TEST_F(OggEngine, BrokenFileStreamEndsItsVoice) {
    namespace fs = std::filesystem;
    const std::string saved = File_GetBundleArea();
    // The process id keeps test runs going on at the same time out of each other's directory.
    const fs::path dir = fs::temp_directory_path() / ("zivuzo_ogg_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // engine is given its name.
    std::ofstream(dir / "broken.ogg") << "OggS and then nothing a decoder could use";
    File_SetBundleArea(dir.string().c_str());
    const int32_t stream = Audio_CreateStream("broken.ogg");
    const int32_t id = Audio_PlaySoundSimple(stream, 0, 1.0f);
    ConsoleCapture capture(g_pDebugConsole);
    // A stream that cannot be opened must not leave its voice playing for ever.
    EXPECT_TRUE(WaitFor([&] { return !Audio_IsPlaying(id); }));
    EXPECT_NE(capture.Text().find("ov_open error"), std::string::npos) << capture.Text();
    File_SetBundleArea(saved.c_str());
    fs::remove_all(dir);
}

TEST_F(OggEngine, SyncGroupMixesItsStreamsIntoOneSource) {
    const int32_t a = AddOgg("mono_8k.ogg", false, "a");
    const int32_t b = AddOgg("mono_8k.ogg", false, "b");
    const int32_t wav = AddConstant(100);
    const int32_t g = Audio_CreateSyncGroup(true);
    EXPECT_EQ(g, 0);
    ConsoleCapture capture(g_pDebugConsole);
    EXPECT_EQ(Audio_PlayInSyncGroup(g, wav), -1);
    EXPECT_NE(capture.Text().find("Error: cannot play uncompressed sounds in a sync group"), std::string::npos);
    // The refused WAV took no slot, so the first Ogg gets index 0.
    EXPECT_EQ(Audio_PlayInSyncGroup(g, a), 0);
    EXPECT_EQ(Audio_PlayInSyncGroup(g, b), 1);
    EXPECT_FALSE(Audio_IsSyncGroupPlaying(g));
    Audio_StartSyncGroup(g);
    EXPECT_TRUE(Audio_IsSyncGroupPlaying(g));
    OggSyncThread* group = g_OggAudio.Group(g);
    ASSERT_TRUE(WaitFor([&] {
        int32_t st = 0;
        alGetSourcei(group->source, AL_SOURCE_STATE, &st);
        return st == AL_PLAYING;
    }));
    // Two equal streams in step: twice the level of one.
    const float peak = Peak(RenderFloat(6000));
    // A single 0.5 tone could not pass this bound, so both streams have to be in the mix.
    EXPECT_GT(peak, 0.5f);
    EXPECT_GT(Audio_GetSyncGroupTrackPos(g), 0.0f);
    Audio_StopSyncGroup(g);
    EXPECT_FALSE(Audio_IsSyncGroupPlaying(g));
    Audio_DestroySyncGroup(g);
    EXPECT_EQ(g_OggAudio.Group(g), nullptr);
    EXPECT_EQ(Audio_GetSyncGroupTrackPos(g), -1.0f);
}

TEST_F(OggEngine, SyncGroupRefusesTheThirtyThirdSoundAndIdlePlay) {
    const int32_t a = AddOgg("mono_8k.ogg");
    const int32_t g = Audio_CreateSyncGroup(false);
    g_OggAudio.PlaySyncGroup(g);  // nothing added: stays idle
    EXPECT_FALSE(Audio_IsSyncGroupPlaying(g));
    for (int32_t i = 0; i < 32; ++i) ASSERT_EQ(Audio_PlayInSyncGroup(g, a), i);
    ConsoleCapture capture(g_pDebugConsole);
    // The 32 slots are numbered 0 to 31. A refused add returns 32, the first index past them, and
    // not the -1 given for an uncompressed sound.
    EXPECT_EQ(Audio_PlayInSyncGroup(g, a), 32);
    EXPECT_NE(capture.Text().find("Too many sounds added to sync group, not adding this one."), std::string::npos);
}

TEST_F(OggEngine, SyncMixSkipsStreamsWithoutALength) {
    const int32_t a = AddOgg("mono_8k.ogg");
    const int32_t g = Audio_CreateSyncGroup(true);
    OggSyncThread* group = g_OggAudio.Group(g);
    ASSERT_NE(group, nullptr);
    // An empty or broken stream has length 0 or an error code: it must not
    // take part (a position modulo 0 would trap).
    for (int64_t length : {int64_t{0}, int64_t{-131}}) {
        // The slot is filled by hand and the group is never started, so the test calls MixAll
        // itself with exactly this state.
        SOggChannel& c = group->channels[0];
        c.sound = g_Audio.sounds[static_cast<size_t>(a)];
        c.inUse = 1;
        c.gain = 1.0f;
        c.loopLength = length;
        group->mixedPosition = 12345;
        std::memset(group->halves[0], 0, OGG_HALF_BYTES);
        group->halfIndex = 0;
        group->MixAll(1);
        // Neither the play count nor the cleared half may change: a skipped channel adds no
        // samples.
        EXPECT_EQ(c.buffersPlayed, 0u);
        EXPECT_EQ(group->Half(0)[0], 0);
    }
}

}  // namespace
