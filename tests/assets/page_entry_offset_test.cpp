// Every reader that takes a texture-page entry from the game data file uses
// it in place, so each refuses an entry at an odd offset with the record and
// the field that name it (never reads it one byte off, nor through a
// misaligned pointer): backgrounds, bitmap sprite frames, the page entries of
// vector sprites, fonts and embedded images. Fixtures written with gamepack;
// the one word that points at a page entry is moved by one byte.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "assets/asset_tables.h"
#include "assets/font_table.h"
#include "assets/sprite_record.h"
#include "gamepack/chunk_writers.h"
#include "gamepack/chunk_writers_backgrounds.h"
#include "gamepack/chunk_writers_fonts.h"
#include "gamepack/chunk_writers_images.h"
#include "gamepack/chunk_writers_sprites.h"
#include "graphics/embedded_images.h"
#include "graphics/font.h"
#include "graphics/texture_page_entry.h"
#include "support/load_helper.h"
#include "vector/vector_fixture.h"

namespace {

using namespace gamepack_test;

constexpr int kEntries = 3;

// Entry k: source (10k + 1, 10k + 2), untrimmed size (20 + k) x (30 + k).
gamepack::TexturePageEntry Entry(uint16_t k) {
    gamepack::TexturePageEntry e;
    const uint16_t fields[10] = {static_cast<uint16_t>(10 * k + 1), static_cast<uint16_t>(10 * k + 2), 8, 6, 0, 0, 8, 6,
                                 static_cast<uint16_t>(20 + k), static_cast<uint16_t>(30 + k)};
    for (int f = 0; f < 10; ++f) e.fields[f] = fields[f];
    return e;
}

// A file of three page entries and the records one row writes over them;
// each row's record points at entry 1.
std::vector<uint8_t> Build(const std::function<void(gamepack::GameFileWriter&, const gamepack::ChunkBuilder&)>& records) {
    gamepack::GameFileWriter w;
    GeneralInfo g;
    g.version = 14;
    g.versionNumbers[0] = 2;
    g.gameName = "page_entries";
    gamepack::WriteGeneral(w, g);
    const gamepack::ChunkBuilder& tpag = gamepack::WriteTexturePages(w, {Entry(0), Entry(1), Entry(2)});
    records(w, tpag);
    w.AddStringsChunk();
    return w.Finish();
}

// File offset of page entry k, from the TPAG list.
uint32_t EntryOffset(const std::vector<uint8_t>& image, int k) {
    const size_t tpag = FindChunk(image, "TPAG");
    return ReadLE32(image.data() + tpag + 4 + 4 * k);
}

// File offset of the first aligned word of the chunk that holds `value`, 0
// when none does.
size_t WordIn(const std::vector<uint8_t>& image, const char* tag, uint32_t value) {
    const size_t body = FindChunk(image, tag);
    const uint32_t size = ReadLE32(image.data() + body - 4);
    for (size_t at = body; at + 4 <= body + size; at += 4)
        if (ReadLE32(image.data() + at) == value) return at;
    return 0;
}

// What a row's reader read as entry 1, null when it holds none.
using Reader = const ZoTPageEntry* (*)();

struct Row {
    const char* reader;
    const char* tag;   // the chunk whose word points at entry 1
    std::function<void(gamepack::GameFileWriter&, const gamepack::ChunkBuilder&)> write;
    Reader read;
    const char* reason;   // the refusal of the odd offset names the record and the field
};

class PageEntryOffsets : public ::testing::Test {
protected:
    void SetUp() override {
        GameData_ResetRegistry();
        Background_RegisterChunkReader();
        Sprite_RegisterChunkReader();
        Font_RegisterChunkReader();
        EmbeddedImages_RegisterChunkReader();
        Font_Init();
        Assets_ClearTables();
        EmbeddedImages_Clear();
    }
    void TearDown() override {
        Font_Init();
        Assets_ClearTables();
        EmbeddedImages_Clear();
        GameData_Forget();
        GameData_ResetRegistry();
    }
};

std::vector<Row> Rows() {
    return {
        {"background", "BGND",
         [](gamepack::GameFileWriter& w, const gamepack::ChunkBuilder& tpag) {
             gamepack::BackgroundSource b;
             b.name = "bg_odd";
             b.page = 1;
             b.version = 1;
             gamepack::WriteBackgrounds(w, {b}, tpag, kEntries, true);
         },
         [] { return static_cast<const ZoTPageEntry*>(Background_Data(0) ? Background_Data(0)->m_pTPE : nullptr); },
         "BGND: background \"bg_odd\": the page entry lies at an odd offset"},
        {"bitmap sprite frame", "SPRT",
         [](gamepack::GameFileWriter& w, const gamepack::ChunkBuilder& tpag) {
             gamepack::SpriteSource s;
             s.name = "spr_odd";
             s.width = 20, s.height = 30;
             s.frames = {-1, 1};
             gamepack::WriteSprites(w, {s}, tpag, kEntries, true);
         },
         [] {
             const CSprite* s = Sprite_Data(0);
             return static_cast<const ZoTPageEntry*>(s && s->m_frames.size() == 2 ? s->m_frames[1] : nullptr);
         },
         "SPRT: sprite \"spr_odd\": a frame's page entry lies at an odd offset"},
        {"vector sprite page entry", "SPRT",
         [](gamepack::GameFileWriter& w, const gamepack::ChunkBuilder& tpag) {
             gamepack::SpriteSource s;
             s.name = "spr_vector_odd";
             s.width = s.height = 30;
             s.vector = vector_test::SampleData(8);   // its bitmap on entry 1, its gradient on entry 2
             s.frames = {0, 1, 2};
             gamepack::WriteSprites(w, {s}, tpag, kEntries, true);
         },
         [] {
             const CSprite* s = Sprite_Data(0);
             return static_cast<const ZoTPageEntry*>(s && s->m_frames.size() == 3 ? s->m_frames[1] : nullptr);
         },
         "SPRT: sprite \"spr_vector_odd\": a frame's page entry lies at an odd offset"},
        {"font", "FONT",
         [](gamepack::GameFileWriter& w, const gamepack::ChunkBuilder&) {
             gamepack::FontSource f;
             f.name = "fnt_odd";
             f.pageEntry = 1;
             f.glyphs = {{'A', 1, 2, 5, 6, 6, 0, {}}};
             gamepack::WriteFonts(w, {f});
         },
         [] { return static_cast<const ZoTPageEntry*>(Font_Data(0) ? Font_Data(0)->m_pageEntry : nullptr); },
         "points at a page entry at an odd offset"},
        {"embedded image", "EMBI",
         [](gamepack::GameFileWriter& w, const gamepack::ChunkBuilder& tpag) {
             gamepack::WriteEmbeddedImages(w, tpag, {{"pt_shape_odd", 1u}});
         },
         [] {
             const EmbeddedImage* e = EmbeddedImages_Find("pt_shape_odd", false);
             return static_cast<const ZoTPageEntry*>(e ? e->pageEntry : nullptr);
         },
         "EMBI: the page entry of image 0 lies at an odd offset"},
    };
}

TEST_F(PageEntryOffsets, EveryReaderReadsAnEvenEntryAndRefusesAnOddOne) {
    for (const Row& row : Rows()) {
        SCOPED_TRACE(row.reader);
        std::vector<uint8_t> image = Build(row.write);
        const uint32_t entry = EntryOffset(image, 1);
        ASSERT_EQ(entry % 2, 0u);
        // As written: the reader holds entry 1 itself, in place.
        LoadResult r = LoadImage(image);
        ASSERT_TRUE(r.ok) << r.error;
        const ZoTPageEntry* read = row.read();
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(reinterpret_cast<const uint8_t*>(read), image.data() + entry);
        EXPECT_EQ(read->x, 11);
        EXPECT_EQ(read->y, 12);
        EXPECT_EQ(read->ow, 21);
        EXPECT_EQ(read->oh, 31);
        Assets_ClearTables();
        EmbeddedImages_Clear();

        // The record's word moved to the entry's second byte, still inside
        // the file: the load is refused, saying which record and field.
        const size_t word = WordIn(image, row.tag, entry);
        ASSERT_NE(word, 0u);
        Poke32(image, word, entry + 1);
        r = LoadImage(image);
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.error.find(row.reason), std::string::npos) << r.error;
        Assets_ClearTables();
        EmbeddedImages_Clear();
    }
}

}  // namespace
