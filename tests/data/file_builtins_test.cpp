// file_bin_*, files and folders, file search, file names, INI built-ins and
// the rule that no file built-in reaches outside the save and game folders.
#include <gtest/gtest.h>

#include "data/zip_unzip.h"
#include "file_call_test.h"

namespace {

using FileBuiltins = FileCallTest;

// The second argument of file_bin_open is the mode: 0 reads, 1 starts a new file for writing, 2
// opens an existing file for both and keeps its bytes. The blocks build on one another, each
// starting from the bytes the last one left.
TEST_F(FileBuiltins, BinaryFilesWriteReadAndRewrite) {
    // Neither the file nor its bin folder exists yet; opening for writing has to provide both.
    double slot = Num("file_bin_open", {"bin/data.bin", 1.0});
    ASSERT_EQ(slot, 1);
    // Only the low 8 bits are stored: 259 - 256 = 3, which is the third byte found on disk below.
    for (double b : {1.0, 2.0, 259.0}) Call("file_bin_write_byte", {slot, b});
    // A slot opened with mode 1 cannot be read. The result 0 is also a valid byte, so only the
    // error tells the two apart.
    EXPECT_EQ(Num("file_bin_read_byte", {slot}), 0);
    EXPECT_NE(TakeError().find("Error reading byte."), std::string::npos);
    Call("file_bin_close", {slot});
    EXPECT_EQ(Get(m_save / "bin/data.bin"), std::string("\x01\x02\x03", 3));

    slot = Num("file_bin_open", {"bin/data.bin", 0.0});
    EXPECT_EQ(Num("file_bin_size", {slot}), 3);
    for (double b : {1.0, 2.0, 3.0}) EXPECT_EQ(Num("file_bin_read_byte", {slot}), b);
    // The fourth read of a three-byte file gives 0 and the same error as a slot that cannot be
    // read.
    EXPECT_EQ(Num("file_bin_read_byte", {slot}), 0);
    EXPECT_NE(TakeError().find("Error reading byte."), std::string::npos);
    Call("file_bin_write_byte", {slot, 9.0});  // read-only: nothing
    Call("file_bin_seek", {slot, 1.0});
    EXPECT_EQ(Num("file_bin_position", {slot}), 1);
    Call("file_bin_close", {slot});
    // The ignored write of 9 must leave no trace, neither in place of a byte nor at the end.
    EXPECT_EQ(Get(m_save / "bin/data.bin"), std::string("\x01\x02\x03", 3));

    slot = Num("file_bin_open", {"bin/data.bin", 2.0});
    Call("file_bin_seek", {slot, 1.0});
    // Replaces the byte at offset 1 and leaves its neighbours: 1 2 3 becomes 1 7 3.
    Call("file_bin_write_byte", {slot, 7.0});
    Call("file_bin_close", {slot});
    EXPECT_EQ(Get(m_save / "bin/data.bin"), std::string("\x01\x07\x03", 3));

    slot = Num("file_bin_open", {"bin/data.bin", 2.0});
    // Rewriting empties the file and starts again at offset 0, so the three old bytes are gone and
    // only 65, the letter A, remains.
    Call("file_bin_rewrite", {slot});
    Call("file_bin_write_byte", {slot, 65.0});
    Call("file_bin_close", {slot});
    EXPECT_EQ(Get(m_save / "bin/data.bin"), "A");

    // This slot was closed just above, so a second close is an error and not a silent no-op.
    Call("file_bin_close", {slot});
    EXPECT_NE(TakeError().find("Trying to close unopened file."), std::string::npos);
    Call("file_bin_rewrite", {31.0});
    EXPECT_NE(TakeError().find("Trying to rewrite unopened file."), std::string::npos);
    // Slots are numbered from 1, so 0 never names an open file.
    Call("file_bin_size", {0.0});
    EXPECT_NE(TakeError().find("File is not opened."), std::string::npos);
    // All earlier slots are closed, so numbering starts at 1 again. The table holds 31 files, and
    // the same name may fill every slot; the next open gives -1.
    for (int i = 1; i <= 31; ++i) ASSERT_EQ(Num("file_bin_open", {"many.bin", 1.0}), i);
    EXPECT_EQ(Num("file_bin_open", {"many.bin", 1.0}), -1);
    EXPECT_NE(TakeError().find("Cannot open another file (maximum exceeded)."), std::string::npos);
    // Frees the slots, or the open of nothing.bin below would fail for want of a slot and not
    // because the file is missing.
    File_CloseAll();
    FileWriter_WaitAll();  // the closes' writes land on the writer thread
    EXPECT_TRUE(std::filesystem::exists(m_save / "many.bin"));
    EXPECT_EQ(Num("file_bin_open", {"nothing.bin", 0.0}), -1);
    // A missing file is reported in the debug text, unlike the errors above, which come through
    // TakeError.
    EXPECT_NE(DebugText().find("Error opening binary file nothing.bin"), std::string::npos);
}

TEST_F(FileBuiltins, UpdatingAGameFileWritesTheSaveCopyUnderTheNameAsGiven) {
    // The shipped file is in lower case with an underscore, yet the lookup for "Level Map.bin"
    // must find it.
    Put(m_game / "level_map.bin", std::string("\x05\x06", 2));
    double slot = Num("file_bin_open", {"Level Map.bin", 2.0});
    ASSERT_GE(slot, 1);
    EXPECT_EQ(Num("file_bin_size", {slot}), 2);
    // Offset 2 is the end of the two-byte file, so the write that follows appends a third byte.
    Call("file_bin_seek", {slot, 2.0});
    Call("file_bin_write_byte", {slot, 7.0});
    Call("file_bin_close", {slot});
    // The save copy holds the shipped bytes as well as the new one, and keeps the capitals and the
    // space of the name as the caller gave it.
    EXPECT_EQ(Get(m_save / "Level Map.bin"), std::string("\x05\x06\x07", 3));
    EXPECT_FALSE(std::filesystem::exists(m_save / "level_map.bin"));
    slot = Num("file_bin_open", {"Level Map.bin", 0.0});
    EXPECT_EQ(Num("file_bin_size", {slot}), 3);  // the changed copy, not the shipped one
    Call("file_bin_close", {slot});
}

TEST_F(FileBuiltins, FilesAndFolders) {
    Put(m_game / "shipped.txt", "game");
    Put(m_save / "mine.txt", "save");
    EXPECT_EQ(Num("file_exists", {"shipped.txt"}), 1);
    EXPECT_EQ(Num("file_exists", {"mine.txt"}), 1);
    EXPECT_EQ(Num("file_exists", {"none.txt"}), 0);

    // file_copy answers 0 for success and -1 for failure, while file_rename, file_delete and
    // directory_create answer 1 and 0. The missing copies folder is made on the way.
    EXPECT_EQ(Num("file_copy", {"shipped.txt", "copies/one.txt"}), 0);
    EXPECT_EQ(Get(m_save / "copies/one.txt"), "game");
    EXPECT_EQ(Num("file_copy", {"none.txt", "x.txt"}), -1);
    EXPECT_NE(DebugText().find("Unable to open source file none.txt"), std::string::npos);

    // The target folder does not exist beforehand; renaming creates it.
    EXPECT_EQ(Num("file_rename", {"mine.txt", "renamed/mine2.txt"}), 1);
    EXPECT_EQ(Get(m_save / "renamed/mine2.txt"), "save");
    EXPECT_EQ(Num("file_rename", {"shipped.txt", "taken.txt"}), 0);  // the game folder is read-only
    EXPECT_EQ(Num("file_delete", {"shipped.txt"}), 0);
    EXPECT_TRUE(std::filesystem::exists(m_game / "shipped.txt"));
    EXPECT_EQ(Num("file_delete", {"renamed/mine2.txt"}), 1);

    EXPECT_EQ(Num("directory_create", {"a/b/c"}), 1);
    EXPECT_EQ(Num("directory_exists", {"a/b"}), 1);
    std::filesystem::create_directories(m_game / "levels");
    EXPECT_EQ(Num("directory_exists", {"levels"}), 1);
    // The name exists but is a file, so it does not count as a directory.
    EXPECT_EQ(Num("directory_exists", {"shipped.txt"}), 0);
    Put(m_save / "a/b/c/f.txt", "x");
    // Removes the whole tree, including b, c and the file inside.
    Call("directory_destroy", {"a"});
    EXPECT_FALSE(std::filesystem::exists(m_save / "a"));

    // Names that stand for the save folder itself never remove it.
    Put(m_save / "keep.txt", "k");
    // The list covers an empty name, the dot forms, a path that climbs back to the save folder and
    // the folder's full path. If any of them were taken literally, keep.txt would be gone.
    for (const char* name : {"", ".", "a/..", "./", m_save.c_str()}) Call("directory_destroy", {name});
    EXPECT_EQ(Get(m_save / "keep.txt"), "k");
    EXPECT_EQ(Num("file_attributes", {"keep.txt", 0.0}), 0);
}

TEST_F(FileBuiltins, FindListsEachNameOnceSaveAreaFirst) {
    Put(m_save / "b.txt", "");
    Put(m_save / "d.txt", "");
    Put(m_game / "b.txt", "");
    Put(m_game / "a.txt", "");
    Put(m_game / "c.dat", "");
    // The save area's names come first, b then d, and the game folder follows with a. The b.txt in
    // the game folder is skipped because the save area has already given that name.
    EXPECT_EQ(Call("file_find_first", {"*.txt", 0.0}).text(), "b.txt");
    EXPECT_EQ(Call("file_find_next", {}).text(), "d.txt");
    EXPECT_EQ(Call("file_find_next", {}).text(), "a.txt");
    // An empty text marks the end of the search.
    EXPECT_EQ(Call("file_find_next", {}).text(), "");
    Call("file_find_close", {});
    EXPECT_EQ(Call("file_find_next", {}).text(), "");
    // The question mark stands for one character. The next call starts another search without
    // closing this one, which must work too.
    EXPECT_EQ(Call("file_find_first", {"?.dat", 0.0}).text(), "c.dat");
    EXPECT_EQ(Call("file_find_first", {"*.png", 0.0}).text(), "");
}

TEST_F(FileBuiltins, FileNames) {
    struct Case {
        const char* function;
        std::vector<Val> args;
        std::string result;
    };
    // Has to exist before the cases run: a bare name gets the folder where the file is found, so
    // saved.txt gives the save folder and unknown.txt gives nothing.
    Put(m_save / "saved.txt", "");
    // Both slashes separate folders, and the extension starts at the last dot, so "a.b.c" gives
    // ".c". Changing an extension supplies the dot when it is missing. A path without a drive
    // comes back whole from filename_drive.
    const Case cases[] = {
        {"filename_name", {"a/b\\c.txt"}, "c.txt"},
        {"filename_name", {"plain"}, "plain"},
        {"filename_path", {"a/b/c.txt"}, "a/b/"},
        {"filename_path", {"saved.txt"}, m_save.string() + "/"},
        {"filename_path", {"unknown.txt"}, ""},
        {"filename_dir", {"a/b/c.txt"}, "a/b"},
        {"filename_dir", {"saved.txt"}, m_save.string()},
        {"filename_drive", {"a/b"}, "a/b"},
        {"filename_ext", {"a.b.c"}, ".c"},
        {"filename_ext", {"noext"}, ""},
        {"filename_change_ext", {"a.txt", ".png"}, "a.png"},
        {"filename_change_ext", {"a.txt", "png"}, "a.png"},
        {"filename_change_ext", {"a", "png"}, "a.png"},
        {"filename_change_ext", {"a", ".png"}, "a.png"},
        {"filename_name", {Val()}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.function) + " " + c.result);
        EXPECT_EQ(Call(c.function, c.args).text(), c.result);
    }
    Call("filename_path", {Val()});
    EXPECT_NE(TakeError().find("null string passed to filename_path"), std::string::npos);
}

TEST_F(FileBuiltins, IniBuiltinsKeepOneOpenFile) {
    Put(m_game / "settings.ini", "[audio]\nvolume=0.5\n");
    Call("ini_open", {"settings.ini"});
    EXPECT_EQ(Num("ini_read_real", {"audio", "volume", 1.0}), 0.5);
    EXPECT_EQ(Num("ini_read_real", {"audio", "missing", 3.0}), 3);
    // The default is the number 4.0, and it comes back as text without decimals.
    EXPECT_EQ(Call("ini_read_string", {"audio", "missing", 4.0}).text(), "4");
    Call("ini_write_real", {"audio", "music", 2.0});
    // The new key is visible at once, before the close writes the file.
    EXPECT_EQ(Num("ini_key_exists", {"audio", "music"}), 1);
    EXPECT_EQ(Num("ini_section_exists", {"video"}), 0);
    std::string text = Call("ini_close", {}).text();
    // A new key goes in front of the parsed ones, reals are written with six decimals, and values
    // come back quoted with CRLF line ends.
    EXPECT_EQ(text, "[audio]\r\nmusic=\"2.000000\"\r\nvolume=\"0.5\"\r\n");
    EXPECT_EQ(Get(m_save / "settings.ini"), text);
    // The change goes to the save area; the shipped file keeps its own text and line ends.
    EXPECT_EQ(Get(m_game / "settings.ini"), "[audio]\nvolume=0.5\n");

    EXPECT_EQ(Call("ini_close", {}).text(), "");
    Call("ini_write_string", {"a", "b", "c"});
    EXPECT_NE(TakeError().find("Trying to read from undefined INI file"), std::string::npos);
    Call("ini_key_delete", {"a", "b"});
    EXPECT_NE(TakeError().find("Trying to change undefined INI file"), std::string::npos);
    // With no INI open a read falls back to the default the caller gave.
    EXPECT_EQ(Num("ini_read_real", {"a", "b", 6.0}), 6);

    Call("ini_open_from_string", {"[s]\nk=v\n"});
    Call("ini_section_delete", {"s"});
    EXPECT_EQ(Call("ini_close", {}).text(), "");
    // settings.ini from the first half is the only entry in the save folder, so the INI opened
    // from a string has left no file there.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_save), {}), 1);
}

TEST_F(FileBuiltins, NoNameReachesOutside) {
    // The outside folder lies beside the save folder, so one step up with ".." is enough to reach
    // it.
    Put(m_outside / "victim.txt", "untouched");
    Put(m_save / "inside.txt", "inside");
    const std::string outside = m_outside.string();
    // Covers both slashes, a climb through a folder that does not exist, full paths and a full
    // path that starts in the save folder and then leaves it. The save folder's name plus "x" is a
    // sibling that shares its leading text, which a plain prefix comparison would let through.
    const std::string escaping[] = {
        "../outside/victim.txt",
        "..\\outside\\victim.txt",
        "sub/../../outside/victim.txt",
        outside + "/victim.txt",
        outside + "/new.txt",
        m_save.string() + "/../outside/new.txt",
        m_save.string() + "x/new.txt",
        "../outside",
    };
    // Each name goes through every call in the list, as source and as target where a call takes
    // both. Refusals use the call's usual failure result, so a script cannot tell them from a
    // missing file.
    for (const std::string& n : escaping) {
        SCOPED_TRACE(n);
        const char* name = n.c_str();
        EXPECT_EQ(Num("file_text_open_read", {name}), -1);
        EXPECT_EQ(Num("file_text_open_write", {name}), -1);
        EXPECT_EQ(Num("file_text_open_append", {name}), -1);
        EXPECT_EQ(Num("file_bin_open", {name, 0.0}), -1);
        EXPECT_EQ(Num("file_bin_open", {name, 1.0}), -1);
        EXPECT_EQ(Num("file_bin_open", {name, 2.0}), -1);
        EXPECT_EQ(Num("file_exists", {name}), 0);
        EXPECT_EQ(Num("file_delete", {name}), 0);
        EXPECT_EQ(Num("file_rename", {"inside.txt", name}), 0);
        EXPECT_EQ(Num("file_copy", {"inside.txt", name}), -1);
        EXPECT_EQ(Num("file_copy", {name, "stolen.txt"}), -1);
        EXPECT_EQ(Num("directory_exists", {name}), 0);
        EXPECT_EQ(Num("directory_create", {(n + "/dir").c_str()}), 0);
        Call("directory_destroy", {name});
        EXPECT_EQ(Call("file_find_first", {name, 0.0}).text(), "");
        EXPECT_EQ(Num("load_csv", {name}), -1);
        EXPECT_EQ(Num("zip_unzip", {"none.zip", name}), 0);
        // The results of these older calls are not looked at; the folder checks after the loop
        // show whether they wrote anything.
        Call("file_open_write", {name});
        Call("file_write_string", {"x"});
        Call("file_close", {});
        Call("file_open_read", {name});
        Call("file_read_string", {});
        Call("file_close", {});
        Call("ini_open", {name});
        // A refused INI name acts like an empty file: reads give the default, and the write and
        // close after it must not reach the disk.
        EXPECT_EQ(Call("ini_read_string", {"s", "k", "none"}).text(), "none");
        Call("ini_write_string", {"s", "k", "v"});
        Call("ini_close", {});
        TakeError();
    }
    EXPECT_EQ(Get(m_outside / "victim.txt"), "untouched");
    // One entry means that victim.txt is still there and that nothing was created next to it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_outside), {}), 1);
    EXPECT_EQ(Get(m_save / "inside.txt"), "inside");
    EXPECT_FALSE(std::filesystem::exists(m_save / "stolen.txt"));
}

// Links inside the save area that lead out of it are refused as the names
// themselves would be: nothing outside is written, removed or read.
TEST_F(FileBuiltins, NoLinkInTheSaveAreaReachesOutside) {
    namespace fs = std::filesystem;
    Put(m_outside / "sub" / "victim.txt", "untouched");
    fs::create_directory_symlink(m_outside, m_save / "link");
    fs::create_symlink("/etc/passwd", m_save / "passwd");
    // The target does not exist. Opening this link for writing would create missing.txt outside,
    // so it must be refused although there is no file to find.
    fs::create_symlink(m_outside / "missing.txt", m_save / "dangling.txt");
    // The game folder gets a link as well, since reads fall back to it.
    fs::create_directory_symlink(m_outside, m_game / "glink");

    EXPECT_EQ(Num("file_text_open_write", {"link/x"}), -1);
    EXPECT_EQ(Num("file_text_open_append", {"link/x"}), -1);
    EXPECT_EQ(Num("file_text_open_write", {"dangling.txt"}), -1);
    EXPECT_EQ(Num("file_bin_open", {"link/x", 1.0}), -1);
    // Following the link here would delete the outside sub folder. The next call names the link
    // itself, which must not empty its target either.
    Call("directory_destroy", {"link/sub"});
    Call("directory_destroy", {"link"});
    EXPECT_EQ(Num("directory_create", {"link/made"}), 0);
    EXPECT_EQ(Num("file_delete", {"link/sub/victim.txt"}), 0);
    EXPECT_EQ(Num("file_copy", {"passwd", "stolen.txt"}), -1);
    EXPECT_EQ(Num("file_text_open_read", {"passwd"}), -1);
    EXPECT_EQ(Num("file_text_open_read", {"glink/sub/victim.txt"}), -1);
    EXPECT_EQ(Num("file_exists", {"passwd"}), 0);
    EXPECT_EQ(Num("file_exists", {"link/sub/victim.txt"}), 0);
    TakeError();

    // Each check matches one attempt above: the delete and destroy calls, the opens of link/x, the
    // folder link/made and the write through dangling.txt.
    EXPECT_EQ(Get(m_outside / "sub" / "victim.txt"), "untouched");
    EXPECT_FALSE(fs::exists(m_outside / "x"));
    EXPECT_FALSE(fs::exists(m_outside / "made"));
    EXPECT_FALSE(fs::exists(m_outside / "missing.txt"));
    EXPECT_FALSE(fs::exists(m_save / "stolen.txt"));
    // A link that stays inside the save area still works.
    fs::create_directories(m_save / "real");
    fs::create_directory_symlink(m_save / "real", m_save / "inner");
    const double file = Num("file_text_open_write", {"inner/ok.txt"});
    ASSERT_GE(file, 0);
    Call("file_text_write_string", {file, "kept"});
    Call("file_text_close", {file});
    // Read through the real folder, which shows that the write followed the link and did not
    // replace it.
    EXPECT_EQ(Get(m_save / "real" / "ok.txt"), "kept");
}

}  // namespace

namespace {

TEST_F(FileBuiltins, ProgramsEnvironmentAndParameters) {
    ::setenv("ZIVUZO_FILE_TEST", "v", 1);
    EXPECT_EQ(Call("environment_get_variable", {"ZIVUZO_FILE_TEST"}).text(), "v");
    ::unsetenv("ZIVUZO_FILE_TEST");
    EXPECT_EQ(Call("environment_get_variable", {"ZIVUZO_FILE_TEST"}).text(), "");
    EXPECT_EQ(Num("execute_program", {"prog", "", 0.0}), -1);
    EXPECT_NE(DebugText().find("Cannot execute prog"), std::string::npos);
    EXPECT_EQ(Num("execute_shell", {Val(), ""}), 0);

    // The hooks are global. Only EXPECT checks follow, and these carry on after a failure, so the
    // restore at the end is reached.
    FileCommandLineHooks saved = g_FileCommandLineHooks;
    g_FileCommandLineHooks.count = []() -> int32_t { return 2; };
    // Answers "-game" for every index but 0, even 2 and -1. The empty results below must therefore
    // come from a check of the index against the count of 2.
    g_FileCommandLineHooks.argument = [](int32_t i) -> const char* { return i == 0 ? "zivuzo" : "-game"; };
    EXPECT_EQ(Num("parameter_count", {}), 2);
    EXPECT_EQ(Call("parameter_string", {1.0}).text(), "-game");
    EXPECT_EQ(Call("parameter_string", {2.0}).text(), "");
    EXPECT_EQ(Call("parameter_string", {-1.0}).text(), "");
    g_FileCommandLineHooks = saved;
}

}  // namespace
