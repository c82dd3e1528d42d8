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
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/endless_game/endless_save.h"
#include "e2e/packed_fixture.h"
#include "gamepack/source_folder.h"
#include "support/child_process.h"
#include "support/program_progress.h"
#include "support/xvfb_server.h"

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

bool XvfbPresent() { return ::access("/usr/bin/xvfb-run", X_OK) == 0 && ::access("/usr/bin/Xvfb", X_OK) == 0; }

// The program a process runs ("" when it is gone or a zombie).
std::string ProgramOf(pid_t pid) {
    std::error_code error;
    const fs::path exe = fs::read_symlink("/proc/" + std::to_string(pid) + "/exe", error);
    return error ? std::string() : exe.string();
}

// The parent of a live process (0 when it is gone or a zombie).
pid_t LiveParentOf(pid_t pid) {
    const test_support::ProcStat stat = test_support::ReadProcStat(pid);
    return stat.live ? stat.parent : 0;
}

// The live processes that run `program` and whose environment holds `entry`
// (a child of the run inherits the run's environment), with `parent` as their
// parent where it is not 0.
std::vector<pid_t> ProcessesRunning(const std::string& program, const std::string& entry, pid_t parent = 0) {
    std::vector<pid_t> found;
    const std::string wanted = fs::canonical(program).string();
    test_support::ForEachProcess([&](pid_t pid) {
        const pid_t up = LiveParentOf(pid);
        if (up == 0 || (parent != 0 && up != parent) || ProgramOf(pid) != wanted) return true;
        // NUL-separated entries.
        const std::string env = '\0' + test_support::ReadProcFile(pid, "environ");
        if (env.find('\0' + entry + '\0') != std::string::npos) found.push_back(pid);
        return true;
    });
    return found;
}

class HeadlessStopTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = e2e_fixture::FreshFolder("zivuzo_stop_");
        game = (dir / "endless.ios").string();
        std::string error;
        ASSERT_TRUE(e2e_fixture::Pack("endless", game, error)) << error;
        saves = dir / "data" / "e2e_endless";
    }
    void TearDown() override { fs::remove_all(dir); }

    // A window, where asked for, is SDL's offscreen one. The quit signals
    // start at their default action unless `inheritQuitSignals`.
    pid_t Start(const std::string& mode, std::vector<std::string> options = {}, bool headless = true,
                bool inheritQuitSignals = false) {
        fs::remove_all(dir / "data");
        std::vector<std::string> args = {ZIVUZO_ENDLESS_GAME, mode, "-game", game};
        if (headless) args.push_back("-headless");
        args.insert(args.end(), options.begin(), options.end());
        return test_support::SpawnProgram(
            args, (dir / "out.txt").string(), (dir / "err.txt").string(),
            {"XDG_DATA_HOME=" + (dir / "data").string(), "SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"},
            inheritQuitSignals);
    }

    // Waits (at most a minute) until `ready` holds while the program runs;
    // false when it ended or never got there. Given the `program` the run
    // starts (under a wrapper such as xvfb-run), the wait goes on instead
    // while that program makes progress (a loaded machine runs it slowly),
    // and `doing` tells what it was doing when the wait gave up.
    template <class Ready>
    bool WaitWhileRunning(pid_t pid, Ready ready, const std::string& program = {}, std::string* doing = nullptr) {
        const auto deadline = Clock::now() + std::chrono::seconds(60);
        test_support::ProgressWait progress(pid, program);
        while (program.empty() ? Clock::now() < deadline : progress.Going()) {
            if (waitpid(pid, nullptr, WNOHANG) != 0) return false;
            if (ready()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (doing != nullptr) *doing = progress.Doing();
        return false;
    }

    // A run of `program` in a window: SDL's offscreen one, or a window under
    // Xvfb, where SDL's boxes show (and wait). The run's own environment
    // entry, `DataEntry()`, tells its processes from any other's.
    pid_t StartInWindow(const std::string& program, std::vector<std::string> args, bool underXvfb) {
        fs::remove_all(dir / "data");
        args.insert(args.begin(), program);
        std::vector<std::string> env = {DataEntry(), "SDL_AUDIODRIVER=dummy", "ZIVUZO_DIALOG_ANSWER="};
        if (underXvfb) {
            args.insert(args.begin(),
                        {"/usr/bin/xvfb-run", "-n", test_support::XvfbServerNumber(), "-s", "-screen 0 640x480x24 -noreset"});
            env.push_back("SDL_VIDEODRIVER=x11");
        } else {
            env.push_back("SDL_VIDEODRIVER=offscreen");
        }
        return test_support::SpawnProgram(args, (dir / "out.txt").string(), (dir / "err.txt").string(), env);
    }
    std::string DataEntry() const { return "XDG_DATA_HOME=" + (dir / "data").string(); }

    // The game's process in a run started by StartInWindow (under Xvfb, a
    // child of xvfb-run's), 0 when it is not there (yet).
    pid_t GameOf(pid_t run, const std::string& program) const {
        if (ProgramOf(run) == fs::canonical(program).string()) return run;
        const std::vector<pid_t> games = ProcessesRunning(program, DataEntry(), run);
        return games.size() == 1 ? games[0] : 0;
    }

    // Waits while the run goes on and its game makes progress, until the
    // game shows one of SDL's boxes (a process of its own, forked from the
    // game's, that stays: a library's fork that runs another program soon
    // does not): answers the box's process, 0 when the run ended or none
    // came (`doing`: what the game was doing then).
    pid_t WaitForSdlBox(pid_t run, const std::string& program, std::string* doing = nullptr) {
        pid_t box = 0;
        auto since = Clock::now();
        WaitWhileRunning(run, [&] {
            const pid_t game = GameOf(run, program);
            const std::vector<pid_t> boxes = game > 0 ? ProcessesRunning(program, DataEntry(), game) : std::vector<pid_t>{};
            const pid_t now = boxes.empty() ? 0 : boxes[0];
            if (now != box) since = Clock::now();
            box = now;
            return box > 0 && Clock::now() - since > std::chrono::milliseconds(500);
        }, program, doing);
        return box;
    }

    // Waits (at most `limit`) for the run to end; a run still going then is
    // killed (its game first, so that xvfb-run and its server end too) and
    // answers as not ended.
    test_support::ProgramEnd EndOf(pid_t run, const std::string& program, std::chrono::seconds limit) {
        return test_support::WaitForProgram(run, limit, [&] {
            if (const pid_t game = GameOf(run, program); game > 0) kill(game, SIGKILL);
        });
    }

    // The processes of this run's program left after the run ended (SDL's
    // box, a fork of the game's): answered, and ended so that they hold up
    // nothing after the test.
    std::vector<pid_t> LeftBehind(const std::string& program) const {
        const std::vector<pid_t> left = ProcessesRunning(program, DataEntry());
        for (pid_t pid : left) kill(pid, SIGKILL);
        return left;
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
// under Xvfb they do, and each case waits in the box it names. A box of
// SDL's that the same step shows after a box the signal ended waits for
// nobody (message-notice): the quit has been asked for already. No box's
// process is left behind.
TEST_F(HeadlessStopTest, ASignalEndsARunWaitingInADialog) {
    const bool xvfb = XvfbPresent();
    const struct {
        const char* dialog;
        int signal;
        bool underXvfb;
    } cases[] = {
        {"string", SIGTERM, false},        {"chooser", SIGINT, false},        {"message", SIGHUP, false},
        {"question", SIGTERM, true},       {"notice", SIGINT, true},          {"ask", SIGHUP, true},
        {"chooser", SIGTERM, true},        {"message-notice", SIGTERM, true}, {"message-notice", SIGINT, true},
        {"message-notice", SIGHUP, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.dialog) + (c.underXvfb ? " under Xvfb" : " offscreen") + ", signal " +
                     std::to_string(c.signal));
        if (c.underXvfb && !xvfb) continue;
        const pid_t run = StartInWindow(ZIVUZO_ENDLESS_GAME, {c.dialog, "-game", game}, c.underXvfb);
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
        const test_support::ProgramEnd end = EndOf(run, ZIVUZO_ENDLESS_GAME, std::chrono::seconds(8));
        EXPECT_TRUE(end.exited) << "still running 8 s after the signal";
        EXPECT_EQ(LeftBehind(ZIVUZO_ENDLESS_GAME), std::vector<pid_t>{});
        if (!end.exited) continue;
        EXPECT_EQ(end.status, 0) << ReadTextFile(dir / "err.txt");
        EXPECT_EQ(GameText(saves / "answered.txt"), "answered\n");
        EXPECT_EQ(GameText(saves / "end.txt"), "game end after step 5\n");
        EXPECT_EQ(WholeSaveStep(GameText(saves / "save.txt")), 5);
    }
}

// A box of SDL's in the game's end event, which a signal's quit runs, waits
// for nobody either: the event goes on past it, the run ends with status 0
// and leaves no box's process behind.
TEST_F(HeadlessStopTest, ABoxInTheGameEndEventOfASignalsQuitWaitsForNobody) {
    if (!XvfbPresent()) GTEST_SKIP() << "no Xvfb";
    for (int s : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE("signal " + std::to_string(s));
        const pid_t run = StartInWindow(ZIVUZO_ENDLESS_GAME, {"end-notice", "-game", game}, true);
        ASSERT_GT(run, 0);
        pid_t pid = 0;
        const bool playing = WaitWhileRunning(run, [&] {
            pid = GameOf(run, ZIVUZO_ENDLESS_GAME);
            return pid > 0 && WholeSaveStep(GameText(saves / "save.txt")) >= 5;
        });
        if (!playing) EndOf(run, ZIVUZO_ENDLESS_GAME, std::chrono::seconds(0));
        ASSERT_TRUE(playing) << ReadTextFile(dir / "err.txt");
        kill(pid, s);
        const test_support::ProgramEnd end = EndOf(run, ZIVUZO_ENDLESS_GAME, std::chrono::seconds(8));
        EXPECT_TRUE(end.exited) << "still running 8 s after the signal";
        EXPECT_EQ(LeftBehind(ZIVUZO_ENDLESS_GAME), std::vector<pid_t>{});
        if (!end.exited) continue;
        EXPECT_EQ(end.status, 0) << ReadTextFile(dir / "err.txt");
        const int last = WholeSaveStep(GameText(saves / "save.txt"));
        EXPECT_GE(last, 5);
        EXPECT_EQ(GameText(saves / "end.txt"), "game end after step " + std::to_string(last) + "\n");
    }
}

// A run killed while one of SDL's boxes is up takes the box's process with
// it. xvfb-run is held meanwhile, so that its server, which would end the
// box too, stays up.
TEST_F(HeadlessStopTest, AKilledRunLeavesNoBoxBehind) {
    if (!XvfbPresent()) GTEST_SKIP() << "no Xvfb";
    const pid_t run = StartInWindow(ZIVUZO_ENDLESS_GAME, {"notice", "-game", game}, true);
    ASSERT_GT(run, 0);
    const pid_t box = WaitForSdlBox(run, ZIVUZO_ENDLESS_GAME);
    const pid_t pid = GameOf(run, ZIVUZO_ENDLESS_GAME);
    if (box == 0 || pid == 0) EndOf(run, ZIVUZO_ENDLESS_GAME, std::chrono::seconds(0));
    ASSERT_GT(box, 0) << ReadTextFile(dir / "err.txt");
    ASSERT_GT(pid, 0);
    ASSERT_EQ(LiveParentOf(box), pid);
    kill(run, SIGSTOP);
    kill(pid, SIGKILL);
    bool boxGone = false;
    for (const auto until = Clock::now() + std::chrono::seconds(5); !boxGone && Clock::now() < until;) {
        boxGone = LiveParentOf(box) == 0;
        if (!boxGone) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (!boxGone) kill(box, SIGKILL);
    kill(run, SIGCONT);
    const test_support::ProgramEnd end = EndOf(run, ZIVUZO_ENDLESS_GAME, std::chrono::seconds(30));
    EXPECT_TRUE(end.exited);
    EXPECT_EQ(end.status, 128 + SIGKILL);  // xvfb-run's status: its game was killed
    EXPECT_TRUE(boxGone) << "the box's process outlived the run by 5 s";
}

// A fatal error at the start (the first room does not exist) shows the error
// window, one of SDL's boxes. However that box ends, the run failed: a
// signal that ends it gives status 1, as closing it does.
TEST_F(HeadlessStopTest, AFatalErrorsBoxEndedByASignalFailsTheRun) {
    if (!XvfbPresent()) GTEST_SKIP() << "no Xvfb";
    const fs::path source = dir / "no_first_room";
    fs::copy(std::string(ZIVUZO_E2E_SOURCE) + "/fixtures/endless", source);
    std::string general = ReadTextFile(source / "general.json");
    const std::string firstRoom = "\"room_order\": [0]";
    const size_t order = general.find(firstRoom);
    ASSERT_NE(order, std::string::npos);
    general.replace(order, firstRoom.size(), "\"room_order\": [7]");
    {
        std::ofstream out(source / "general.json", std::ios::binary | std::ios::trunc);
        out << general;
    }
    const std::string broken = (dir / "no_first_room.ios").string();
    std::string error;
    ASSERT_TRUE(gamepack::PackFolder(source.string(), broken, error)) << error;
    for (int s : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE("signal " + std::to_string(s));
        const pid_t run = StartInWindow(ZIVUZO_EXECUTABLE, {"-game", broken}, true);
        ASSERT_GT(run, 0);
        std::string doing;
        const pid_t box = WaitForSdlBox(run, ZIVUZO_EXECUTABLE, &doing);
        const pid_t pid = GameOf(run, ZIVUZO_EXECUTABLE);
        if (box == 0 || pid == 0) EndOf(run, ZIVUZO_EXECUTABLE, std::chrono::seconds(0));
        ASSERT_GT(box, 0) << "no box " << doing << "\n" << ReadTextFile(dir / "err.txt");
        kill(pid, s);
        // The run ends within a frame or two; a loaded machine runs the game,
        // then xvfb-run's clean-up, slowly: the wait goes on while they run.
        test_support::ProgressWait ending(run, ZIVUZO_EXECUTABLE, std::chrono::seconds(60));
        while (ending.Going()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const test_support::ProgramEnd end = EndOf(run, ZIVUZO_EXECUTABLE, std::chrono::seconds(0));
        EXPECT_EQ(LeftBehind(ZIVUZO_EXECUTABLE), std::vector<pid_t>{});
        ASSERT_TRUE(end.exited) << "still running after the signal, " << ending.Doing();
        EXPECT_EQ(end.status, 1) << ReadTextFile(dir / "err.txt");
        EXPECT_NE(ReadTextFile(dir / "err.txt").find("Unexisting room number: 7"), std::string::npos);
    }
}

// A run started with SIGHUP and SIGINT ignored (`nohup`, a shell's background
// job) keeps them ignored: it plays on through both, and SIGTERM, which was
// not ignored, still ends it as closing the window does.
TEST_F(HeadlessStopTest, QuitSignalsIgnoredAtTheStartStayIgnored) {
    for (bool headless : {true, false}) {
        SCOPED_TRACE(headless ? "headless" : "window");
        // The run inherits the two as ignored; this process's own come back.
        struct sigaction ignore {}, savedHup {}, savedInt {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGHUP, &ignore, &savedHup);
        sigaction(SIGINT, &ignore, &savedInt);
        const pid_t pid = Start("write", {}, headless, true);
        sigaction(SIGHUP, &savedHup, nullptr);
        sigaction(SIGINT, &savedInt, nullptr);
        ASSERT_GT(pid, 0);
        int step = 0;
        bool playing = WaitWhileRunning(pid, [&] { return (step = WholeSaveStep(GameText(saves / "save.txt"))) >= 5; });
        if (playing) {
            kill(pid, SIGHUP);
            kill(pid, SIGINT);
            // Well after the two: still playing.
            const int at = step;
            playing = WaitWhileRunning(pid, [&] { return WholeSaveStep(GameText(saves / "save.txt")) >= at + 30; });
        }
        if (!playing) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        ASSERT_TRUE(playing) << "the run ended after SIGHUP and SIGINT";
        EXPECT_FALSE(fs::exists(saves / "end.txt"));
        kill(pid, SIGTERM);
        const test_support::ProgramEnd end = test_support::WaitForProgram(pid, std::chrono::seconds(5));
        ASSERT_TRUE(end.exited) << "still running 5 s after SIGTERM";
        EXPECT_EQ(end.status, 0) << ReadTextFile(dir / "err.txt");
        const int last = WholeSaveStep(GameText(saves / "save.txt"));
        EXPECT_EQ(GameText(saves / "end.txt"), "game end after step " + std::to_string(last) + "\n");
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
