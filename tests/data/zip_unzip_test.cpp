// zip_unzip over libzip: entries land in the save area, unsafe names are
// skipped, permission bits are applied without the special bits.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

#include <fstream>
#include <set>

#include "data/zip_unzip.h"
#include "file_call_test.h"

namespace zip_unzip_test {

namespace {

// Archives are built with libzip from short entry lists, unpacked with zip_unzip, and the
// resulting files, permission bits and entry count are checked. The archive may lie in the game or
// the save folder; the output goes to a folder in the save area. The count covers folders as well
// as files, and leaves out entries that were refused or failed. One bad entry does not stop the
// ones after it.
struct Entry {
    std::string name, content;
    uint32_t mode;  // 0: none recorded
};

// Writes an archive with the entries; folders are entries ending in '/'.
void MakeArchive(const std::filesystem::path& path, const std::vector<Entry>& entries) {
    int error = 0;
    // Truncating drops whatever an earlier archive of this name held.
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(z, nullptr);
    for (const Entry& e : entries) {
        zip_int64_t index;
        if (!e.name.empty() && e.name.back() == '/') {
            index = zip_dir_add(z, e.name.c_str(), ZIP_FL_ENC_UTF_8);
        } else {
            // libzip keeps a pointer to the content and does not copy it, so the entries must stay
            // alive until zip_close. The final 0 leaves the memory with its owner.
            zip_source_t* src = zip_source_buffer(z, e.content.data(), e.content.size(), 0);
            index = zip_file_add(z, e.name.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        }
        ASSERT_GE(index, 0) << e.name;
        // The Unix mode sits in the upper 16 bits of the external attributes: 0644 with the
        // regular-file bit is 0x81A4, stored as 0x81A40000. A mode of 0 records nothing, so the
        // extractor sees no permissions.
        if (e.mode)
            zip_file_set_external_attributes(z, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                             (S_IFREG | e.mode) << 16);
    }
    // The archive file is written here; until then the entries are merely queued.
    ASSERT_EQ(zip_close(z), 0);
}

using ZipUnzip = FileCallTest;

TEST_F(ZipUnzip, ExtractsEveryEntryIntoTheSaveArea) {
    MakeArchive(m_game / "pack.zip", {{"one.txt", "1", 0}, {"dir/", "", 0}, {"dir/two.txt", "22", 0},
                                      {"dir/sub/three.txt", "333", 0644}});
    // Three files and the "dir/" entry make four. "dir/sub" has no entry of its own and has to be
    // created for the file inside it.
    EXPECT_EQ(Num("zip_unzip", {"pack.zip", "unpacked"}), 4);
    EXPECT_EQ(Get(m_save / "unpacked/one.txt"), "1");
    EXPECT_EQ(Get(m_save / "unpacked/dir/two.txt"), "22");
    EXPECT_EQ(Get(m_save / "unpacked/dir/sub/three.txt"), "333");
    EXPECT_EQ(Num("zip_unzip", {"absent.zip", "unpacked"}), 0);
    EXPECT_NE(DebugText().find("for decompression"), std::string::npos);
}

TEST_F(ZipUnzip, RefusesEscapingEntriesAndSpecialModeBits) {
    MakeArchive(m_save / "evil.zip",
                {{"../escaped.txt", "x", 0}, {"a/../../escaped2.txt", "x", 0}, {"/abs.txt", "x", 0},
                 {"..\\back.txt", "x", 0}, {"ok.sh", "#!", 04755}, {"ro.txt", "r", 0444}});
    // Only the two safe entries were written.
    EXPECT_EQ(Num("zip_unzip", {"evil.zip", "out"}), 2);
    EXPECT_FALSE(std::filesystem::exists(m_save / "escaped.txt"));
    EXPECT_FALSE(std::filesystem::exists(m_root / "escaped2.txt"));
    // An absolute name is refused outright: it is neither followed nor stripped of its slash and
    // placed under the output folder.
    EXPECT_FALSE(std::filesystem::exists(m_save / "out/abs.txt"));
    EXPECT_FALSE(std::filesystem::exists("/abs.txt"));
    // A backslash counts as a separator too, although Linux would allow it in a file name.
    EXPECT_FALSE(std::filesystem::exists(m_save / "back.txt"));
    struct stat st;
    ASSERT_EQ(::stat((m_save / "out/ok.sh").c_str(), &st), 0);
    // 04755 loses its set-user-ID bit and keeps 0755.
    EXPECT_EQ(st.st_mode & 07777, 0755u);
    ASSERT_EQ(::stat((m_save / "out/ro.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);  // the owner keeps read and write

    struct Case {
        const char* name;
        bool safe;
    };
    // Two dots are refused as a whole path part, as in "a/..", but allowed inside a name such as
    // "a..b". A leading backslash, a drive prefix and an empty name are refused as well.
    for (const Case& c : {Case{"a/b.txt", true}, Case{"a..b", true}, Case{"..", false}, Case{"a/..", false},
                          Case{"\\x", false}, Case{"C:x", false}, Case{"", false}}) {
        EXPECT_EQ(Zip_EntryNameIsSafe(c.name), c.safe) << c.name;
    }
}

// Every regular file and folder below a folder, as relative names.
std::set<std::string> Listing(const std::filesystem::path& root) {
    // A sorted set makes the comparison independent of the order in which the disk lists its
    // entries; folders are told apart by a trailing slash.
    std::set<std::string> names;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root))
        names.insert(std::filesystem::relative(e.path(), root).string() + (e.is_directory() ? "/" : ""));
    return names;
}

TEST_F(ZipUnzip, FixtureArchiveExtractsExactlyWhatIsSafe) {
    MakeArchive(m_save / "fixture.zip", {{"folder/", "", 0},
                                         {"run.sh", "#!/bin/sh\n", 0777},
                                         {"../escape", "x", 0},
                                         {"Readme.txt", "mixed", 0},
                                         {"README.txt", "upper", 0},
                                         {"shared.txt", "s", 0666}});
    // Six entries less the one that climbs out of the folder.
    EXPECT_EQ(Num("zip_unzip", {"fixture.zip", "out"}), 5);
    // Comparing the full listing also catches leftovers, such as a temporary file beside the
    // output.
    EXPECT_EQ(Listing(m_save / "out"),
              (std::set<std::string>{"folder/", "run.sh", "Readme.txt", "README.txt", "shared.txt"}));
    // The two names differ in case alone and must stay two files, each with its own content.
    EXPECT_EQ(Get(m_save / "out/Readme.txt"), "mixed");
    EXPECT_EQ(Get(m_save / "out/README.txt"), "upper");
    EXPECT_FALSE(std::filesystem::exists(m_save / "escape"));
    struct stat st;
    ASSERT_EQ(::stat((m_save / "out/run.sh").c_str(), &st), 0);
    // Group and others lose write permission: 0777 becomes 0755 here, and 0666 becomes 0644 below.
    EXPECT_EQ(st.st_mode & 07777, 0755u);
    ASSERT_EQ(::stat((m_save / "out/shared.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
}

TEST_F(ZipUnzip, DamagedEntryIsSkippedAndReported) {
    const std::string good = "good content", bad(4000, 'Q');
    // bad.txt goes first so that its local header starts at byte 0 of the archive, where the
    // offsets below expect it.
    MakeArchive(m_save / "damaged.zip", {{"bad.txt", bad, 0}, {"good.txt", good, 0}});
    // Damage the first entry's compressed bytes: its data or its checksum
    // no longer holds.
    std::fstream f(m_save / "damaged.zip", std::ios::in | std::ios::out | std::ios::binary);
    // These iterators read the stream buffer directly and leave the stream's end-of-file flag
    // unset, so the seekp further down still works.
    std::string bytes((std::istreambuf_iterator<char>(f)), {});
    // The first local header: its data follows the 30 fixed bytes, the name
    // and the extra field.
    ASSERT_GT(bytes.size(), 34u);
    // Zip fields are little-endian. The casts to uint8_t keep bytes of 0x80 and above from turning
    // negative.
    auto u16 = [&](size_t i) {
        return static_cast<size_t>(static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8));
    };
    // Bytes 26 and 28 hold the lengths of the name and of the extra field. For "bad.txt" with no
    // extra field the data starts at 30 + 7 + 0 = 37.
    const size_t at = 30 + u16(26) + u16(28);
    ASSERT_LT(at + 4, bytes.size());
    f.seekp(static_cast<std::streamoff>(at));
    // The length is explicit because the bytes include zeros.
    f.write("\xFF\x00\xFF\x00", 4);
    // Closing flushes the damage to the disk before zip_unzip opens the archive.
    f.close();
    Put(m_save / "out/bad.txt", "old");
    EXPECT_EQ(Num("zip_unzip", {"damaged.zip", "out"}), 1) << "the failed entry is not counted";
    EXPECT_EQ(Get(m_save / "out/bad.txt"), "old") << "a failed entry leaves the earlier file whole";
    EXPECT_EQ(Get(m_save / "out/good.txt"), good);
    EXPECT_NE(DebugText().find("Failed to write compressed file entry"), std::string::npos);
}

}  // namespace

}  // namespace zip_unzip_test
