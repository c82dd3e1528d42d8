// Every built-in family the runner installs, registered together: no name
// twice, and the names the runner core's game code calls are there.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "runner/app/prepare_sequence.h"
#include "script/vm/builtin_families.h"
#include "script/vm/builtin_functions.h"

namespace {

// Builds the whole built-in function table from scratch, counts how often a name occurs in it, and
// fails on a repeat or on a missing name from a short list.
TEST(BuiltinNames, EveryFamilyTogetherRegistersNoNameTwice) {
    Runner_InstallModules();
    // The table is emptied and the registration reset first, so that InitLWLFunctions starts
    // afresh and entries from an earlier setup are not counted as repeats.
    Function_Free();
    Runner_ResetBuiltinRegistration();
    InitLWLFunctions();
    std::map<std::string, int> seen;
    for (int32_t i = 0; i < Function_Count(); ++i) {
        BuiltinFunction* record = nullptr;
        TBuiltinFunction function = nullptr;
        int32_t count = 0;
        uint8_t flag = 0;
        Function_GetInfo(i, &record, &function, &count, &flag);
        ASSERT_NE(record, nullptr);
        ++seen[record->name];
    }
    for (const auto& [name, times] : seen) EXPECT_EQ(times, 1) << name << " registered " << times << " times";
    for (const char* name : {"room_goto", "game_end", "game_restart", "collision_point", "place_meeting",
                             "instance_exists", "instance_number", "motion_add", "path_start", "path_end",
                             "action_kill_object", "action_cd_play", "object_set_parent", "room_add"}) {
        EXPECT_EQ(seen.count(name), 1u) << name;
    }
    // Leaves no registered functions behind for tests that run later in the same program.
    Function_Free();
    Runner_ResetBuiltinRegistration();
}

}  // namespace
