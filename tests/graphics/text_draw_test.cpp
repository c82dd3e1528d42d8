// Text drawing read from the batch's memory: alignment offsets, the quad
// margin and texture rectangle of the built-in font, corner ids, and the
// built-in font's image and glyph table.
#include <cstring>
#include <string>

#include "base/default_font.h"
#include "base/text_lines.h"
#include "batch_fixture.h"
#include "graphics/draw_settings.h"
#include "graphics/font.h"
#include "graphics/primitives.h"
#include "graphics/text_state.h"
#include "graphics/texture_table.h"

namespace {

// Draws text and reads the vertices straight from the batch's memory before anything is flushed.
// The struct mirrors one batch vertex, 24 bytes without padding, and has to match that layout for
// the copy to make sense. Each glyph gives six vertices, so v[0] is the top-left corner of the
// first glyph, v[2] its bottom-right corner and v[6] the start of the second glyph. The last tests
// skip drawing and check the glyph table and the font image against each other.
struct Vtx {
    float x, y, z;
    uint32_t colour;
    float u, v;
};

class TextDraw : public BatchTest {
protected:
    void SetUp() override {
        BatchTest::SetUp();
        // Settings go back to their defaults first and the colour is set last, as the reset would
        // otherwise overwrite it.
        g_DrawSettings = DrawSettings{};
        m_savedFormat = g_NewFormat;
        g_NewFormat = 0;
        Text_ResetState();
        GR_SetDrawColour(0xFFFFFF);
    }
    void TearDown() override {
        // Drops the vertices that were drawn but not flushed, before the batch fixture is taken
        // down.
        ResetVerts();
        Text_Shutdown();
        g_NewFormat = m_savedFormat;
        g_DrawSettings = DrawSettings{};
        BatchTest::TearDown();
    }
    static void Draw(const char* text, float x, float y, int32_t separation = -1) {
        // Text_Draw takes a pointer to writable characters, so a literal is copied first.
        std::string copy = text;
        Text_Draw(copy.data(), separation, -1, x, y);
    }
    static std::vector<Vtx> All() {
        std::vector<Vtx> out(static_cast<size_t>(g_VertexBatch.count));
        // The copy has the batch's vertex count at the time of the call; vertices drawn later need
        // another call.
        std::memcpy(out.data(), GR_BatchBuffer(), out.size() * sizeof(Vtx));
        return out;
    }
    uint8_t m_savedFormat = 0;
};

TEST_F(TextDraw, OneQuadPerGlyphWithTheMarginAndTheGlyphRectangle) {
    Draw("!a", 10, 20);
    const std::vector<Vtx> v = All();
    ASSERT_EQ(v.size(), 12u);
    // '!' is {7, 2, 7, 13}; the quad and its texture rectangle grow by 0.5.
    EXPECT_FLOAT_EQ(v[0].x, 9.5f);
    EXPECT_FLOAT_EQ(v[0].y, 19.5f);
    // Left edge 9.5 plus the width 7 and the margin of 0.5 on both sides: 17.5. In the same way
    // 19.5 + 13 + 1 = 33.5.
    EXPECT_FLOAT_EQ(v[2].x, 17.5f);
    EXPECT_FLOAT_EQ(v[2].y, 33.5f);
    EXPECT_FLOAT_EQ(v[0].u, 6.5f / 256.0f);
    EXPECT_FLOAT_EQ(v[0].v, 1.5f / 128.0f);
    // The texture side grows alike: 7 - 0.5 = 6.5 and 7 + 7 + 0.5 = 14.5, divided by the image
    // width of 256.
    EXPECT_FLOAT_EQ(v[2].u, 14.5f / 256.0f);
    EXPECT_FLOAT_EQ(v[2].v, 15.5f / 128.0f);
    // 'a' follows at the advance of '!' (7).
    EXPECT_FLOAT_EQ(v[6].x, 16.5f);
    EXPECT_EQ(v[0].colour, 0xFFFFFFFFu);
}

TEST_F(TextDraw, AlignmentMovesTheLines) {
    // The # breaks a line, so !#!#! is three lines of 15, 45 high in all. Halves are truncated for
    // both directions: 7 / 2 is 3 and 45 / 2 is 22.
    struct Case {
        int32_t h, v;
        const char* text;
        float firstX, firstY;   // top-left corner of the first quad
    } cases[] = {
        {1, 0, "!", 100 - 3 - 0.5f, 50 - 0.5f},         // 7 wide, centred: 3 to the left
        {2, 0, "!", 100 - 7 - 0.5f, 50 - 0.5f},
        {0, 1, "!#!#!", 100 - 0.5f, 50 - 22 - 0.5f},   // 45 / 2 truncated
        {0, 2, "!#!#!", 100 - 0.5f, 50 - 45 - 0.5f},
    };
    for (const Case& c : cases) {
        // Without this the vertices of the previous case would still come first and v[0] would
        // belong to them.
        ResetVerts();
        Text_SetHAlign(c.h);
        Text_SetVAlign(c.v);
        Draw(c.text, 100, 50);
        const std::vector<Vtx> v = All();
        ASSERT_FALSE(v.empty()) << c.text;
        EXPECT_FLOAT_EQ(v[0].x, c.firstX) << c.h << c.v;
        EXPECT_FLOAT_EQ(v[0].y, c.firstY) << c.h << c.v;
    }
}

TEST_F(TextDraw, SeparationStepsLinesAndEmptyLinesStillCount) {
    Draw("!##!", 0, 0, 20);
    const std::vector<Vtx> v = All();
    // Two glyphs of six vertices; the empty line adds none.
    ASSERT_EQ(v.size(), 12u);
    EXPECT_FLOAT_EQ(v[6].y, 40 - 0.5f);   // lines 0 and 2; the empty line 1 still steps
}

TEST_F(TextDraw, CornerIdsTagTheLowestBitsOfRedAndBlue) {
    // Bit 0 of red and bit 0 of blue together number the corners clockwise from the top left: red
    // counts 1 and blue 2. Top-left 0 clears both bits (FFFEFFFE), top-right 1 sets red,
    // bottom-right 2 sets blue, bottom-left 3 sets both.
    g_DrawSettings.cornerIds = true;
    Draw("!", 0, 0);
    const std::vector<Vtx> v = All();
    ASSERT_EQ(v.size(), 6u);
    // Vertices: top-left, top-right, bottom-right, bottom-right, bottom-left, top-left.
    const uint32_t want[6] = {0xFFFEFFFEu, 0xFFFEFFFFu, 0xFFFFFFFEu, 0xFFFFFFFEu, 0xFFFFFFFFu, 0xFFFEFFFEu};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(v[i].colour, want[i]) << i;
}

TEST_F(TextDraw, ColourWordKeepsTheGivenTopByteUnderTheAlpha) {
    CFontLW* f = Text_BuiltInFont();
    // The font takes 16-bit characters ended by a zero.
    const uint16_t line[] = {'!', 0};
    f->Draw(line, 0x00123456, 0, 0, 0.5f);
    f->Draw(line, 0x00123456, 0, 0, 2.0f);
    f->Draw(line, 0x00123456, 0, 0, -1.0f);
    const std::vector<Vtx> v = All();
    ASSERT_EQ(v.size(), 18u);
    // Alpha is clamped to 0 to 1, then scaled and truncated: 0.5 gives 7F, 2.0 gives FF and -1.0
    // gives 00. The colour bytes pass through unchanged.
    EXPECT_EQ(v[0].colour, 0x7F123456u);
    EXPECT_EQ(v[6].colour, 0xFF123456u);
    EXPECT_EQ(v[12].colour, 0x00123456u);
}

TEST_F(TextDraw, TransformedTextRunsAlongTheAngle) {
    std::string text = "!!";
    Text_DrawTransformed(text.data(), -1, -1, 100, 100, 1, 1, 90);
    const std::vector<Vtx> v = All();
    ASSERT_EQ(v.size(), 12u);
    // At 90 degrees the pen moves up the screen by the advance (7).
    EXPECT_NEAR(v[0].x, 99.5f, 1e-3);
    EXPECT_NEAR(v[0].y, 99.5f, 1e-3);
    EXPECT_NEAR(v[6].y, 92.5f, 1e-3);
}

TEST_F(TextDraw, EmptyTextDrawsNothing) {
    Draw("", 0, 0);
    // Two breaks make three empty lines: they move the pen but add no vertices.
    Draw("##", 0, 0);
    EXPECT_EQ(g_VertexBatch.count, 0);
}

TEST(DefaultFont, GlyphTableHoldsTheDocumentedRows) {
    const struct {
        int code, x, y, w, h;
    } rows[] = {{32, 255, 2, 7, 13},  {33, 7, 2, 7, 13},    {34, 16, 2, 7, 13},  {35, 24, 2, 12, 13},
                {36, 37, 2, 10, 13},  {48, 0, 17, 11, 13},  {65, 14, 32, 11, 13}, {97, 11, 65, 9, 14},
                {126, 143, 81, 8, 15}, {135, 118, 104, 14, 13}, {136, 134, 103, 13, 13}};
    for (const auto& r : rows) {
        // Four bytes a glyph, x, y, width and height, starting at character 32: 'a' (97) is found
        // at 4 * 65 = 260.
        const uint8_t* g = DefaultFontGlyphs + 4 * (r.code - 32);
        EXPECT_EQ(g[0], r.x) << r.code;
        EXPECT_EQ(g[1], r.y) << r.code;
        EXPECT_EQ(g[2], r.w) << r.code;
        EXPECT_EQ(g[3], r.h) << r.code;
    }
    int tallest = 0;
    for (int i = 0; i < kDefaultFontGlyphCount; ++i) {
        const uint8_t* g = DefaultFontGlyphs + 4 * i;
        tallest = std::max<int>(tallest, g[3]);
        EXPECT_GE(g[2], 4) << i + 32;
        EXPECT_LE(g[2], 18) << i + 32;
        EXPECT_GE(g[3], 13) << i + 32;
        EXPECT_LE(g[3], 15) << i + 32;
    }
    EXPECT_EQ(tallest, 15);
    EXPECT_EQ(DefaultFontGlyphs[4 * (64 - 32) + 3] + 2, 15);   // the debug line spacing
}

TEST(DefaultFont, ImageAgreesWithTheGlyphTable) {
    std::vector<uint8_t> coverage(256 * 128);
    DefaultFont_Coverage(coverage.data());
    std::vector<bool> inside(256 * 128, false);
    // Starts at 1 because glyph 0 is the space, which has no ink; its rectangle is checked
    // separately at the end.
    for (int i = 1; i < kDefaultFontGlyphCount; ++i) {
        const uint8_t* g = DefaultFontGlyphs + 4 * i;
        int inked = 0;
        for (int y = g[1]; y < g[1] + g[3]; ++y)
            for (int x = g[0]; x < g[0] + g[2] && x < 256; ++x) {
                // The limit of 256 on x keeps a rectangle that reaches the right edge from marking
                // pixels of the next row.
                inside[y * 256 + x] = true;
                // Only coverage above 128 counts as ink here, so a glyph made of faint pixels
                // alone would fail, while outside the rectangles any coverage above 0 is an error.
                inked += coverage[y * 256 + x] > 128;
            }
        EXPECT_GT(inked, 0) << "character " << i + 32 << " has no ink";
    }
    // Ink only inside glyph rectangles; the space (255, 2, wrapping to 0..5) stays clear.
    for (int p = 0; p < 256 * 128; ++p) {
        if (!inside[p]) {
            EXPECT_EQ(coverage[p], 0) << "ink outside any glyph at " << p % 256 << "," << p / 256;
        }
    }
    // The space covers rows 2 to 14 (height 13). Its column 255 is followed by the wrapped ones at
    // the left edge, checked up to column 6, just before '!' begins at 7.
    for (int y = 2; y < 15; ++y) {
        EXPECT_EQ(coverage[y * 256 + 255], 0);
        for (int x = 0; x < 7; ++x) EXPECT_EQ(coverage[y * 256 + x], 0);
    }
}

}  // namespace
