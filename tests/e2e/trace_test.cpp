// The order of events, run as a whole game: the fixture folder
// fixtures/trace is packed into a game data file and started in this process
// through the runner's own start-up; compiled handlers (linked by their code
// names) append "object:event:subevent:id" to a trace. The test checks the
// exact order at game start, within a step, at room switches (new room,
// non-persistent room again, persistent room again), with a room change asked
// for in a create event, at restart and at game end; that -headless plays the
// same steps; and how an error that ends the game ends the run.
#include <gtest/gtest.h>

#include <signal.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "e2e/packed_fixture.h"
#include "audio/legacy_sound.h"
#include "base/console.h"
#include "world/instance.h"
#include "e2e/trace_game/trace_fixture_events.h"
#include "support/child_process.h"
#include "gamedata/command_line.h"
#include "gamedata/game_file.h"
#include "gamedata/general_info.h"
#include "runner/app/main_loop.h"
#include "world/object_kinds.h"
#include "runner/app/prepare_sequence.h"
#include "runner/step/room_switch.h"
#include "script/vm/host.h"
#include "runner/app/runner_startup.h"
#include "script/vm/compiled_game.h"
#include "world/game_api.h"
#include "script/vm/runtime_error.h"
#include "script/vm/global_variables.h"


namespace trace_test {

std::vector<std::string> g_trace;
int32_t g_gotoFromJumperCreate = -1;  // room the jumper's create event asks for
// An error reported by the first room's creation code: 0 none, 1 an error
// the game may go on after, 2 a fatal one.
int g_errorInRoomCode = 0;
bool g_roomCodeSelfWasGlobals = false;

std::string ObjectName(const CInstance* self) {
    const char* name = self != nullptr ? Object_GetName(self->i_objindex) : "?";
    return name != nullptr ? name : "?";
}

// An object event: its kind and sub-kind are those being performed.
void Event(CInstance* self) {
    g_trace.push_back(ObjectName(self) + ":" + std::to_string(g_CurrentEvent.m_type) + ":" +
                      std::to_string(g_CurrentEvent.m_number) + ":" + std::to_string(self->i_id));
}

void Code(const char* owner, const char* what, CInstance* self) {
    g_trace.push_back(std::string(owner) + ":" + what + ":0:" + std::to_string(self->i_id));
}

}  // namespace trace_test

// The fixture's handlers, in a registration set of their own.
namespace trace_fixture {

LWL_REGISTRATION_SET(e2e_trace);

using trace_test::Event;

// A handler that only records its event.
#define TRACED_EVENT(object, event, number) \
    LWL_OBJECT_EVENT(object, event, number) { Event(self); }

TRACE_FIXTURE_RECORDING_EVENTS(TRACED_EVENT)
LWL_OBJECT_EVENT(obj_ctrl, Create, 0) {
    Event(self);
    self->SetTimer(0, 2);
}
TRACED_EVENT(obj_ctrl, Alarm, 0)
LWL_OBJECT_EVENT(obj_jumper, Create, 0) {
    Event(self);
    if (trace_test::g_gotoFromJumperCreate >= 0) New_Room = trace_test::g_gotoFromJumperCreate;
}
LWL_ROOM_CREATE(rm_first) {
    if (static_cast<const void*>(static_cast<CInstance*>(self)) == static_cast<const void*>(g_pGlobalVariables))
        trace_test::g_roomCodeSelfWasGlobals = true;
    trace_test::Code("rm_first", "room", self);
    if (trace_test::g_errorInRoomCode != 0)
        Error_ShowRuntime("trace fixture: failing room code", trace_test::g_errorInRoomCode == 2);
}
LWL_ROOM_CREATE(rm_second) { trace_test::Code("rm_second", "room", self); }
LWL_INSTANCE_CREATE(rm_first, 100001) { trace_test::Code("obj_a", "creation", self); }
#undef TRACED_EVENT

}  // namespace trace_fixture

namespace {

namespace fs = std::filesystem;
using Trace = std::vector<std::string>;

// Game start in rm_first: placed instances in record order (pre-create,
// create, creation code), game start, room code, room start by depth.
const Trace kFirstRoomCreates = {
    "obj_a:14:0:100001",    "obj_a:0:0:100001",  "obj_a:creation:0:100001", "obj_ctrl:14:0:100002",
    "obj_ctrl:0:0:100002",  "obj_a:14:0:100003", "obj_a:0:0:100003",        "obj_jumper:0:0:100004"};
const Trace kFirstRoomStart = {"rm_first:room:0:0", "obj_a:7:4:100001", "obj_a:7:4:100003", "obj_ctrl:7:4:100002"};
const Trace kFirstRoomEnd = {"obj_a:7:5:100001", "obj_a:7:5:100003", "obj_ctrl:7:5:100002"};
// The non-persistent room is torn down: its live instances that are not
// persistent get their clean-up event.
const Trace kFirstRoomTeardown = {"obj_a:12:0:100001", "obj_a:12:0:100003"};

Trace Join(std::initializer_list<Trace> parts) {
    Trace all;
    for (const Trace& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

class TraceTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = e2e_fixture::FreshFolder("zivuzo_trace_");
        game = (dir / "trace.ios").string();
        std::string error;
        ASSERT_TRUE(e2e_fixture::Pack("trace", game, error)) << error;
        trace_test::g_trace.clear();
        trace_test::g_gotoFromJumperCreate = -1;
        trace_test::g_errorInRoomCode = 0;
        CompiledGame_SelectRegistrations("e2e_trace");
        trace_test::g_roomCodeSelfWasGlobals = false;
    }
    void TearDown() override {
        CompiledGame_SelectRegistrations(nullptr);
        if (started) RunnerShutdown();
        g_RunnerSettings = RunnerSettings{};
        Console_SetHeadless(false);
        ResetErrors();
        fs::remove_all(dir);
    }

    // Starts the game in this process, as Runner_Main would, up to the first
    // frame; the loop never sleeps.
    void Start(std::vector<std::string> extra = {}) {
        Runner_InstallModules();
        RunnerStartupState& st = g_RunnerStartup;
        st.commandLine = {"-game", game};
        st.commandLine.insert(st.commandLine.end(), extra.begin(), extra.end());
        st.haveCommandLine = true;
        started = true;
        ASSERT_TRUE(RunnerInit());
        ASSERT_TRUE(StartupSequence());
        g_MainLoop.waitEnabled = false;
    }
    static void ResetErrors() {
        g_Error.occurred = false;
        g_Error.ending = false;
        g_Error.headless = false;
    }
    // Trace since the last call.
    Trace Take() {
        Trace t;
        t.swap(trace_test::g_trace);
        return t;
    }
    // One frame with a room change asked for before it (-1: none).
    bool Frame(int32_t request = -1) {
        if (request != -1) New_Room = request;
        return RunnerFrame();
    }

    fs::path dir;
    std::string game;
    bool started = false;
};

TEST_F(TraceTest, GameStartStepsRoomSwitchesRestartAndEnd) {
    Start();
    EXPECT_EQ(Take(), Join({kFirstRoomCreates, {"obj_ctrl:7:2:100002"}, kFirstRoomStart}));

    // Two steps: per-event object lists in object order; the alarm set to 2
    // in the create event fires in the second step.
    ASSERT_TRUE(Frame());
    ASSERT_TRUE(Frame());
    const Trace step = {"obj_ctrl:3:1:100002", "obj_ctrl:3:0:100002", "obj_a:3:0:100001", "obj_a:3:0:100003",
                        "obj_ctrl:3:2:100002"};
    Trace alarmStep = step;
    alarmStep.insert(alarmStep.begin() + 1, "obj_ctrl:2:0:100002");
    EXPECT_EQ(Take(), Join({step, alarmStep}));

    // To the persistent room: no step event runs while the change is pending;
    // the carried controller gets no create event there.
    ASSERT_TRUE(Frame(1));
    EXPECT_EQ(Take(), Join({kFirstRoomEnd, kFirstRoomTeardown,
                            {"obj_a:14:0:100005", "obj_a:0:0:100005", "rm_second:room:0:0", "obj_a:7:4:100005",
                             "obj_ctrl:7:4:100002"}}));

    // Back to the non-persistent room: its placed instances are made again,
    // and the placed controller takes the carried one's state (no create).
    ASSERT_TRUE(Frame(0));
    Trace back = Take();
    const Trace againCreates = {"obj_a:14:0:100001", "obj_a:0:0:100001", "obj_a:creation:0:100001",
                                "obj_a:14:0:100003", "obj_a:0:0:100003",  "obj_jumper:0:0:100004"};
    EXPECT_EQ(back, Join({{"obj_a:7:5:100005", "obj_ctrl:7:5:100002"}, againCreates, kFirstRoomStart}));

    // The persistent room again: neither create events nor its creation code,
    // but room start.
    ASSERT_TRUE(Frame(1));
    EXPECT_EQ(Take(), Join({kFirstRoomEnd, kFirstRoomTeardown, {"obj_a:7:4:100005", "obj_ctrl:7:4:100002"}}));

    // Restart: room end, clean up of the persistent controller, game end,
    // the kept persistent room torn down, then the game starts again in its
    // first room.
    ASSERT_TRUE(Frame(-200));
    EXPECT_EQ(Take(), Join({{"obj_a:7:5:100005", "obj_ctrl:7:5:100002", "obj_ctrl:12:0:100002",
                             "obj_ctrl:7:3:100002", "obj_a:12:0:100005"},
                            kFirstRoomCreates,
                            {"obj_ctrl:7:2:100002"},
                            kFirstRoomStart}));

    // End: the loop stops; the shutdown runs room end, clean up, game end.
    EXPECT_FALSE(Frame(-100));
    EXPECT_EQ(Take(), Trace{});
    RunnerShutdown();
    started = false;
    EXPECT_EQ(Take(), Join({kFirstRoomEnd, {"obj_ctrl:12:0:100002", "obj_ctrl:7:3:100002"}, kFirstRoomTeardown}));
}

// The shutdown frees the sound records the game added with the rest of its
// resources: none is left over for the next run.
TEST_F(TraceTest, ShutdownEmptiesTheSoundTable) {
    Start();
    std::ofstream(dir / "beep.wav", std::ios::binary) << "RIFF";
    ASSERT_GE(Sound_Add("beep.wav", 0, false), 0);
    ASSERT_GT(Sound_GetCount(), 0);
    RunnerShutdown();
    started = false;
    EXPECT_EQ(Sound_GetCount(), 0);
}

TEST_F(TraceTest, RoomGotoInACreateEventOfTheFirstRoom) {
    trace_test::g_gotoFromJumperCreate = 1;
    Start();
    // The pending change holds back game start and room start; room end runs
    // with New_Room reading -1, then the second room starts.
    EXPECT_EQ(Take(), Join({kFirstRoomCreates,
                            {"rm_first:room:0:0"},
                            kFirstRoomEnd,
                            kFirstRoomTeardown,
                            {"obj_a:14:0:100005", "obj_a:0:0:100005", "rm_second:room:0:0", "obj_a:7:4:100005",
                             "obj_ctrl:7:4:100002"}}));
    EXPECT_EQ(New_Room, -1);
}

// A game with script objects (general-information flag 0x8000) runs its room
// creation code with a temporary instance (id 0, object 0), as other games
// do: the globals object is a plain script object, never an instance.
TEST_F(TraceTest, RoomCreationCodeOfAScriptObjectGameRunsWithAnInstance) {
    std::ifstream in(game, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    size_t gen8 = 0;
    for (size_t pos = 8; pos + 8 <= bytes.size(); pos += 8 + ReadLE32(bytes.data() + pos + 4)) {
        if (std::equal(bytes.begin() + static_cast<std::ptrdiff_t>(pos), bytes.begin() + static_cast<std::ptrdiff_t>(pos) + 4,
                       "GEN8")) {
            gen8 = pos + 8;
            break;
        }
    }
    ASSERT_NE(gen8, 0u);
    bytes[gen8 + 68 + 1] |= 0x80;  // info flags, bit 15
    std::ofstream(game, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    Start();
    EXPECT_TRUE(g_GeneralInfo.scriptObjects);
    Trace t = Take();
    EXPECT_NE(std::find(t.begin(), t.end(), "rm_first:room:0:0"), t.end());
    EXPECT_FALSE(trace_test::g_roomCodeSelfWasGlobals);
}

// -headless plays the game's steps as a window does: the same events, in the
// same order, from the start through steps, room changes and a restart.
TEST_F(TraceTest, HeadlessRunPlaysTheSameStepsAsAWindow) {
    Trace runs[2];
    const bool headless[] = {false, true};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(headless[i] ? "headless" : "window");
        trace_test::g_trace.clear();
        Start(headless[i] ? std::vector<std::string>{"-headless"} : std::vector<std::string>{});
        EXPECT_EQ(g_Error.headless, headless[i]);
        for (int32_t request : {-1, -1, -1, 1, 0, -200, -1, -1})
            EXPECT_TRUE(Frame(request)) << "the run stopped";
        runs[i] = Take();
        RunnerShutdown();
        started = false;
    }
    EXPECT_GT(runs[1].size(), 60u);
    EXPECT_EQ(runs[1], runs[0]);
}

// An error in the first room's creation code. Headless, no window asks
// whether to go on: only a fatal error ends the game. In a window every error
// ends it once the window is closed. An error that ends the game fails the
// run.
TEST_F(TraceTest, AnErrorThatEndsTheGameFailsTheRun) {
    const struct {
        bool headless;
        int error;
        bool goesOn;
        int status;
    } cases[] = {{true, 1, true, 0}, {true, 2, false, 1}, {false, 1, false, 1}, {false, 2, false, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.headless ? "headless" : "window") << ", error " << c.error);
        trace_test::g_errorInRoomCode = c.error;
        Start(c.headless ? std::vector<std::string>{"-headless"} : std::vector<std::string>{});
        EXPECT_TRUE(g_Error.occurred);
        EXPECT_EQ(Frame(), c.goesOn);
        EXPECT_EQ(Frame(), c.goesOn);
        EXPECT_EQ(g_RunnerStartup.exitStatus, c.status);
        RunnerShutdown();
        started = false;
        g_RunnerSettings = RunnerSettings{};
        ResetErrors();
    }
}

// The program itself: a headless run plays the game until the game ends it
// (here after two room changes and a restart), with status 0, and names the
// game it runs on standard error.
TEST_F(TraceTest, ProgramPlaysToTheGameEndWhenHeadless) {
    const std::string out = (dir / "trace.txt").string(), err = (dir / "err.txt").string();
    const test_support::ProgramEnd end = test_support::WaitForProgram(
        test_support::SpawnProgram({ZIVUZO_TRACE_GAME, out, "-game", game, "-headless"}, "/dev/null", err));
    ASSERT_TRUE(end.exited) << "the headless run did not end";
    EXPECT_EQ(end.status, 0);
    const std::string trace = test_support::ReadTextFile(out);
    for (const char* line : {"obj_ctrl:3:0:100002\n", "rm_second:room:0:0\n", "obj_ctrl:7:2:100002\n"})
        EXPECT_NE(trace.find(line), std::string::npos) << line;
    // The game's end comes last: room end, clean up, game end, teardown.
    EXPECT_TRUE(trace.ends_with("obj_ctrl:12:0:100002\nobj_ctrl:7:3:100002\nobj_a:12:0:100001\nobj_a:12:0:100003\n"))
        << trace;
    EXPECT_NE(test_support::ReadTextFile(err).find("Running game \"e2e_trace\" from " + game), std::string::npos);
}

}  // namespace
