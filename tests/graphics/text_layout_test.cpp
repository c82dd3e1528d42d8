// Text layout: the number-sign, CR/LF and wrap rules as tables over a font
// of uniform advances, and the built-in font's measures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "base/text_lines.h"
#include "graphics/font.h"
#include "graphics/text_layout.h"
#include "graphics/primitives.h"
#include "graphics/text_state.h"
#include "graphics/texture_page_entry.h"
#include "graphics/texture_table.h"

namespace {

// Characters 1..126, each 10 pixels wide, line height 12.
CFontLW* UniformFont() {
    // The caller owns the font. Its glyph array and records come from calloc, so fields not set
    // here are zero and a test may grow the array with realloc.
    auto* f = new CFontLW();
    f->m_glyphCount = 126;
    f->m_glyphs = static_cast<FontGlyph**>(std::calloc(126, sizeof(FontGlyph*)));
    f->m_ownsGlyphRecords = true;
    for (int i = 0; i < 126; ++i) {
        auto* g = static_cast<FontGlyph*>(std::calloc(1, sizeof(FontGlyph)));
        // Index 0 holds character 1 and index 125 holds character 126, in ascending order.
        // Character 0 has no glyph.
        g->ch = static_cast<uint16_t>(i + 1);
        g->width = 10;
        g->height = 12;
        // The advance is read from shift: three characters measure 30 pixels.
        g->shift = 10;
        f->m_glyphs[i] = g;
    }
    f->m_lineHeight = 12;
    return f;
}

// Text_SplitLines takes a mutable buffer, so the literal is copied first. A maxWidth of -1 turns
// wrapping off.
std::vector<std::u16string> Split(CFontLW* font, const char* text, int32_t maxWidth) {
    std::string copy = text;
    TStringList list;
    Text_SplitLines(font, copy.data(), maxWidth, list);
    std::vector<std::u16string> lines;
    // Each line is copied up to its terminator, so the result outlives the list, which dies on
    // return.
    for (int32_t i = 0; i < list.Count(); ++i) lines.emplace_back(reinterpret_cast<const char16_t*>(list.Line(i)));
    return lines;
}

class TextLayout : public ::testing::Test {
protected:
    // g_NewFormat is a global that decides what '#' means, so its old value is kept for TearDown.
    // The state reset leaves no font selected, which the built-in font tests rely on.
    void SetUp() override {
        m_savedFormat = g_NewFormat;
        g_NewFormat = 0;   // '#' breaks lines
        m_font = UniformFont();
        Text_ResetState();
    }
    // Text_Shutdown also drops the built-in font, so each test starts without one made by an
    // earlier test.
    void TearDown() override {
        delete m_font;
        Text_Shutdown();
        g_NewFormat = m_savedFormat;
    }
    uint8_t m_savedFormat = 0;
    CFontLW* m_font = nullptr;
};

struct SplitCase {
    const char* text;
    int32_t maxWidth;
    std::vector<std::u16string> lines;
};

TEST_F(TextLayout, LineBreakAndWrapRules) {
    // At 10 pixels a character, "ab cd ef" in 55 keeps "ab cd" (50), as adding " ef" would make
    // 80. A wrap swallows one space only: "ab  cd" in 45 leaves the second space leading the next
    // line. A line exactly as wide as the limit still fits, as "abcd" in 40 shows. CR and LF
    // together, in either order, count as one break, but two CRs count as two.
    const SplitCase cases[] = {
        {"", -1, {}},
        {"A#B", -1, {u"A", u"B"}},
        {"A\\#B", -1, {u"A#B"}},
        {"ab\ncd", -1, {u"ab", u"cd"}},
        {"a\r\nb", -1, {u"a", u"b"}},
        {"a\n\rb", -1, {u"a", u"b"}},
        {"a\r\n\nb", -1, {u"a", u"", u"b"}},
        {"a\r\rb", -1, {u"a", u"", u"b"}},
        // With wrapping only CR breaks; LF is an ordinary character.
        {"ab\ncd", 1000, {u"ab\ncd"}},
        {"ab\rcd", 1000, {u"ab", u"cd"}},
        {"A#B", 1000, {u"A", u"B"}},
        {"  ab", 1000, {u"  ab"}},
        // Width 0 lays out nothing; a first character wider than the width ends the layout.
        {"abc", 0, {}},
        {"abc", 5, {}},
        // A word wider than the width stands whole on its own line.
        {"hello world", 35, {u"hello", u"world"}},
        {"ab cd", 35, {u"ab", u"cd"}},
        {"ab cd ef", 55, {u"ab cd", u"ef"}},
        {"ab  cd", 45, {u"ab", u" cd"}},
        {"abcd", 40, {u"abcd"}},
    };
    for (const SplitCase& c : cases) {
        EXPECT_EQ(Split(m_font, c.text, c.maxWidth), c.lines) << '"' << c.text << "\" width " << c.maxWidth;
    }
}

TEST_F(TextLayout, NewFormatDataKeepsTheNumberSign) {
    g_NewFormat = 1;
    EXPECT_EQ(Split(m_font, "A#B", -1), (std::vector<std::u16string>{u"A#B"}));
}

TEST_F(TextLayout, MeasuresWithTheUniformFont) {
    // Width is that of the widest line. Height is one separation for each line after the first
    // plus the font's line height: three lines at 20 give 2 * 20 + 12 = 52. A separation of -1
    // uses the line height itself, giving 3 * 12 = 36.
    struct Case {
        const char* text;
        int32_t separation, maxWidth, width, height;
    } cases[] = {
        {"", -1, -1, 0, 0},
        {"abc", -1, -1, 30, 12},
        {"a#bcd#ef", -1, -1, 30, 36},
        {"a#bcd#ef", 20, -1, 30, 52},
        {"ab cd ef", -1, 55, 50, 24},
        {"abc", -1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Each call gets its own buffer, so nothing one does to its text can reach the other.
        std::string a = c.text, b = c.text;
        EXPECT_EQ(Text_Width(m_font, a.data(), c.separation, c.maxWidth), c.width) << c.text;
        EXPECT_EQ(Text_Height(m_font, b.data(), c.separation, c.maxWidth), c.height) << c.text;
    }
}

// The built-in font through the text layer (no font selected).
int32_t Width(const char* text) {
    std::string copy = text;
    return Text_Width(copy.data(), -1, -1);
}
int32_t Height(const char* text, int32_t separation = -1) {
    std::string copy = text;
    return Text_Height(copy.data(), separation, -1);
}

TEST_F(TextLayout, BuiltInFontMeasures) {
    // An escaped '#' is drawn and measured: 11 + 12 + 9 = 32 for "A\\#a". A bare one breaks the
    // line, so "!#AA" measures its wider line, 22.
    const struct {
        const char* text;
        int32_t width;
    } widths[] = {{"", 0}, {" ", 7}, {"!", 7}, {"\"", 7}, {"$", 10}, {"0", 11}, {"A", 11}, {"a", 9}, {"~", 8},
                  {"\\#", 12}, {"!!", 14}, {"!#AA", 22}, {"A\\#a", 32}};
    for (const auto& w : widths) EXPECT_EQ(Width(w.text), w.width) << w.text;
    EXPECT_EQ(Text_BuiltInFont()->LineHeight(), 15);
    EXPECT_EQ(Height(""), 0);
    EXPECT_EQ(Height("x"), 15);
    EXPECT_EQ(Height("a#b#c"), 45);
    // Two steps of 20 plus the last line's 15.
    EXPECT_EQ(Height("a#b#c", 20), 55);
    EXPECT_EQ(Height("A#B"), 30);
}

TEST_F(TextLayout, MissingCharactersFallBackToTheReplacementGlyphOrNothing) {
    // The built-in font has no U+25AF: a character outside it adds nothing.
    EXPECT_EQ(Width("\xC3\xA9"), 0);   // U+00E9
    CFontLW* f = m_font;
    auto* box = static_cast<FontGlyph*>(std::calloc(1, sizeof(FontGlyph)));
    box->ch = 0x25AF;
    box->shift = 6;
    // The block may move, so the pointer is stored back. The new record goes last, which keeps the
    // characters ascending, and m_glyphCount must grow with it for the lookup to see it.
    f->m_glyphs = static_cast<FontGlyph**>(std::realloc(f->m_glyphs, sizeof(FontGlyph*) * 127));
    f->m_glyphs[126] = box;
    f->m_glyphCount = 127;
    EXPECT_EQ(f->FindGlyph(0x4E00), box);
    EXPECT_EQ(f->FindGlyph(0x25AF), box);
    // Character 0 has no record of its own either, so it gets the replacement too.
    EXPECT_EQ(f->FindGlyph(0)->ch, 0x25AF);
    EXPECT_EQ(f->GlyphAdvance(0x4E00), 6);
}

TEST_F(TextLayout, AlignmentsTakeOnlyTheirValues) {
    // An unknown value sets 0 instead of keeping the previous one: the 3 comes straight after a 2
    // and still reads back 0.
    const int32_t in[] = {0, 1, 2, 3, -1, 7};
    const int32_t out[] = {0, 1, 2, 0, 0, 0};
    for (int i = 0; i < 6; ++i) {
        Text_SetHAlign(in[i]);
        Text_SetVAlign(in[i]);
        EXPECT_EQ(g_TextState.hAlign, out[i]);
        EXPECT_EQ(g_TextState.vAlign, out[i]);
    }
    EXPECT_EQ(UTF16_Length(reinterpret_cast<const uint16_t*>(u"abc")), 3);
    EXPECT_EQ(UTF16_Length(reinterpret_cast<const uint16_t*>(u"")), 0);
}

}  // namespace

namespace {

// This test runs outside the fixture, so it has to call Text_Shutdown itself.
TEST(BuiltInFont, RecordAndGameEndReset) {
    CFontLW* f = Text_BuiltInFont();
    EXPECT_STREQ(f->m_faceName, "debug");
    EXPECT_EQ(f->m_size, 10);
    EXPECT_EQ(f->m_antialias, 3u);
    EXPECT_EQ(f->m_first, 32u);
    EXPECT_EQ(f->m_last, 136u);
    // Both ends of the range count: 136 - 32 + 1 = 105.
    EXPECT_EQ(f->m_glyphCount, 105);
    EXPECT_EQ(f->m_sprite, -1);
    EXPECT_FLOAT_EQ(f->m_quadMargin, 0.5f);
    ASSERT_NE(f->m_pageEntry, nullptr);
    EXPECT_EQ(f->m_pageEntry->w, 256);
    EXPECT_EQ(f->m_pageEntry->h, 128);
    EXPECT_TRUE(GR_Texture_Exists(f->m_pageEntry->tp));
    EXPECT_EQ(Text_BuiltInFont(), f);   // made once

    // Alignment, colour and alpha are moved off their defaults first, so the checks below can tell
    // that the reset really ran.
    Text_SetHAlign(2);
    GR_SetDrawColour(0x123456);
    GR_SetDrawAlpha(0.5f);
    Text_ResetState();
    EXPECT_EQ(g_TextState.hAlign, 0);
    EXPECT_EQ(g_TextState.selectedFont, -1);
    // Black with full alpha: the reset replaces both the colour and the alpha of 0.5 set above.
    EXPECT_EQ(GR_GetDrawColour(), 0xFF000000u);
    Text_Shutdown();
    EXPECT_EQ(g_TextState.builtInFont, nullptr);
}

}  // namespace
