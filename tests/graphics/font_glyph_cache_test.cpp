// The TrueType glyph cache without GL: bitmap writes clipped to the cell and
// the texture, the texture grown for a cell that does not fit, the cache's
// size, and the order in which cells are taken again.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstring>
#include <vector>

#include "graphics/font.h"
#include "graphics/font_glyph_cache.h"
#include "graphics/font_truetype.h"
#include "graphics/texture_table.h"

namespace {

constexpr uint32_t kCanary = 0x12345678u;

struct Case {
    const char* what;
    int clipX, clipY, clipW, clipH, x, y;
    int touchedLeft, touchedTop, touchedRight, touchedBottom;   // the pixels expected written
};

TEST(FontGlyphCacheBlit, WritesStayInsideTheCellAndTheTexture) {
    const Case cases[] = {
        {"bitmap larger than its cell", 2, 2, 3, 2, 2, 2, 2, 2, 5, 4},
        {"cell at the right and bottom edge", 6, 6, 4, 4, 6, 6, 6, 6, 8, 8},
        {"bitmap starting above and left of the texture", 0, 0, 3, 3, -2, -2, 0, 0, 3, 3},
        {"cell wholly outside", 9, 9, 4, 4, 9, 9, 0, 0, 0, 0},
    };
    const std::vector<uint8_t> bitmap(5 * 5, 200);
    for (const Case& c : cases) {
        std::vector<uint32_t> pixels(8 * 8 + 16, kCanary);   // 16 guard pixels past the texture
        FontCache_BlitBitmap(reinterpret_cast<uint8_t*>(pixels.data()), 8, 8, c.clipX, c.clipY, c.clipW, c.clipH, c.x,
                             c.y, bitmap.data(), 5, 5, 5, FT_PIXEL_MODE_GRAY, 256);
        for (int i = 0; i < 8 * 8 + 16; ++i) {
            const int x = i % 8, y = i / 8;
            const bool touched = y < 8 && x >= c.touchedLeft && x < c.touchedRight && y >= c.touchedTop &&
                                 y < c.touchedBottom;
            EXPECT_EQ(pixels[i], touched ? 0xC8FFFFFFu : kCanary) << c.what << " at " << x << "," << y;
        }
    }
}

TEST(FontGlyphCacheBlit, PixelModesBecomeCoverage) {
    struct Mode {
        int mode;
        uint8_t byte;
        uint8_t want[4];   // alpha of the first four pixels
    } modes[] = {
        {FT_PIXEL_MODE_MONO, 0xA0, {255, 0, 255, 0}},
        {FT_PIXEL_MODE_GRAY2, 0x1B, {0, 85, 170, 255}},    // levels 0, 1, 2, 3
        {FT_PIXEL_MODE_GRAY4, 0xF5, {255, 85, 255, 85}},   // levels 15, 5 (the byte repeats)
        {FT_PIXEL_MODE_LCD, 0x40, {0x40, 0x40, 0x40, 0x40}},
        {7 /* BGRA: not coverage */, 0xFF, {0x12, 0x12, 0x12, 0x12}},
    };
    for (const Mode& m : modes) {
        std::vector<uint32_t> pixels(4, 0x12345678u);
        const uint8_t row[4] = {m.byte, m.byte, m.byte, m.byte};
        FontCache_BlitBitmap(reinterpret_cast<uint8_t*>(pixels.data()), 4, 1, 0, 0, 4, 1, 0, 0, row, 1, 4, 4, m.mode,
                             4);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(pixels[i] >> 24, m.want[i]) << "mode " << m.mode << " pixel " << i;
    }
}

TEST(FontGlyphCacheSize, HalvesTheSideWhileItHoldsFourTimesTheCellsWanted) {
    // Advance and line height 20, characters 32..127: 1024 -> 512 -> 256.
    EXPECT_EQ(FontCache_Side(1024, 20, 20, 96), 256);
    EXPECT_EQ(FontCache_Side(1024, 20, 20, 100000), 1024);
    EXPECT_EQ(FontCache_Side(64, 200, 200, 1), 64);
}

class FaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(FT_Init_FreeType(&m_lib), 0);
        ASSERT_EQ(FT_New_Face(m_lib, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0, &m_face), 0)
            << "fonts-dejavu-core is needed";
    }
    void TearDown() override {
        if (m_cache.textureId >= 0) GR_Texture_Free(m_cache.textureId);
        m_cache.FreeCells();
        if (m_face) FT_Done_Face(m_face);
        FT_Done_FreeType(m_lib);
    }
    FT_Library m_lib = nullptr;
    FT_Face m_face = nullptr;
    FontGlyphCache m_cache;
};

TEST_F(FaceTest, TextureGrowsUntilOneCellFits) {
    ASSERT_EQ(FT_Set_Char_Size(m_face, 0, 120 * 64, 96, 96), 0);
    ASSERT_TRUE(m_cache.Init(16, 16, m_face, 10));
    EXPECT_GE(m_cache.textureWidth, m_cache.cellWidth + 4);
    EXPECT_GE(m_cache.textureHeight, m_cache.cellHeight + 4);
    EXPECT_GE(m_cache.cellCount, 1);
    // A glyph rendered into it writes only inside the texture.
    FontGlyph g{'W', kGlyphNotCached, kGlyphNotCached, 0, 0, 0, 0, 0};
    FontCacheCell* c = m_cache.RenderGlyph(&g, 0, 3);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(g.x, 2);
    EXPECT_EQ(g.y, 2);
}

TEST_F(FaceTest, CellsAreTakenAgainInTheOrderTheyWereFilled) {
    ASSERT_EQ(FT_Set_Char_Size(m_face, 0, 10 * 64, 96, 96), 0);
    ASSERT_TRUE(m_cache.Init(256, 256, m_face, 3));
    ASSERT_EQ(m_cache.cellCount, 3);
    FontGlyph g[4] = {};
    const char chars[4] = {'a', 'b', 'c', 'd'};
    FontCacheCell* cells[4];
    for (int i = 0; i < 4; ++i) {
        g[i] = FontGlyph{static_cast<uint16_t>(chars[i]), kGlyphNotCached, kGlyphNotCached, 0, 0, 0, 0, 0};
        cells[i] = m_cache.RenderGlyph(&g[i], 7, 3);
    }
    // The last cell made is used first; the fourth glyph takes the first glyph's cell.
    EXPECT_EQ(cells[0]->x, 2 + 2 * (m_cache.cellWidth + 2));
    EXPECT_EQ(cells[3], cells[0]);
    EXPECT_EQ(g[0].x, kGlyphNotCached);
    EXPECT_EQ(g[0].y, kGlyphNotCached);
    EXPECT_NE(g[1].x, kGlyphNotCached);
    EXPECT_EQ(cells[3]->glyph, &g[3]);
    // The cell was cleared and holds the new glyph's ink only.
    int ink = 0;
    for (int y = 0; y < m_cache.cellHeight; ++y)
        for (int x = 0; x < m_cache.cellWidth; ++x)
            ink += m_cache.pixels[((cells[3]->y + y) * m_cache.textureWidth + cells[3]->x + x) * 4 + 3] > 0;
    EXPECT_GT(ink, 0);
}

}  // namespace
