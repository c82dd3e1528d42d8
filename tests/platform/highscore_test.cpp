// The high-score table: insertion order, the byte layout of "hiscore.dat",
// reading it back, damaged files and over-long names.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/file_locations.h"
#include "base/file_names.h"
#include "platform/highscore.h"

namespace {

// Each test starts from a default-built g_Highscore that Highscore_Clear then fills with ten
// "<nobody>" entries of score 0. Highscore_Add changes that table, Highscore_Encode and
// Highscore_Decode turn it into bytes and back, and Highscore_Save and Highscore_Load carry it
// through a file in the save area. All of them work on the one global, so the reset in SetUp keeps
// one test's scores out of the next. Highscore_Name and Highscore_Value count positions from 1,
// while the entries array counts from 0.
class Highscore : public ::testing::Test {
protected:
    void SetUp() override {
        g_Highscore = HighscoreState{};
        Highscore_Clear();
    }
};

TEST_F(Highscore, AddKeepsTheBestFirstAndEqualScoresBelow) {
    Highscore_Add("a", 100);
    Highscore_Add("b", 300);
    Highscore_Add("c", 200);
    Highscore_Add("d", 200);
    Highscore_Add("zero", 0);  // no entry is strictly lower
    const std::vector<std::pair<std::string, int32_t>> expect = {{"b", 300}, {"c", 200}, {"d", 200}, {"a", 100}};
    // Position i is compared with expect[i - 1]; "c" was added before "d" with the same 200, so it
    // must stay above it.
    for (int32_t i = 1; i <= 10; ++i) {
        if (i <= 4) {
            EXPECT_EQ(Highscore_Name(i), expect[i - 1].first);
            EXPECT_EQ(Highscore_Value(i), expect[i - 1].second);
        } else {
            EXPECT_EQ(Highscore_Name(i), "<nobody>");
            EXPECT_EQ(Highscore_Value(i), 0);
        }
    }
    // Each score beats all before it, so every add goes in at the top and pushes the last entry
    // out: after ten adds 1009 is first, 1000 is tenth and the four older names are gone.
    for (int32_t i = 0; i < 10; ++i) Highscore_Add("x", 1000 + i);
    EXPECT_EQ(Highscore_Value(1), 1009);
    EXPECT_EQ(Highscore_Value(10), 1000);
    // Positions outside 1 to 10 give a score of 0 and an empty name, not "<nobody>".
    EXPECT_EQ(Highscore_Value(0), 0);
    EXPECT_EQ(Highscore_Name(11), "");
}

TEST_F(Highscore, FileImageIsByteExact) {
    // Empties the "<nobody>" names as well, so the eight unused entries encode as a zero length
    // and a zero score.
    for (HighscoreEntry& e : g_Highscore.entries) e = HighscoreEntry{};
    Highscore_Add("abcde", 7);     // 5 bytes: 3 pad bytes
    Highscore_Add("12345678", 5);  // 8 bytes: no padding
    std::vector<uint8_t> want = {'H', 'I', 'S', 'C', 0, 0, 0, 0};
    // Numbers are stored as four bytes, lowest first: 7 becomes 07 00 00 00.
    auto u32 = [&want](uint32_t v) {
        for (int i = 0; i < 4; ++i) want.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    // An entry is the name's length without padding, the name, filler bytes of 0xF0 up to a
    // multiple of four, then the score.
    u32(5);
    for (char c : std::string("abcde")) want.push_back(static_cast<uint8_t>(c));
    want.insert(want.end(), {0xF0, 0xF0, 0xF0});
    u32(7);
    u32(8);
    for (char c : std::string("12345678")) want.push_back(static_cast<uint8_t>(c));
    u32(5);
    for (int i = 0; i < 8; ++i) {
        u32(0);
        u32(0);
    }
    // The header's second word is the size of the whole image, header included. Here it is 8 + 80
    // + 8 + 8 = 104, which fits in the lowest byte, so the other three stay 0.
    want[4] = static_cast<uint8_t>(want.size());
    EXPECT_EQ(Highscore_Encode(), want);
    EXPECT_EQ(want.size(), 8u + 10u * 8u + 8u + 8u);
}

TEST_F(Highscore, SaveWritesOnlyAfterAChangeAndLoadReadsItBack) {
    // The process id in the name keeps test processes running at the same time out of each other's
    // folder.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("zivuzo_highscore_test_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    const std::string savedArea = File_GetSaveArea();
    std::filesystem::create_directories(dir);
    File_SetSaveArea(dir.c_str());
    const std::string path = LoadSave_GetSavePath("hiscore.dat");
    ASSERT_FALSE(path.empty());
    // Stops the test before anything is written if the path does not lie in the temporary folder.
    ASSERT_EQ(path.rfind(dir.string(), 0), 0u);
    Highscore_Save();
    EXPECT_FALSE(std::filesystem::exists(path));  // nothing changed

    const std::string longName(300, 'n');
    Highscore_Add(longName.c_str(), 50);
    Highscore_Add("ann", 90);
    Highscore_Save();
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_FALSE(g_Highscore.changed);

    // Empties the table, so that what is read below can only have come from the file.
    Highscore_Clear();
    Highscore_Load();
    EXPECT_EQ(Highscore_Name(1), "ann");
    EXPECT_EQ(Highscore_Value(1), 90);
    EXPECT_EQ(Highscore_Name(2), std::string(256, 'n'));  // capped, so the rest still reads
    EXPECT_EQ(Highscore_Value(2), 50);
    EXPECT_EQ(Highscore_Name(3), "<nobody>");
    File_SetSaveArea(savedArea.c_str());
    std::filesystem::remove_all(dir);
}

TEST_F(Highscore, DamagedImagesLeaveTheTableOrStopReading) {
    Highscore_Add("keep", 9);
    std::vector<uint8_t> good = Highscore_Encode();
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool accepted;
        const char* first;
    };
    // The intact image is 164 bytes: the 8-byte header, 12 bytes for "keep" and 16 for each of the
    // nine "<nobody>" entries.
    std::vector<uint8_t> badMagic = good;
    badMagic[0] = 'X';
    std::vector<uint8_t> bigSize = good;
    // Byte 5 is the second byte of the size word, so the header now announces 0x10A4 = 4260 bytes
    // for an image of 164.
    bigSize[5] = 0x10;
    std::vector<uint8_t> longName = good;
    // Bytes 8 and 9 are the low half of the first name's length; 0x0101 is 257, one more than the
    // longest name that is read. The image is still accepted, but reading stops before the first
    // entry is replaced.
    longName[8] = 0x01;
    longName[9] = 0x01;  // 257
    // Header plus the first entry, 8 + 12 = 20 bytes, with the size word set to match, so the
    // image ends cleanly after one entry.
    std::vector<uint8_t> cut(good.begin(), good.begin() + 20);
    cut[4] = 20;
    cut[5] = 0;
    const Case cases[] = {{"magic", badMagic, false, "keep"},
                          {"size", bigSize, false, "keep"},
                          {"long name", longName, true, "keep"},
                          {"cut", cut, true, "keep"},
                          {"short", {'H', 'I', 'S'}, false, "keep"}};
    for (const Case& c : cases) {
        Highscore_Clear();
        // Marks the first entry, so a refused image or one that stops at once can be seen to have
        // left it alone.
        g_Highscore.entries[0].name = "keep";
        EXPECT_EQ(Highscore_Decode(c.bytes.data(), c.bytes.size()), c.accepted) << c.what;
        EXPECT_EQ(Highscore_Name(1), c.first) << c.what;
    }
}

}  // namespace
