// The input replay: its file form, the frames played from the named room's
// first step with the recording's seed, the finished marker, and the shell
// sending a frame's keys before the step that reads them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "base/random.h"
#include "platform/input_replay.h"
#include "platform/shell.h"

namespace {

namespace fs = std::filesystem;

struct ParseCase {
    const char* text;
    bool ok;
    const char* error;  // start of the message
};

TEST(InputReplayParse, Cases) {
    const ParseCase cases[] = {
        {"zivuzo-replay 1\nseed 5\n0 39\n4 38 39\n9\n", true, ""},
        {"zivuzo-replay 1\r\nseed 4294967295\r\n0\r\n", true, ""},
        {"", false, "line 0: empty replay"}, {"\n\n", false, "line 2: empty replay"},
        {"zivuzo-replay 2\nseed 1\n", false, "line 1: not a replay"},
        {"zivuzo-replay 1\n0 39\n", false, "line 2: no seed"},
        {"zivuzo-replay 1\nseed -1\n", false, "line 2: bad seed"},
        {"zivuzo-replay 1\nseed 1\nseed 2\n", false, "line 3: bad seed"},
        {"zivuzo-replay 1\nseed 1\n3 39\n3 38\n", false, "line 4: frames out of order"},
        {"zivuzo-replay 1\nseed 1\n3 39\n1 38\n", false, "line 4: frames out of order"},
        {"zivuzo-replay 1\nseed 1\nx 39\n", false, "line 3: bad frame"},
        {"zivuzo-replay 1\nseed 1\n0 0\n", false, "line 3: bad key"},
        {"zivuzo-replay 1\nseed 1\n0 256\n", false, "line 3: bad key"},
        {"zivuzo-replay 1\nseed 1\n0 3x\n", false, "line 3: bad key"},
        {"zivuzo-replay 1\nseed 1\n0 mouse 10 20\n0 press 1\n0 39\n2 release 1\n2 seed 7 3\n3\n", true, ""},
        {"zivuzo-replay 1\nseed 1\n0 seed 7\n", false, "line 3: bad seed"},
        {"zivuzo-replay 1\nseed 1\n3 mouse 1 2\n2 press 1\n", false, "line 4: frames out of order"},
        {"zivuzo-replay 1\nseed 1\n0 mouse 1\n", false, "line 3: bad mouse"},
        {"zivuzo-replay 1\nseed 1\n0 mouse 1 y\n", false, "line 3: bad mouse"},
        {"zivuzo-replay 1\nseed 1\n0 press 3\n", false, "line 3: bad button"},
        {"zivuzo-replay 1\nseed 1\n0 release\n", false, "line 3: bad button"},
        {"zivuzo-replay 1\nseed 1\n0 seed -2\n", false, "line 3: bad seed"},
    };
    for (const ParseCase& c : cases) {
        InputReplayScript s;
        std::string error;
        EXPECT_EQ(InputReplay_Parse(c.text, &s, &error), c.ok) << c.text;
        if (!c.ok) {
            EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << " -> " << error;
        }
    }
    InputReplayScript s;
    ASSERT_TRUE(InputReplay_Parse("zivuzo-replay 1\nseed 5\n0 39\n4 38 39\n9\n", &s, nullptr));
    EXPECT_EQ(s.seed, 5u);
    ASSERT_EQ(s.changes.size(), 3u);
    EXPECT_EQ(s.changes[1].frame, 4);
    EXPECT_EQ(s.changes[1].keys, (std::vector<int32_t>{38, 39}));
    EXPECT_TRUE(s.changes[2].keys.empty());
}

int32_t g_room = -1;
std::vector<std::pair<int32_t, bool>> g_keys;
void RecordKey(int32_t key, bool down) { g_keys.emplace_back(key, down); }

class InputReplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_room = -1;
        g_keys.clear();
        g_InputReplayHooks.currentRoom = [] { return g_room; };
        g_InputReplayHooks.roomIndex = [](const char* name) { return std::string(name) == "rm_b" ? 2 : -1; };
        done = fs::temp_directory_path() / ("zivuzo_replay_done_" + std::to_string(::getpid()));
        fs::remove(done);
    }
    void TearDown() override {
        InputReplay_Stop();
        g_InputReplayHooks = InputReplayHooks{};
        fs::remove(done);
    }
    static InputReplayScript Script() {
        InputReplayScript s;
        EXPECT_TRUE(InputReplay_Parse("zivuzo-replay 1\nseed 77\n0 39\n3 39 38\n5\n", &s, nullptr));
        return s;
    }
    fs::path done;
};

TEST_F(InputReplayTest, PlaysFromTheNamedRoomsFirstStepWithTheSeed) {
    for (const char* room : {"rm_b", "2"}) {
        g_keys.clear();
        fs::remove(done);
        Random_Seed(1);
        InputReplay_Start(Script(), room, done.string());
        g_room = 1;
        for (int k = 0; k < 4; ++k) InputReplay_BeforeStep(RecordKey);
        EXPECT_TRUE(g_keys.empty());
        EXPECT_EQ(InputReplay_FramesPlayed(), 0);
        EXPECT_EQ(Random_GetSeed(), 1u);
        g_room = 2;
        std::vector<std::vector<std::pair<int32_t, bool>>> perFrame;
        for (int f = 0; f < 8; ++f) {
            g_keys.clear();
            InputReplay_BeforeStep(RecordKey);
            perFrame.push_back(g_keys);
            if (f == 0) {
                EXPECT_EQ(Random_GetSeed(), 77u);
            }
        }
        using K = std::vector<std::pair<int32_t, bool>>;
        EXPECT_EQ(perFrame[0], (K{{39, true}})) << room;
        EXPECT_EQ(perFrame[1], K{});
        EXPECT_EQ(perFrame[2], K{});
        EXPECT_EQ(perFrame[3], (K{{38, true}}));
        EXPECT_EQ(perFrame[4], K{});
        EXPECT_EQ(perFrame[5], (K{{39, false}, {38, false}}));
        EXPECT_EQ(perFrame[6], K{});
        EXPECT_TRUE(InputReplay_Finished());
        EXPECT_EQ(InputReplay_FramesPlayed(), 6);
        std::ifstream in(done);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text, "done 6 2\n");
    }
}

// The pointer and seed lines of a replay spanning rooms: each frame's moves
// and buttons go to the mouse callback (a button where the pointer last
// went), a seed line asks for its room's seed from its frame on, the replay ends with the last
// line of either kind, and the progress file names the room as it changes.
std::vector<std::vector<int32_t>> g_mouse;  // x, y, button, down
void RecordMouse(int32_t x, int32_t y, int32_t button, bool down) { g_mouse.push_back({x, y, button, down ? 1 : 0}); }

TEST_F(InputReplayTest, PointerAndSeedLinesPlayAcrossRooms) {
    InputReplayScript s;
    ASSERT_TRUE(InputReplay_Parse("zivuzo-replay 1\nseed 3\n0 mouse 10 20\n1 press 1\n2 release 1\n"
                                  "4 mouse 30 40\n4 seed 99 6\n6 press 2\n1 39\n2\n",
                                  &s, nullptr));
    ASSERT_EQ(s.events.size(), 6u);
    g_mouse.clear();
    InputReplay_Start(s, "", done.string());
    std::vector<std::string> progress;
    std::vector<uint32_t> seeds;
    for (int f = 0; f < 9; ++f) {
        g_room = f < 3 ? 1 : 5;  // the room changes after the click
        InputReplay_BeforeStep(RecordKey, RecordMouse);
        seeds.push_back(Random_GetSeed());
        std::ifstream in(done);
        std::string line;
        std::getline(in, line);
        progress.push_back(line);
    }
    EXPECT_EQ(g_mouse, (std::vector<std::vector<int32_t>>{
                           {10, 20, 0, 0}, {10, 20, 1, 1}, {10, 20, 1, 0}, {30, 40, 0, 0}, {30, 40, 2, 1}}));
    EXPECT_EQ(g_keys, (std::vector<std::pair<int32_t, bool>>{{39, true}, {39, false}}));
    EXPECT_EQ(seeds[0], 3u);
    EXPECT_EQ(seeds[8], 3u);
    InputReplay_RoomStarting(6);
    EXPECT_EQ(Random_GetSeed(), 99u);
    EXPECT_TRUE(InputReplay_Finished());
    EXPECT_EQ(InputReplay_FramesPlayed(), 7);
    EXPECT_EQ(progress[0], "playing 1 1");
    EXPECT_EQ(progress[2], "playing 1 1");
    EXPECT_EQ(progress[3], "playing 4 5");  // at once in the new room
    EXPECT_EQ(progress[8], "done 7 5");
}

// The seed is set as the replay's room starts (before its instances draw
// numbers), not again at its first step; other rooms starting change nothing.
// A one-shot seed asked for a room is set once, when that room starts.
TEST_F(InputReplayTest, SeedsAsItsRoomStarts) {
    Random_Seed(1);
    InputReplay_Start(Script(), "rm_b", "");
    InputReplay_RoomStarting(1);
    EXPECT_EQ(Random_GetSeed(), 1u);
    InputReplay_RoomStarting(2);
    EXPECT_EQ(Random_GetSeed(), 77u);
    const uint32_t drawn = Random_Next();  // a creation event's number
    g_room = 2;
    InputReplay_BeforeStep(RecordKey);
    const uint32_t next = Random_Next();  // the first step's: not reseeded
    Random_Seed(77);
    EXPECT_EQ(Random_Next(), drawn);
    EXPECT_EQ(Random_Next(), next);
    EXPECT_EQ(g_keys, (std::vector<std::pair<int32_t, bool>>{{39, true}}));

    // With no room named, a room that starts and goes before the first step
    // is not the replay's: it starts, seeded, with the first step's room.
    InputReplay_Stop();
    g_keys.clear();
    Random_Seed(1);
    InputReplay_Start(Script(), "", "");
    InputReplay_RoomStarting(0);
    InputReplay_RoomStarting(1);
    EXPECT_EQ(Random_GetSeed(), 1u);
    g_room = 1;
    InputReplay_BeforeStep(RecordKey);
    EXPECT_EQ(Random_GetSeed(), 77u);
    EXPECT_EQ(g_keys, (std::vector<std::pair<int32_t, bool>>{{39, true}}));

    InputReplay_Stop();
    Random_Seed(5);
    InputReplay_SeedOnRoomStart(3, 9);
    InputReplay_RoomStarting(2);
    EXPECT_EQ(Random_GetSeed(), 5u);
    InputReplay_RoomStarting(3);
    EXPECT_EQ(Random_GetSeed(), 9u);
    Random_Seed(5);
    InputReplay_RoomStarting(3);
    EXPECT_EQ(Random_GetSeed(), 5u);
}

TEST_F(InputReplayTest, UnknownRoomDisarmsAndNoRoomWaits) {
    InputReplay_Start(Script(), "rm_nowhere", "");
    InputReplay_BeforeStep(RecordKey);  // no room yet: waits
    EXPECT_TRUE(InputReplay_Armed());
    g_room = 0;
    InputReplay_BeforeStep(RecordKey);
    EXPECT_FALSE(InputReplay_Armed());
    EXPECT_TRUE(g_keys.empty());
}

// Through the shell: the environment arms it, and a frame's keys are queued
// before the runner frame whose step reads them.
struct ShellFake {
    int frames = 0;
    std::vector<std::pair<int32_t, int>> queued;  // key, runner frames run before it
};
ShellFake g_shell;

TEST_F(InputReplayTest, ShellQueuesEachFramesKeysBeforeItsStep) {
    const fs::path file = fs::temp_directory_path() / ("zivuzo_replay_" + std::to_string(::getpid()));
    {
        std::ofstream out(file);
        out << "zivuzo-replay 1\nseed 9\n0 39\n2 38\n3\n";
    }
    ::setenv("ZIVUZO_INPUT_REPLAY", file.c_str(), 1);
    ::unsetenv("ZIVUZO_INPUT_REPLAY_ROOM");
    ::unsetenv("ZIVUZO_INPUT_REPLAY_DONE");
    g_shell = ShellFake{};
    g_room = 4;
    g_Shell = ShellState{};
    static int64_t now = 1000000;
    g_Shell.clock = [] { return now; };
    g_Shell.sleep = [](int64_t us) { now += us; };
    g_ShellView = ShellView{};
    g_ShellView.queueKey = [](int32_t key, bool down) {
        if (down) g_shell.queued.emplace_back(key, g_shell.frames);
    };
    g_ShellHooks = ShellHooks{};
    g_ShellHooks.runnerInit = [] { return true; };
    g_ShellHooks.startupSequence = [] { return true; };
    g_ShellHooks.runnerFrame = [] { return ++g_shell.frames < 6; };
    EXPECT_EQ(Shell_Main(false), 0);
    ::unsetenv("ZIVUZO_INPUT_REPLAY");
    fs::remove(file);
    g_ShellHooks = ShellHooks{};
    g_ShellView = ShellView{};
    g_Shell = ShellState{};
    EXPECT_EQ(g_shell.queued, (std::vector<std::pair<int32_t, int>>{{39, 0}, {38, 2}}));
    EXPECT_TRUE(InputReplay_Finished());
    EXPECT_EQ(Random_GetSeed(), 9u);
}

}  // namespace
