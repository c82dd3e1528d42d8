// The audio_* built-in tables: every name registered once with its count and
// flag, and the wrappers of the group, queue and stream families.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "audio/builtins_audio.h"
#include "audio_engine_fixture.h"
#include "gamedata/command_line.h"
#include "script/vm/builtin_functions.h"

namespace {

// Each table function returns its first row and writes the row count through the pointer, so n
// must be read only after the call.
std::vector<BuiltinRegistration> AllRows() {
    std::vector<BuiltinRegistration> rows;
    for (auto table : {Audio_PlaybackBuiltins, Audio_EmitterBuiltins, Audio_GroupBuiltins}) {
        int32_t n = 0;
        const BuiltinRegistration* r = table(&n);
        rows.insert(rows.end(), r, r + n);
    }
    return rows;
}

TEST(AudioBuiltins, NinetyThreeNamesEachOnce) {
    std::set<std::string> names;
    for (const BuiltinRegistration& r : AllRows()) {
        EXPECT_EQ(std::strncmp(r.name, "audio_", 6), 0) << r.name;
        // insert reports false for a name already in the set, so a duplicate fails here under its
        // own name. The total of 93 has to change with each built-in added or removed.
        EXPECT_TRUE(names.insert(r.name).second) << r.name;
    }
    EXPECT_EQ(names.size(), 93u);
    struct Case {
        const char* name;
        int32_t count, flag;
    };
    const Case cases[] = {
        {"audio_group_load", 1, 0},         {"audio_group_set_gain", 3, 0},   {"audio_create_buffer_sound", 6, 0},
        {"audio_queue_sound", 4, 0},        {"audio_get_recorder_count", 0, 0}, {"audio_create_sync_group", 1, 0},
        {"audio_play_in_sync_group", 2, 0}, {"audio_create_stream", 1, 0},    {"audio_debug", 1, 0},
    };
    for (const Case& c : cases) {
        // Without this flag a name missing from the tables would match no row and pass unnoticed.
        bool found = false;
        for (const BuiltinRegistration& r : AllRows())
            if (std::strcmp(r.name, c.name) == 0) {
                found = true;
                EXPECT_EQ(r.argCount, c.count) << c.name;
                EXPECT_EQ(r.flag, c.flag) << c.name;
            }
        EXPECT_TRUE(found) << c.name;
    }
}

class AudioGroupBuiltins : public AudioEngine {
protected:
    // The result starts at a marker value, so a wrapper that writes nothing can be told from one
    // that answers 0 or -1. A misspelt name runs nothing and returns the marker too.
    double Call(const char* name, std::vector<double> args, double initial = -99.0) {
        std::vector<RValue> values(args.size());
        for (size_t i = 0; i < args.size(); ++i) RValue_SetReal(&values[i], args[i]);
        RValue result{};
        RValue_SetReal(&result, initial);
        for (const BuiltinRegistration& r : AllRows())
            if (std::strcmp(r.name, name) == 0)
                r.function(&result, nullptr, nullptr, static_cast<int32_t>(values.size()), values.data());
        return result.val;
    }
};

TEST_F(AudioGroupBuiltins, WrappersAnswerThroughTheirOperations) {
    EXPECT_EQ(Call("audio_group_is_loaded", {0}), 1.0);
    EXPECT_EQ(Call("audio_group_load", {0}), 0.0);
    EXPECT_EQ(Call("audio_group_load_progress", {0}), 100.0);
    // The first queue gets id 200000, which the next call needs in order to free it.
    EXPECT_EQ(Call("audio_create_play_queue", {4, 44100, 0}), 200000.0);
    EXPECT_EQ(Call("audio_free_play_queue", {200000}), 1.0);
    EXPECT_EQ(Call("audio_stop_recording", {3}), -1.0);
    EXPECT_EQ(Call("audio_sync_group_is_playing", {0}), 0.0);
    Call("audio_debug", {1});
    // Group 0 is a real choice and sets the overlay flags to 32; -1 is what turns them off.
    Call("audio_sync_group_debug", {0});
    EXPECT_EQ(g_RunnerSettings.debugOverlayFlags, 32);
    Call("audio_sync_group_debug", {-1});
    EXPECT_EQ(g_RunnerSettings.debugOverlayFlags, 0);
    // Under -noaudio the result is left as the caller set it, except for
    // audio_stop_recording.
    g_Audio.noAudio = true;
    EXPECT_EQ(Call("audio_create_play_queue", {4, 44100, 0}), -99.0);
    EXPECT_EQ(Call("audio_stop_recording", {3}), -1.0);
    // g_Audio is global, so the switch is put back. The checks above are EXPECTs, which let the
    // test reach this line even when one fails.
    g_Audio.noAudio = false;
}

}  // namespace
