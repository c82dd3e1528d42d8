// File names, the save area and the game folder, and '#' line breaks.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/file_names.h"
#include "base/memory_manager.h"
#include "base/text_lines.h"

namespace file_names_test {

namespace {

namespace fs = std::filesystem;

// Takes a memory-manager text and frees it.
std::string Take(char* text) {
    // A null text turns into "<null>", so a test can tell it from an empty one.
    std::string s = text ? text : "<null>";
    MemFree(text);
    return s;
}

void WriteFile(const fs::path& path, const std::string& content) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

// Sets up a save folder and a game folder for each test, registered here without a trailing slash.
// Files placed directly in m_root lie outside both areas.
class FileAreas : public ::testing::Test {
protected:
    void SetUp() override {
        m_root = fs::temp_directory_path() / ("zivuzo_files_" + std::to_string(::getpid()));
        fs::remove_all(m_root);
        m_save = m_root / "save";
        m_bundle = m_root / "bundle";
        fs::create_directories(m_save);
        fs::create_directories(m_bundle);
        File_SetSaveArea(m_save.c_str());
        File_SetBundleArea(m_bundle.c_str());
    }
    void TearDown() override {
        // The areas are global settings, so they are unset before their folders go and do not
        // carry over into other tests.
        File_SetSaveArea(nullptr);
        File_SetBundleArea(nullptr);
        fs::remove_all(m_root);
    }
    fs::path m_root, m_save, m_bundle;
};

}  // namespace

// The path and the file name split at the last separator of either kind, which belongs to neither:
// "a/b/c.txt" gives "a/b" and "c.txt". The extension runs from the last dot of the whole text and
// includes the dot, so "x.tar.gz" gives ".gz". A part that is absent comes back as an empty text,
// not as null.
TEST(FileNames, SplitsNames) {
    struct Case {
        const char* name;
        const char* path;
        const char* file;
        const char* extension;
    };
    const Case cases[] = {
        {"a/b/c.txt", "a/b", "c.txt", ".txt"},
        {"/c.txt", "", "c.txt", ".txt"},
        {"c.txt", "", "c.txt", ".txt"},
        {"a\\b.png", "a", "b.png", ".png"},
        {"a.b/c", "a.b", "c", ".b/c"},  // the dot search ignores separators
        {"noext", "", "noext", ""},
        {"dir/", "dir", "", ""},
        {"x.tar.gz", "", "x.tar.gz", ".gz"},
        {"\xC3\xA9t\xC3\xA9/\xE2\x82\xAC.txt", "\xC3\xA9t\xC3\xA9", "\xE2\x82\xAC.txt", ".txt"},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Take(File_GetPath(c.name)), c.path);
        EXPECT_EQ(Take(File_GetName(c.name)), c.file);
        EXPECT_EQ(Take(File_GetExtension(c.name)), c.extension);
        // No drive is split off: the whole name comes back unchanged.
        EXPECT_EQ(Take(File_GetDrive(c.name)), c.name);
    }
    EXPECT_EQ(File_GetTempDirectory(), nullptr);
}

// An index outside the text answers false, as with -1 or with 2 in "ab", where the terminator
// stands. Stripping leaves a lone "/" as it is, so the root never turns into an empty name.
TEST(FileNames, SeparatorHelpers) {
    struct Case {
        const char* text;
        int32_t index;
        bool separator;
        const char* stripped;
    };
    const Case cases[] = {
        {"/a/", 0, false, "/a"},  // position 0 never counts
        {"a/b", 1, true, "a/b"},  {"a\\", 1, true, "a"},   {"ab", 2, false, "ab"},
        {"/", 0, false, "/"},     {"", 0, false, ""},      {"a/", -1, false, "a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(File_IsSeparatorAt(c.text, c.index), c.separator);
        // Stripping edits the text in place, which a string literal does not allow, so it works on
        // a copy.
        std::string copy = c.text;
        EXPECT_STREQ(File_StripTrailingSeparator(copy.data()), c.stripped);
    }
}

// A backslash before '#' keeps the '#' and is itself dropped. With two backslashes and a '#', the
// first is copied and the second is used up by the '#', leaving a backslash and '#', 2 characters.
// The result counts characters, not bytes: "\xC3\xA9#" is three bytes long but counts as 2.
TEST(FileNames, ConvertsHashNewlines) {
    struct Case {
        const char* text;
        bool newFormat;
        const char* result;
        int32_t characters;
    };
    const Case cases[] = {
        {"a#b", false, "a\rb", 3},
        {"a\\#b", false, "a#b", 3},
        {"#x", false, "\rx", 2},
        {"##", false, "\r\r", 2},
        {"\\\\#", false, "\\#", 2},
        {"\xC3\xA9#", false, "\xC3\xA9\r", 2},
        {"a\xE2\x82", false, "a\xE2\x82", 2},  // a character cut short is copied as it is
        {"a#b", true, "a#b", 3},
        {"", false, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A nonzero g_NewFormat switches the conversion off, but the characters are still counted.
        g_NewFormat = c.newFormat ? 1 : 0;
        std::string copy = c.text;
        EXPECT_EQ(Text_ConvertHashNewlines(copy.data()), c.characters);
        EXPECT_STREQ(copy.c_str(), c.result);
    }
    // The flag is global, so it is put back to 0 for the tests that run after this one.
    g_NewFormat = 0;
    EXPECT_EQ(Text_ConvertHashNewlines(nullptr), 0);
}

TEST_F(FileAreas, CreatesFolderChains) {
    std::string deep = (m_root / "abc/def/ghi/").string();
    EXPECT_TRUE(File_CreateDirectory(deep.data()));
    // The comparison is on C strings because the std::string still has its old length after the
    // slash is cut off through data().
    EXPECT_STREQ(deep.c_str(), (m_root / "abc/def/ghi").c_str());  // the trailing slash is removed in place
    EXPECT_TRUE(fs::is_directory(m_root / "abc/def/ghi"));
    EXPECT_TRUE(File_CreateDirectory(deep.data()));  // existing: true

    // Writable arrays are used, not literals, because the function may edit its argument.
    char empty[] = "";
    EXPECT_FALSE(File_CreateDirectory(empty));
    EXPECT_FALSE(File_CreateDirectory(nullptr));
    char root[] = "/";
    EXPECT_TRUE(File_CreateDirectory(root));

    // A two-byte parent counts as a root and is not made, so its child fails.
    fs::path saved = fs::current_path();
    // The relative name is tried from inside m_root, so a folder made by mistake would be cleared
    // away with it.
    fs::current_path(m_root);
    char shortParent[] = "xy/z";
    EXPECT_FALSE(File_CreateDirectory(shortParent));
    EXPECT_FALSE(fs::exists(m_root / "xy"));
    // The working folder must be restored before TearDown removes m_root, or the process would be
    // left standing in a deleted folder. The checks above are EXPECT, which lets the test reach
    // this line even when they fail.
    fs::current_path(saved);
}

TEST_F(FileAreas, ExistsAndReadLookInSaveThenBundle) {
    // The same name holds different content in each area, so the text read shows which area was
    // asked first.
    WriteFile(m_save / "both.txt", "save");
    WriteFile(m_bundle / "both.txt", "bundle");
    WriteFile(m_bundle / "data/only.txt", "bundled");
    WriteFile(m_root / "outside.txt", "secret");
    struct Case {
        std::string name;
        bool exists;
        const char* content;  // null: no read
    };
    const Case cases[] = {
        {"both.txt", true, "save"},
        {"data/only.txt", true, "bundled"},
        {"data\\only.txt", true, "bundled"},  // backslashes are separators
        {(m_save / "both.txt").string(), true, "save"},  // absolute inside the area
        {"missing.txt", false, nullptr},
        {"../outside.txt", false, nullptr},
        {"data/../../outside.txt", false, nullptr},
        {(m_root / "outside.txt").string(), false, nullptr},
        {"", false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(File_Exists(c.name.c_str()), c.exists);
        int32_t length = -1;
        char* data = File_ReadWhole(c.name.c_str(), &length);
        if (c.content) {
            // ASSERT ends the test here, since the next lines would read through a null pointer.
            ASSERT_NE(data, nullptr);
            EXPECT_EQ(std::string(data, static_cast<size_t>(length)), c.content);
            // The buffer holds one byte more than the reported length, a terminator, so the
            // content can also be used as a C string.
            EXPECT_EQ(data[length], '\0');
        } else {
            EXPECT_EQ(data, nullptr);
        }
        MemFree(data);
    }
    EXPECT_FALSE(File_Exists(nullptr));
}

TEST_F(FileAreas, DeleteRemovesOnlyFilesInTheSaveArea) {
    WriteFile(m_save / "game.sav", "x");
    WriteFile(m_save / "slots/one.sav", "x");
    WriteFile(m_bundle / "bundled.txt", "x");
    WriteFile(m_root / "outside.txt", "x");
    fs::create_directories(m_save / "folder/inner");
    struct Case {
        std::string name;
        bool removed;
        fs::path kept;  // what must still exist afterwards (empty: nothing)
    };
    // The order of the rows matters: "game.sav" is removed by the first row, and the same name
    // must answer false once it is gone. Rows that expect false name a path to keep wherever
    // something exists that a wrong delete could take away.
    const Case cases[] = {
        {"game.sav", true, {}},
        {"slots\\one.sav", true, {}},
        {"game.sav", false, {}},                                     // already gone
        {"../outside.txt", false, m_root / "outside.txt"},
        {(m_root / "outside.txt").string(), false, m_root / "outside.txt"},
        {(m_save / "folder").string(), false, m_save / "folder"},    // absolute, even inside
        {"folder", false, m_save / "folder/inner"},                  // folders are never removed
        {"bundled.txt", false, m_bundle / "bundled.txt"},            // the game folder is read-only
        {"", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(File_Delete(c.name.c_str()), c.removed);
        if (!c.kept.empty()) {
            EXPECT_TRUE(fs::exists(c.kept));
        }
    }
    // Looks at the disk as well, so a delete that merely answered true would not pass.
    EXPECT_FALSE(fs::exists(m_save / "game.sav"));
    EXPECT_FALSE(File_Delete(nullptr));
}

TEST_F(FileAreas, TempNamesAndEnvironment) {
    std::string name = Take(File_MakeTempName(".tmp"));
    // The expected start is a backslash and the letter a. Searching backwards from position 0 can
    // match only at the very beginning, so a result of 0 means the name starts that way.
    EXPECT_EQ(name.rfind("\\a", 0), 0u) << name;
    EXPECT_EQ(name.substr(name.size() - 4), ".tmp");
    // Only a name is made: neither area holds a file called that afterwards.
    EXPECT_FALSE(File_Exists(name.c_str()));

    ::setenv("ZIVUZO_TEST_VARIABLE", "value 1", 1);
    // The value arrives as a memory-manager text that the caller owns, so Take frees it.
    EXPECT_EQ(Take(Platform_GetEnv("ZIVUZO_TEST_VARIABLE")), "value 1");
    ::unsetenv("ZIVUZO_TEST_VARIABLE");
    // An unset variable gives null, not an empty text.
    EXPECT_EQ(Platform_GetEnv("ZIVUZO_TEST_VARIABLE"), nullptr);
    EXPECT_EQ(Platform_GetEnv(nullptr), nullptr);
}

}  // namespace file_names_test
