// The save folder and the game folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/save_folder.h"

namespace {

namespace fs = std::filesystem;

// Sets or clears an environment variable for one test and puts it back.
class EnvironmentValue {
public:
    // A null value removes the variable, while "" sets it to an empty text; the cases below need
    // both.
    EnvironmentValue(const char* name, const char* value) : m_name(name) {
        const char* old = std::getenv(name);
        m_had = old != nullptr;
        // Copied, as the text getenv points to may change with the setenv below.
        if (m_had) m_old = old;
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }
    // A variable that did not exist before is removed again, not left empty.
    ~EnvironmentValue() {
        if (m_had) ::setenv(m_name.c_str(), m_old.c_str(), 1);
        else ::unsetenv(m_name.c_str());
    }

private:
    std::string m_name, m_old;
    bool m_had = false;
};

}  // namespace

TEST(SaveFolder, FollowsXdgHomeAndTheOverride) {
    // The process id keeps test programs that run at the same time out of each other's folders.
    const fs::path root = fs::temp_directory_path() / ("zivuzo_savefolder_" + std::to_string(::getpid()));
    fs::remove_all(root);
    // The cases keep pointers into these strings, so they must outlive the table.
    const std::string xdg = (root / "xdg").string(), home = (root / "home").string(), over = (root / "over").string();
    struct Case {
        const char* xdg;
        const char* home;
        const char* over;
        const char* game;
        std::string folder;
    };
    // An empty XDG_DATA_HOME counts as unset. Both kinds of slash in a name become '_', so "a/b\c"
    // gives a_b_c, and a name of ".." or "" is replaced. The override is the whole folder, with no
    // game name added.
    const Case cases[] = {
        {xdg.c_str(), home.c_str(), nullptr, "Space Game", xdg + "/Space Game/"},
        {nullptr, home.c_str(), nullptr, "Space Game", home + "/.local/share/Space Game/"},
        {"", home.c_str(), nullptr, "a/b\\c", home + "/.local/share/a_b_c/"},
        {xdg.c_str(), home.c_str(), nullptr, "..", xdg + "/zivuzo/"},
        {xdg.c_str(), home.c_str(), nullptr, "", xdg + "/zivuzo/"},
        {xdg.c_str(), home.c_str(), over.c_str(), "Space Game", over + "/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        // These live for one pass of the loop, so each case starts from the real environment.
        EnvironmentValue x("XDG_DATA_HOME", c.xdg), h("HOME", c.home), o("ZIVUZO_SAVE_FOLDER", c.over);
        EXPECT_EQ(Platform_SaveFolderFor(c.game), c.folder);
        EXPECT_TRUE(fs::is_directory(c.folder));  // made when asked for
    }
    fs::remove_all(root);
}

TEST(SaveFolder, GameFolderIsTheFolderOfTheGameFile) {
    struct Case {
        const char* path;
        const char* folder;
    };
    // The path is cut at its last slash or backslash and a '/' is added. A bare file name gives
    // the current folder, but an empty or null path gives "/".
    const Case cases[] = {
        {"/opt/game/game.ios", "/opt/game/"},
        {"rel/dir/game.ios", "rel/dir/"},
        {"C:\\games\\game.ios", "C:\\games/"},
        {"game.ios", "./"},
        {"", "/"},
        {nullptr, "/"},
    };
    for (const Case& c : cases) EXPECT_EQ(Platform_GameFolderFor(c.path), c.folder) << (c.path ? c.path : "null");
}
