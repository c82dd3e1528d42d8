// Texture sheets remap the texture-page entries in place; strings and the
// global-initialisation list keep their positions.
#include <gtest/gtest.h>

#include <string>

#include "gamepack/chunk_writers.h"
#include "support/load_helper.h"
#include "gamedata/texture_sheets.h"

namespace {

using namespace gamepack_test;

// Stands in for the texture layer and packs its inputs into the id, so a test can see what it was
// given. Sheet 1 in TextureFile has first byte 9, the flag set and option 20, which makes 100 + 9
// + 1000 + 20 = 1129; sheet 0 gives 100 + 7 = 107.
int32_t TextureFor(const uint8_t* image, uint32_t, bool flag0, uint32_t option) {
    return 100 + (image ? image[0] : 50) + (flag0 ? 1000 : 0) + static_cast<int32_t>(option);
}

// Reads an entry's sheet field straight from the image. The TPAG body is a count followed by one
// offset per entry, measured from the start of the file, and the field is a little-endian 16-bit
// value 20 bytes into the entry.
int16_t SheetOf(const std::vector<uint8_t>& image, int entry) {
    size_t body = FindChunk(image, "TPAG");
    uint32_t at = ReadLE32(image.data() + body + 4 + 4 * entry);
    return static_cast<int16_t>(image[at + 20] | image[at + 21] << 8);
}

// Three page entries over two sheets. pagesFirst sets the order of the two chunks, which decides
// whether the entries are known when the sheets are read. newFormat has to reach both the header
// and WriteTextureSheets so that the sheet records match what the header announces.
std::vector<uint8_t> TextureFile(bool pagesFirst, bool newFormat = true) {
    gamepack::GameFileWriter w;
    GeneralInfo g;
    g.version = 14;
    g.versionNumbers[0] = newFormat ? 2 : 1;
    g.gameName = "tex";
    gamepack::WriteGeneral(w, g);
    std::vector<gamepack::TexturePageEntry> pages(3);
    pages[0].sheet = 0;
    pages[1].sheet = 1;
    pages[2].sheet = 5;   // no such sheet
    std::vector<gamepack::TextureSheet> sheets = {{0, 0, {7, 1, 2}}, {1, 20, {9}}};
    if (pagesFirst) gamepack::WriteTexturePages(w, pages);
    gamepack::WriteTextureSheets(w, sheets, newFormat);
    if (!pagesFirst) gamepack::WriteTexturePages(w, pages);
    gamepack::WriteGlobalInit(w, {3, 1, 4});
    w.AddStringsChunk();
    return w.Finish();
}

TEST(TextureSheets, RemapsPageEntriesToTextureIds) {
    std::vector<uint8_t> image = TextureFile(true);
    g_TextureFromPage = TextureFor;
    // The load changes the image itself, which is why SheetOf can look for the new ids in the same
    // vector afterwards.
    LoadResult r = LoadImage(image);
    g_TextureFromPage = nullptr;
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(g_GameData.textureIds, (std::vector<int32_t>{107, 1129}));
    EXPECT_EQ(SheetOf(image, 0), 107);
    EXPECT_EQ(SheetOf(image, 1), 1129);
    EXPECT_EQ(SheetOf(image, 2), 5);   // out of range: left as it is
    EXPECT_EQ(g_GameData.globCount, 3u);
    // globOffset points at the first item, after the count, so 8 bytes further on is the third
    // item of {3, 1, 4}.
    EXPECT_EQ(ReadLE32(image.data() + g_GameData.globOffset + 8), 4u);
    EXPECT_STREQ(GameData_StringByIndex(0), "tex");
    EXPECT_STREQ(GameData_StringByIndex(1), "Made with Loomwright: Atelier");
    // The file holds two strings, the game name and the default display name; an index past them
    // gives null.
    EXPECT_EQ(GameData_StringByIndex(2), nullptr);
}

TEST(TextureSheets, SheetsBeforePagesOrZeroOffsetsAreSkipped) {
    // The creator is global, so the one already installed is kept and put back at the end.
    const TextureFromPageFn installed = g_TextureFromPage;
    g_TextureFromPage = nullptr;
    std::vector<uint8_t> image = TextureFile(false);
    LoadResult r = LoadImage(image);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(SheetOf(image, 1), 1);   // not remapped

    std::vector<uint8_t> zero = TextureFile(true);
    // Clears the offset of entry 0. Zero means that there is no entry and is passed over, unlike
    // an offset beyond the file, which ends the load.
    Poke32(zero, FindChunk(zero, "TPAG") + 4, 0);
    r = LoadImage(zero);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(SheetOf(zero, 1), 1);    // without a creator each sheet's id is its index
    g_TextureFromPage = installed;
}

// The sheets' images as listed ahead of the second pass are the ones, with
// the same bounds, that the TXTR reader hands the texture layer.
std::vector<std::pair<const uint8_t*, uint32_t>> g_made;
int32_t RecordSheet(const uint8_t* image, uint32_t bound, bool, uint32_t) {
    // Keeps the pointer and not the bytes, so a record is only of use while the loaded image is
    // alive. The ids handed back are 1, 2 and so on.
    g_made.emplace_back(image, bound);
    return static_cast<int32_t>(g_made.size());
}

TEST(TextureSheets, ImagesListedAheadAreTheOnesTheReaderHandsOn) {
    for (const bool newFormat : {true, false}) {
        SCOPED_TRACE(newFormat ? "new format" : "old format");
        std::vector<uint8_t> image = TextureFile(true, newFormat);
        const TextureFromPageFn installed = g_TextureFromPage;
        g_TextureFromPage = RecordSheet;
        // The records gather in a global, so they are emptied before each format is tried.
        g_made.clear();
        LoadResult r = LoadImage(image);
        g_TextureFromPage = installed;
        ASSERT_TRUE(r.ok) << r.error;
        ASSERT_EQ(g_made.size(), 2u);
        const std::vector<SheetImage> listed = GameData_SheetImages();
        ASSERT_EQ(listed.size(), g_made.size());
        for (size_t i = 0; i < listed.size(); ++i) {
            // Comparing addresses, not contents, shows that both sides mean the same place in the
            // image.
            EXPECT_EQ(listed[i].data, g_made[i].first) << i;
            EXPECT_EQ(listed[i].bound, g_made[i].second) << i;
        }
        // Sheet 1 was written with the single byte 9, so the pointer leads to the image data and
        // not to the record that describes it.
        EXPECT_EQ(listed[1].data[0], 9);
    }
    // A file without sheets lists none.
    gamepack::GameFileWriter w;
    GeneralInfo g;
    g.gameName = "none";
    gamepack::WriteGeneral(w, g);
    w.AddStringsChunk();
    std::vector<uint8_t> image = w.Finish();
    ASSERT_TRUE(LoadImage(image).ok);
    EXPECT_TRUE(GameData_SheetImages().empty());
}

TEST(TextureSheets, OffsetsOutsideTheFileFail) {
    std::vector<uint8_t> good = TextureFile(true);
    // The first word of each body is a count, and in TPAG and TXTR the first offset follows at 4.
    // The TXTR count of 0x40000000 times 4 bytes wraps to 0 in 32 bits, and 99 is far more than
    // the three items in the list.
    const struct {
        const char* tag;
        size_t field;
        uint32_t value;
    } cases[] = {{"TPAG", 4, 0xFFFFFF00}, {"TXTR", 4, 0xFFFFFF00}, {"TXTR", 0, 0x40000000}, {"GLOB", 0, 99}};
    for (const auto& c : cases) {
        std::vector<uint8_t> bad = good;
        Poke32(bad, FindChunk(bad, c.tag) + c.field, c.value);
        LoadResult r = LoadImage(bad);
        EXPECT_FALSE(r.ok) << c.tag;
        EXPECT_FALSE(r.error.empty()) << c.tag;
    }
}

// An entry's negative source place or size, crop size or untrimmed size is
// refused with the entry and the field named; zero and large values (an
// empty frame, a frame past its sheet) load, and the offsets may be negative.
TEST(TextureSheets, EntriesWithNegativeSizesAreRefusedWithTheField) {
    // An entry begins with ten signed 16-bit fields, numbered here from 0. Fields 4 and 5 are the
    // offsets, the two that may be negative. 32767 and 0 mark the ends of what the other fields
    // accept.
    const struct {
        int field;
        int16_t value;
        const char* refused;  // nullptr: loads
    } cases[] = {
        {0, -1, "its source x is -1"},          {1, -32768, "its source y is -32768"},
        {2, -1, "its source width is -1"},      {3, -7, "its source height is -7"},
        {6, -1, "its crop width is -1"},        {7, -32768, "its crop height is -32768"},
        {8, -16, "its untrimmed width is -16"}, {9, -1, "its untrimmed height is -1"},
        {4, -32768, nullptr},                   {5, -3, nullptr},
        {2, 32767, nullptr},                    {7, 0, nullptr},
        {8, 0, nullptr},                        {0, 32767, nullptr},
    };
    const std::vector<uint8_t> good = TextureFile(true);
    for (const auto& c : cases) {
        SCOPED_TRACE("field " + std::to_string(c.field) + " = " + std::to_string(c.value));
        std::vector<uint8_t> bad = good;
        const size_t body = FindChunk(bad, "TPAG");
        // Damages entry 1 and not entry 0, so the index in the message has to be a real one and
        // not a zero left by default.
        const uint32_t entry = ReadLE32(bad.data() + body + 4 + 4 * 1);
        // Stores the value low byte first. For -7, which is 0xFFF9, that is 0xF9 and then 0xFF.
        bad[entry + 2 * c.field] = static_cast<uint8_t>(c.value & 0xFF);
        bad[entry + 2 * c.field + 1] = static_cast<uint8_t>((c.value >> 8) & 0xFF);
        const LoadResult r = LoadImage(bad);
        if (c.refused == nullptr) {
            EXPECT_TRUE(r.ok) << r.error;
            continue;
        }
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.error.find(std::string("texture-page entry 1 is damaged: ") + c.refused), std::string::npos)
            << r.error;
    }
}

}  // namespace
