// A -headless run as a service manager, `timeout` or a terminal drives it:
// SIGTERM and SIGINT end it as closing the window does (the game's end event
// runs, the saves on their way to the disk land, status 0), and an error the
// game plays on after shows on standard error. The endless fixture's program
// (endless_game/) is run as a user runs the runner.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "e2e/endless_game/endless_save.h"
#include "gamepack/source_folder.h"
#include "support/child_process.h"

namespace headless_stop_test {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using test_support::ReadTextFile;

// The text of a file the game wrote, its line breaks (CR LF) as line feeds.
std::string GameText(const fs::path& path) {
    std::string text = ReadTextFile(path);
    std::erase(text, '\r');
    return text;
}

// The step number of a whole save, -1 for anything else.
int WholeSaveStep(const std::string& text) {
    if (text.rfind("step ", 0) != 0) return -1;
    const int n = std::atoi(text.c_str() + 5);
    return n > 0 && text == EndlessSaveText(n) ? n : -1;
}

class HeadlessStopTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("zivuzo_stop_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        game = (dir / "endless.ios").string();
        std::string error;
        ASSERT_TRUE(gamepack::PackFolder(std::string(ZIVUZO_E2E_SOURCE) + "/fixtures/endless", game, error)) << error;
        saves = dir / "data" / "e2e_endless";
    }
    void TearDown() override { fs::remove_all(dir); }

    // A window, where asked for, is SDL's offscreen one.
    pid_t Start(const std::string& mode, std::vector<std::string> options = {}, bool headless = true) {
        fs::remove_all(dir / "data");
        std::vector<std::string> args = {ZIVUZO_ENDLESS_GAME, mode, "-game", game};
        if (headless) args.push_back("-headless");
        args.insert(args.end(), options.begin(), options.end());
        return test_support::SpawnProgram(
            args, (dir / "out.txt").string(), (dir / "err.txt").string(),
            {"XDG_DATA_HOME=" + (dir / "data").string(), "SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"});
    }

    // Waits (at most a minute) until `ready` holds while the program runs;
    // false when it ended or never got there.
    template <class Ready>
    bool WaitWhileRunning(pid_t pid, Ready ready) {
        const auto deadline = Clock::now() + std::chrono::seconds(60);
        while (Clock::now() < deadline) {
            if (waitpid(pid, nullptr, WNOHANG) != 0) return false;
            if (ready()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    fs::path dir, saves;
    std::string game;
};

// The run has written a few saves, then the signal comes (twice in one case,
// the second while the first is carried out). The bound is generous: the run
// ends within a frame or two of the signal. A run in a window ends the same
// way.
TEST_F(HeadlessStopTest, SigtermAndSigintEndTheRunAsClosingTheWindowDoes) {
    const struct {
        const char* name;
        std::vector<int> signals;
        bool headless;
    } cases[] = {{"SIGTERM", {SIGTERM}, true},
                 {"SIGINT", {SIGINT}, true},
                 {"SIGHUP (the terminal closed)", {SIGHUP}, true},
                 {"SIGTERM then SIGINT", {SIGTERM, SIGINT}, true},
                 {"window, SIGTERM", {SIGTERM}, false},
                 {"window, SIGHUP", {SIGHUP}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const pid_t pid = Start("write", {}, c.headless);
        ASSERT_GT(pid, 0);
        const bool playing = WaitWhileRunning(pid, [&] { return WholeSaveStep(GameText(saves / "save.txt")) >= 5; });
        if (!playing) kill(pid, SIGKILL);
        ASSERT_TRUE(playing) << ReadTextFile(dir / "err.txt");
        const auto sent = Clock::now();
        for (int s : c.signals) kill(pid, s);
        const test_support::ProgramEnd end = test_support::WaitForProgram(pid, std::chrono::seconds(5));
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - sent).count();
        ASSERT_TRUE(end.exited) << "still running 5 s after the signal";
        EXPECT_EQ(end.status, 0) << ReadTextFile(dir / "err.txt");
        EXPECT_LT(took, 5000);
        // The last save landed whole, and the game's end event ran after it.
        const int last = WholeSaveStep(GameText(saves / "save.txt"));
        EXPECT_GE(last, 5);
        EXPECT_EQ(GameText(saves / "end.txt"), "game end after step " + std::to_string(last) + "\n");
        // No temporary file of a write is left behind.
        for (const auto& entry : fs::directory_iterator(saves))
            EXPECT_TRUE(entry.path().filename() == "save.txt" || entry.path().filename() == "end.txt") << entry.path();
    }
}

// A run held in a dialog (a box of the runner's own, in the game's view, or
// SDL's message box) is ended by a signal as by the window's close: the
// dialog ends, the step that asked finishes, the game's end event runs and
// the status is 0. Offscreen SDL's boxes cannot show (they answer at once);
// under Xvfb they do, and each case waits in the box it names.
TEST_F(HeadlessStopTest, ASignalEndsARunWaitingInADialog) {
    const bool xvfb = ::access("/usr/bin/xvfb-run", X_OK) == 0 && ::access("/usr/bin/Xvfb", X_OK) == 0;
    const struct {
        const char* dialog;
        int signal;
        bool underXvfb;
    } cases[] = {
        {"string", SIGTERM, false}, {"chooser", SIGINT, false}, {"message", SIGHUP, false},
        {"question", SIGTERM, true}, {"notice", SIGINT, true},   {"ask", SIGHUP, true},
        {"chooser", SIGTERM, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.dialog) + (c.underXvfb ? " under Xvfb" : " offscreen") + ", signal " +
                     std::to_string(c.signal));
        if (c.underXvfb && !xvfb) continue;
        fs::remove_all(dir / "data");
        std::vector<std::string> args = {ZIVUZO_ENDLESS_GAME, c.dialog, "-game", game};
        std::vector<std::string> env = {"XDG_DATA_HOME=" + (dir / "data").string(), "SDL_AUDIODRIVER=dummy",
                                        "ZIVUZO_DIALOG_ANSWER="};
        if (c.underXvfb) {
            args.insert(args.begin(), {"/usr/bin/xvfb-run", "-a", "-s", "-screen 0 640x480x24"});
            env.push_back("SDL_VIDEODRIVER=x11");
        } else {
            env.push_back("SDL_VIDEODRIVER=offscreen");
        }
        const pid_t run = test_support::SpawnProgram(args, (dir / "out.txt").string(), (dir / "err.txt").string(), env);
        ASSERT_GT(run, 0);
        // The game's own process id (under Xvfb, a child of xvfb-run's).
        pid_t game = 0;
        const bool waiting = WaitWhileRunning(run, [&] {
            game = std::atoi(GameText(saves / "waiting.txt").c_str());
            return game > 0;
        });
        if (!waiting) {
            kill(run, SIGKILL);
            waitpid(run, nullptr, 0);
        }
        ASSERT_TRUE(waiting) << ReadTextFile(dir / "err.txt");
        // Well into the dialog's wait.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        kill(game, c.signal);
        int status = 0;
        bool ended = false;
        for (const auto limit = Clock::now() + std::chrono::seconds(8); !ended && Clock::now() < limit;) {
            ended = waitpid(run, &status, WNOHANG) == run;
            if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (!ended) {
            // Still held: end the game itself, so that xvfb-run and its server end too.
            kill(game, SIGKILL);
            waitpid(run, nullptr, 0);
        }
        EXPECT_TRUE(ended) << "still running 8 s after the signal";
        if (!ended) continue;
        EXPECT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << ReadTextFile(dir / "err.txt");
        EXPECT_EQ(GameText(saves / "answered.txt"), "answered\n");
        EXPECT_EQ(GameText(saves / "end.txt"), "game end after step 5\n");
        EXPECT_EQ(WholeSaveStep(GameText(saves / "save.txt")), 5);
    }
}

// A signal as soon as the run has named its game, while it loads or starts
// the first room: the run still ends by itself with status 0.
TEST_F(HeadlessStopTest, ASignalDuringStartUpEndsTheRunCleanly) {
    for (int s : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(s == SIGTERM ? "SIGTERM" : "SIGINT");
        const pid_t pid = Start("write");
        ASSERT_GT(pid, 0);
        const bool named = WaitWhileRunning(
            pid, [&] { return ReadTextFile(dir / "err.txt").find("Running game") != std::string::npos; });
        kill(pid, s);
        const test_support::ProgramEnd end = test_support::WaitForProgram(pid, std::chrono::seconds(5));
        ASSERT_TRUE(named) << ReadTextFile(dir / "err.txt");
        ASSERT_TRUE(end.exited) << "still running 5 s after the signal";
        EXPECT_EQ(end.status, 0) << ReadTextFile(dir / "err.txt");
        // Whatever was saved is whole.
        if (fs::exists(saves / "save.txt")) {
            EXPECT_GT(WholeSaveStep(GameText(saves / "save.txt")), 0);
        }
    }
}

// In a window a signal while the splash is on the screen (the runner's work
// ahead of the start-up under way on its own thread) ends the run as well:
// status 0, before the game has started, so it wrote nothing.
TEST_F(HeadlessStopTest, ASignalDuringTheSplashEndsTheRunCleanly) {
    for (int s : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(s == SIGTERM ? "SIGTERM" : "SIGINT");
        const pid_t pid = Start("write", {}, false);
        ASSERT_GT(pid, 0);
        // Initialised: the window and its splash follow; the splash's first
        // frame comes 0.2 s later and the splash lasts 3.4 s.
        const bool initialised = WaitWhileRunning(
            pid, [&] { return ReadTextFile(dir / "out.txt").find("GamepadInit") != std::string::npos; });
        if (initialised) std::this_thread::sleep_for(std::chrono::milliseconds(600));
        kill(pid, s);
        const test_support::ProgramEnd end = test_support::WaitForProgram(pid, std::chrono::seconds(5));
        ASSERT_TRUE(initialised) << ReadTextFile(dir / "err.txt");
        ASSERT_TRUE(end.exited) << "still running 5 s after the signal";
        EXPECT_EQ(end.status, 0) << ReadTextFile(dir / "err.txt");
        EXPECT_FALSE(fs::exists(saves / "save.txt"));
        EXPECT_FALSE(fs::exists(saves / "end.txt"));
    }
}

// An error the game plays on after: the run goes on to the game's own end
// (status 0), and the report is on standard error, also with -output, whose
// file keeps it too.
TEST_F(HeadlessStopTest, AnErrorTheGamePlaysOnAfterShowsOnStandardError) {
    const std::string text = "endless fixture: an error the game plays on after";
    for (bool toFile : {false, true}) {
        SCOPED_TRACE(toFile ? "with -output" : "without -output");
        const fs::path log = dir / "log.txt";
        fs::remove(log);
        const pid_t pid = Start("error", toFile ? std::vector<std::string>{"-output", log.string()}
                                                : std::vector<std::string>{});
        const test_support::ProgramEnd end = test_support::WaitForProgram(pid);
        ASSERT_TRUE(end.exited);
        const std::string err = ReadTextFile(dir / "err.txt");
        EXPECT_EQ(end.status, 0) << err;
        EXPECT_EQ(GameText(saves / "end.txt"), "game end after step 3\n");
        const size_t at = err.find("ERROR!!! :: ");
        ASSERT_NE(at, std::string::npos) << err;
        EXPECT_NE(err.find("for object obj_writer", at), std::string::npos) << err;
        EXPECT_NE(err.find(text, at), std::string::npos) << err;
        EXPECT_EQ(err.find("FATAL"), std::string::npos) << err;
        if (toFile) {
            EXPECT_NE(ReadTextFile(log).find(text), std::string::npos);
        }
        EXPECT_EQ(ReadTextFile(dir / "out.txt"), "");  // standard output stays silent
    }
}

}  // namespace

}  // namespace headless_stop_test
