// Creation code as the game relies on it, on a small fixture played by the
// game test host (fixtures/creation_code): an instance's creation code runs
// right after its own Create event, so it replaces what Create assigned; the
// Create of a later instance sees an earlier instance's creation code, never
// the reverse; an Alarm 0 armed in Create sees the creation code's values; an
// instance destroyed by an earlier instance's creation code gets neither its
// Create nor its creation code; a persistent room entered again runs no
// creation code (instance or room) but keeps what changed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game_host.h"
#include "gamepack/source_folder.h"
#include "script/vm/compiled_game.h"
#include "script/vm/host.h"
#include "world/game_api.h"
#include "world/instance.h"

namespace creation_code_test {
std::vector<std::string> g_trace;
double g_aCreateSawB = -1, g_bCreateSawA = -1, g_bCreateReadA = -1, g_alarmSawNum = -1;
double g_aCreateSawOwnCode = -1;
bool g_aCodeRan = false, g_bCodeRan = false;
}  // namespace creation_code_test

namespace creation_code_fixture {

LWL_REGISTRATION_SET(game_creation_code);
// Globals live in the global object's slots: it gets them from a global count.
LWL_NAME_COUNTS(1, 0);

using creation_code_test::g_trace;
LWL_VAR(num);
LWL_VAR(label);
LWL_VAR(visits);
LWL_VAR(room_code_runs);
LWL_FUNC(instance_destroy);

constexpr int32_t kA = 100001, kVictim = 100003;

LWL_OBJECT_EVENT(obj_a, Create, 0) {
    g_trace.push_back("a:create");
    creation_code_test::g_aCreateSawOwnCode = creation_code_test::g_aCodeRan ? 1 : 0;
    creation_code_test::g_aCreateSawB = creation_code_test::g_bCodeRan ? 1 : 0;
    self[num] = 1;
    self->SetTimer(0, 1);
}
LWL_OBJECT_EVENT(obj_a, Alarm, 0) {
    g_trace.push_back("a:alarm");
    creation_code_test::g_alarmSawNum = self[num].get().real();
}
LWL_INSTANCE_CREATE(rm_one, 1) {
    g_trace.push_back("a:code");
    creation_code_test::g_aCodeRan = true;
    self[num] = 2;
    self[label] = 5;
}
LWL_OBJECT_EVENT(obj_b, Create, 0) {
    g_trace.push_back("b:create");
    creation_code_test::g_bCreateSawA = creation_code_test::g_aCodeRan ? 1 : 0;
    creation_code_test::g_bCreateReadA = lwl::Target(kA)[num].get().real();
}
LWL_INSTANCE_CREATE(rm_one, 2) {
    g_trace.push_back("b:code");
    creation_code_test::g_bCodeRan = true;
    self[num] = 3;
    instance_destroy(kVictim);
}
LWL_OBJECT_EVENT(obj_victim, Create, 0) { g_trace.push_back("victim:create"); }
LWL_INSTANCE_CREATE(rm_one, 3) { g_trace.push_back("victim:code"); }

LWL_OBJECT_EVENT(obj_keeper, Create, 0) {
    g_trace.push_back("keeper:create");
    self[visits] = 0;
}
LWL_INSTANCE_CREATE(rm_kept, 4) {
    g_trace.push_back("keeper:code");
    self[num] = 9;
}
LWL_ROOM_CREATE(rm_kept) {
    g_trace.push_back("kept:room code");
    global[room_code_runs] = 1;
}

}  // namespace creation_code_fixture

namespace {

using creation_code_test::g_trace;
using game_test::GameHost;
namespace fs = std::filesystem;

class CreationCodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("zivuzo_creation_code_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        GameHost::Options o;
        o.game = (dir / "creation_code.ios").string();
        std::string error;
        ASSERT_TRUE(gamepack::PackFolder(std::string(ZIVUZO_TEST_SOURCE_DIR) + "/fixtures/creation_code", o.game,
                                         error))
            << error;
        g_trace.clear();
        creation_code_test::g_aCodeRan = creation_code_test::g_bCodeRan = false;
        creation_code_test::g_aCreateSawB = creation_code_test::g_bCreateSawA = -1;
        creation_code_test::g_bCreateReadA = creation_code_test::g_alarmSawNum = -1;
        creation_code_test::g_aCreateSawOwnCode = -1;
        CompiledGame_SelectRegistrations("game_creation_code");
        ASSERT_TRUE(host.Start(o));
    }
    void TearDown() override {
        host.Stop();
        CompiledGame_SelectRegistrations(nullptr);
        fs::remove_all(dir);
    }
    GameHost host;
    fs::path dir;
};

TEST_F(CreationCodeTest, EachInstancesCodeRunsRightAfterItsCreateAndReplacesItsValues) {
    using namespace creation_code_test;
    // The victim, destroyed by B's creation code, gets neither its Create nor its code.
    EXPECT_EQ(g_trace, (std::vector<std::string>{"a:create", "a:code", "b:create", "b:code"}));
    CInstance* a = host.Find(100001);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(GameHost::Var(a, "num"), 2);       // the code's 2 replaced Create's 1
    EXPECT_EQ(g_aCreateSawOwnCode, 0);          // A's Create ran before A's code
    EXPECT_EQ(g_aCreateSawB, 0);                // nor does it see B's
    EXPECT_EQ(g_bCreateSawA, 1);                // B's Create sees A's code ...
    EXPECT_EQ(g_bCreateReadA, 2);               // ... and its value
    EXPECT_EQ(host.Find(100003), nullptr);
    EXPECT_EQ(g_alarmSawNum, -1);
    host.Step();
    EXPECT_EQ(g_alarmSawNum, 2);                // Alarm 0 armed in Create sees the code's value
    EXPECT_EQ(g_trace.back(), "a:alarm");
}

TEST_F(CreationCodeTest, APersistentRoomEnteredAgainRunsNoCreationCode) {
    host.GotoRoom(1);
    ASSERT_EQ(host.Room(), 1);
    EXPECT_EQ(host.Global("room_code_runs"), 1);
    CInstance* keeper = host.Find(100005);
    ASSERT_NE(keeper, nullptr);
    EXPECT_EQ(GameHost::Var(keeper, "num"), 9);
    // Change what the code set, leave and come back.
    ASSERT_TRUE(GameHost::SetVar(keeper, "num", 4));
    ASSERT_TRUE(host.SetGlobal("room_code_runs", 0));
    g_trace.clear();
    host.GotoRoom(0);
    ASSERT_EQ(host.Room(), 0);
    g_trace.clear();
    host.GotoRoom(1);
    ASSERT_EQ(host.Room(), 1);
    EXPECT_EQ(g_trace, std::vector<std::string>{});
    EXPECT_EQ(host.Global("room_code_runs"), 0);
    keeper = host.Find(100005);
    ASSERT_NE(keeper, nullptr);
    EXPECT_EQ(GameHost::Var(keeper, "num"), 4);
}

}  // namespace
