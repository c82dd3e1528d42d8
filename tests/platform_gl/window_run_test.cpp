// `zivuzo -game demo.ios` as a user runs it, in a window (offscreen here):
// it reaches the running game and a quit request (SIGTERM, which SDL turns
// into its quit event, as closing the window does) ends it cleanly.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "gamepack/source_folder.h"
#include "support/child_process.h"

namespace {

namespace fs = std::filesystem;

using test_support::ReadTextFile;

TEST(WindowRun, RunsToTheMainLoopInAWindowAndQuitsCleanly) {
    const fs::path dir = fs::temp_directory_path() / ("zivuzo_window_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path game = dir / "demo.ios", log = dir / "log.txt";
    std::string error;
    ASSERT_TRUE(gamepack::PackFolder(std::string(ZIVUZO_E2E_SOURCE) + "/fixtures/startup", game.string(), error))
        << error;
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const pid_t pid =
        test_support::SpawnProgram({ZIVUZO_EXECUTABLE, "-game", game.string(), "-debugoutput", log.string()});
    ASSERT_GT(pid, 0);

    // Wait (within a generous limit) for the game to enter its main loop; the
    // window stays open until asked to quit.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int status = 0;
    bool running = false, exitedEarly = false;
    while (std::chrono::steady_clock::now() < deadline) {
        if (waitpid(pid, &status, WNOHANG) == pid) {
            exitedEarly = true;
            break;
        }
        if (ReadTextFile(log).find("Entering main loop.") != std::string::npos) {
            running = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!exitedEarly) {
        // Still running after reaching the loop: it runs until closed.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        EXPECT_EQ(waitpid(pid, &status, WNOHANG), 0);
        kill(pid, SIGTERM);
        waitpid(pid, &status, 0);
    }
    EXPECT_FALSE(exitedEarly) << ReadTextFile(log);
    EXPECT_TRUE(running);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0);
    fs::remove_all(dir);
}

}  // namespace
