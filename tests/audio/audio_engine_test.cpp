// The audio engine on a manual device: instance ids, voices and priority
// stealing, soft stops, the channel count, and the mixed output of a plain
// play.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "audio_engine_fixture.h"
#include "base/file_names.h"

namespace {

// Plays sounds from the fixture's table and checks the engine from two sides: its own records
// (instance ids, voices, sources) and the samples a mixing pass returns. Voices sit in
// g_Audio.voices in the order of their first use, so tests reach them by position as well as by
// id. Rendering moves playback forward, while Tick runs the engine's own countdowns, so a test
// that waits for a soft stop has to tick and one that waits for a sound to end has to render.
TEST_F(AudioEngine, FirstPlayAnswersFirstInstanceIdAndMixesTheSamples) {
    const std::vector<int16_t> samples = {16384, -16384, 8192, -8192, 4096, 1000, 0, 0};
    const int32_t snd = AddSound(samples);
    EXPECT_EQ(g_Audio.sourceCount, 128);
    EXPECT_EQ(Audio_PlaySoundSimple(snd, 0, 1.0f), 400001);
    EXPECT_EQ(Audio_PlaySoundSimple(snd, 0, 1.0f), 400002);
    Audio_StopSound(400002);
    // The soft stop has already taken the second id out of play; this ends its voice at once,
    // leaving one voice in the mix. The first sample then reads 0.5 * 0.7071, about 0.354, on both
    // sides.
    Audio_StopVoice(g_Audio.voices[1], true);
    const std::vector<float> out = RenderFloat(8);
    for (int i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(out[2 * i], samples[i] / 32768.0f * kHalfPower) << i;
        EXPECT_FLOAT_EQ(out[2 * i + 1], samples[i] / 32768.0f * kHalfPower) << i;
    }
}

TEST_F(AudioEngine, MissingSoundAnswersZeroAndDisabledEngineMinusOne) {
    // No sound was added, so index 5 is missing and answers 0. With the engine disabled the same
    // call answers -1, which keeps the two cases apart.
    EXPECT_EQ(Audio_PlaySoundSimple(5, 0, 1.0f), 0);
    g_Audio.enabled = false;
    EXPECT_EQ(Audio_PlaySoundSimple(5, 0, 1.0f), -1);
    EXPECT_FALSE(Audio_IsPlaying(400001));
    EXPECT_EQ(Audio_GetName(0), "<undefined>");
}

TEST_F(AudioEngine, PriorityStealingTakesTheFirstLowestVoiceBelowTheRequest) {
    // Four sources make a pool that the four looping plays below fill completely, so a further
    // play must steal a voice or fail.
    Audio_SetChannelCount(4);
    ASSERT_EQ(g_Audio.sourceCount, 4);
    const int32_t snd = AddConstant(1000);
    const float priorities[4] = {5, 3, 3, 7};
    int32_t ids[4];
    for (int i = 0; i < 4; ++i) ids[i] = Audio_PlaySoundSimple(snd, 1, priorities[i]);
    for (int32_t id : ids) EXPECT_TRUE(Audio_IsPlaying(id));

    // Nothing below 3: no voice for a request of 3.
    EXPECT_EQ(Audio_PlaySoundSimple(snd, 1, 3.0f), -1);
    // 4 steals the first voice of priority 3, stopped at once.
    const int32_t taken = Audio_PlaySoundSimple(snd, 1, 4.0f);
    // Ids are handed out in sequence: the four plays took 400001 to 400004, so this one gets
    // 400005.
    EXPECT_EQ(taken, ids[3] + 1 + 0);  // the failed request consumed no id
    EXPECT_FALSE(Audio_IsPlaying(ids[1]));
    EXPECT_TRUE(Audio_IsPlaying(ids[2]));
    EXPECT_TRUE(Audio_IsPlaying(taken));
    // The stolen voice keeps its position in the pool and carries the new id. Of the two voices at
    // priority 3, position 1 comes before position 2.
    EXPECT_EQ(g_Audio.voices[1]->instanceId, taken);

    // A soft-stopped voice is the first to go, whatever its old priority.
    Audio_StopSound(ids[3]);
    // The others now hold priorities 5, 4 and 3, so a request of 0.5 could take none of them. It
    // gets position 3, whose priority was 7 until the soft stop lowered it.
    const int32_t next = Audio_PlaySoundSimple(snd, 1, 0.5f);
    EXPECT_NE(next, -1);
    EXPECT_EQ(g_Audio.voices[3]->instanceId, next);
}

TEST_F(AudioEngine, ChannelCountRoundsUpToWholeGroupsOfFour) {
    const struct {
        int32_t requested, sources;
    } rows[] = {{1, 4}, {2, 4}, {5, 8}, {6, 8}, {7, 8}, {8, 8}, {9, 12}, {128, 128}, {0, 4}};
    for (const auto& r : rows) {
        Audio_SetChannelCount(r.requested);
        EXPECT_EQ(g_Audio.sourceCount, r.sources) << r.requested;
        EXPECT_EQ(g_Audio.voiceLimit, r.sources) << r.requested;
        // A change of the count empties the voice pool, so instances started before it are gone.
        EXPECT_TRUE(g_Audio.voices.empty());
    }
    // Every voice of a full pool has a source.
    Audio_SetChannelCount(5);
    const int32_t snd = AddConstant(1000);
    // A request of 1 cannot steal from a voice of priority 1, so all eight plays succeed just
    // because 5 was rounded up to 8.
    for (int i = 0; i < 8; ++i) EXPECT_NE(Audio_PlaySoundSimple(snd, 1, 1.0f), -1);
    for (CAudioVoice* v : g_Audio.voices) EXPECT_NE(Audio_VoiceSource(v), 0u);
}

// A count past the limit is reported and keeps the sources there are; the
// limit itself and a negative request are taken.
TEST_F(AudioEngine, ChannelCountPastTheLimitIsRefused) {
    // Starting from 16 makes a refusal visible: a refused request leaves 16, while the accepted
    // ones below lead to 4 or 1024.
    Audio_SetChannelCount(16);
    const struct {
        int32_t requested, sources;
        const char* console;
    } rows[] = {{INT32_MAX, 16, "audio_channel_num: Invalid channel count: 2147483647\n"},
                {AUDIO_MAX_CHANNELS + 1, 16, "audio_channel_num: Invalid channel count: 1025\n"},
                {-1, 4, "Audio setting channel count to 4\n"},
                {AUDIO_MAX_CHANNELS, AUDIO_MAX_CHANNELS, "Audio setting channel count to 1024\n"}};
    for (const auto& r : rows) {
        // The capture lives for one round, so its text holds the output of this one request and
        // the console is put back before the next.
        ConsoleCapture capture(g_pDebugConsole);
        Audio_SetChannelCount(r.requested);
        EXPECT_EQ(g_Audio.sourceCount, r.sources) << r.requested;
        EXPECT_EQ(static_cast<int32_t>(g_Audio.sources.size()), r.sources) << r.requested;
        EXPECT_EQ(capture.Text(), r.console) << r.requested;
    }
}

TEST_F(AudioEngine, ChannelCountChangeLeavesEmittersNoFreedVoice) {
    const int32_t snd = AddConstant(1000);
    const int32_t e = Audio_CreateEmitter();
    ASSERT_GT(Audio_PlaySound(e, snd, 1, 1.0f), 400000);
    // This drops the voice that the looping play put on the emitter. The emitter's list must be
    // emptied with it, or the next tick could reach a voice that no longer exists.
    Audio_SetChannelCount(16);
    EXPECT_TRUE(g_Audio.emitters[0]->voices.empty());
    Tick();
    EXPECT_GT(Audio_PlaySound(e, snd, 1, 1.0f), 400000);
}

TEST_F(AudioEngine, SoftStopSilencesAtOnceAndEndsOnTheSecondTick) {
    const int32_t snd = AddConstant(16384);
    const int32_t id = Audio_PlaySoundSimple(snd, 1, 1.0f);
    auto [left, right] = SteadyLevel();
    EXPECT_FLOAT_EQ(left, 0.5f * kHalfPower);
    EXPECT_FLOAT_EQ(right, 0.5f * kHalfPower);

    Audio_StopSound(id);
    EXPECT_FALSE(Audio_IsPlaying(id));
    EXPECT_FALSE(Audio_Exists(id));
    CAudioVoice* v = g_Audio.voices[0];
    // The countdown of 1 lets the voice live through the first tick; the second tick ends it and
    // stops the source.
    EXPECT_EQ(v->stopCountdown, 1);
    // Far below the priorities in ordinary use, so a play that finds the pool full takes this
    // voice first.
    EXPECT_FLOAT_EQ(v->priority, -1e9f);
    EXPECT_FLOAT_EQ(SteadyLevel().first, 0.0f);

    Tick();
    EXPECT_EQ(StateOf(id), AL_PLAYING);  // keeps its source one more tick
    EXPECT_TRUE(v->active);
    Tick();
    EXPECT_FALSE(v->active);
    EXPECT_EQ(v->stopCountdown, 0);
    EXPECT_EQ(SourceInt(Audio_VoiceSource(v), AL_SOURCE_STATE), AL_STOPPED);
}

TEST_F(AudioEngine, PauseAndResumeOneInstance) {
    const int32_t snd = AddConstant(16384);
    const int32_t a = Audio_PlaySoundSimple(snd, 1, 1.0f);
    const int32_t b = Audio_PlaySoundSimple(snd, 1, 1.0f);
    Audio_PauseSound(a);
    EXPECT_TRUE(Audio_IsPaused(a));
    EXPECT_FALSE(Audio_IsPaused(b));
    // Given a sound index, the question covers its instances: one paused voice is enough, although
    // b is still running.
    EXPECT_TRUE(Audio_IsPaused(snd));
    EXPECT_TRUE(Audio_IsPlaying(a));  // a paused voice still counts as playing
    // One of the two equal voices is heard, about 0.354; after the resume both add up to about
    // 0.707.
    EXPECT_FLOAT_EQ(SteadyLevel().first, 0.5f * kHalfPower);
    Audio_ResumeSound(a);
    EXPECT_FALSE(Audio_IsPaused(a));
    EXPECT_FLOAT_EQ(SteadyLevel().first, 2 * 0.5f * kHalfPower);
}

TEST_F(AudioEngine, ExistsAndNamesFollowTheIdRanges) {
    const int32_t snd = AddConstant(1, 16, "snd_hit");
    EXPECT_TRUE(Audio_Exists(snd));
    EXPECT_FALSE(Audio_Exists(snd + 1));
    EXPECT_FALSE(Audio_Exists(150000));
    // Nothing was created under this id, so the answer comes from its range and not from a lookup.
    EXPECT_TRUE(Audio_Exists(250000));
    const int32_t id = Audio_PlaySoundSimple(snd, 0, 1.0f);
    EXPECT_EQ(Audio_GetName(id), "snd_hit");
    EXPECT_EQ(Audio_GetName(snd), "snd_hit");
    RenderFloat(64);  // the 16 frames end
    EXPECT_FALSE(Audio_Exists(id));
}

TEST_F(AudioEngine, FileStreamResolvesInTheGameFolderAndABrokenFileDoesNotPlay) {
    namespace fs = std::filesystem;
    const std::string saved = File_GetBundleArea();
    const fs::path dir = fs::temp_directory_path() / ("zivuzo_stream_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "theme.ogg") << "OggS";
    File_SetBundleArea(dir.string().c_str());
    // Built by hand because AddSound makes a memory buffer, which a streamed sound does not have.
    // The names list must grow together with the sounds list, as both are read by the same index.
    CAudioSound* s = new CAudioSound();
    s->fileStream = s->compressed = 1;
    s->fileName = "theme.ogg";
    g_Audio.sounds.push_back(s);
    g_Audio.names.emplace_back("mus_theme");
    const int32_t snd = static_cast<int32_t>(g_Audio.sounds.size() - 1);
    // The file is no Ogg stream: the decoder thread cannot open it and the
    // next updates end the voice.
    EXPECT_EQ(Audio_PlaySoundSimple(snd, 1, 1.0f), 400001);
    // The decoder runs in real time on its own thread, so the loop sleeps between ticks and gives
    // up after 300 rounds of 10 ms, about three seconds.
    for (int i = 0; i < 300 && Audio_IsPlaying(400001); ++i) {
        Tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(Audio_IsPlaying(400001));
    EXPECT_EQ(s->resolvedPath, (dir / "theme.ogg").string());
    // Emptied so that the next check sees what the second play resolves and not the path left by
    // the first.
    s->resolvedPath.clear();
    s->fileName = "../theme.ogg";
    Audio_PlaySoundSimple(snd, 1, 1.0f);
    EXPECT_EQ(s->resolvedPath, "");
    File_SetBundleArea(saved.c_str());
    fs::remove_all(dir);
}

TEST_F(AudioEngine, NoAudioMakesEveryOperationInert) {
    const int32_t snd = AddConstant(1000);
    // Set after the sound was added, so the refusals below come from the flag and not from a
    // missing sound.
    g_Audio.noAudio = true;
    EXPECT_EQ(Audio_PlaySoundSimple(snd, 0, 1.0f), -1);
    EXPECT_FALSE(Audio_Exists(snd));
    EXPECT_EQ(Audio_GetLength(snd), -1.0f);
    EXPECT_EQ(Audio_CreateEmitter(), -1);
}

}  // namespace
