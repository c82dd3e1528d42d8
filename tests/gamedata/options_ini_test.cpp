// The "options.ini" beside the game file is read at start-up into the "Mac"
// options; without it the options keep their values.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "gamedata/command_line.h"
#include "gamedata/game_load.h"
#include "runner/app/prepare_sequence.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps line ends, the byte order mark and zero bytes exactly as given, and truncation
// replaces any earlier content.
void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

TEST(OptionsIniTest, FileBesideTheGameIsReadAtStart) {
    // In the first file the byte order mark is skipped, the name under [Other] is ignored, and the
    // quotes and trailing comment are dropped from "Zed". Section names are case-sensitive: [mac]
    // is not [Mac], so its 9 is not read and the major stays 0. An empty file and a missing one
    // give the same defaults.
    const struct {
        const char* ini;   // null: no options file
        const char* displayName;
        int32_t major;
        int32_t portrait;
        bool debug;
    } cases[] = {
        {"\xEF\xBB\xBF; options\r\n[Other]\r\nDisplayName=no\r\n[Mac]\r\nDisplayName=\"Zed\" ; shown\r\n"
         "MajorVersion=3\r\nOrientPortrait=False\r\nDebug=1\r\n",
         "Zed", 3, 0, true},
        {"[mac]\nMajorVersion=9\n", "", 0, 1, false},
        {"", "", 0, 1, false},
        {nullptr, "", 0, 1, false},
    };
    // The process id keeps test runs that go on at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("zivuzo_options_" + std::to_string(::getpid()));
    Runner_InstallModules();
    const RunnerSettings savedSettings = g_RunnerSettings;
    for (const auto& c : cases) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The length has to be given. Without it the string would end at the first zero byte and
        // hold only the four letters.
        WriteText(dir / "game.ios", std::string("FORM\0\0\0\0", 8));
        if (c.ini != nullptr) WriteText(dir / "options.ini", c.ini);
        // Each case starts from defaults; otherwise "Zed" and 3 from the first case would still be
        // there in the next.
        g_RunnerOptionsFile = RunnerOptionsFile{};
        g_RunnerSettings.debugMode = false;
        g_RunnerSettings.gamePath = (dir / "game.ios").string();
        EXPECT_TRUE(RunnerLoadGame());
        EXPECT_EQ(g_RunnerOptionsFile.displayName, c.displayName) << c.ini;
        EXPECT_EQ(g_RunnerOptionsFile.majorVersion, c.major);
        // Portrait is allowed (1) unless the file says False, so only the first case gives 0.
        EXPECT_EQ(g_RunnerOptionsFile.orientation[2], c.portrait);
        EXPECT_EQ(g_RunnerSettings.debugMode, c.debug);
        Runner_FreeLoadedData();
    }
    g_RunnerSettings = savedSettings;
    g_RunnerOptionsFile = RunnerOptionsFile{};
    fs::remove_all(dir);
}

}  // namespace
