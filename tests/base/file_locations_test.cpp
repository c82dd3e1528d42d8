// Names to paths in the save area and the game folder, allowed paths, and
// whole-file reads and writes by name.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/file_locations.h"
#include "base/file_names.h"
#include "base/file_writer.h"
#include "base/memory_manager.h"

namespace {

namespace fs = std::filesystem;

// Makes the missing parent folders first, so a test can name a nested file directly. It goes
// straight to the disk, not through the background writer, and the stream closes at the end of the
// statement, so the content is in place on return.
void WriteFile(const fs::path& path, const std::string& content) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

// Looks at the disk itself: queued writes land first.
std::string ReadDisk(const fs::path& path) {
    // LoadSave_WriteFile can return true while its bytes are still queued. Without this wait the
    // stream could open the previous content or no file. A file that cannot be opened reads as an
    // empty string.
    FileWriter_WaitAll();
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Reads a whole file by name with one of the readers.
std::string Read(char* (*reader)(const char*, int32_t*), const std::string& name) {
    int32_t size = 0;
    char* data = reader(name.c_str(), &size);
    // The size is passed on so that zero bytes inside the file are kept. A null result becomes the
    // text "<null>", which tells a refused or missing file from an empty one, read as "".
    std::string s = data ? std::string(data, static_cast<size_t>(size)) : "<null>";
    MemFree(data);
    return s;
}

// Gives each test an empty save folder and an empty game folder side by side under m_root. Tests
// put files directly in m_root when they need something that exists but lies outside both areas.
class FileLocations : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time out of each other's folders.
        // Tests within one process reuse the same path, so it is emptied before each.
        m_root = fs::temp_directory_path() / ("zivuzo_locations_" + std::to_string(::getpid()));
        fs::remove_all(m_root);
        // The trailing slash matters: tests build paths by plain appending, as in m_save +
        // "slot1.sav".
        m_save = (m_root / "save").string() + "/";
        m_game = (m_root / "game").string() + "/";
        fs::create_directories(m_save);
        fs::create_directories(m_game);
        File_SetSaveArea(m_save.c_str());
        File_SetBundleArea(m_game.c_str());
    }
    void TearDown() override {
        // Both lists are globals that outlive the fixture, so an entry left here would still allow
        // its path in later tests.
        FilePathList_Clear(&g_FileReadList);
        FilePathList_Clear(&g_FileWriteList);
        File_SetSaveArea(nullptr);
        File_SetBundleArea(nullptr);
        fs::remove_all(m_root);
    }
    fs::path m_root;
    std::string m_save, m_game;
};

}  // namespace

// Save paths keep the spelling of the name, while bundle paths are lower-cased with spaces turned
// into underscores. An absolute name inside the game folder is cut to its remainder first: m_game
// + "Sub/X.png" leaves "Sub/X.png", which gives "Sub/X.png" in the save area and "sub/x.png" in
// the game folder. An absolute name in the save folder has no bundle path.
TEST_F(FileLocations, NamesResolveInsideTheAreas) {
    struct Case {
        std::string name, save, bundle;
    };
    const Case cases[] = {
        {"hiscore.dat", m_save + "hiscore.dat", m_game + "hiscore.dat"},
        {"Level Data.TXT", m_save + "Level Data.TXT", m_game + "level_data.txt"},
        {"a/./b//c.ini", m_save + "a/b/c.ini", m_game + "a/b/c.ini"},
        {"a\\b.ini", m_save + "a/b.ini", m_game + "a/b.ini"},
        {"a/../b.ini", m_save + "b.ini", m_game + "b.ini"},
        {m_game + "Sub/X.png", m_save + "Sub/X.png", m_game + "sub/x.png"},
        {m_save + "slot1.sav", m_save + "slot1.sav", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LoadSave_GetSavePath(c.name.c_str()), c.save);
        EXPECT_EQ(LoadSave_GetBundlePath(c.name.c_str()), c.bundle);
    }
    EXPECT_EQ(LoadSave_GetSavePath(nullptr), "");
    EXPECT_EQ(LoadSave_GetBundlePath(nullptr), "");
}

// Links are followed before the area test: one that leads out of its area
// resolves to nothing, one that stays inside resolves as the name does.
TEST_F(FileLocations, LinksLeadingOutOfAnAreaResolveToNothing) {
    WriteFile(m_root / "outside" / "secret.txt", "secret");
    fs::create_directory_symlink(m_root / "outside", m_save + "out");
    fs::create_directory_symlink(m_root / "outside", m_game + "out");
    fs::create_symlink("/etc/passwd", m_save + "passwd");
    // The target does not exist, so a write that followed this link would create it outside the
    // area. The checks on "none" below look for exactly that.
    fs::create_symlink(m_root / "outside" / "none", m_save + "dangling");
    fs::create_directories(m_save + "real");
    fs::create_directory_symlink(m_save + "real", m_save + "in");
    // "passwd" and "dangling" are links in the save folder only. In the game folder they are plain
    // names of absent files, which still resolve.
    const struct {
        const char* name;
        bool save;    // a save path
        bool bundle;  // a bundle path
    } cases[] = {
        {"out/secret.txt", false, false}, {"out/new/file", false, false}, {"out", false, false},
        {"passwd", false, true},          {"dangling", false, true},      {"in/file", true, true},
        {"plain/new/file", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LoadSave_GetSavePath(c.name).empty(), !c.save);
        EXPECT_EQ(LoadSave_GetBundlePath(c.name).empty(), !c.bundle);
        // Resolving directly against the save folder has to agree with the save path lookup for
        // each of these names.
        EXPECT_EQ(File_ResolveIn(m_save.c_str(), c.name).empty(), !c.save);
    }
    EXPECT_EQ(Read(LoadSave_ReadSaveOrBundle, "out/secret.txt"), "<null>");
    // The save path is refused because of the link, and the game folder holds no such file, so
    // neither place gives any bytes.
    EXPECT_EQ(Read(LoadSave_ReadSaveOrBundle, "passwd"), "<null>");
    EXPECT_FALSE(LoadSave_WriteFile("out/new.txt", "x", 1));
    EXPECT_FALSE(LoadSave_WriteFile("dangling", "x", 1));
    EXPECT_FALSE(fs::exists(m_root / "outside" / "new.txt"));
    EXPECT_FALSE(fs::exists(m_root / "outside" / "none"));
    EXPECT_TRUE(LoadSave_WriteFile("in/file", "y", 1));
    EXPECT_EQ(ReadDisk(m_save + "real/file"), "y");
}

TEST_F(FileLocations, EscapingNamesResolveToNothing) {
    // The file really exists, so a name that climbed out would find it and fail the checks, not
    // pass merely because nothing is there.
    WriteFile(m_root / "outside.txt", "secret");
    // A ".." is fine until it passes the top of the area. In "a/../../outside.txt" the first one
    // cancels "a" and the second leaves the area, whereas "a/../b.ini" in the test above still
    // resolves to "b.ini".
    const std::string escaping[] = {
        "../outside.txt",
        "..\\outside.txt",
        "a/../../outside.txt",
        "a\\..\\..\\outside.txt",
        "../../../../../../etc/passwd",
        (m_root / "outside.txt").string(),
        "/etc/passwd",
        m_game + "../outside.txt",
        m_save + "../outside.txt",
        m_root.string() + "/savex/file",  // shares the save folder's text, not its folder
        m_root.string() + "/gamex/file",
    };
    for (const std::string& name : escaping) {
        SCOPED_TRACE(name);
        EXPECT_EQ(LoadSave_GetSavePath(name.c_str()), "");
        EXPECT_EQ(LoadSave_GetBundlePath(name.c_str()), "");
        EXPECT_FALSE(LoadSave_SaveFileExists(name.c_str()));
        EXPECT_FALSE(LoadSave_BundleFileExists(name.c_str()));
        int32_t size = -1;
        EXPECT_EQ(LoadSave_ReadBundleFile(name.c_str(), &size), nullptr);
        EXPECT_EQ(LoadSave_ReadSaveOrBundle(name.c_str(), &size), nullptr);
        EXPECT_FALSE(LoadSave_WriteFile(name.c_str(), "x", 1));
        EXPECT_FALSE(LoadSave_DeleteFile(name.c_str()));
    }
    EXPECT_EQ(ReadDisk(m_root / "outside.txt"), "secret");
}

TEST_F(FileLocations, AllowedPathsMatchCaseSensitivelyAtFolderBoundaries) {
    FilePathList list;
    // With false the entry stands for that one path; with true it stands for a folder and what
    // lies below it. FilePathList_MatchPrefix answers for folder entries alone, so
    // "/picked/file.txt" matches but has no prefix match. "/work/itemsx" begins with the text of
    // the entry, but no separator follows it, so it is refused.
    FilePathList_Add(&list, "/picked/file.txt", false);
    FilePathList_Add(&list, "/work/items", true);
    struct Case {
        const char* path;
        bool match, prefixMatch;
    };
    const Case cases[] = {
        {"/picked/file.txt", true, false},
        {"/picked/FILE.txt", false, false},
        {"/picked/file.txt2", false, false},
        {"/work/items", true, true},
        {"/work/items/a/b", true, true},
        {"/work/itemsx", false, false},
        {"/WORK/items/a", false, false},
        {"/work", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(FilePathList_Match(&list, c.path), c.match);
        EXPECT_EQ(FilePathList_MatchPrefix(&list, c.path), c.prefixMatch);
    }
    FilePathList_Clear(&list);
    EXPECT_FALSE(FilePathList_Match(&list, "/work/items"));
}

TEST_F(FileLocations, AllowedPathsOpenOnlyTheirOwnList) {
    WriteFile(m_root / "picked.txt", "chosen");
    std::string picked = (m_root / "picked.txt").string();
    // An entry in the read list opens the path for bundle reads only: the save path of the same
    // name stays empty.
    FilePathList_Add(&g_FileReadList, picked.c_str(), false);
    EXPECT_EQ(LoadSave_GetBundlePath(picked.c_str()), picked);
    EXPECT_EQ(LoadSave_GetSavePath(picked.c_str()), "");
    EXPECT_EQ(Read(LoadSave_ReadBundleFile, picked), "chosen");

    std::string out = (m_root / "export/out.txt").string();
    FilePathList_Add(&g_FileWriteList, (m_root / "export").c_str(), true);
    EXPECT_TRUE(LoadSave_WriteFile(out.c_str(), "data", 4));
    EXPECT_EQ(ReadDisk(out), "data");
    // "exports" starts with the allowed "export" but is another folder.
    EXPECT_FALSE(LoadSave_WriteFile((m_root / "exports/out.txt").c_str(), "x", 1));
}

TEST_F(FileLocations, ReadsPreferTheSaveCopyAndFindLowerCasedGameFiles) {
    WriteFile(m_game + "level_data.txt", "shipped");
    // The capital on the disk matters: a lookup that tried only the lower-cased name would miss
    // this file where the file system tells case apart.
    WriteFile(m_game + "Mixed.txt", "as given");
    EXPECT_EQ(Read(LoadSave_ReadBundleFile, "Level Data.TXT"), "shipped");
    EXPECT_EQ(Read(LoadSave_ReadBundleFile, "Mixed.txt"), "as given");
    EXPECT_EQ(Read(LoadSave_ReadSaveOrBundle, "Level Data.TXT"), "shipped");

    // Written back under the name as given, the save copy then wins.
    ASSERT_TRUE(LoadSave_WriteFile("Level Data.TXT", "changed", 7));
    // fs::exists asks the disk and knows nothing of the queue, so the write has to land first.
    FileWriter_WaitAll();
    EXPECT_TRUE(fs::exists(m_save + "Level Data.TXT"));
    EXPECT_EQ(Read(LoadSave_ReadSaveOrBundle, "Level Data.TXT"), "changed");
    EXPECT_EQ(Read(LoadSave_ReadFile, "Level Data.TXT"), "changed");

    // A write of zero bytes is valid: it makes an empty file, along with both folders above it.
    ASSERT_TRUE(LoadSave_WriteFile("deep/er/f.bin", "", 0));
    FileWriter_WaitAll();
    EXPECT_TRUE(fs::is_regular_file(m_save + "deep/er/f.bin"));
    EXPECT_TRUE(LoadSave_DeleteFile("deep/er/f.bin"));
    EXPECT_FALSE(LoadSave_DeleteFile("deep/er"));  // folders are not files
}

TEST_F(FileLocations, WholeFileWriteLeavesNoTemporaryFile) {
    ASSERT_TRUE(LoadSave_WriteFile("slot.sav", "old", 3));
    ASSERT_TRUE(LoadSave_WriteFile("slot.sav", "newer", 5));
    EXPECT_EQ(ReadDisk(m_save + "slot.sav"), "newer");
    int files = 0;
    for (const auto& e : fs::directory_iterator(m_save)) files += e.is_regular_file() ? 1 : 0;
    // Only slot.sav may remain; a temporary file left beside it would make the count 2.
    EXPECT_EQ(files, 1);
    // A write that cannot happen keeps the old file whole.
    fs::create_directories(m_save + "locked");
    WriteFile(m_save + "locked/keep.sav", "keep");
    // The folder loses its write permission while the file keeps its own. The write must fail even
    // so, because it needs to create a temporary file in that folder.
    fs::permissions(m_save + "locked", fs::perms::owner_read | fs::perms::owner_exec);
    // Root is not bound by permission bits, so the write would succeed there and the check is left
    // out.
    if (::geteuid() != 0) {
        EXPECT_FALSE(LoadSave_WriteFile("locked/keep.sav", "lost", 4));
        EXPECT_EQ(ReadDisk(m_save + "locked/keep.sav"), "keep");
    }
    // Write permission is given back so that TearDown can remove the folder's content.
    fs::permissions(m_save + "locked", fs::perms::owner_all);
}

TEST_F(FileLocations, NoMixOfPartsClimbsOut) {
    // Names built from every kind of part: whatever they resolve to lies in
    // its area or is empty.
    const char* parts[] = {"..", ".", "/", "\\", "a", "B c", "save", "game", "", "//", "..\\"};
    // The fixed seed gives the same 3000 names on every run, so a failure can be repeated.
    uint32_t seed = 12345;
    auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        // Takes bits 16 to 30, a value from 0 to 32767, because the low bits of a generator of
        // this kind repeat after short cycles.
        return (seed >> 16) & 0x7fff;
    };
    for (int i = 0; i < 3000; ++i) {
        // About one name in four starts at m_root, so the "save" and "game" parts can also form
        // absolute paths into the areas.
        std::string name = (next() % 4 == 0) ? m_root.string() + "/" : "";
        for (uint32_t n = next() % 8; n > 0; --n) name += parts[next() % std::size(parts)];
        SCOPED_TRACE(name);
        std::string save = LoadSave_GetSavePath(name.c_str());
        std::string bundle = LoadSave_GetBundlePath(name.c_str());
        EXPECT_TRUE(save.empty() || File_PathIsInside(save, m_save));
        EXPECT_TRUE(bundle.empty() || File_PathIsInside(bundle, m_game));
        // The added slash lets one search catch a ".." at the end too: "x/.." becomes "x/../".
        EXPECT_EQ((save + "/").find("/../"), std::string::npos);
    }
}
