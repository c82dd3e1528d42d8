// The frame profiler as the main loop drives it: frames, the game step and
// its phases, code records, and the dump file written at shutdown.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "base/profiler.h"
#include "base/timing.h"
#include "gamedata/command_line.h"
#include "gamedata/general_info.h"
#include "runner/app/main_loop.h"
#include "runner/step_world_fixture.h"

namespace {

// Drives the real main loop for a few frames on a fake clock, then checks the tree of profiler
// nodes it leaves and the text dump written at shutdown. The fixture installs the clock and sleep
// hooks before each test and afterwards resets the globals the tests change. Debug byte and dump
// file name are set before Run_Start, since the profiler is expected to be up, or to stay off,
// from there on.
int64_t g_fakeNow = 1000000;
// Time moves on with every reading, so consecutive readings differ and no timed stretch comes out
// as zero: 1000007, then 1000014.
int64_t FakeClock() { return g_fakeNow += 7; }
void FakeSleep(int64_t microseconds) { g_fakeNow += microseconds; }

// The kind takes the top four bits and the id the low 28, so Key(1, 5) is 0x10000005.
constexpr uint32_t Key(uint32_t kind, uint32_t id) { return kind * (1u << 28) + id; }

// The node with this key under the given parent, or -1.
int32_t Child(int32_t parent, uint32_t key) {
    const auto& nodes = Profiler::Nodes();
    // Siblings are linked by index and a negative index ends the list. The parent must be a valid
    // index, so the tests assert a found node before searching below it.
    for (int32_t c = nodes[parent].firstChild; c >= 0; c = nodes[c].nextSibling)
        if (nodes[c].key == key) return c;
    return -1;
}

class ProfilerWiringTest : public StepWorld {
protected:
    void SetUp() override {
        StepWorld::SetUp();
        Timing_SetClockForTest(FakeClock);
        Timing_SetSystemSleepForTest(FakeSleep);
        m_dump = (std::filesystem::temp_directory_path() / ("profile_" + std::to_string(::getpid()) + ".txt")).string();
        std::filesystem::remove(m_dump);
    }
    void TearDown() override {
        // A failed ASSERT leaves the test body before MainLoop_Free, so the profiler can still be
        // up here.
        Profiler::Destroy();
        g_RunnerSettings.profileDumpFile.clear();
        g_RunnerSettings.profileDumpFrames = 0;
        g_GeneralInfo.debugByte = 1;
        g_MainLoop = MainLoopState{};
        Timing_SetClockForTest(nullptr);
        Timing_SetSystemSleepForTest(nullptr);
        std::filesystem::remove(m_dump);
        StepWorld::TearDown();
    }
    std::string m_dump;
};

TEST_F(ProfilerWiringTest, MainLoopRecordsStepPhasesAndCodeAndDumpsAtShutdown) {
    Kind(0, "obj_p", {{3, 0}, {2, 0}});
    m_code.m_index = 5;
    // Counts down once a frame, 2 to 1 to 0, so three frames hold one alarm.
    Spawn(0)->i_timer[0] = 2;
    g_GeneralInfo.debugByte = 0;
    g_RunnerSettings.profileDumpFile = m_dump;
    g_MainLoop.running = true;  // the game is started already
    Run_Start();
    ASSERT_TRUE(Profiler::IsInitialised());
    for (int i = 0; i < 3; ++i) MainLoopIteration();

    EXPECT_EQ(Profiler::FrameCount(), 3);
    const int32_t step = Child(0, Key(PROFILE_KIND_RUNNER, PROFILE_DoAStep));
    ASSERT_GE(step, 0);
    EXPECT_GE(Child(0, Key(PROFILE_KIND_RUNNER, PROFILE_RoomSpeedSync)), 0);
    const int32_t handleStep = Child(step, Key(PROFILE_KIND_RUNNER, PROFILE_HandleStep));
    ASSERT_GE(handleStep, 0);
    EXPECT_EQ(Profiler::Nodes()[handleStep].count, 9u);  // begin, normal, end step, each frame
    // Nodes belong to a call path: code 5 has one node here and another under HandleAlarm, so the
    // alarm's run is not in this count.
    const int32_t code = Child(handleStep, Key(PROFILE_KIND_CODE, 5));
    ASSERT_GE(code, 0);
    EXPECT_EQ(Profiler::Nodes()[code].count, 3u);  // obj_p's normal step
    const int32_t alarm = Child(step, Key(PROFILE_KIND_RUNNER, PROFILE_HandleAlarm));
    ASSERT_GE(alarm, 0);
    EXPECT_GE(Child(alarm, Key(PROFILE_KIND_CODE, 5)), 0);  // fired in the second frame
    for (uint32_t id : {PROFILE_HandleOther, PROFILE_HandleCollision, PROFILE_HandleInstanceMovement,
                        PROFILE_UpdateActiveLists})
        EXPECT_GE(Child(step, Key(PROFILE_KIND_RUNNER, id)), 0) << id;
    EXPECT_EQ(Profiler::StackDepth(), 0);

    MainLoop_Free();
    EXPECT_FALSE(Profiler::IsInitialised());
    std::ifstream in(m_dump);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("Frame Count:"), std::string::npos);
    EXPECT_NE(text.str().find("[HandleStep]"), std::string::npos);
    EXPECT_NE(text.str().find("[DoAStep]"), std::string::npos);
}

TEST_F(ProfilerWiringTest, DebugByteKeepsTheProfilerOff) {
    g_GeneralInfo.debugByte = 1;
    // A dump is asked for here too, so the debug byte alone must keep the profiler off.
    g_RunnerSettings.profileDumpFile = m_dump;
    g_MainLoop.running = true;
    Run_Start();
    MainLoopIteration();
    EXPECT_FALSE(Profiler::IsInitialised());
    EXPECT_FALSE(g_ProfilerActive);
    MainLoop_Free();
    EXPECT_FALSE(std::filesystem::exists(m_dump));
}

}  // namespace
