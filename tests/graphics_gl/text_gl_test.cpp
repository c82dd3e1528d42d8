// Text drawn for real on Mesa and read back: a FONT-chunk font's glyphs at
// their pixels, the built-in font, and a TrueType font whose glyph cache has
// fewer cells than the characters of one frame.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "assets/font_table.h"
#include "base/file_names.h"
#include "base/text_lines.h"
#include "gamepack/chunk_writers.h"
#include "gamepack/chunk_writers_fonts.h"
#include "gamepack/texture_pages.h"
#include "graphics/font.h"
#include "graphics/primitives.h"
#include "platform/highscore.h"
#include "platform/input_state.h"
#include "platform/message_box.h"
#include "graphics/font_glyph_cache.h"
#include "graphics/font_truetype.h"
#include "graphics/primitives.h"
#include "graphics/render_state.h"
#include "graphics/text_state.h"
#include "graphics_gl/back_end_fixture.h"
#include "support/load_helper.h"

namespace text_gl_test {

namespace {

using Rgba = std::array<uint8_t, 4>;
constexpr Rgba kBlack{0, 0, 0, 255};
constexpr Rgba kRed{255, 0, 0, 255};

class TextGL : public BackEndGLFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(s_started);
        ResetVerts();
        m_savedFormat = g_NewFormat;
        g_NewFormat = 0;
        GR_SetViewArea(0, 0, kSize, kSize, 0);
        Clear();
        g_DrawSettings = DrawSettings{};
        Text_ResetState();
        GameData_ResetRegistry();
        Font_RegisterChunkReader();
        Font_Init();
    }
    void TearDown() override {
        FlushVerts();
        Font_Init();
        Text_Shutdown();
        GameData_Forget();
        GameData_ResetRegistry();
        g_NewFormat = m_savedFormat;
        File_SetBundleArea(nullptr);
    }
    static void Clear() {
        FlushVerts();
        RenderStateManager::SetRenderState(RS_BLENDENABLE, 1);
        GR_Clear(0xFF000000u, 0, 3, 1.0f);
    }
    static Rgba Pixel(int x, int y) {
        FlushVerts();
        Rgba p{};
        g_GL.glReadPixels(x, kSize - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
        return p;
    }
    // Rows top to bottom of a w x h block starting at (x, y).
    static std::vector<uint8_t> Block(int x, int y, int w, int h) {
        FlushVerts();
        std::vector<uint8_t> rows(static_cast<size_t>(w * h) * 4);
        g_GL.glReadPixels(x, kSize - y - h, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
        return rows;
    }
    static void Draw(const char* text, float x, float y) {
        std::string copy = text;
        Text_Draw(copy.data(), -1, -1, x, y);
    }
    uint8_t m_savedFormat = 0;
};

// An 8 x 8 sheet holding two solid glyphs: A (3 x 5 at 1, 1), B (2 x 5 at 5, 1).
std::vector<uint8_t> GlyphFile() {
    gamepack::RgbaImage sheet{8, 8, std::vector<uint8_t>(8 * 8 * 4, 0)};
    auto solid = [&](int x0, int w) {
        for (int y = 1; y < 6; ++y)
            for (int x = x0; x < x0 + w; ++x) std::memset(sheet.pixels.data() + (y * 8 + x) * 4, 255, 4);
    };
    solid(1, 3);
    solid(5, 2);
    gamepack::TexturePages pages = gamepack::BuildTexturePages({sheet});
    gamepack::GameFileWriter w;
    GeneralInfo g;
    g.version = 14;
    g.versionNumbers[0] = 2;
    g.gameName = "glyphs";
    gamepack::WriteGeneral(w, g);
    gamepack::WriteTexturePages(w, pages.entries);
    gamepack::FontSource f;
    f.name = "fnt_blocks";
    f.pageEntry = 0;
    f.glyphs = {{'A', 1, 1, 3, 5, 4, 0, {}}, {'B', 5, 1, 2, 5, 3, 0, {}}};
    gamepack::WriteFonts(w, {f});
    gamepack::WriteTextureSheets(w, pages.sheets, true);
    w.AddStringsChunk();
    return w.Finish();
}

TEST_F(TextGL, FontChunkGlyphsLandOnTheirPixels) {
    std::vector<uint8_t> image = GlyphFile();
    gamepack_test::LoadResult r = gamepack_test::LoadImage(image);
    ASSERT_TRUE(r.ok) << r.error;
    Text_SetFont(0);
    ASSERT_EQ(g_TextState.selectedFont, 0);
    GR_SetDrawColour(0x0000FF);
    Draw("AB", 10, 20);
    // A covers x 10..12, B starts at the advance 4: x 14..15; both y 20..24.
    const struct {
        int x, y;
        Rgba want;
    } points[] = {{10, 20, kRed}, {12, 24, kRed}, {11, 22, kRed},   {13, 22, kBlack}, {14, 20, kRed},
                  {15, 24, kRed}, {16, 22, kBlack}, {9, 22, kBlack}, {11, 19, kBlack}, {11, 25, kBlack}};
    for (const auto& p : points) EXPECT_EQ(Pixel(p.x, p.y), p.want) << p.x << "," << p.y;

    // Centred and two lines: the second line 5 (the line height) lower.
    Clear();
    Text_SetHAlign(1);
    Draw("A#AB", 30, 10);
    EXPECT_EQ(Pixel(29, 12), kRed);    // "A" is 4 wide: starts 2 left of x
    EXPECT_EQ(Pixel(27, 12), kBlack);
    EXPECT_EQ(Pixel(27, 17), kRed);    // "AB" is 7 wide: starts 3 left of x
    EXPECT_EQ(Pixel(26, 17), kBlack);
    EXPECT_EQ(Pixel(31, 17), kRed);
    EXPECT_EQ(Pixel(33, 17), kBlack);

    // A deleted font falls back to the built-in font.
    ASSERT_TRUE(Font_Delete(0));
    std::string one = "A";
    EXPECT_EQ(Text_Width(one.data(), -1, -1), 11);
}

TEST_F(TextGL, GradientRunsAcrossTheWholeLineAndRotationTurnsIt) {
    std::vector<uint8_t> image = GlyphFile();
    ASSERT_TRUE(gamepack_test::LoadImage(image).ok);
    Text_SetFont(0);
    // Red on the left edge, blue on the right edge of "AB" (7 wide).
    std::string text = "AB";
    Text_DrawColour(text.data(), -1, -1, 0x0000FF, 0xFF0000, 0xFF0000, 0x0000FF, 10, 20, 1.0f);
    const Rgba left = Pixel(10, 22), right = Pixel(15, 22);
    EXPECT_GT(left[0], 200);
    EXPECT_LT(left[2], 60);
    EXPECT_GT(right[2], 150);
    EXPECT_LT(right[0], 100);

    // Turned by 90 degrees the line runs up the screen: A's 3 columns become
    // rows above the pen.
    Clear();
    GR_SetDrawColour(0x0000FF);
    text = "A";
    Text_DrawTransformed(text.data(), -1, -1, 30, 40, 1, 1, 90);
    EXPECT_EQ(Pixel(32, 38), kRed);
    EXPECT_EQ(Pixel(34, 38), kRed);
    EXPECT_EQ(Pixel(32, 42), kBlack);
    EXPECT_EQ(Pixel(28, 38), kBlack);
}

TEST_F(TextGL, BuiltInFontDrawsInsideItsGlyphBox) {
    GR_SetDrawColour(0xFFFFFF);
    Draw("!", 5, 5);   // '!' is 7 x 13
    int bright = 0;
    for (int y = 5; y < 18; ++y)
        for (int x = 5; x < 12; ++x) bright += Pixel(x, y)[0] > 128;
    EXPECT_GT(bright, 5);
    for (int x = 2; x < 16; ++x) {
        EXPECT_EQ(Pixel(x, 3), kBlack) << x;
        EXPECT_EQ(Pixel(x, 19), kBlack) << x;
    }
    for (int y = 3; y < 20; ++y) EXPECT_EQ(Pixel(13, y), kBlack) << y;
}

// The in-game message box through the runner's drawing hooks: the grey box,
// the dark button (the pointer is away), nothing outside.
TEST_F(TextGL, MessageBoxDrawsItsBoxAndButton) {
    g_MessageBox = MessageBoxRecord{};
    g_MessageBox.message = "Hi";
    g_MessageBox.button[1].text = "OK";
    g_IOState.liveMouseX = g_IOState.liveMouseY = 200;
    g_IOState.liveButtons = 0;
    const uint32_t colour = GR_GetDrawColour();
    Message_EnterMessageWindowMode(0);
    Message_UpdateRender();   // box (16, 16, 32, 32), button (24, 8, 16, 20)
    Message_ExitMessageWindowMode();
    EXPECT_EQ(Pixel(18, 40), (Rgba{128, 128, 128, 255}));
    EXPECT_EQ(Pixel(25, 26), (Rgba{64, 64, 64, 255}));
    EXPECT_EQ(Pixel(24, 27), kBlack);   // the button's outline
    EXPECT_EQ(Pixel(5, 5), kBlack);
    EXPECT_EQ(Pixel(50, 50), kBlack);
    EXPECT_EQ(GR_GetDrawColour(), colour);   // the game's draw colour is kept
    g_MessageBox = MessageBoxRecord{};
}

// draw_highscore: names from the left edge, scores ending at the right one.
TEST_F(TextGL, HighscoreTableDrawsNamesLeftAndScoresRight) {
    Highscore_Clear();
    Highscore_Add("!", 7);
    GR_SetDrawColour(0xFFFFFF);
    Highscore_Draw(0, 0, 64, 640);   // one line per 64 pixels: only the top entry shows
    auto bright = [](int x0, int x1) {
        int n = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = x0; x < x1; ++x) n += Pixel(x, y)[0] > 128;
        return n;
    };
    EXPECT_GT(bright(0, 8), 0);
    EXPECT_GT(bright(52, 64), 0);
    EXPECT_EQ(bright(16, 44), 0);
    Highscore_Clear();
}

TEST_F(TextGL, TrueTypeCacheRecyclingWithinAFrameStillDrawsCorrectly) {
    const char* folder = "/usr/share/fonts/truetype/dejavu";
    ASSERT_TRUE(std::filesystem::exists(std::string(folder) + "/DejaVuSans.ttf")) << "fonts-dejavu-core is needed";
    File_SetBundleArea(folder);
    const char* text = "QWERTYUIOPASDFG";   // 15 different characters
    // A roomy cache (one cell per character of 0..255) and a cramped one
    // (the range 65..70 asks for 6 cells).
    const int32_t roomy = Font_AddTrueType("DejaVuSans.ttf", 8, false, false, 0, 255);
    const int32_t cramped = Font_AddTrueType("DejaVuSans.ttf", 8, false, false, 65, 70);
    ASSERT_GT(Font_Data(roomy)->m_glyphCount, 100);
    ASSERT_NE(Font_Data(cramped)->m_cache, nullptr);
    EXPECT_EQ(Font_Data(cramped)->m_cache->cellCount, 6);
    GR_SetDrawColour(0xFFFFFF);

    Text_SetFont(roomy);
    Draw(text, 0, 20);
    const std::vector<uint8_t> want = Block(0, 20, kSize, 16);
    int ink = 0;
    for (size_t k = 0; k < want.size(); k += 4) ink += want[k] > 0;
    ASSERT_GT(ink, 100);

    Clear();
    Text_SetFont(cramped);
    Draw(text, 0, 20);   // every glyph takes a cell another glyph of this frame used
    EXPECT_EQ(Block(0, 20, kSize, 16), want);
    // The cells hold the last six characters drawn, and only those.
    CFontLW* f = Font_Data(cramped);
    std::string cached;
    for (int32_t i = 0; i < f->m_glyphCount; ++i)
        if (f->m_glyphs[i]->x != kGlyphNotCached) cached += static_cast<char>(f->m_glyphs[i]->ch);
    EXPECT_EQ(cached, " ADFGPS");   // the added space (record 0) sits at 0, 0 from the start
}

TEST_F(TextGL, TrueTypeFontsWithoutAFileHaveNoGlyphs) {
    File_SetBundleArea("/nonexistent");
    const int32_t id = Font_AddTrueType("missing.ttf", 12, false, false, 32, 127);
    ASSERT_TRUE(Font_Exists(id));
    EXPECT_EQ(Font_Data(id)->m_glyphCount, 0);
    Text_SetFont(id);
    std::string t = "abc";
    EXPECT_EQ(Text_Width(t.data(), -1, -1), 0);
}

TEST_F(TextGL, TrueTypeMonochromeGlyphsHaveOnlyFullAndNoCoverage) {
    File_SetBundleArea("/usr/share/fonts/truetype/dejavu");
    FontAddAntialias = 0;
    const int32_t id = Font_AddTrueType("DejaVuSans.ttf", 12, false, false, 32, 127);
    FontAddAntialias = 1;
    CFontLW* f = Font_Data(id);
    ASSERT_NE(f->m_cache, nullptr);
    EXPECT_EQ(f->m_antialias, 0u);
    ASSERT_NE(f->FindGlyph('W'), nullptr);
    const FontGlyphCache& c = *f->m_cache;
    int full = 0;
    for (int32_t i = 0; i < c.textureWidth * c.textureHeight; ++i) {
        const uint8_t a = c.pixels[4 * i + 3];
        ASSERT_TRUE(a == 0 || a == 255);
        full += a == 255;
    }
    EXPECT_GT(full, 10);
}

}  // namespace

}  // namespace text_gl_test
