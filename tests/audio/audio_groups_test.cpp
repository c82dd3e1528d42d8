// Audio groups: the group file, the loader thread with its progress, the
// load event, unloading after the group's voices have stopped.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "audio/audio_chunks.h"
#include "base/file_names.h"
#include "audio_events_fixture.h"

namespace audio_groups_test {

namespace {

// Takes audio groups through refusal, loading and unloading, using small group files written to a
// temporary directory of this process. The fixture points the bundle area there and sets up three
// groups: group 0 already loaded, group 1 with four sounds but no file yet, and group 2 without
// sounds. A test writes the file of group 1, asks for a load or unload, then ticks the engine
// until the group reaches the expected state. Groups, sounds and names live in the global g_Audio,
// so setup and teardown go through the base fixture.
class AudioGroups : public AudioEvents {
protected:
    void SetUp() override {
        AudioEvents::SetUp();
        // The bundle area is shared by the whole process, so the old value is kept for TearDown to
        // put back.
        m_saved = File_GetBundleArea();
        m_dir = std::filesystem::temp_directory_path() / ("zivuzo_groups_" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_dir);
        File_SetBundleArea(m_dir.string().c_str());
        g_Audio.groups.resize(3);
        for (int32_t i = 0; i < 3; ++i) g_Audio.groups[static_cast<size_t>(i)].index = i;
        g_Audio.groups[0].state = AUDIO_GROUP_LOADED;
        g_Audio.groups[1].name = "music";
        // Four sounds of group 1 (audio entries 0..3) and one of group 0.
        for (int32_t k = 0; k < 4; ++k) {
            CAudioSound* s = new CAudioSound();
            s->fileName = "g1_" + std::to_string(k);
            s->audioGroup = 1;
            s->audioIndex = k;
            g_Audio.sounds.push_back(s);
            g_Audio.names.emplace_back(s->fileName);
        }
        AddConstant(10);
        AudioGroup_ListSounds();
    }
    void TearDown() override {
        File_SetBundleArea(m_saved.c_str());
        std::filesystem::remove_all(m_dir);
        AudioEvents::TearDown();
    }
    // audiogroup<n>.dat: an 8-byte container head, then the AUDO chunk whose
    // offsets count from the start of the file.
    void WriteGroupFile(int32_t n, int32_t sounds, const char* tag = "AUDO") {
        std::vector<uint8_t> wav = Wav16(1, 48000, std::vector<int16_t>(480, 2000));
        std::vector<uint8_t> body;
        ::PutU32(body, static_cast<uint32_t>(sounds));
        // Sixteen bytes of container and chunk heads, 4 for the count and 4 for each offset come
        // before the first entry: with four sounds it starts at 36. An entry is a 4-byte length
        // followed by the WAV bytes, hence the stride of 4 plus the WAV size.
        const uint32_t first = 16 + 4 + 4 * static_cast<uint32_t>(sounds);
        for (int32_t k = 0; k < sounds; ++k)
            ::PutU32(body, first + static_cast<uint32_t>(k) * (4 + static_cast<uint32_t>(wav.size())));
        for (int32_t k = 0; k < sounds; ++k) {
            ::PutU32(body, static_cast<uint32_t>(wav.size()));
            body.insert(body.end(), wav.begin(), wav.end());
        }
        std::vector<uint8_t> file = {'F', 'O', 'R', 'M', 0, 0, 0, 0};
        PutChunk(file, tag, body);
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a test asks for the load.
        std::ofstream(m_dir / ("audiogroup" + std::to_string(n) + ".dat"), std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    }
    bool TickUntil(int32_t group, int32_t state) {
        // The state is read before the first tick, so a group already there costs none. The 500
        // rounds sleep at least 5 ms each, so a load that never finishes fails after some 2.5
        // seconds instead of hanging.
        for (int i = 0; i < 500 && g_Audio.groups[static_cast<size_t>(group)].state != state; ++i) {
            Tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return g_Audio.groups[static_cast<size_t>(group)].state == state;
    }
    std::string m_saved;
    std::filesystem::path m_dir;
};

TEST_F(AudioGroups, DefaultGroupAndRefusals) {
    EXPECT_FALSE(AudioGroup_LoadGroup(0));
    EXPECT_TRUE(AudioGroup_IsLoaded(0));
    EXPECT_EQ(AudioGroup_GetProgress(0), 100);
    EXPECT_FALSE(AudioGroup_IsLoaded(7));
    EXPECT_EQ(AudioGroup_GetProgress(7), 0);
    EXPECT_EQ(AudioGroup_GetName(1), "music");
    EXPECT_EQ(AudioGroup_GetName(9), "<undefined>");
    ConsoleCapture capture(g_pDebugConsole);
    EXPECT_FALSE(AudioGroup_LoadGroup(2));  // no sounds: refused silently
    EXPECT_FALSE(AudioGroup_UnloadGroup(1));  // not loaded
    EXPECT_EQ(capture.Text(), "");
    // Group 1 has sounds but its file was not written, so this refusal prints, unlike the two
    // before it.
    EXPECT_FALSE(AudioGroup_LoadGroup(1));
    EXPECT_EQ(capture.Text(), "Failed to load audiogroup1.dat\n");
}

TEST_F(AudioGroups, BadGroupFilesAreRefused) {
    for (const char* tag : {"SOND", "AUDO"}) {
        // The SOND pass writes four good sounds under the wrong tag; the AUDO pass writes a count
        // of zero, which the 16-byte file below then replaces.
        WriteGroupFile(1, tag[0] == 'A' ? 0 : 4, tag);
        if (tag[0] == 'A') {
            // An AUDO chunk of length 0 cannot be told apart from a missing one.
            std::vector<uint8_t> file = {'F', 'O', 'R', 'M', 0, 0, 0, 0, 'A', 'U', 'D', 'O', 0, 0, 0, 0};
            std::ofstream(m_dir / "audiogroup1.dat", std::ios::binary)
                .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
        }
        ConsoleCapture capture(g_pDebugConsole);
        EXPECT_FALSE(AudioGroup_LoadGroup(1)) << tag;
        EXPECT_EQ(capture.Text(), "Format error loading audiogroup1.dat\n");
        // The group has to be back at unloaded, or the refusal in the next pass could come from
        // its state and not from the file.
        EXPECT_EQ(g_Audio.groups[1].state, AUDIO_GROUP_UNLOADED);
    }
}

TEST_F(AudioGroups, LoadPreparesOnTheLoaderThreadAndPostsItsEvent) {
    WriteGroupFile(1, 4);
    EXPECT_EQ(Audio_PlaySoundSimple(0, 0, 1.0f), -1);  // not loaded yet
    ASSERT_TRUE(AudioGroup_LoadGroup(1));
    EXPECT_FALSE(AudioGroup_LoadGroup(1));  // already loading
    // The loader thread runs meanwhile, so any step may be seen here: with four sounds each one is
    // worth 25 percent.
    const int32_t progress = AudioGroup_GetProgress(1);
    EXPECT_TRUE(progress == 0 || progress == 25 || progress == 50 || progress == 75 || progress == 100);
    ASSERT_TRUE(TickUntil(1, AUDIO_GROUP_LOADED));
    EXPECT_EQ(AudioGroup_GetProgress(1), 100);
    EXPECT_EQ(g_Audio.groups[1].soundsPrepared, 4);
    ASSERT_EQ(m_events.size(), 1u);
    EXPECT_EQ(m_events[0].sub, 72);
    EXPECT_EQ(m_events[0].texts["type"], "audiogroup_load");
    EXPECT_EQ(m_events[0].reals["group_id"], 1.0);
    // One real and one text, so the event carries no further keys.
    EXPECT_EQ(m_events[0].reals.size() + m_events[0].texts.size(), 2u);
    for (int32_t k = 0; k < 4; ++k) EXPECT_GT(g_Audio.sounds[static_cast<size_t>(k)]->alBuffer, 0);

    // Unloading waits for the group's voices to stop (a soft stop: two ticks).
    const int32_t id = Audio_PlaySoundSimple(2, 1, 1.0f);
    ASSERT_GT(id, 0);
    ASSERT_TRUE(AudioGroup_UnloadGroup(1));
    EXPECT_FALSE(AudioGroup_LoadGroup(1));  // unloading
    Tick();
    // After one tick the voice is still stopping, so the group may not finish unloading yet.
    EXPECT_EQ(g_Audio.groups[1].state, AUDIO_GROUP_UNLOADING);
    ASSERT_TRUE(TickUntil(1, AUDIO_GROUP_UNLOADED));
    EXPECT_TRUE(g_Audio.groups[1].fileImage.empty());
    EXPECT_EQ(g_Audio.sounds[2]->alBuffer, -1);
    // The kept loader record serves the next load.
    ASSERT_TRUE(AudioGroup_LoadGroup(1));
    ASSERT_TRUE(TickUntil(1, AUDIO_GROUP_LOADED));
    // One event for each of the two loads; the unload between them posted none.
    EXPECT_EQ(m_events.size(), 2u);
}

}  // namespace

}  // namespace audio_groups_test
