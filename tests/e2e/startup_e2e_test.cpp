// The runner started as a user starts it: a fixture folder packed into a game
// data file, `zivuzo -game F -debugoutput LOG -headless`, the log compared with
// a golden text; damaged files end with a clear message and no crash.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/packed_fixture.h"
#include "gamepack/source_folder.h"
#include "support/child_process.h"

namespace startup_e2e_test {

namespace {

namespace fs = std::filesystem;

struct RunResult {
    bool exited = false;   // ended by exit (not by a signal or the time limit)
    int status = -1;
    std::string log;
};

using test_support::ReadTextFile;

void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

uint32_t Get32(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 |
           static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// File offset of a chunk's header (0 when absent).
size_t FindChunk(const std::vector<uint8_t>& b, const char* tag) {
    for (size_t pos = 8; pos + 8 <= b.size(); pos += 8 + Get32(b, pos + 4))
        if (std::equal(tag, tag + 4, b.begin() + static_cast<std::ptrdiff_t>(pos))) return pos;
    return 0;
}

class StartupE2eTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = e2e_fixture::FreshFolder("zivuzo_e2e_");
        std::string error;
        game = dir / "startup.ios";
        ASSERT_TRUE(e2e_fixture::Pack("startup", game, error)) << error;
        std::ifstream in(game, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs zivuzo headless on `file`; a run that outlives the limit is killed
    // and counts as not exited.
    RunResult Run(const fs::path& file) {
        fs::path log = dir / "log.txt";
        fs::remove(log);
        std::vector<std::string> args = {ZIVUZO_EXECUTABLE, "-game", file.string(), "-debugoutput", log.string(),
                                         "-headless"};
        const test_support::ProgramEnd end = test_support::WaitForProgram(test_support::SpawnProgram(args));
        RunResult r;
        r.exited = end.exited;
        r.status = end.status;
        if (!end.exited) return r;
        r.log = ReadTextFile(log);
        return r;
    }

    // Paths vary from run to run: each becomes <DIR>.
    std::string Normalise(std::string text) const {
        const std::string d = dir.string();
        for (size_t at = text.find(d); at != std::string::npos; at = text.find(d, at)) text.replace(at, d.size(), "<DIR>");
        // The memory figures change with every allocation change, the pads'
        // value arrays with every run: mask them.
        for (const char* key : {"Total memory used = ", "MemoryManager allocated: ", "axis values (last) at "}) {
            const std::string k = key;
            for (size_t at = text.find(k); at != std::string::npos; at = text.find(k, at + k.size())) {
                size_t end = text.find_first_of(" \n", at + k.size());
                if (end == std::string::npos) end = text.size();
                text.replace(at + k.size(), end - at - k.size(), "<N>");
            }
        }
        // zivuzo carries the real game's compiled code, which names built-ins
        // and globals this fixture lacks: those link lines change with every
        // game script, so they are left out of the comparison.
        std::string kept;
        std::istringstream lines(text);
        std::string line;
        bool skipNextUnable = false;
        while (std::getline(lines, line)) {
            if (line == "Error on load") { skipNextUnable = true; continue; }
            if (skipNextUnable && line.rfind("Unable to find function ", 0) == 0) { skipNextUnable = false; continue; }
            if (skipNextUnable) kept += "Error on load\n";
            skipNextUnable = false;
            if (line.rfind("The compiled game counts ", 0) == 0) continue;
            kept += line + "\n";
        }
        if (skipNextUnable) kept += "Error on load\n";
        if (!text.empty() && text.back() != '\n' && !kept.empty()) kept.pop_back();
        return kept;
    }

    fs::path dir, game;
    std::vector<uint8_t> bytes;
};

TEST_F(StartupE2eTest, StartUpLogMatchesTheGoldenText) {
    RunResult r = Run(game);
    ASSERT_TRUE(r.exited);
    EXPECT_EQ(r.status, 0);
    std::string golden = ReadTextFile(fs::path(ZIVUZO_E2E_SOURCE) / "golden" / "startup_log.txt");
    EXPECT_EQ(Normalise(r.log), golden);
}

TEST_F(StartupE2eTest, DamagedFilesEndWithAReasonAndNoCrash) {
    size_t vari = FindChunk(bytes, "VARI");
    size_t optn = FindChunk(bytes, "OPTN");
    ASSERT_NE(vari, 0u);
    ASSERT_NE(optn, 0u);
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        const char* reason;
    };
    std::vector<Case> cases;
    cases.push_back({"truncated", std::vector<uint8_t>(bytes.begin(), bytes.end() - 10), "the size field says"});
    cases.push_back({"wrong size", bytes, "the size field says"});
    Put32(cases.back().file, 4, Get32(bytes, 4) + 4);
    cases.push_back({"unknown tag", bytes, "unknown chunk ZZZZ"});
    std::copy_n("ZZZZ", 4, cases.back().file.begin() + static_cast<std::ptrdiff_t>(optn));
    // The first variable's first reference (new form: counts, then name,
    // kind, slot, count, first) pointed far outside the code.
    cases.push_back({"bad reference chain", bytes, "lies outside the code"});
    Put32(cases.back().file, vari + 8 + 12 + 16, 0xFFFFFF00u);
    for (const Case& c : cases) {
        fs::path file = dir / "damaged.ios";
        WriteBytes(file, c.file);
        RunResult r = Run(file);
        ASSERT_TRUE(r.exited) << c.name;
        EXPECT_EQ(r.status, 1) << c.name;
        EXPECT_NE(r.log.find("Failed to load the game"), std::string::npos) << c.name << "\n" << r.log;
        EXPECT_NE(r.log.find(c.reason), std::string::npos) << c.name << "\n" << r.log;
    }
}

// A window that cannot open ends the run with status 1 and says why on
// standard error, as a load failure does: a width past what the window
// system takes, a GL version below the one the runner asks for (Mesa told to
// offer 1.5), and graphics whose shaders cannot be built (Mesa told to offer
// only an older shading language than the runner's shaders are written in).
TEST_F(StartupE2eTest, AWindowThatCannotOpenSaysWhyOnStandardError) {
    const struct {
        const char* name;
        int width;
        std::vector<std::string> env;
        std::vector<const char*> said;
    } cases[] = {
        {"window too large", 16385, {}, {"Window is too large", "Could not create the window"}},
        {"no GL context", 640, {"MESA_GL_VERSION_OVERRIDE=1.5"}, {"SDL GL context: ", "Could not create the window"}},
        {"graphics that cannot start",
         640,
         {"MESA_GL_VERSION_OVERRIDE=2.1", "MESA_GLSL_VERSION_OVERRIDE=110"},
         {"OpenGL: the built-in shaders could not be built", "Graphics could not be started"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path source = dir / "source";
        fs::remove_all(source);
        fs::copy(fs::path(ZIVUZO_E2E_SOURCE) / "fixtures" / "startup", source);
        std::string general = ReadTextFile(source / "general.json");
        const size_t at = general.find("\"width\": 640");
        ASSERT_NE(at, std::string::npos);
        general.replace(at, 12, "\"width\": " + std::to_string(c.width));
        std::ofstream(source / "general.json", std::ios::trunc) << general;
        const fs::path file = dir / "window.ios";
        std::string error;
        ASSERT_TRUE(gamepack::PackFolder(source.string(), file.string(), error)) << error;
        std::vector<std::string> env = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy",
                                        "XDG_DATA_HOME=" + (dir / "data").string()};
        env.insert(env.end(), c.env.begin(), c.env.end());
        const test_support::ProgramEnd end = test_support::WaitForProgram(test_support::SpawnProgram(
            {ZIVUZO_EXECUTABLE, "-game", file.string()}, (dir / "out.txt").string(), (dir / "err.txt").string(), env));
        const std::string err = ReadTextFile(dir / "err.txt");
        ASSERT_TRUE(end.exited);
        EXPECT_EQ(end.status, 1) << err;
        for (const char* text : c.said) EXPECT_NE(err.find(text), std::string::npos) << text << "\n" << err;
    }
}

// Scattered byte changes anywhere in the file: the run may load or refuse the
// file, but it always ends by itself with status 0 or 1.
TEST_F(StartupE2eTest, RandomCorruptionNeverCrashes) {
    uint32_t seed = 12345;
    for (int round = 0; round < 8; ++round) {
        std::vector<uint8_t> file = bytes;
        for (int k = 0; k < 6; ++k) {
            seed = seed * 1103515245u + 12345u;
            size_t at = 8 + (seed >> 8) % (file.size() - 8);
            file[at] ^= static_cast<uint8_t>(1u + (seed & 0x7F));
        }
        fs::path path = dir / "random.ios";
        WriteBytes(path, file);
        RunResult r = Run(path);
        ASSERT_TRUE(r.exited) << "round " << round;
        EXPECT_TRUE(r.status == 0 || r.status == 1) << "round " << round << " status " << r.status;
    }
}

}  // namespace

}  // namespace startup_e2e_test
