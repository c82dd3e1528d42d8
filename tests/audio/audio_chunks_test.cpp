// The audio chunks: what the gamepack writers write, the chunk loop reads
// back into both sound tables; a loaded fixture plays through the engine and
// the built-ins; the legacy device cycles its four sources.
#include <cstring>
#include <filesystem>
#include <fstream>

#include "audio/audio_chunks.h"
#include "audio/builtins_audio.h"
#include "audio/legacy_sound.h"
#include "audio/sound_tables.h"
#include "audio_engine_fixture.h"
#include "gamepack/chunk_writers.h"
#include "gamepack/chunk_writers_audio.h"
#include "support/load_helper.h"
#include "gamepack/source_folder.h"
#include "script/vm/builtin_functions.h"
#include "script/vm/runtime_error.h"

namespace {

using namespace gamepack;
using namespace gamepack_test;

// Builds a small game file in memory or from a source folder, loads it with LoadImage and checks
// what arrives in g_Audio and in the legacy sound table. The file bytes stay in the member
// m_image, so they outlive the tables, which TearDown resets before the members are destroyed. The
// playback tests go on from a loaded fixture to the built-ins or the legacy calls, while the
// refusal test overwrites single words of the image before loading it.
class AudioChunks : public AudioEngine {
protected:
    // The engine is started first, then the chunk readers go into a freshly reset registry, so a
    // test can call LoadImage straight away.
    void SetUp() override {
        AudioEngine::SetUp();
        GameData_ResetRegistry();
        Audio_RegisterChunkReaders();
    }
    // The tables and the legacy device are reset while the output device still exists, because the
    // base TearDown ends by deleting it.
    void TearDown() override {
        Audio_ResetTables();
        Sound_ResetDevice();
        GameData_Forget();
        AudioEngine::TearDown();
    }

    // A file with three sound slots (the middle one empty), two groups and
    // the data of the first and last sound.
    std::vector<uint8_t> Fixture(bool withGroups = true) {
        GameFileWriter w;
        GeneralInfo g;
        g.gameName = g.fileName = "sounds";
        g.versionNumbers[0] = 2;
        WriteGeneral(w, g);
        // The last two values are the audio group and the index into the data list. Slot 0 uses
        // data entry 1 and slot 2 uses entry 0, so a reader that mistook the slot number for the
        // data index would attach the wrong bytes.
        SoundSource jump{"snd_jump", kSoundKindWav, ".wav", "jump.wav", 0, 0.75f, 0.0f, 0, 1};
        SoundSource music{"snd_music", kSoundKindOggMemory, ".ogg", "music.ogg", 0, 1.0f, 0.0f, 1, 0};
        WriteSounds(w, {jump, std::nullopt, music});
        // The record of snd_music carries group 1 either way; without this chunk the sound loads
        // into group 0.
        if (withGroups) WriteAudioGroups(w, {"audiogroup_default", "music"});
        // Eight samples at half scale, 16384 / 32768. The file takes 60 bytes: 12 of RIFF header,
        // 24 of format chunk, 8 of data header and 16 of samples.
        m_wav = Wav16(1, 48000, {16384, 16384, 16384, 16384, 16384, 16384, 16384, 16384});
        WriteAudioData(w, {Bytes{'O', 'g', 'g', 'S'}, m_wav});
        w.AddStringsChunk();
        return w.Finish();
    }
    std::vector<uint8_t> m_wav;
    std::vector<uint8_t> m_image;
};

TEST_F(AudioChunks, SoundGroupAndDataChunksRoundTrip) {
    m_image = Fixture();
    LoadResult r = LoadImage(m_image);
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(Audio_GetSoundCount(), 3);
    EXPECT_STREQ(Audio_GetSoundNameAt(0), "snd_jump");
    // The empty slot keeps its index, so snd_music stays at 2 and does not move down to 1.
    EXPECT_EQ(Audio_GetSoundNameAt(1), nullptr);
    EXPECT_EQ(Audio_Find("snd_music"), 2);
    EXPECT_EQ(Audio_Find("nothing"), -1);

    const CAudioSound* jump = g_Audio.sounds[0];
    EXPECT_EQ(jump->fileName, "jump.wav");
    EXPECT_FLOAT_EQ(jump->gain, 0.75f);
    EXPECT_EQ(jump->audioIndex, 1);
    EXPECT_FALSE(jump->Streamed());
    ASSERT_NE(jump->audioData, nullptr);
    // The data starts with its length as a 32-bit little-endian word, 60 here, and the WAV bytes
    // follow at offset 4.
    EXPECT_EQ(ReadLE32(jump->audioData), m_wav.size());
    EXPECT_EQ(std::memcmp(jump->audioData + 4, m_wav.data(), m_wav.size()), 0);
    EXPECT_EQ(g_Audio.sounds[1], nullptr);
    const CAudioSound* music = g_Audio.sounds[2];
    EXPECT_TRUE(music->compressed && !music->fileStream);
    EXPECT_EQ(music->audioGroup, 1);
    EXPECT_EQ(music->audioData, nullptr);  // its group is not loaded

    ASSERT_EQ(g_Audio.groups.size(), 2u);
    EXPECT_EQ(*g_Audio.groups[1].name, "music");
    EXPECT_TRUE(AudioGroup_IsLoaded(0));
    EXPECT_FALSE(AudioGroup_IsLoaded(1));

    // The legacy table reads the same records.
    EXPECT_EQ(Sound_GetCount(), 3);
    EXPECT_STREQ(Sound_GetName(2), "snd_music");
    // The legacy table answers a placeholder text for an empty slot, where Audio_GetSoundNameAt
    // answers nullptr.
    EXPECT_STREQ(Sound_GetName(1), "<undefined>");
    EXPECT_STREQ(Sound_GetName(-1), "<undefined>");
    EXPECT_EQ(Sound_Find("snd_jump"), 0);
    EXPECT_EQ(Sound_Get(0)->extension, ".wav");
    EXPECT_NE(Sound_Get(0)->embedded, nullptr);
}

TEST_F(AudioChunks, WithoutGroupsEverySoundIsInTheDefaultGroup) {
    m_image = Fixture(false);
    ASSERT_TRUE(LoadImage(m_image).ok);
    EXPECT_EQ(g_Audio.sounds[2]->audioGroup, 0);
    ASSERT_NE(g_Audio.sounds[2]->audioData, nullptr);
    // Group 0 is loaded, so the sound now has its data: the four bytes of "OggS".
    EXPECT_EQ(ReadLE32(g_Audio.sounds[2]->audioData), 4u);
}

TEST_F(AudioChunks, LoadedFixturePlaysThroughTheBuiltins) {
    m_image = Fixture();
    ASSERT_TRUE(LoadImage(m_image).ok);
    Audio_Prepare();
    ASSERT_GT(g_Audio.sounds[0]->alBuffer, 0);

    int32_t count = 0;
    const BuiltinRegistration* rows = Audio_PlaybackBuiltins(&count);
    // Finds a built-in by name and runs it. The result starts at -99, so that value coming back
    // means the function left it alone or no row has that name.
    auto call = [&](const char* name, std::vector<RValue> args) {
        RValue result{};
        RValue_SetReal(&result, -99.0);
        for (int32_t i = 0; i < count; ++i)
            if (std::strcmp(rows[i].name, name) == 0) {
                EXPECT_EQ(rows[i].argCount, static_cast<int32_t>(args.size())) << name;
                rows[i].function(&result, nullptr, nullptr, static_cast<int32_t>(args.size()), args.data());
            }
        return result.val;
    };
    auto real = [](double v) {
        RValue r{};
        RValue_SetReal(&r, v);
        return r;
    };
    // The arguments are sound, priority and loop. The engine fixture sets the next instance id to
    // 400001, which makes the answer predictable.
    EXPECT_EQ(call("audio_play_sound", {real(0), real(5), real(0)}), 400001.0);
    EXPECT_EQ(call("audio_is_playing", {real(400001)}), 1.0);
    EXPECT_EQ(call("audio_get_type", {real(0)}), 0.0);
    EXPECT_EQ(call("audio_get_type", {real(400001)}), -1.0);
    // The group of snd_music is not loaded: a plain play answers -1.
    EXPECT_EQ(call("audio_play_sound", {real(2), real(1), real(0)}), -1.0);
    // One voice is heard, as the refused play adds none: sample 0.5 times asset gain 0.75 times
    // the centre level 0.7071, about 0.265.
    const std::vector<float> out = RenderFloat(4);
    EXPECT_FLOAT_EQ(out[0], 0.5f * 0.75f * kHalfPower);

    // Under -noaudio the result is left as the caller set it.
    g_Audio.noAudio = true;
    EXPECT_EQ(call("audio_play_sound", {real(0), real(5), real(0)}), -99.0);
}

TEST_F(AudioChunks, LegacyDeviceCyclesFourSourcesPerSound) {
    m_image = Fixture();
    ASSERT_TRUE(LoadImage(m_image).ok);
    CSound* s = Sound_Get(0);
    // The hardware id is an index into g_LegacySound.entries, whose record keeps the source
    // position for the next play.
    const int32_t id = s->GetHardwareId();
    ASSERT_GE(id, 0);
    LegacySoundRecord* r = g_LegacySound.entries[static_cast<size_t>(id)].record;
    ASSERT_NE(r, nullptr);
    // The position is read before each play, so the fifth round finds it back at 0 after 3 and
    // that play takes the first source again.
    const int32_t order[] = {0, 1, 2, 3, 0};
    for (int32_t expected : order) {
        EXPECT_EQ(r->next, expected);
        Sound_Play("jump.wav", id, false);
    }
    EXPECT_TRUE(Sound_IsPlaying("jump.wav", id));
    Sound_StopAll();
    EXPECT_FALSE(Sound_IsPlaying("jump.wav", id));
    // 1000 ms at 60 frames a second fade over 62 frames.
    g_AudioHooks.framesPerSecond = [] { return 60; };
    // The frame time is cut to whole milliseconds: 1000 / 60 gives 16, and 1000 / 16 gives 62. The
    // hook set above is cleared by the base TearDown.
    Sound_SetVolume(id, 1000, 0.0);
    EXPECT_EQ(r->fadeFrames, 62);
    // A music file is remembered by name and never reported as playing.
    Sound_Play("theme.mp3", -1, true);
    EXPECT_EQ(g_LegacySound.currentMusicName, "theme.mp3");
    EXPECT_FALSE(Sound_IsPlaying("theme.mp3", -1));
}

TEST_F(AudioChunks, LegacyBuiltinsActOnlyWithoutTheEngine) {
    m_image = Fixture();
    ASSERT_TRUE(LoadImage(m_image).ok);
    int32_t count = 0;
    const BuiltinRegistration* rows = Audio_LegacySoundBuiltins(&count);
    // Pins the size of the table, so adding or dropping a legacy built-in means changing this
    // number too.
    EXPECT_EQ(count, 42);
    // Passes one argument whatever the function is, and returns the whole value so that its kind
    // can be checked as well as its number.
    auto call = [&](const char* name, double arg) {
        RValue result{};
        RValue_SetReal(&result, -99.0);
        RValue a{};
        RValue_SetReal(&a, arg);
        for (int32_t i = 0; i < count; ++i)
            if (std::strcmp(rows[i].name, name) == 0) rows[i].function(&result, nullptr, nullptr, 1, &a);
        return result;
    };
    const bool headless = g_Error.headless;
    // g_Error is global and outlives the test, so the old flag is kept for the end. Emptying the
    // last message lets a later check tell a new error from an old one.
    g_Error.headless = true;
    RValue_SetString(&g_Error.last, "");
    auto lastError = [] { return std::string(RValue_GetString(&g_Error.last) ? RValue_GetString(&g_Error.last) : ""); };
    // The engine is in use: nothing happens, not even the missing-sound error.
    EXPECT_EQ(call("sound_isplaying", 0).val, -99.0);
    // Index 7 lies past the three slots, so this call would raise the error if the built-in acted.
    call("sound_play", 7);
    EXPECT_EQ(lastError(), "");
    g_Audio.enabled = false;
    call("sound_play", 7);
    EXPECT_NE(lastError().find("Sound does not exist."), std::string::npos) << lastError();
    // With the engine off, a missing sound answers 0 and no longer leaves the -99 in place.
    EXPECT_EQ(call("sound_isplaying", 7).val, 0.0);
    call("sound_loop", 0);
    EXPECT_EQ(call("sound_isplaying", 0).val, 1.0);
    EXPECT_EQ(call("cd_present", 0).val, 1.0);
    EXPECT_EQ(call("cd_number", 0).val, 0.0);
    EXPECT_EQ(call("MCI_command", 0).kind, VALUE_STRING);
    g_Error.headless = headless;
    g_Error.occurred = false;
    RValue_Release(&g_Error.last);
}

TEST_F(AudioChunks, RecordsOutsideTheFileAreRefused) {
    m_image = Fixture();
    // FindChunk gives the place of the record count, and the file offsets of the records follow
    // it. Adding 4 hits the offset of sound 0, which is moved 100 bytes past the end of the file.
    const size_t sond = FindChunk(m_image, "SOND");
    Poke32(m_image, sond + 4, static_cast<uint32_t>(m_image.size()) + 100);
    LoadResult r = LoadImage(m_image);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("sound 0"), std::string::npos) << r.error;

    m_image = Fixture();
    // Here the count itself is overwritten: a million offsets cannot fit in this small file, and
    // the error names the chunk.
    Poke32(m_image, FindChunk(m_image, "SOND"), 1000000);
    r = LoadImage(m_image);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("SOND"), std::string::npos) << r.error;

    // An AUDO entry longer than the file gives its sound no data.
    m_image = Fixture();
    const size_t audo = FindChunk(m_image, "AUDO");
    // Skipping the count and the first offset gives entry 1, the one snd_jump uses. The word at
    // that offset is the length of its data.
    const uint32_t entry = ReadLE32(m_image.data() + audo + 8);
    Poke32(m_image, entry, 0x7FFFFFFF);
    ASSERT_TRUE(LoadImage(m_image).ok);
    EXPECT_EQ(g_Audio.sounds[0]->audioData, nullptr);
}

TEST_F(AudioChunks, SourceFolderPacksWavAndOggSounds) {
    namespace fs = std::filesystem;
    // The process id in the name keeps test runs going on at the same time out of each other's
    // folder.
    const fs::path dir = fs::temp_directory_path() / ("zivuzo_sounds_" + std::to_string(::getpid()));
    fs::create_directories(dir / "sfx");
    auto put = [&](const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; };
    put(dir / "general.json", R"({"name": "sounds"})");
    // The null takes slot 1, so snd_b lands at 2 and snd_c at 3. No c.ogg is written to the
    // folder: a streamed sound is packed by name, without its data.
    put(dir / "sounds.json", R"({"groups": ["audiogroup_default"], "sounds": [
        {"name": "snd_a", "file": "sfx/a.wav", "gain": 0.5}, null,
        {"name": "snd_b", "file": "sfx/b.ogg"}, {"name": "snd_c", "file": "c.ogg", "kind": "ogg_stream"}]})");
    const std::vector<uint8_t> wav = Wav16(1, 22050, {1, 2, 3});
    std::ofstream(dir / "sfx" / "a.wav", std::ios::binary).write(reinterpret_cast<const char*>(wav.data()), wav.size());
    put(dir / "sfx" / "b.ogg", "OggS and the rest");
    GameFileWriter w;
    std::string error;
    ASSERT_TRUE(BuildFromFolder(dir.string(), w, error)) << error;
    m_image = w.Finish();
    ASSERT_TRUE(LoadImage(m_image).ok);
    ASSERT_EQ(Audio_GetSoundCount(), 4);
    EXPECT_FLOAT_EQ(g_Audio.sounds[0]->gain, 0.5f);
    // The length is 50: 44 bytes of headers and three 16-bit samples.
    EXPECT_EQ(ReadLE32(g_Audio.sounds[0]->audioData), wav.size());
    EXPECT_TRUE(g_Audio.sounds[2]->compressed);
    EXPECT_EQ(ReadLE32(g_Audio.sounds[2]->audioData), 17u);
    EXPECT_TRUE(g_Audio.sounds[3]->fileStream);
    EXPECT_EQ(g_Audio.sounds[3]->fileName, "c.ogg");
    EXPECT_EQ(g_Audio.sounds[3]->audioData, nullptr);

    // The file name still ends in .ogg, so the refusal shows that the content is checked and not
    // just the extension.
    put(dir / "sfx" / "b.ogg", "not a sound");
    GameFileWriter bad;
    EXPECT_FALSE(BuildFromFolder(dir.string(), bad, error));
    EXPECT_NE(error.find("neither a WAV nor an Ogg"), std::string::npos) << error;
    fs::remove_all(dir);
}

}  // namespace
