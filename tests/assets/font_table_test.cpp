// The font table: the FONT chunk written by gamepack and read back in
// place, bad offsets failing the load, adding, deleting and replacing, and
// fonts made from sprites.
#include <gtest/gtest.h>

#include <cstring>

#include "assets/asset_tables.h"
#include "assets/font_table.h"
#include "base/console.h"
#include "gamepack/chunk_writers.h"
#include "gamepack/chunk_writers_fonts.h"
#include "graphics/font.h"
#include "graphics/texture_page_entry.h"
#include "support/load_helper.h"

namespace {

using namespace gamepack;
using namespace gamepack_test;

// Shared ground for the tests below: Write packs fonts into a game file image, LoadImage (from the
// support helpers) reads it, and the Font_ calls then answer from one global table. Because that
// table, the asset tables, the chunk reader registry and g_pDebugConsole are all process-wide,
// SetUp empties them before each test and TearDown does so again. Tests that load a file start
// from its slots, and the ones that only make sprite fonts start from an empty table, so their
// first font gets id 0.
class FontTable : public ::testing::Test {
protected:
    // The registry is reset before the FONT reader is registered, since a reset afterwards would
    // drop the reader again. The old console pointer is saved before it is replaced, so that
    // TearDown can put it back.
    void SetUp() override {
        GameData_ResetRegistry();
        Font_RegisterChunkReader();
        Font_Init();
        Assets_ClearTables();
        m_saved = g_pDebugConsole;
        g_pDebugConsole = &m_console;
    }
    // The global console pointer must leave m_console before the fixture dies, or it would dangle.
    // The tables are emptied while m_image is still alive, as loaded fonts are read in place from
    // its bytes.
    void TearDown() override {
        g_pDebugConsole = m_saved;
        Font_Init();
        Assets_ClearTables();
        GameData_Forget();
        GameData_ResetRegistry();
    }
    // Two glyphs whose numbers all serve a check: heights 9 and 11 give the line height, advances
    // 6 and 5 the text width, and only 'B' has kerning pairs. The scales 2.0 and 0.5 are exact in
    // binary.
    static FontSource Font(const std::string& name) {
        FontSource f;
        f.name = name;
        f.faceName = "Face " + name;
        f.size = 14;
        f.bold = true;
        f.first = 32;
        f.last = 90;
        f.pageEntry = 0;
        f.xScale = 2.0f;
        f.yScale = 0.5f;
        f.glyphs = {{'A', 1, 2, 5, 9, 6, 0, {}}, {'B', 7, 2, 4, 11, 5, -1, {{'A', -2}, {'B', 3}}}};
        return f;
    }
    // Builds a whole game file in memory with the given fonts in slot order; a nullopt makes an
    // empty slot that still takes up an id. There is one texture page entry, so pageEntry 0 is the
    // only valid index and -1 means none.
    std::vector<uint8_t> Write(const std::vector<std::optional<FontSource>>& fonts) {
        GameFileWriter w;
        GeneralInfo g;
        g.version = 14;
        g.versionNumbers[0] = 2;
        g.gameName = "fonts";
        WriteGeneral(w, g);
        TexturePageEntry e;
        const uint16_t fields[10] = {16, 8, 32, 16, 0, 0, 32, 16, 32, 16};
        std::memcpy(e.fields, fields, sizeof fields);
        WriteTexturePages(w, {e});
        std::array<uint16_t, 256> codes{};
        // Each code is its index plus 0x400, so a mapped code can't be confused with an unmapped
        // one: 65 becomes 0x441.
        for (int i = 0; i < 256; ++i) codes[i] = static_cast<uint16_t>(0x400 + i);
        WriteFonts(w, fonts, &codes);
        w.AddStringsChunk();
        return w.Finish();
    }
    // Holds the file bytes for as long as the loaded fonts are in use, because they point into it
    // and own no copy.
    std::vector<uint8_t> m_image;
    TErrStreamConsole m_console;
    tagIConsole* m_saved = nullptr;
};

// Slot 0 is a plain font, slot 1 is empty and slot 2 packs charset and antialias into its range
// word and lacks both face name and page entry. The empty slot counts towards Font_Count but does
// not exist and answers the placeholder name.
TEST_F(FontTable, ChunkRoundTrip) {
    FontSource plain = Font("fnt_plain");
    FontSource ranged = Font("fnt_ranged");
    ranged.charset = 1;
    ranged.antialias = 2;   // range word: top byte 3, next byte 1, low half 32
    ranged.pageEntry = -1;
    ranged.faceName.reset();
    m_image = Write({plain, std::nullopt, ranged});
    LoadResult r = LoadImage(m_image);
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(Font_Count(), 3);
    EXPECT_FALSE(Font_Exists(1));
    EXPECT_STREQ(Font_GetName(1), "<undefined>");
    EXPECT_STREQ(Font_GetName(0), "fnt_plain");
    EXPECT_EQ(Font_Find("fnt_ranged"), 2);

    CFontLW* f = Font_Data(0);
    ASSERT_NE(f, nullptr);
    EXPECT_STREQ(f->m_faceName, "Face fnt_plain");
    EXPECT_EQ(f->m_size, 14);
    EXPECT_EQ(f->m_bold, 1);
    EXPECT_EQ(f->m_italic, 0);
    EXPECT_EQ(f->m_first, 32u);
    EXPECT_EQ(f->m_last, 90u);
    EXPECT_EQ(f->m_charset, 0u);
    EXPECT_EQ(f->m_antialias, 0u);
    EXPECT_FLOAT_EQ(f->m_xScale, 2.0f);
    EXPECT_FLOAT_EQ(f->m_yScale, 0.5f);
    ASSERT_NE(f->m_pageEntry, nullptr);
    EXPECT_EQ(f->m_pageEntry->x, 16);
    EXPECT_EQ(f->m_pageWidth, 32u);
    EXPECT_EQ(f->m_pageHeight, 16u);
    // The texture handle is the address of the page entry itself, widened to 64 bits; a font
    // without an entry answers -1, as slot 2 shows further down.
    EXPECT_EQ(f->GetTexture(), static_cast<int64_t>(reinterpret_cast<intptr_t>(f->m_pageEntry)));
    // The line height is that of the tallest glyph: 11 from 'B' against 9 from 'A'.
    EXPECT_EQ(f->LineHeight(), 11);
    ASSERT_EQ(f->m_glyphCount, 2);
    const FontGlyph* b = f->FindGlyph('B');
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->x, 7);
    EXPECT_EQ(b->shift, 5);
    EXPECT_EQ(b->offset, -1);
    ASSERT_EQ(b->kerningCount, 2);
    // The kerning pairs lie directly behind their glyph in the file, so the address one past the
    // glyph is the first pair.
    const auto* pairs = reinterpret_cast<const FontKerningPair*>(b + 1);
    EXPECT_EQ(pairs[0].previous, 'A');
    EXPECT_EQ(pairs[0].amount, -2);
    EXPECT_EQ(pairs[1].amount, 3);
    const uint16_t ab[] = {'A', 'B', 'C', 0};
    // Only advances are summed: 6 for 'A' plus 5 for 'B' makes 11. The pair 'A', 'B' with its -2
    // is not applied, and 'C', which has no glyph, adds nothing.
    EXPECT_EQ(f->TextWidth(ab), 11);

    CFontLW* g = Font_Data(2);
    // The first code must come out as 32 again, without the charset and antialias bytes that share
    // its word.
    EXPECT_EQ(g->m_first, 32u);
    EXPECT_EQ(g->m_charset, 1u);
    EXPECT_EQ(g->m_antialias, 2u);
    EXPECT_EQ(g->m_faceName, nullptr);
    EXPECT_EQ(g->m_pageEntry, nullptr);
    EXPECT_EQ(g->GetTexture(), -1);
    ASSERT_NE(FontCharCodeTable, nullptr);
    EXPECT_EQ(FontCharCodeTable[65], 0x441);
}

// Each case finds one field in a freshly written image, overwrites it with a huge value and
// expects a load error that names the chunk. The word at body + 4 is the file offset of the first
// font's entry; inside that entry the page entry offset is at 28, the glyph count at 40 and the
// first glyph's offset at 44.
TEST_F(FontTable, OffsetsOutsideTheFileFailTheLoad) {
    struct Case {
        const char* what;
        size_t (*field)(const std::vector<uint8_t>& image, size_t body);
    } cases[] = {
        {"entry", [](const std::vector<uint8_t>&, size_t body) { return body + 4; }},
        {"glyph", [](const std::vector<uint8_t>& image, size_t body) {
             return static_cast<size_t>(ReadLE32(image.data() + body + 4)) + 44;
         }},
        {"page entry", [](const std::vector<uint8_t>& image, size_t body) {
             return static_cast<size_t>(ReadLE32(image.data() + body + 4)) + 28;
         }},
        {"glyph count", [](const std::vector<uint8_t>& image, size_t body) {
             return static_cast<size_t>(ReadLE32(image.data() + body + 4)) + 40;
         }},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> image = Write({Font("fnt")});
        const size_t body = FindChunk(image, "FONT");
        ASSERT_NE(body, 0u);
        // The value stays positive when read as a signed 32-bit number, so a test for negative
        // offsets alone would not catch it.
        Poke32(image, c.field(image, body), 0x7FFFFFF0u);
        LoadResult r = LoadImage(image);
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_NE(r.error.find("FONT"), std::string::npos) << c.what << ": " << r.error;
    }
    // A chunk too short for its slot table and character codes.
    std::vector<uint8_t> image = Write({Font("fnt")});
    // The chunk body opens with the font count. Claiming 1000 slots, where one was written, makes
    // the slot table run past the chunk's end.
    Poke32(image, FindChunk(image, "FONT"), 1000);
    EXPECT_FALSE(LoadImage(image).ok);
}

// A load leaves no spare room, so capacity equals the three fonts. The first added font finds the
// table full, which grows it from 3 to 8; the font takes id 3, and its name is built from that id.
TEST_F(FontTable, AddingGrowsByFiveAndNamesTheNewFont) {
    m_image = Write({Font("a"), Font("b"), Font("c")});
    ASSERT_TRUE(LoadImage(m_image).ok);
    EXPECT_EQ(Font_Capacity(), 3);
    const int32_t sprite = Sprite_AddRecord("spr_digits", CSprite{});
    const int32_t id = Font_AddSpriteExt(sprite, "0", false, 0);
    EXPECT_EQ(id, 3);
    EXPECT_EQ(Font_Capacity(), 8);
    EXPECT_STREQ(Font_GetName(3), "__newfont3");
    EXPECT_EQ(Font_Find("__newfont3"), 3);
}

// Ids are slot indices, so deleting font 0 must not move font 1. A second delete of the same slot
// and a negative id both answer false.
TEST_F(FontTable, DeleteAndReplaceKeepIdsAndNames) {
    const int32_t sprite = Sprite_AddRecord("spr", CSprite{});
    const int32_t a = Font_AddSpriteExt(sprite, "a", false, 0);
    const int32_t b = Font_AddSpriteExt(sprite, "b", false, 0);
    EXPECT_TRUE(Font_Delete(a));
    EXPECT_FALSE(Font_Delete(a));
    EXPECT_FALSE(Font_Delete(-1));
    EXPECT_EQ(Font_Find("__newfont0"), -1);   // the empty slot is passed over
    EXPECT_EQ(Font_Find("__newfont1"), b);
    // Replacing the empty slot fills it; it has no name.
    EXPECT_TRUE(Font_ReplaceSpriteExt(a, sprite, "z", false, 0));
    EXPECT_TRUE(Font_Exists(a));
    EXPECT_STREQ(Font_GetName(a), "<undefined>");
    EXPECT_EQ(Font_Find("__newfont0"), -1);
    // Ids 0 and 1 are the only slots handed out, so id 2 is refused: replacing never adds a font.
    EXPECT_FALSE(Font_ReplaceSpriteExt(2, sprite, "z", false, 0));
    // Replacing a used slot keeps its name.
    EXPECT_TRUE(Font_ReplaceSprite(b, sprite, 'q', false, 0));
    EXPECT_STREQ(Font_GetName(b), "__newfont1");
    EXPECT_NE(Font_Data(b)->FindGlyph('q'), nullptr);
}

// Three sprite fonts in turn: one with more characters than frames, one with no characters and one
// whose sprite is missing.
TEST_F(FontTable, SpriteFonts) {
    CSprite two;
    two.m_frameCount = 2;
    two.m_width = 10;
    two.m_height = 16;
    const int32_t sprite = Sprite_AddRecord("spr_two", two);
    // "ABC" on two frames: A, B and an added space; monospaced advances.
    CFontLW* f = Font_Data(Font_AddSpriteExt(sprite, "ABC", false, 2));
    // 'C' has no third frame and gets no glyph, while the added space brings the count to three.
    // Glyphs are in code order, so the space comes first although it was added.
    ASSERT_EQ(f->m_glyphCount, 3);
    EXPECT_EQ(f->m_glyphs[0]->ch, ' ');
    EXPECT_EQ(f->m_glyphs[1]->ch, 'A');
    // In a sprite font the width field of a glyph carries the frame index, not a size in pixels.
    EXPECT_EQ(f->m_glyphs[2]->width, 1);   // B is frame 1
    // The advance is the frame width 10 plus the separation 2, for the space as well.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(f->m_glyphs[i]->shift, 12);
    EXPECT_EQ(f->m_first, 32u);
    // The last code is not that of 'B', which is 66: it equals the first code 32 plus the three
    // glyphs.
    EXPECT_EQ(f->m_last, 35u);
    EXPECT_EQ(f->LineHeight(), 16);
    EXPECT_EQ(f->m_sprite, sprite);
    EXPECT_EQ(f->FindGlyph('C'), nullptr);

    // Only the added space: its advance stays at the search's start value.
    CFontLW* e = Font_Data(Font_AddSpriteExt(sprite, "", true, 0));
    // The space normally copies the widest advance of the other glyphs. Here there are none to
    // compare, and the separation of 0 leaves the start value as it is.
    ASSERT_EQ(e->m_glyphCount, 1);
    EXPECT_EQ(e->m_glyphs[0]->shift, -999);

    // A sprite that does not exist: no glyphs, texts measure 0.
    CFontLW* none = Font_Data(Font_AddSpriteExt(99, "AB", false, 0));
    EXPECT_EQ(none->m_glyphCount, 0);
    const uint16_t ab[] = {'A', 'B', 0};
    EXPECT_EQ(none->TextWidth(ab), 0);
}

// The load is what sets the code table, which has 256 entries. Ten frames from code 250 run to
// 259: 250 to 255 go through the table and become 0x4FA to 0x4FF, while 256 to 259 lie past its
// end and keep their own values.
TEST_F(FontTable, SpriteFontCodesPastTheCodeTableAreTheirOwnCodes) {
    m_image = Write({Font("fnt")});
    ASSERT_TRUE(LoadImage(m_image).ok);
    CSprite ten;
    ten.m_frameCount = 10;
    ten.m_width = 4;
    const int32_t sprite = Sprite_AddRecord("spr_ten", ten);
    CFontLW* f = Font_Data(Font_AddSprite(sprite, 250, false, 0));
    ASSERT_EQ(f->m_glyphCount, 11);   // ten frames and the added space
    for (int i = 0; i < 6; ++i) EXPECT_NE(f->FindGlyph(0x400 + 250 + i), nullptr) << i;
    for (int i = 6; i < 10; ++i) EXPECT_NE(f->FindGlyph(250 + i), nullptr) << i;
}

// The advance is the trimmed width plus the separation, and the offset is minus the left edge,
// which pulls the glyph back over its blank margin. For 'a' with separation 2 that is 4 + 2 = 6
// and -2. An empty frame has width 0, so '.' advances by the separation alone.
TEST_F(FontTable, ProportionalSpriteFontsTakeTheGlyphEdgesFromTheTrimmedFrames) {
    // Frames on a texture sheet, trimmed inside a 9-wide frame: the target
    // rectangle (x offset, width) gives each glyph's edges.
    ZoTPageEntry a{}, w{}, i{};
    a.xOffset = 2, a.cropWidth = 4, a.ow = 9;   // a narrow 'a'
    w.xOffset = 0, w.cropWidth = 9, w.ow = 9;   // a full-width 'w'
    i.xOffset = 4, i.cropWidth = 1, i.ow = 9;   // a one-pixel 'i'
    CSprite trimmed;
    trimmed.m_frameCount = 4;
    trimmed.m_width = 9;
    trimmed.m_height = 12;
    // The sprite keeps plain pointers to these local entries, so the fonts have to be made while
    // they are in scope.
    trimmed.m_frames = {&a, &w, &i, nullptr};   // the last frame is empty
    const int32_t sprite = Sprite_AddRecord("spr_letters", trimmed);
    const struct {
        int32_t separation;
        uint16_t ch;
        int16_t shift, offset;
    } cases[] = {
        {0, 'a', 4, -2}, {0, 'w', 9, 0}, {0, 'i', 1, -4}, {0, '.', 0, 0},
        {0, ' ', 9, 0},  // the added space: the widest glyph
        {2, 'a', 6, -2}, {2, 'i', 3, -4}, {2, '.', 2, 0}, {2, ' ', 11, 0},
    };
    for (const auto& c : cases) {
        CFontLW* f = Font_Data(Font_AddSpriteExt(sprite, "awi.", true, c.separation));
        const FontGlyph* g = f->FindGlyph(c.ch);
        ASSERT_NE(g, nullptr) << c.ch;
        EXPECT_EQ(g->shift, c.shift) << static_cast<char>(c.ch) << " separation " << c.separation;
        EXPECT_EQ(g->offset, c.offset) << static_cast<char>(c.ch) << " separation " << c.separation;
    }
    // Monospaced, the same frames all advance by the frame width.
    CFontLW* mono = Font_Data(Font_AddSpriteExt(sprite, "awi.", false, 0));
    EXPECT_EQ(mono->FindGlyph('a')->shift, 9);
    EXPECT_EQ(mono->FindGlyph('a')->offset, 0);
    const uint16_t text[] = {'a', 'w', 'i', 0};
    // The advances of 'a', 'w' and 'i' add up to 4 + 9 + 1 = 14; monospaced they would make 27.
    EXPECT_EQ(Font_Data(Font_AddSpriteExt(sprite, "awi.", true, 0))->TextWidth(text), 14);
}

// With bitmaps in place of sheet entries there is no trimmed rectangle, so the edges come from the
// pixels whose alpha is set.
TEST_F(FontTable, ProportionalSpriteFontsOfRunTimeFramesUseTheOpaqueBounds) {
    CSprite drawn;
    drawn.m_frameCount = 1;
    drawn.m_width = 8;
    drawn.m_height = 2;
    SpriteBitmap b;
    b.width = 8;
    b.height = 2;
    b.pixels.assign(16, 0u);
    // One pixel lies in row 0 at column 3, the other in row 1 at column 5, so the bounds are right
    // only if both rows are searched.
    b.pixels[3] = b.pixels[8 + 5] = 0xFF000000u;   // opaque from column 3 to 5
    drawn.m_bitmaps = {b};
    const int32_t sprite = Sprite_AddRecord("spr_drawn", drawn);
    const FontGlyph* g = Font_Data(Font_AddSpriteExt(sprite, "x", true, 0))->FindGlyph('x');
    ASSERT_NE(g, nullptr);
    int32_t bounds[4];
    Sprite_Data(sprite)->GetFrameBounds(0, bounds);
    EXPECT_EQ(g->offset, -3);
    // The right edge is taken from GetFrameBounds, so this check ties the advance to that method's
    // own convention for the edge.
    EXPECT_EQ(g->shift, bounds[2] - 3);
}

// A script's separation and a data file's frame width may each be as large as
// an int holds: the advance is summed wide and held to what a glyph keeps.
TEST_F(FontTable, SpriteFontAdvancesAtTheIntLimits) {
    ZoTPageEntry trimmed{};
    trimmed.xOffset = 2, trimmed.cropWidth = 4, trimmed.ow = 9;
    CSprite narrow;
    narrow.m_frameCount = 1;
    narrow.m_width = 9;
    narrow.m_height = 12;
    narrow.m_frames = {&trimmed};
    // The copy shares the trimmed entry and differs only in frame width, which the monospaced
    // advance uses and the proportional one does not.
    CSprite wide = narrow;
    wide.m_width = INT32_MAX;
    const int32_t narrowSprite = Sprite_AddRecord("spr_narrow", narrow);
    const int32_t wideSprite = Sprite_AddRecord("spr_wide", wide);
    // Ordinary sums come first: 9 + 3 = 12 and 4 + 3 = 7. INT32_MAX plus either width would
    // overflow an int, and is held to INT16_MAX. The wide sprite with INT32_MIN gives 2147483647 -
    // 2147483648 = -1, which fits; holding the width to 16 bits before adding would give INT16_MIN
    // instead.
    const struct {
        int32_t sprite;
        bool proportional;
        int32_t separation;
        int16_t shift;
    } cases[] = {
        {narrowSprite, false, 3, 12},        {narrowSprite, true, 3, 7},
        {narrowSprite, false, INT32_MAX, INT16_MAX}, {narrowSprite, true, INT32_MAX, INT16_MAX},
        {narrowSprite, false, INT32_MIN, INT16_MIN}, {narrowSprite, true, INT32_MIN, INT16_MIN},
        {wideSprite, false, 0, INT16_MAX},   {wideSprite, false, INT32_MAX, INT16_MAX},
        {wideSprite, false, INT32_MIN, -1},  {wideSprite, true, INT32_MAX, INT16_MAX},
    };
    for (const auto& c : cases) {
        const FontGlyph* g = Font_Data(Font_AddSpriteExt(c.sprite, "x", c.proportional, c.separation))->FindGlyph('x');
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->shift, c.shift) << (c.sprite == wideSprite ? "wide" : "narrow") << " proportional "
                                     << c.proportional << " separation " << c.separation;
    }
}

}  // namespace
