// The widest window the runner opens (16384 x 720, on SDL's offscreen
// driver, whose swap never waits for a display) with a half-transparent
// background over the whole room every frame: the GL work the frames leave
// queued stays bounded however slow the GL is, so the run's memory stays
// flat over hundreds of frames and SIGTERM ends it promptly, with the GL's
// fences and without them. The endless fixture's program (endless_game/,
// its "write" mode: the step number saved every step) plays the wide
// fixture (fixtures/wide), as a user runs it.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "e2e/packed_fixture.h"
#include "support/child_process.h"
#include "support/proc_files.h"

namespace wide_window_test {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using test_support::ReadTextFile;

// The process's resident memory in KiB, -1 when it cannot be read.
long ResidentKiB(pid_t pid) {
    const std::string status = test_support::ReadProcFile(pid, "status");
    const size_t at = status.find("\nVmRSS:");
    long kb = -1;
    if (at == std::string::npos || std::sscanf(status.c_str() + at, "\nVmRSS: %ld kB", &kb) != 1) return -1;
    return kb;
}

class WideWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = e2e_fixture::FreshFolder("zivuzo_wide_");
        game = (dir / "wide.ios").string();
        std::string error;
        ASSERT_TRUE(e2e_fixture::Pack("wide", game, error)) << error;
    }
    void TearDown() override { fs::remove_all(dir); }

    // The last step the game saved, 0 before the first.
    int Step() const {
        const std::string text = ReadTextFile(dir / "data" / "e2e_wide" / "save.txt");
        return text.rfind("step ", 0) == 0 ? std::atoi(text.c_str() + 5) : 0;
    }

    // Waits (at most `limit`) until the game has saved step `n` while it runs.
    bool WaitForStep(pid_t pid, int n, std::chrono::seconds limit) const {
        const auto deadline = Clock::now() + limit;
        while (Clock::now() < deadline) {
            if (waitpid(pid, nullptr, WNOHANG) != 0) return false;
            if (Step() >= n) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    fs::path dir;
    std::string game;
};

// Warmed up over the first frames, then measured over 300 more: frames
// queued without bound grew the run by about 130 KiB a frame here (38 MB
// over the measure) and held its end for 12 s, the longer the run the
// longer. The bounds are generous: with the queue bounded the run does
// not grow at all, and ends within a frame or two of the signal.
TEST_F(WideWindowTest, QueuedFramesStayBoundedAndSigtermEndsTheRunPromptly) {
    const struct {
        const char* name;
        std::vector<std::string> env;
    } cases[] = {{"fences", {}},
                 // Mesa hides the sync extension (and offers GL 3.1): the
                 // view waits for the GL to finish each frame instead.
                 {"no fences", {"MESA_EXTENSION_OVERRIDE=-GL_ARB_sync"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir / "data");
        std::vector<std::string> env = {"XDG_DATA_HOME=" + (dir / "data").string(), "SDL_VIDEODRIVER=offscreen",
                                        "SDL_AUDIODRIVER=dummy"};
        env.insert(env.end(), c.env.begin(), c.env.end());
#if defined(__SANITIZE_ADDRESS__)
        // The address sanitizer holds freed blocks back to catch late uses
        // (its quarantine, up to 256 MB), which reads as growth here: the
        // measured run frees at once.
        const char* asan = std::getenv("ASAN_OPTIONS");
        env.push_back(std::string("ASAN_OPTIONS=quarantine_size_mb=0") + (asan != nullptr ? std::string(":") + asan : ""));
#endif
        const pid_t pid = test_support::SpawnProgram({ZIVUZO_ENDLESS_GAME, "write", "-game", game},
                                                     (dir / "out.txt").string(), (dir / "err.txt").string(), env);
        ASSERT_GT(pid, 0);
        constexpr int kWarmUp = 60, kMeasured = 300;
        bool playing = WaitForStep(pid, kWarmUp, std::chrono::seconds(60));
        const long before = ResidentKiB(pid);
        playing = playing && WaitForStep(pid, kWarmUp + kMeasured, std::chrono::seconds(240));
        const long after = ResidentKiB(pid);
        if (!playing) kill(pid, SIGKILL);
        ASSERT_TRUE(playing) << "the game stopped before step " << kWarmUp + kMeasured << "\n"
                             << ReadTextFile(dir / "err.txt");
        ASSERT_GT(before, 0);
        EXPECT_LT(after - before, 12 * 1024) << "KiB grown over " << kMeasured << " frames";

        const auto sent = Clock::now();
        kill(pid, SIGTERM);
        const test_support::ProgramEnd end = test_support::WaitForProgram(pid, std::chrono::seconds(90));
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - sent).count();
        ASSERT_TRUE(end.exited) << "still running 90 s after SIGTERM";
        EXPECT_EQ(end.status, 0) << ReadTextFile(dir / "err.txt");
        EXPECT_LT(took, 5000) << "ms from SIGTERM to the end";
    }
}

}  // namespace

}  // namespace wide_window_test
