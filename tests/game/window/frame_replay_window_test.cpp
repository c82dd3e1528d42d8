// The frame recorder and frame_replay (the bench's plain GL program) on the
// real game under Xvfb: the runner records three title frames in a row with
// the application surface copied to the window; replayed as recorded, and
// drawn straight into the window with one clear and no copy, the first gives
// the window the pixels the game's own frame gave it at its swap, and the
// replay goes on through all three and round again, the copy left out of
// each.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "xvfb_session.h"

namespace frame_replay_window_test {

namespace fs = std::filesystem;

class FrameReplayWindowTest : public game_window_test::XvfbSession {};

std::string Read(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST_F(FrameReplayWindowTest, RecordedTitleFrameGivesTheGamesPixelsAsRecordedAndStraightIntoTheWindow) {
#ifndef ZIVUZO_FRAME_REPLAY
    GTEST_SKIP() << "frame_replay is built with the benches (ZIVUZO_BENCH)";
#else
    if (IsSkipped()) return;
    const fs::path recording = dir / "title.rec";
    fs::create_directories(dir / "saves");
    const std::string replay = ZIVUZO_FRAME_REPLAY;
    const struct {
        const char* name;
        const char* options;
    } modes[] = {{"as_recorded", ""}, {"same_pixels", " --same-pixels"}};
    // The game records its 400th pass (the title, settled) and the two after
    // it, and is ended once the file is there; then each mode replays the
    // first and compares, and the straight replay runs seven frames.
    std::string script = "ZIVUZO_SAVE_FOLDER='" + (dir / "saves").string() + "' ZIVUZO_GL_RECORD='" +
                         recording.string() +
                         "' ZIVUZO_GL_RECORD_FRAME=400 ZIVUZO_GL_RECORD_FRAMES=3 ZIVUZO_APP_SURFACE_COPY=1 '" ZIVUZO_EXECUTABLE
                         "' -game '" ZIVUZO_GAME_FILE "' & P=$!; "
                         "for i in $(seq 1 900); do [ -f '" + recording.string() +
                         "' ] && break; sleep 0.1; done; kill $P; wait $P; ";
    for (const auto& m : modes)
        script += "'" + replay + "' '" + recording.string() + "' --check" + m.options + " > '" +
                  (dir / m.name).string() + "' 2>&1; echo status $? >> '" + (dir / m.name).string() + "'; ";
    script += "'" + replay + "' '" + recording.string() + "' --same-pixels --frames 7 > '" + (dir / "run").string() +
              "' 2>&1; echo status $? >> '" + (dir / "run").string() + "'; ";
    Launch({"sh", "-c", script});
    test_support::ProgressWait progress = ProgramWait();
    while (!Exited() && progress.Going())
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_TRUE(fs::exists(recording)) << Log();
    for (const auto& m : modes) {
        const std::string out = Read(dir / m.name);
        SCOPED_TRACE(m.name);
        EXPECT_NE(out.find("differing 0 of "), std::string::npos) << out;
        EXPECT_NE(out.find("status 0"), std::string::npos) << out;
    }
    // Straight into the window: the copy was found and left out of every
    // frame, and the replay went round the frames.
    const std::string plan = Read(dir / "same_pixels");
    EXPECT_NE(plan.find("drawn in the window in 3 of 3 frames"), std::string::npos) << plan;
    const std::string run = Read(dir / "run");
    EXPECT_NE(run.find("status 0"), std::string::npos) << run;
#endif
}

}  // namespace frame_replay_window_test
