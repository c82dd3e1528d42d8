/*
 * Drives the frame profiler with a fake microsecond clock, so that the expected times are exact
 * numbers. SetUp installs the clock and the functions that turn section ids into names; a test
 * then calls Profiler::Init, opens a frame, pushes and pops sections while moving g_now, and ends
 * the frame. Without a file name Init records frames in memory and needs SetEnabled; with one it
 * enables itself and writes a text report. Clock, name sources and profiler are global, so
 * TearDown puts them back for the next test.
 */
#include "base/profiler.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "base/file_names.h"
#include "base/timing.h"

namespace {

int64_t g_now = 0;
int64_t g_tick = 0;  // added to the clock after each read
// Returns the time from before g_tick is added: with a tick of 1 the reads give 1000, 1001, 1002,
// and with 0 time moves only when a test changes g_now.
int64_t FakeClock() {
    const int64_t now = g_now;
    g_now += g_tick;
    return now;
}

int32_t BuiltinCount() { return 3; }
const char* BuiltinName(int32_t i) {
    static const char* names[] = {"abs", "sqrt", "string_length"};
    return names[i];
}
int32_t CodeCount() { return 2; }
const char* CodeName(int32_t i) { return i == 0 ? "gml_Script_a" : "gml_Script_b"; }
const char* GamePath() { return "/games/test.zvz"; }

class ProfilerTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_now = 0;
        g_tick = 0;
        // The fake clock has to be in place before Timing_Init, which runs here at time 0; the
        // tests then start at 1000.
        Timing_SetClockForTest(FakeClock);
        Timing_Init();
        g_now = 1000;
        m_saveArea = File_GetSaveArea();
        // The process id keeps test processes that run side by side out of each other's folder,
        // which TearDown deletes whole.
        m_folder = std::filesystem::temp_directory_path() / ("profiler_test_" + std::to_string(getpid()));
        std::filesystem::create_directories(m_folder);
        ProfilerNameSources names;
        names.builtinCount = BuiltinCount;
        names.builtinName = BuiltinName;
        names.codeCount = CodeCount;
        names.codeName = CodeName;
        names.gameFilePath = GamePath;
        Profiler_SetNameSources(names);
    }
    void TearDown() override {
        Profiler::Destroy();
        Profiler_SetNameSources(ProfilerNameSources{});
        File_SetSaveArea(m_saveArea.c_str());
        std::filesystem::remove_all(m_folder);
        Timing_SetClockForTest(nullptr);
        Timing_Init();
    }
    // One frame: a step of `step` microseconds, then `after` more.
    static void StepFrame(int64_t step, int64_t after) {
        Profiler::BeginFrame();
        Profiler::BeginStep();
        g_now += step;
        Profiler::EndStep();
        g_now += after;
        Profiler::EndFrame();
    }
    static std::string ReadFile(const std::filesystem::path& path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::string m_saveArea;
    std::filesystem::path m_folder;
};

TEST_F(ProfilerTest, StepOnlyFrameMakesTwoNodesAndNineTraceWords) {
    Profiler::Init(nullptr, 0);
    ASSERT_TRUE(Profiler::IsRecordingFrames());
    Profiler::SetEnabled(true);
    StepFrame(500, 100);
    const auto& nodes = Profiler::Nodes();
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes[1].key, (6u << 28) | 21u);
    EXPECT_EQ(nodes[1].count, 1u);
    EXPECT_EQ(nodes[1].total, 500u);
    EXPECT_EQ(Profiler::TotalFrameTime(), 600u);
    EXPECT_EQ(Profiler::TotalStepTime(), 500u);
    // The frame took 500 + 100 = 600 and the step 500. The section appears as 600021, which is 6 *
    // 100000 + 21, while the node key packs the same 6 and 21 as (6 << 28) | 21.
    const std::vector<uint32_t> expected = {600, 500, 2, 0, 0, 0xFFFF0001u, 600021, 500, 0xFFFFFFFFu};
    EXPECT_EQ(Profiler::FrameTrace(), expected);
    EXPECT_EQ(Profiler::Nodes()[1].frameTime, 0u);
}

TEST_F(ProfilerTest, NestedSectionsBuildTheTreeInOrderOfFirstUse) {
    Profiler::Init(nullptr, 0);
    Profiler::SetEnabled(true);
    Profiler::BeginFrame();
    ASSERT_TRUE(g_ProfilerActive);
    Profiler::BeginStep();
    // The third pass finds code 0 already under the step and reuses its node, so that node and its
    // builtin reach a count of 2, and the builtin a total of 10 + 10 = 20. The same builtin under
    // code 1 gets its own node with 10, because a node belongs to one parent.
    for (uint32_t code : {0u, 1u, 0u}) {
        Profiler::Push(PROFILE_KIND_CODE, code);
        Profiler::Push(PROFILE_KIND_BUILTIN, 2);
        g_now += 10;
        Profiler::Pop();
        Profiler::Pop();
    }
    Profiler::EndStep();
    Profiler::EndFrame();
    const auto& n = Profiler::Nodes();
    ASSERT_EQ(n.size(), 6u);  // root, step, code 0, builtin, code 1, builtin
    EXPECT_EQ(n[1].firstChild, 2);
    EXPECT_EQ(n[2].nextSibling, 4);
    EXPECT_EQ(n[2].count, 2u);
    EXPECT_EQ(n[3].count, 2u);
    EXPECT_EQ(n[3].total, 20u);
    EXPECT_EQ(n[5].total, 10u);
    EXPECT_EQ(Profiler::StackDepth(), 0);
    Profiler::Pop();  // unmatched: ignored
    EXPECT_EQ(Profiler::StackDepth(), 0);
}

TEST_F(ProfilerTest, OwnWorkIsTakenOutOfSectionsAndFrame) {
    Profiler::Init(nullptr, 0);
    Profiler::SetEnabled(true);
    g_tick = 1;
    Profiler::BeginFrame();                   // reads 1000
    Profiler::Push(PROFILE_KIND_CODE, 0);     // reads 1001, 1002
    Profiler::Push(PROFILE_KIND_BUILTIN, 0);  // reads 1003, 1004
    Profiler::Pop();                          // reads 1005
    Profiler::Pop();                          // reads 1006
    Profiler::EndFrame();                     // reads 1007
    g_tick = 0;
    // The inner section runs from 1004 to 1005. The outer one runs from 1002 to 1006, which is 4,
    // less the 1 that the inner Push spent between its two reads. The frame is 1007 - 1000 = 7,
    // less 1 for each of the two pushes.
    EXPECT_EQ(Profiler::Nodes()[2].total, 1u);
    EXPECT_EQ(Profiler::Nodes()[1].total, 3u);
    EXPECT_EQ(Profiler::TotalFrameTime(), 5u);
}

TEST_F(ProfilerTest, PausingOrDisablingClearsTheActiveFlag) {
    Profiler::Init(nullptr, 0);
    Profiler::BeginFrame();
    EXPECT_FALSE(g_ProfilerActive);  // not enabled
    Profiler::SetEnabled(true);
    Profiler::BeginFrame();
    EXPECT_TRUE(g_ProfilerActive);
    // Pausing acts in the middle of a frame: the flag drops at once, and the EndFrame that follows
    // does not count the frame.
    Profiler::SetPaused(true);
    EXPECT_FALSE(g_ProfilerActive);
    Profiler::EndFrame();
    EXPECT_EQ(Profiler::FrameCount(), 0);
    Profiler::SetPaused(false);
    Profiler::BeginFrame();
    Profiler::SetEnabled(false);
    EXPECT_FALSE(g_ProfilerActive);
}

TEST_F(ProfilerTest, FrameDataRecordAndReset) {
    Profiler::Init(nullptr, 0);
    Profiler::SetEnabled(true);
    ProfilerByteWriter empty;
    Profiler::WriteFrameData(empty);
    EXPECT_EQ(empty.bytes, std::vector<uint8_t>(4, 0));

    g_now = 2000;
    StepFrame(500, 100);
    ProfilerByteWriter w;
    Profiler::WriteFrameData(w);
    // count, 3 floats, N, 2 x 5 node words, flag, 9 trace words
    ASSERT_EQ(w.bytes.size(), 4u * (1 + 3 + 1 + 10 + 1 + 9));
    auto word = [&](size_t i) {
        uint32_t v;
        std::memcpy(&v, &w.bytes[4 * i], 4);
        return v;
    };
    float frameMs;
    std::memcpy(&frameMs, &w.bytes[4], 4);
    EXPECT_EQ(word(0), 1u);
    EXPECT_FLOAT_EQ(frameMs, 0.6f);
    // Word 4 is the node count, so the root fills words 5 to 9 and the step words 10 to 14,
    // beginning with key, count and total. The flag is word 15 and the trace starts at word 16.
    EXPECT_EQ(word(4), 2u);
    EXPECT_EQ(word(10), 600021u);
    EXPECT_EQ(word(11), 1u);
    EXPECT_EQ(word(12), 500u);
    EXPECT_EQ(word(15), 1u);
    EXPECT_EQ(word(16), 600u);
    EXPECT_EQ(Profiler::FrameCount(), 0);
    EXPECT_EQ(Profiler::Nodes().size(), 1u);
    EXPECT_TRUE(Profiler::FrameTrace().empty());
}

TEST_F(ProfilerTest, DumpMergesKeysAndWritesOnlyAtExitWithZeroInterval) {
    File_SetSaveArea(m_folder.c_str());
    Profiler::Init("prof.txt", 0);
    EXPECT_EQ(std::string(Profiler::DumpFileName()), (m_folder / "prof.txt").string());
    EXPECT_TRUE(Profiler::IsEnabled());
    EXPECT_FALSE(Profiler::IsRecordingFrames());
    for (int frame = 0; frame < 2; ++frame) {
        Profiler::BeginFrame();
        for (uint32_t code : {0u, 1u}) {
            Profiler::Push(PROFILE_KIND_CODE, code);
            Profiler::Push(PROFILE_KIND_BUILTIN, 1);
            g_now += 1000;
            Profiler::Pop();
            Profiler::Pop();
        }
        // BuiltinCount gives 3, so id 99 has no name and the report must show a placeholder;
        // asking BuiltinName for it would read past its table.
        Profiler::Push(PROFILE_KIND_BUILTIN, 99);
        Profiler::Pop();
        g_now += 5000000;
        Profiler::EndFrame();
    }
    EXPECT_FALSE(std::filesystem::exists(m_folder / "prof.txt"));
    Profiler::DumpAtExit();
    const std::string text = ReadFile(m_folder / "prof.txt");
    EXPECT_EQ(text.rfind("/games/test.zvz (MacOSX)\n\nFrame Count:", 0), 0u) << text;
    char line[256];
    std::snprintf(line, sizeof line, "%-30s %d\n", "Frame Count:", 2);
    EXPECT_NE(text.find(line), std::string::npos);
    // sqrt runs under both codes in both frames: four calls of 1000 microseconds, 4 ms in all.
    // Over 2 frames that is 2.0 ms and 2.0 calls per frame, at 1.0 ms a call.
    std::snprintf(line, sizeof line, "%-50s %-12.3f %-12.3f %.3f\n", "sqrt", 2.0, 1.0, 2.0);
    EXPECT_NE(text.find(line), std::string::npos) << text;
    EXPECT_NE(text.find("gml_Script_b"), std::string::npos);
    EXPECT_NE(text.find("<?>"), std::string::npos);
    EXPECT_EQ(text.find("sqrt", text.find("sqrt") + 1), std::string::npos);  // one merged line
    EXPECT_LT(text.find("sqrt"), text.find("gml_Script_a"));  // largest total first
}

TEST_F(ProfilerTest, IntervalDumpsAndUnopenableFileIsHarmless) {
    const std::filesystem::path file = m_folder / "timed.txt";
    Profiler::Init(file.c_str(), 1);
    StepFrame(10, 10);  // records the first dump time
    EXPECT_FALSE(std::filesystem::exists(file));
    // The interval is 1 second and this passes it by one microsecond, so the next frame writes the
    // file.
    g_now += 1000001;
    StepFrame(10, 10);
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_NE(ReadFile(file).find("[DoAStep]"), std::string::npos);

    const std::filesystem::path missing = m_folder / "no_such_folder" / "p.txt";
    Profiler::Init(missing.c_str(), 0);
    Profiler::Dump();
    EXPECT_FALSE(std::filesystem::exists(missing));
}

}  // namespace
