// The runner as a user starts it, in a window and with -headless: the trace
// fixture's game program (tests/e2e/trace_game) plays the fixture to its end
// and writes every event performed. Both modes must give the same events;
// an error that ends the game says so on standard error and fails the run.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "gamepack/source_folder.h"
#include "support/child_process.h"

namespace program_run_test {

namespace {

namespace fs = std::filesystem;

struct ProgramRun {
    bool exited = false;
    int status = -1;
    std::string trace, err;
};

class ProgramRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("zivuzo_program_run_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::copy(ZIVUZO_TRACE_FIXTURE, dir / "source", fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Packs the fixture (its room order first replaced when `firstRoom` is
    // not empty) and runs the program on it with the extra arguments.
    ProgramRun Play(std::vector<std::string> extra, std::vector<std::string> env = {}, const std::string& firstRoom = "") {
        if (!firstRoom.empty()) {
            const fs::path general = dir / "source" / "general.json";
            std::string text = test_support::ReadTextFile(fs::path(ZIVUZO_TRACE_FIXTURE) / "general.json");
            const std::string order = "\"room_order\": [\n  0,";
            const size_t at = text.find(order);
            EXPECT_NE(at, std::string::npos) << text;
            if (at != std::string::npos) text.replace(at, order.size(), "\"room_order\": [\n  " + firstRoom + ",");
            std::ofstream(general, std::ios::trunc) << text;
        }
        const std::string game = (dir / "trace.ios").string();
        std::string error;
        EXPECT_TRUE(gamepack::PackFolder((dir / "source").string(), game, error)) << error;
        const fs::path trace = dir / "trace.txt", err = dir / "err.txt";
        std::vector<std::string> args = {ZIVUZO_TRACE_GAME, trace.string(), "-game", game};
        args.insert(args.end(), extra.begin(), extra.end());
        const test_support::ProgramEnd end = test_support::WaitForProgram(
            test_support::SpawnProgram(args, "/dev/null", err.string(), std::move(env)));
        ProgramRun r;
        r.exited = end.exited;
        r.status = end.status;
        r.trace = test_support::ReadTextFile(trace);
        r.err = test_support::ReadTextFile(err);
        return r;
    }

    fs::path dir;
};

TEST_F(ProgramRunTest, HeadlessPlaysTheSameEventsAsAWindow) {
    const ProgramRun window = Play({});
    ASSERT_TRUE(window.exited);
    EXPECT_EQ(window.status, 0) << window.err;
    const ProgramRun headless = Play({"-headless"});
    ASSERT_TRUE(headless.exited);
    EXPECT_EQ(headless.status, 0) << headless.err;
    // Start, steps, two room changes, a restart and the end.
    EXPECT_GT(std::count(window.trace.begin(), window.trace.end(), '\n'), 80);
    EXPECT_EQ(headless.trace, window.trace);
}

// The game's first room does not exist: a fatal error at the start. With
// -headless, and in a window whose error window is answered at once, the
// report is on standard error and the run fails.
TEST_F(ProgramRunTest, AFatalErrorIsReportedOnStandardErrorAndFailsTheRun) {
    const struct {
        const char* mode;
        std::vector<std::string> extra;
        std::vector<std::string> env;
    } cases[] = {{"headless", {"-headless"}, {}}, {"window", {}, {"ZIVUZO_DIALOG_ANSWER=ok"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        const ProgramRun r = Play(c.extra, c.env, "7");
        ASSERT_TRUE(r.exited);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("ERROR!!! :: "), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("Unexisting room number: 7"), std::string::npos) << r.err;
        EXPECT_EQ(r.trace, "");
    }
}

// The swap handshake hook with nothing of this run to answer it: set by
// mistake (the folder missing, empty, a file, unwritable) or naming a folder
// an earlier run left with its last frame and answer (below, equal to and
// above this run's frames). No frame is held for the hook's minute: the
// whole game is played well inside a limit far below it; the first frame
// is reported and no later one (the hook went off), and standard error says
// once that the hook is on and why it gave up.
// A folder holding something other than a regular file where the hook reads
// its answer (`ack`) or writes its frame (`frame`, and the `frame.part` it
// writes first): a named pipe with no one at its other end, a device (a link
// to /dev/null or /dev/zero), a folder. The hook must not wait on any of
// them: it gives up at its first look with the one line, the frames go on,
// and SIGTERM, sent once the line is there, ends the run.
TEST_F(ProgramRunTest, AnUnansweredSwapHandshakeHoldsNoFrameAndSaysSoOnce) {
    enum Thing { kNothing, kPipe, kNullDevice, kZeroDevice, kFolder };
    const struct {
        const char* name;
        const char* ack;  // an earlier run's answer (with its frame 300), or null
        bool written;     // the hook can write its frame there
        const char* at = nullptr;  // a file of the folder that is not a regular one
        Thing thing = kNothing;
    } cases[] = {
        {"no_such_folder", nullptr, false},
        {"empty", nullptr, true},
        {"a_file", nullptr, false},
        {"/proc", nullptr, false},
        {"answer_0", "0", true},
        {"answer_1", "1", true},
        {"answer_1000000", "1000000", true},
        {"ack_a_pipe", nullptr, false, "ack", kPipe},
        {"frame_a_pipe", nullptr, false, "frame", kPipe},
        {"frame_part_a_pipe", nullptr, false, "frame.part", kPipe},
        {"ack_dev_null", nullptr, false, "ack", kNullDevice},
        {"ack_dev_zero", nullptr, false, "ack", kZeroDevice},
        {"frame_dev_null", nullptr, false, "frame", kNullDevice},
        {"ack_a_folder", nullptr, false, "ack", kFolder},
        {"frame_a_folder", nullptr, false, "frame", kFolder},
    };
    const std::string game = (dir / "trace.ios").string();
    std::string error;
    ASSERT_TRUE(gamepack::PackFolder((dir / "source").string(), game, error)) << error;
    for (const auto& c : cases) {
        const fs::path folder = c.name[0] == '/' ? fs::path(c.name) : dir / c.name;
        SCOPED_TRACE(folder.string());
        if (c.written || c.at != nullptr) fs::create_directories(folder);
        if (folder.filename() == "a_file") std::ofstream(folder) << "not a folder\n";
        if (c.ack != nullptr) {
            std::ofstream(folder / "frame") << "300 2 1 640 480\n";
            std::ofstream(folder / "ack") << c.ack << "\n";
        }
        if (c.at != nullptr) {
            const fs::path at = folder / c.at;
            switch (c.thing) {
                case kPipe: ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0) << at; break;
                case kNullDevice: fs::create_symlink("/dev/null", at); break;
                case kZeroDevice: fs::create_symlink("/dev/zero", at); break;
                case kFolder:
                    // Not empty, so that it cannot be removed as an earlier answer.
                    fs::create_directories(at);
                    std::ofstream(at / "inside") << "1\n";
                    break;
                case kNothing: break;
            }
        }
        const fs::path trace = dir / "trace.txt", err = dir / "err.txt";
        fs::remove(trace);
        const pid_t pid = test_support::SpawnProgram({ZIVUZO_TRACE_GAME, trace.string(), "-game", game}, "/dev/null",
                                                     err.string(), {"ZIVUZO_SWAP_HANDSHAKE=" + folder.string()});
        ASSERT_GT(pid, 0);
        std::chrono::seconds limit(30);
        if (c.at != nullptr) {
            // The line comes at the first frame, and the game's steps follow;
            // the bound only catches a hook that waits for good.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            const auto going = [&] {
                return test_support::ReadTextFile(err).find("ZIVUZO_SWAP_HANDSHAKE") != std::string::npos &&
                       !test_support::ReadTextFile(trace).empty();
            };
            while (!going() && std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            EXPECT_TRUE(going()) << "neither the line nor a step within 10 s";
            ::kill(pid, SIGTERM);
            limit = std::chrono::seconds(5);
        }
        const test_support::ProgramEnd end = test_support::WaitForProgram(pid, limit);
        const std::string said = test_support::ReadTextFile(err);
        EXPECT_TRUE(end.exited) << "the run was held past " << limit.count() << " s\n" << said;
        if (!end.exited) continue;
        EXPECT_EQ(end.status, 0) << said;
        EXPECT_GT(test_support::ReadTextFile(trace).size(), 0u);
        if (c.written) {
            EXPECT_EQ(test_support::ReadTextFile(folder / "frame").substr(0, 2), "1 ");
        }
        size_t count = 0;
        for (size_t at = said.find("ZIVUZO_SWAP_HANDSHAKE"); at != std::string::npos;
             at = said.find("ZIVUZO_SWAP_HANDSHAKE", at + 1)) {
            ++count;
        }
        EXPECT_EQ(count, 1u) << said;
        EXPECT_NE(said.find("ZIVUZO_SWAP_HANDSHAKE is set (" + folder.string() + ") but "), std::string::npos)
            << said;
        if (c.at != nullptr) {
            EXPECT_NE(said.find(std::string(c.at) + " is not a regular file"), std::string::npos) << said;
        }
    }
}

}  // namespace

}  // namespace program_run_test
