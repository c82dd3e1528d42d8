// The runner's whole start-up as main() runs it: command line, game file,
// chunk passes, shutdown and relaunch.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "gamedata/command_line.h"
#include "gamedata/game_file.h"
#include "gamedata/game_load.h"
#include "gamedata/general_info.h"
#include "runner/app/runner_startup.h"

namespace {

// Builds tiny game files in memory, writes them to a temporary folder and passes them to
// Runner_Main as a command line would. The prepareGame hook records what each pass loaded and, on
// the first pass, can name a next game, which sends the runner round again. The hook is a static
// function without a fixture object, so its records and the pending names are static too. Put32
// writes the low byte first, and at() throws if a field would fall outside the buffer.
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (size_t i = 0; i < 4; ++i) b.at(at + i) = static_cast<uint8_t>(v >> (8 * i));
}

// FORM + one version-14 GEN8 chunk of old-format data (no game block).
std::vector<uint8_t> MinimalGame(uint32_t gameId) {
    // Two 8-byte headers and a 132-byte body make 148 bytes; the FORM size leaves out its own
    // header and is 140.
    std::vector<uint8_t> b(8 + 8 + 132, 0);
    std::copy_n("FORM", 4, b.begin());
    Put32(b, 4, static_cast<uint32_t>(b.size() - 8));
    std::copy_n("GEN8", 4, b.begin() + 8);
    Put32(b, 12, 132);
    uint8_t* body = b.data() + 16;
    body[1] = 14;
    // 16 skips both headers, and the rest is the offset in the body. The tests read offset 20 back
    // as the game id and 60 as the window width.
    Put32(b, 16 + 20, gameId);
    Put32(b, 16 + 44, 1);
    Put32(b, 16 + 60, 640);
    Put32(b, 16 + 64, 360);
    return b;
}

class RunnerStartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        CommandLine_ResetAll();
        g_RunnerStartup = RunnerStartupState{};
        g_RunnerHooks = RunnerHooks{};
        s_runs.clear();
        dir = std::filesystem::temp_directory_path() / ("runner_startup_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        g_RunnerHooks = RunnerHooks{};
        CommandLine_ResetAll();
    }
    std::string Write(const char* name, const std::vector<uint8_t>& bytes) {
        std::string path = (dir / name).string();
        FILE* f = std::fopen(path.c_str(), "wb");
        // An empty vector still leaves a zero-length file, which the "empty" case relies on.
        if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        return path;
    }
    int Run(std::vector<std::string> args) {
        args.insert(args.begin(), "zivuzo");
        args.push_back("-headless");
        std::vector<char*> argv;
        // The pointers refer to the strings inside args, so all arguments must be added before
        // this loop: a later insertion could move them.
        for (std::string& a : args) argv.push_back(a.data());
        return Runner_Main(static_cast<int>(argv.size()), argv.data());
    }

    struct RunRecord {
        std::string game;
        uint32_t gameId;
        bool launched;
        uint32_t width;
    };
    static inline std::vector<RunRecord> s_runs;
    // SetUp does not clear these, so a test that installs RecordRun sets or clears s_pending
    // itself.
    static inline std::string s_pending, s_exit;
    static bool RecordRun() {
        s_runs.push_back({g_LoadedGame.fileName, g_GeneralInfo.gameId, g_RunnerSettings.launched,
                          g_GeneralInfo.windowWidth});
        // Asking on the first pass only lets the chain end; asking on each pass would relaunch
        // without end.
        if (s_runs.size() == 1 && !s_pending.empty()) Runner_SetPendingGame(s_pending.c_str(), s_exit.c_str());
        return true;
    }
    std::filesystem::path dir;
};

TEST_F(RunnerStartupTest, LoadsAGameAndExitsCleanly) {
    std::string game = Write("game.ios", MinimalGame(77));
    g_RunnerHooks.prepareGame = RecordRun;
    s_pending.clear();
    EXPECT_EQ(Run({"-game", game}), 0);
    ASSERT_EQ(s_runs.size(), 1u);
    EXPECT_EQ(s_runs[0].gameId, 77u);
    EXPECT_EQ(s_runs[0].width, 640u);
    EXPECT_EQ(g_LoadedGame.image, nullptr);   // released at shutdown
}

TEST_F(RunnerStartupTest, MissingOrBadGameFileExitsNonZero) {
    std::vector<uint8_t> good = MinimalGame(1);
    // Now 138 bytes long, while the FORM size field still says 140.
    std::vector<uint8_t> truncated(good.begin(), good.end() - 10);
    std::vector<uint8_t> wrongSize = good;
    Put32(wrongSize, 4, 12345);
    std::vector<uint8_t> unknownTag = good;
    std::copy_n("ZZZZ", 4, unknownTag.begin() + 8);
    std::vector<uint8_t> notForm = good;
    std::copy_n("JUNK", 4, notForm.begin());
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {{"truncated", truncated}, {"wrong size", wrongSize}, {"unknown tag", unknownTag},
                 {"not FORM", notForm}, {"empty", {}}};
    for (const auto& c : cases) {
        std::string path = Write("bad.ios", c.bytes);
        EXPECT_NE(Run({"-game", path}), 0) << c.name;
    }
    EXPECT_NE(Run({"-game", (dir / "missing.ios").string()}), 0);
    EXPECT_NE(Run({}), 0);   // headless: no default game is looked for
}

// A pending game relaunches the runner on a fresh parse; its exit game then
// brings the first game back.
TEST_F(RunnerStartupTest, RelaunchRunsInitAgainOnFreshArguments) {
    std::string first = Write("first.ios", MinimalGame(1));
    // The spaces and quotes show that the name survives the relaunch as one argument; it is
    // compared whole below.
    std::string second = Write("second \"quoted\" game.ios", MinimalGame(2));
    g_RunnerHooks.prepareGame = RecordRun;
    s_pending = second;
    s_exit = first;
    EXPECT_EQ(Run({"-game", first}), 0);
    // The passes are first, second, first: the command line's game, the pending one, then its exit
    // game. Only the middle one counts as launched.
    ASSERT_EQ(s_runs.size(), 3u);
    EXPECT_EQ(s_runs[0].gameId, 1u);
    EXPECT_FALSE(s_runs[0].launched);
    EXPECT_EQ(s_runs[1].game, second);
    EXPECT_EQ(s_runs[1].gameId, 2u);
    EXPECT_TRUE(s_runs[1].launched);
    EXPECT_EQ(s_runs[2].gameId, 1u);
    EXPECT_FALSE(s_runs[2].launched);
    s_pending.clear();
}

TEST_F(RunnerStartupTest, PrepareRelaunchBuildsArgumentLists) {
    Runner_SetPendingGame("b.ios", "a.ios");
    Runner_PrepareRelaunch();
    EXPECT_EQ(g_RunnerStartup.commandLine, (std::vector<std::string>{"-game", "b.ios", "-exit", "a.ios"}));
    EXPECT_TRUE(g_RunnerSettings.launched);
    EXPECT_TRUE(g_RunnerStartup.restartRequested);
    EXPECT_TRUE(g_RunnerStartup.pendingGame.empty());

    // Cleared by hand, so the check below shows that the second call set it again.
    g_RunnerStartup.restartRequested = false;
    // With no pending game left the exit game is taken, and its argument list has no -exit, so the
    // chain stops there.
    g_RunnerSettings.exitGame = "a.ios";
    Runner_PrepareRelaunch();
    EXPECT_EQ(g_RunnerStartup.commandLine, (std::vector<std::string>{"-game", "a.ios"}));
    EXPECT_FALSE(g_RunnerSettings.launched);
    EXPECT_TRUE(g_RunnerStartup.restartRequested);

    g_RunnerStartup.restartRequested = false;
    // The second call must have used up the exit game, or this one would ask for another restart.
    Runner_PrepareRelaunch();
    EXPECT_FALSE(g_RunnerStartup.restartRequested);
}

}  // namespace
