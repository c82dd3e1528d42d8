// The program on game data files an attacker or a careless tool wrote: a
// room order naming rooms the file does not hold is kept and reported only
// when the game goes there, and a failed load says why on standard error even
// when headless. The program is the runner with the trace fixture's game
// (trace_game/), which plays the fixture to its end by itself.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/packed_fixture.h"
#include "gamedata/game_file.h"
#include "gamedata/general_info.h"
#include "support/child_process.h"

namespace {

namespace fs = std::filesystem;

struct RunResult {
    bool exited = false;  // ended by exit, not by a signal or the time limit
    int status = -1;
    std::string out, err;
};

using test_support::ReadTextFile;

class HostileLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = e2e_fixture::FreshFolder("zivuzo_hostile_");
        fs::path game = dir / "rooms.ios";
        std::string error;
        ASSERT_TRUE(e2e_fixture::Pack("trace", game, error)) << error;
        std::ifstream in(game, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs zivuzo headless on the bytes.
    RunResult Run(const std::vector<uint8_t>& file) {
        fs::path game = dir / "hostile.ios";
        std::ofstream(game, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
        return RunGame(game);
    }

    // Runs the program headless on the game path; standard output and
    // standard error are kept. A run that outlives the limit is killed and
    // counts as not exited.
    RunResult RunGame(const fs::path& game) {
        fs::path out = dir / "out.txt", err = dir / "err.txt", trace = dir / "trace.txt";
        const test_support::ProgramEnd end = test_support::WaitForProgram(test_support::SpawnProgram(
            {ZIVUZO_TRACE_GAME, trace.string(), "-game", game.string(), "-headless"}, out.string(), err.string()));
        RunResult r;
        r.exited = end.exited;
        r.status = end.status;
        if (!end.exited) return r;
        r.out = ReadTextFile(out);
        r.err = ReadTextFile(err);
        return r;
    }

    // File offset of the general information chunk's room order count.
    size_t RoomOrderAt() const {
        for (size_t pos = 8; pos + 8 <= bytes.size(); pos += 8 + ReadLE32(bytes.data() + pos + 4)) {
            if (std::equal(bytes.begin() + static_cast<std::ptrdiff_t>(pos),
                           bytes.begin() + static_cast<std::ptrdiff_t>(pos) + 4, "GEN8")) {
                return pos + 8 + GeneralInfo_RoomOrderOffset(bytes[pos + 8 + 1]);
            }
        }
        return 0;
    }

    static void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
    }

    fs::path dir;
    std::vector<uint8_t> bytes;
};

// The fixture holds two rooms (0 and 1) and the order 0, 1. An entry naming
// any other room is kept: the file loads, and the game reports the room only
// when it goes there (here: when it is the first room), however large the
// number. Nothing is grown from it, nothing hangs or crashes.
TEST_F(HostileLoadTest, ARoomOrderNamingNoRoomIsReportedWhenTheGameGoesThere) {
    const size_t order = RoomOrderAt();
    ASSERT_NE(order, 0u);
    ASSERT_EQ(ReadLE32(bytes.data() + order), 2u);
    const struct {
        int entry;
        uint32_t room;
    } cases[] = {{0, 0x7FFFFFFFu}, {0, 0x7FFFFFFEu}, {0, 0x10000000u}, {0, 2u}, {1, 0xFFFFFFFFu}, {1, 5u}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "entry " << c.entry << " = " << c.room);
        std::vector<uint8_t> file = bytes;
        Put32(file, order + 4 + 4 * static_cast<size_t>(c.entry), c.room);
        RunResult r = Run(file);
        ASSERT_TRUE(r.exited);
        EXPECT_EQ(r.err.find("Failed to load the game"), std::string::npos) << r.err;
        if (c.entry == 0) {
            // The game starts in the missing room: a fatal error, reported on
            // standard error; the run fails.
            EXPECT_EQ(r.status, 1);
            EXPECT_NE(r.err.find("ERROR!!! :: "), std::string::npos) << r.err;
            EXPECT_NE(r.err.find("Unexisting room number: " + std::to_string(static_cast<int32_t>(c.room))),
                      std::string::npos)
                << r.err;
        } else {
            // The game plays to its end; the missing room is never reached.
            EXPECT_EQ(r.status, 0) << r.err;
        }
    }
    // The file as packed still starts.
    RunResult good = Run(bytes);
    ASSERT_TRUE(good.exited);
    EXPECT_EQ(good.status, 0) << good.err;
}

// Headless, without a log file, standard output stays silent; a failed load
// still says why on standard error.
TEST_F(HostileLoadTest, AFailedLoadSaysWhyOnStandardErrorWhenHeadless) {
    std::vector<uint8_t> truncated(bytes.begin(), bytes.end() - 10);
    RunResult r = Run(truncated);
    ASSERT_TRUE(r.exited);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("Failed to load the game"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Reason: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("the size field says"), std::string::npos) << r.err;

    // A game file that is not there at all.
    fs::path missing = dir / "missing.ios";
    RunResult none = RunGame(missing);
    ASSERT_TRUE(none.exited);
    EXPECT_EQ(none.status, 1);
    EXPECT_NE(none.err.find("FAILED to load File " + missing.string()), std::string::npos) << none.err;
}

}  // namespace
