// The application-surface probe (tests/e2e/app_surface_game) run as a user
// runs the runner, in an X window of its own Xvfb server (bare, and with a
// window manager), once with the room drawn straight into the window and
// once with the surface copied (ZIVUZO_APP_SURFACE_COPY=1): every case's
// reads and the window after every frame (the runner's frame hashes) are the
// same both ways, the window stands in and hands over where the case says,
// and the screen reads come out right side up.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "gamepack/source_folder.h"
#include "graphics_gl/app_surface_cases.h"
#include "support/child_process.h"
#include "support/xvfb_server.h"
#include "support/xvfb_server.h"

namespace app_surface_program_test {

namespace {

namespace fs = std::filesystem;

constexpr int kFrames = 3;  // frames each case plays (as the probe)

bool Have(const char* program) {
    return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

struct ProbeRun {
    bool exited = false;
    int status = -1;
    std::vector<std::string> reads, frames;  // the probe's "read" and "frame" lines
    std::vector<std::string> windows;        // the frame hashes of the probe's room ("N ROOM HASH" less N)
    std::string err;
};

class AppSurfaceProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!Have("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
        dir = fs::temp_directory_path() / ("zivuzo_app_surface_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        game = dir / "app_surface.ios";
        std::string error;
        ASSERT_TRUE(gamepack::PackFolder(ZIVUZO_APP_SURFACE_FIXTURE, game.string(), error)) << error;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // The probe under its own Xvfb (with openbox first when `manager`), the
    // room drawn into the window or the surface copied.
    ProbeRun Play(bool copy, bool manager) {
        const std::string name = std::string(copy ? "copy" : "window") + (manager ? "_wm" : "");
        const fs::path reads = dir / (name + ".reads"), hashes = dir / (name + ".hashes"), err = dir / (name + ".err");
        // The run as a script of its own, started by xvfb-run.
        const fs::path script = dir / (name + ".sh");
        std::string probe = std::string("'" ZIVUZO_APP_SURFACE_GAME "' '") + reads.string() + "' -game '" +
                            game.string() + "'\n";
        if (manager) probe = test_support::OpenboxFirst() + "\n" + probe + "s=$?\nkill $! 2>/dev/null\nexit $s\n";
        std::ofstream(script) << probe;
        const test_support::ProgramEnd end = test_support::WaitForProgram(
            test_support::SpawnProgram({"/bin/sh", "-c", "exec xvfb-run -n " + test_support::XvfbServerNumber() +
                                                          " -s '-screen 0 1280x720x24 -noreset' sh '" + script.string() + "'"},
                                       "/dev/null", err.string(),
                                       {"SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy",
                                        std::string("ZIVUZO_APP_SURFACE_COPY=") + (copy ? "1" : "0"),
                                        "ZIVUZO_FRAME_HASHES=" + hashes.string(),
                                        "XDG_DATA_HOME=" + (dir / "data").string()}),
            std::chrono::seconds(120));
        ProbeRun r;
        r.exited = end.exited;
        r.status = end.status;
        r.err = test_support::ReadTextFile(err);
        for (const std::string& line : Lines(test_support::ReadTextFile(reads)))
            (line.rfind("read ", 0) == 0 ? r.reads : r.frames).push_back(line);
        for (const std::string& line : Lines(test_support::ReadTextFile(hashes))) {
            const size_t room = line.find(' ');
            if (room != std::string::npos && line.compare(room, 3, " 0 ") == 0) r.windows.push_back(line.substr(room + 1));
        }
        return r;
    }

    fs::path dir, game;
};

// A probe line's words.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

TEST_F(AppSurfaceProgramTest, EveryCaseReadsAndShowsTheSameWithTheWindowStandingInOrNot) {
    if (IsSkipped()) return;
    const std::vector<app_surface_cases::Case> cases = app_surface_cases::Cases();
    const bool haveManager = Have("openbox");
    for (bool manager : {false, true}) {
        if (manager && !haveManager) continue;
        SCOPED_TRACE(manager ? "under openbox" : "bare X server");
        const ProbeRun copied = Play(true, manager);
        const ProbeRun direct = Play(false, manager);
        for (const ProbeRun* r : {&copied, &direct}) {
            ASSERT_TRUE(r->exited) << r->err;
            EXPECT_EQ(r->status, 0) << r->err;
            ASSERT_EQ(r->frames.size(), cases.size() * kFrames) << r->err;
            ASSERT_GE(r->windows.size(), cases.size() * kFrames) << r->err;
        }
        // Case by case, frame by frame: whether the window stood in (each
        // frame where the case says so, before its window counts as a match)
        // and handed over, the window after the frame, and the reads.
        size_t read = 0;
        for (size_t c = 0; c < cases.size(); ++c) {
            SCOPED_TRACE(cases[c].name);
            bool handed = false;
            for (int f = 0; f < kFrames; ++f) {
                const size_t at = c * kFrames + static_cast<size_t>(f);
                const std::vector<std::string> cf = Words(copied.frames[at]), df = Words(direct.frames[at]);
                ASSERT_EQ(cf.size(), 5u);
                ASSERT_EQ(df.size(), 5u);
                EXPECT_EQ(cf[3], "0") << "the window stood in with the surface copied";
                handed = handed || df[4] != "0";
                const bool stood = df[3] == "1";
                EXPECT_EQ(stood, cases[c].standsIn) << "whether the window stood in, frame " << f;
                if (stood == cases[c].standsIn) {
                    EXPECT_EQ(direct.windows[at], copied.windows[at]) << "window after frame " << f;
                }
            }
            EXPECT_EQ(handed, cases[c].handsOver);
            const std::string prefix = "read " + std::to_string(c) + " ";
            for (; read < copied.reads.size() && copied.reads[read].rfind(prefix, 0) == 0; ++read) {
                ASSERT_LT(read, direct.reads.size());
                EXPECT_EQ(direct.reads[read], copied.reads[read]);
            }
        }
        EXPECT_EQ(read, copied.reads.size());
        EXPECT_EQ(direct.reads.size(), copied.reads.size());
        EXPECT_EQ(direct.windows, copied.windows);
        // The first case's reads, each frame: the screen and the other surface
        // right side up, the pixel on the bar red.
        for (const ProbeRun* r : {&copied, &direct}) {
            int seen = 0;
            for (const std::string& line : r->reads) {
                const std::vector<std::string> w = Words(line);
                if (w.size() != 7 || w[1] != "0" || w[4] == "0") continue;
                const int k = std::stoi(w[3]);
                if (k > 2) continue;
                EXPECT_EQ(w[6], k == 1 ? "red" : "up") << line;
                ++seen;
            }
            EXPECT_EQ(seen, 3 * kFrames);
        }
    }
}

}  // namespace

}  // namespace app_surface_program_test
