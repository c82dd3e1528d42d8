// A whole run recorded with -record and played back with -playback: the
// file holds one frame per game step, and the played-back steps see the
// input of the recorded ones.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/packed_fixture.h"
#include "gamedata/command_line.h"
#include "platform/input_recording.h"
#include "platform/input_state.h"
#include "platform/view_input.h"
#include "runner/app/main_loop.h"
#include "runner/app/prepare_sequence.h"
#include "runner/app/runner_startup.h"
#include "script/vm/compiled_game.h"

namespace {

namespace fs = std::filesystem;

// Runs the packed trace game twice in the test process, first writing its input to a file, then
// reading that file back. Start and Stop bracket each run, and the runs share global runner state,
// so the first is shut down before the second starts. Each step's key state becomes a short
// string, and the strings of both runs must match.
class InputRecordingE2eTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = e2e_fixture::FreshFolder("zivuzo_recording_");
        game = (dir / "trace.ios").string();
        std::string error;
        ASSERT_TRUE(e2e_fixture::Pack("trace", game, error)) << error;
        CompiledGame_SelectRegistrations("e2e_trace");
    }
    void TearDown() override {
        // A failed assertion leaves the test body before its Stop, so a run still open is ended
        // here, before its folder is removed.
        if (started) RunnerShutdown();
        CompiledGame_SelectRegistrations(nullptr);
        g_RunnerSettings = RunnerSettings{};
        fs::remove_all(dir);
    }
    void Start(const std::vector<std::string>& extra) {
        Runner_InstallModules();
        RunnerStartupState& st = g_RunnerStartup;
        // Assigned afresh, so the second Start does not inherit -record from the first.
        st.commandLine = {"-game", game};
        st.commandLine.insert(st.commandLine.end(), extra.begin(), extra.end());
        st.haveCommandLine = true;
        // Set before the assertions below, so TearDown also shuts down a start that failed
        // halfway.
        started = true;
        ASSERT_TRUE(RunnerInit());
        ASSERT_TRUE(StartupSequence());
        g_MainLoop.waitEnabled = false;
    }
    void Stop() {
        RunnerShutdown();
        started = false;
    }
    // The latched state of key 65 after the step: pressed, down, released.
    static std::string KeyA() {
        return std::string(IO_KeyPressed(65) ? "p" : "-") + (IO_KeyDown(65) ? "d" : "-") + (IO_KeyReleased(65) ? "r" : "-");
    }

    fs::path dir;
    std::string game;
    bool started = false;
};

TEST_F(InputRecordingE2eTest, RecordedStepsPlayBackTheSameInput) {
    const std::string file = (dir / "run.rec").string();
    constexpr int kSteps = 4;
    Start({"-record", file});
    ASSERT_TRUE(IO_IsRecording());
    std::vector<std::string> recorded;
    for (int step = 0; step < kSteps; ++step) {
        // Down before step 1 gives "pd-", step 2 still holds it as "-d-", and up before step 3
        // gives "--r".
        if (step == 1) View_KeyDown(65);
        if (step == 3) View_KeyUp(65);
        ASSERT_TRUE(RunnerFrame());
        recorded.push_back(KeyA());
    }
    Stop();
    EXPECT_EQ(recorded, (std::vector<std::string>{"---", "pd-", "-d-", "--r"}));
    // The exact size leaves no room for a header: four steps, four frames.
    EXPECT_EQ(fs::file_size(file), static_cast<uintmax_t>(kInputFrameSize) * kSteps);

    Start({"-playback", file});
    ASSERT_TRUE(IO_IsPlayingBack());
    std::vector<std::string> played;
    // As many steps as were recorded, so playback never needs a frame past the file's end.
    for (int step = 0; step < kSteps; ++step) {
        View_KeyDown(66);  // live input does not reach a played-back run
        ASSERT_TRUE(RunnerFrame());
        played.push_back(KeyA());
        EXPECT_FALSE(IO_KeyDown(66));
    }
    EXPECT_EQ(played, recorded);
    Stop();
    EXPECT_EQ(fs::file_size(file), static_cast<uintmax_t>(kInputFrameSize) * kSteps) << "playback writes nothing";
}

}  // namespace
