// The background table from a BGND + TPAG + TXTR fixture written with
// gamepack: both eras, tile-set fields by entry version, empty slots, names,
// bad entries, and the table's run-time slots.
#include <gtest/gtest.h>

#include <optional>

#include "assets/asset_tables.h"
#include "gamepack/chunk_writers.h"
#include "gamepack/chunk_writers_backgrounds.h"
#include "gamepack/texture_pages.h"
#include "graphics/texture_page_entry.h"
#include "support/load_helper.h"

namespace {

using namespace gamepack_test;
using Backgrounds = std::vector<std::optional<gamepack::BackgroundSource>>;

// Every byte is 255, so the image is opaque white at four bytes a pixel. The cast comes first so
// that the product is computed in size_t rather than int.
gamepack::RgbaImage Solid(int w, int h) {
    return gamepack::RgbaImage{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4, 255)};
}

// Page entry 0 is 64 x 32 and entry 1 is 20 x 10, and the tests read these sizes back as
// background sizes. The page entries are written before the backgrounds because WriteBackgrounds
// takes their chunk builder to refer to them.
std::vector<uint8_t> Build(bool layerEra, const Backgrounds& backgrounds) {
    const gamepack::TexturePages pages = gamepack::BuildTexturePages({Solid(64, 32), Solid(20, 10)});
    gamepack::GameFileWriter w;
    GeneralInfo g;
    g.version = 14;
    // The major version must agree with the layerEra flag given to the writers below, or the
    // header would announce a different era from the one the chunks are laid out for.
    g.versionNumbers[0] = layerEra ? 2 : 1;
    g.gameName = "backgrounds";
    gamepack::WriteGeneral(w, g);
    const gamepack::ChunkBuilder& tpag = gamepack::WriteTexturePages(w, pages.entries);
    gamepack::WriteBackgrounds(w, backgrounds, tpag, static_cast<uint32_t>(pages.entries.size()), layerEra);
    gamepack::WriteTextureSheets(w, pages.sheets, layerEra);
    w.AddStringsChunk();
    return w.Finish();
}

// Width and height, the two borders and the three counts each hold different values, so a reader
// that swaps fields within a group fails the test.
gamepack::BackgroundSource TileSet(const char* name, uint32_t version) {
    gamepack::BackgroundSource b;
    b.name = name;
    b.page = 0;
    b.version = version;
    b.tileWidth = 14, b.tileHeight = 12;
    b.borderX = 1, b.borderY = 2;
    b.columns = 4;
    b.frameCount = 2;
    b.tileCount = 3;
    b.frameTime = 250000;
    // Two frames for each of three tiles make six entries; each value equals its index, which lets
    // the test compare them in a loop.
    b.tiles = {0, 1, 2, 3, 4, 5};
    return b;
}

class BackgroundLoad : public ::testing::Test {
protected:
    void SetUp() override { Background_RegisterChunkReader(); }
    // The tables are global, so without this a later test would start with leftover slots, and
    // indices counted from 0 would be wrong.
    void TearDown() override { Assets_ClearTables(); }
};

TEST_F(BackgroundLoad, OldEraEntriesWithPagesAndEmptySlots) {
    gamepack::BackgroundSource sky;
    sky.name = "bg_sky";
    sky.transparent = true, sky.preload = true;
    sky.page = 1;
    gamepack::BackgroundSource none;
    none.name = "bg_none";
    none.smooth = true;
    // The nullopt still takes up slot 1, so the count is 3 and bg_none keeps index 2.
    std::vector<uint8_t> image = Build(false, {sky, std::nullopt, none});
    LoadResult r = LoadImage(image);
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(Background_Count(), 3);
    const CBackground* b = Background_Data(0);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetWidth(), 20);
    EXPECT_EQ(b->GetHeight(), 10);
    EXPECT_TRUE(b->GetTransparent());
    EXPECT_FALSE(b->GetSmooth());
    EXPECT_TRUE(b->GetPreload());
    ASSERT_NE(b->m_pTPE, nullptr);
    // The texture handle is the address of the page entry as an integer, and -1 when there is no
    // entry.
    EXPECT_EQ(b->GetTexture(), static_cast<int64_t>(reinterpret_cast<intptr_t>(b->m_pTPE)));
    EXPECT_FALSE(Background_Exists(1));
    EXPECT_STREQ(Background_GetName(1), "<undefined>");
    // Without a page entry the background is 0 x 0 and has no texture.
    const CBackground* n = Background_Data(2);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->GetWidth(), 0);
    EXPECT_EQ(n->m_pTPE, nullptr);
    EXPECT_EQ(n->GetTexture(), -1);
    EXPECT_EQ(Background_Find("bg_none"), 2);
    EXPECT_EQ(Background_Find("missing"), -1);
    EXPECT_STREQ(Background_GetName(0), "bg_sky");
}

TEST_F(BackgroundLoad, LayerEraReadsTileSetFieldsFromVersionTwo) {
    // Both entries are filled with the same tile-set values and differ only in name and version,
    // so the zero width and null tile data of the first come from its version alone.
    std::vector<uint8_t> image = Build(true, {TileSet("ts_one", 1), TileSet("ts_two", 2)});
    LoadResult r = LoadImage(image);
    ASSERT_TRUE(r.ok) << r.error;
    const CBackground* one = Background_Data(0);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->m_tileWidth, 0);
    EXPECT_EQ(one->m_pTileData, nullptr);
    const CBackground* two = Background_Data(1);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->GetWidth(), 64);
    EXPECT_EQ(two->m_tileWidth, 14);
    EXPECT_EQ(two->m_tileHeight, 12);
    EXPECT_EQ(two->m_tileBorderX, 1);
    EXPECT_EQ(two->m_tileBorderY, 2);
    EXPECT_EQ(two->m_tileColumns, 4);
    EXPECT_EQ(two->m_tileFrameCount, 2);
    EXPECT_EQ(two->m_tileCount, 3);
    EXPECT_EQ(two->m_tileFrameTime, 250000);
    ASSERT_NE(two->m_pTileData, nullptr);
    for (uint32_t k = 0; k < 6; ++k) EXPECT_EQ(two->m_pTileData[k], k);
}

TEST_F(BackgroundLoad, EntriesThatDoNotFitTheFileFailTheLoad) {
    struct Case {
        const char* what;
        // Counted in 32-bit words from the start of the entry: word 12 is at byte 48.
        size_t word;          // entry word to overwrite
        uint32_t value;
    };
    // As a signed 32-bit number 0xFFFFFFFF is -1, and 0x01000000 asks for 16777216 tiles, far more
    // than this small image holds.
    const Case cases[] = {
        {"page entry outside", 4, 0x7FFFFFF0u},
        {"tile count past the file", 12, 0x01000000u},
        {"negative tile width", 6, 0xFFFFFFFFu},
    };
    for (const Case& c : cases) {
        // Built afresh for each case, so that one case's damage does not carry over into the next.
        std::vector<uint8_t> image = Build(true, {TileSet("ts", 2)});
        const size_t body = FindChunk(image, "BGND");
        // The second word of the chunk body gives the first entry's position, counted from the
        // start of the image.
        const uint32_t entry = ReadLE32(image.data() + body + 4);
        Poke32(image, entry + 4 * c.word, c.value);
        LoadResult r = LoadImage(image);
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_NE(r.error.find("BGND"), std::string::npos) << c.what << ": " << r.error;
        // A failed load must leave no partly filled table behind.
        EXPECT_EQ(Background_Count(), 0) << c.what;
    }
}

TEST_F(BackgroundLoad, RunTimeSlotsAreNamedAndNeverMove) {
    Background_AddRecord("bg_a", 8, 8);
    Background_AddRecord("bg_a", 4, 4);
    EXPECT_EQ(Background_Find("bg_a"), 0);   // the lower of two equal names
    const int32_t n = Background_CreateEmpty();
    EXPECT_EQ(n, 2);
    EXPECT_STREQ(Background_GetName(n), "__newbackground2");
    // Deleting empties the slot without closing the gap: the second bg_a stays at index 1 and the
    // count stays 3, so indices held elsewhere remain valid. Deleting the empty slot again returns
    // false.
    EXPECT_TRUE(Background_Delete(0));
    EXPECT_FALSE(Background_Delete(0));
    EXPECT_STREQ(Background_GetName(0), "<undefined>");
    EXPECT_EQ(Background_Find("bg_a"), 1);
    EXPECT_EQ(Background_Count(), 3);
}

}  // namespace
