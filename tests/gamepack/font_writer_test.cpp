// Bitmap fonts rasterised from a TrueType file at pack time, and a source
// folder with fonts.json packed and read back by the runner.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "assets/font_table.h"
#include "gamepack/chunk_writers_fonts.h"
#include "gamepack/source_folder.h"
#include "graphics/font.h"
#include "graphics/texture_page_entry.h"
#include "support/load_helper.h"

namespace {

namespace fs = std::filesystem;
using namespace gamepack_test;

// Rasterises a real TrueType face and inspects the glyph rectangles and alpha values, then packs a
// folder with fonts.json and reads the fonts back through the runner's tables. The raster test
// calls RasteriseFont directly and needs no game data, while the folder test goes through
// BuildFromFolder, Finish and LoadImage with the font chunk reader registered by its fixture. Both
// depend on this face being installed and fail, rather than skip, when it is absent.
const char* kFace = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

uint8_t AlphaAt(const gamepack::RgbaImage& image, int x, int y) {
    // Rows follow each other with four bytes a pixel, alpha last: in an image 10 wide, x 2, y 1 is
    // byte (10 + 2) * 4 + 3 = 51. The cast makes the whole index a size_t.
    return image.pixels[(static_cast<size_t>(y) * image.width + x) * 4 + 3];
}

// Ink of a glyph's rectangle on the image.
int Ink(const gamepack::RgbaImage& image, const gamepack::FontGlyphSource& g) {
    int ink = 0;
    // The comparison yields 0 or 1, so this counts pixels with any alpha at all, not their
    // strength. A rectangle of zero width or height gives 0.
    for (int y = g.y; y < g.y + g.height; ++y)
        for (int x = g.x; x < g.x + g.width; ++x) ink += AlphaAt(image, x, y) > 0;
    return ink;
}

TEST(FontRaster, RendersTheMappedCharactersIntoTheirRectangles) {
    ASSERT_TRUE(fs::exists(kFace)) << "fonts-dejavu-core is needed";
    gamepack::FontSource font;
    gamepack::RgbaImage image;
    std::string error;
    ASSERT_TRUE(gamepack::RasteriseFont(kFace, 12, 32, 126, true, font, image, error)) << error;
    // Both ends of the range are included: 126 - 32 + 1 = 95.
    ASSERT_EQ(font.glyphs.size(), 95u);
    EXPECT_EQ(font.faceName.value_or(""), "DejaVuSans.ttf");
    EXPECT_EQ(font.glyphs.front().ch, ' ');
    EXPECT_GT(font.glyphs.front().shift, 0);
    int greys = 0;
    for (const gamepack::FontGlyphSource& g : font.glyphs) {
        // These are ASSERTs because Ink reads the pixels of this rectangle next; one reaching past
        // the right or bottom edge must stop the test first.
        ASSERT_LE(g.x + g.width, image.width) << g.ch;
        ASSERT_LE(g.y + g.height, image.height) << g.ch;
        // A space has no ink to find; its shift was checked before the loop.
        if (g.ch == ' ') continue;
        EXPECT_GT(Ink(image, g), 0) << "character " << g.ch;
        EXPECT_GT(g.shift, 0) << g.ch;
    }
    // Starting at 3 and stepping by 4 visits just the alpha bytes. Values strictly between 0 and
    // 255 are the soft edges.
    for (size_t k = 3; k < image.pixels.size(); k += 4) greys += image.pixels[k] > 0 && image.pixels[k] < 255;
    EXPECT_GT(greys, 0);   // anti-aliased

    // Capital letters sit on one baseline: their rectangles end together.
    const auto& A = font.glyphs['A' - 32];
    // Glyphs are in character order from 32, so 'H' (72) is glyph 40.
    const auto& H = font.glyphs['H' - 32];
    EXPECT_EQ(A.height, H.height);

    gamepack::FontSource mono;
    ASSERT_TRUE(gamepack::RasteriseFont(kFace, 12, 65, 70, false, mono, image, error)) << error;
    EXPECT_EQ(mono.glyphs.size(), 6u);
    // image now holds the second raster, made without anti-aliasing, so each alpha is fully off or
    // fully on.
    for (size_t k = 3; k < image.pixels.size(); k += 4) ASSERT_TRUE(image.pixels[k] == 0 || image.pixels[k] == 255);

    EXPECT_FALSE(gamepack::RasteriseFont("/nonexistent/face.ttf", 12, 32, 126, true, mono, image, error));
    EXPECT_NE(error.find("face.ttf"), std::string::npos);
}

class FontFolder : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("gamepack_fonts_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "fonts");
        // The reset has to come before the registration, or it would drop the font reader again.
        GameData_ResetRegistry();
        Font_RegisterChunkReader();
    }
    void TearDown() override {
        Font_Init();
        GameData_Forget();
        GameData_ResetRegistry();
        fs::remove_all(dir);
    }
    fs::path dir;
};

TEST_F(FontFolder, PacksFontsOntoTexturePages) {
    ASSERT_TRUE(fs::exists(kFace));
    fs::copy_file(kFace, dir / "fonts" / "DejaVuSans.ttf");
    std::ofstream(dir / "general.json") << R"({"name": "fonts", "version": [2, 0, 0, 0]})";
    // Characters 48 to 57 are the digits, which gives fnt_small its ten glyphs. The null keeps
    // index 1 empty, so fnt_big is font 2.
    std::ofstream(dir / "fonts.json") << R"({"fonts": [
        {"name": "fnt_small", "file": "fonts/DejaVuSans.ttf", "size": 10, "first": 48, "last": 57},
        null,
        {"name": "fnt_big", "file": "fonts/DejaVuSans.ttf", "size": 20, "antialias": false, "charset": 1}]})";
    gamepack::GameFileWriter writer;
    std::string error;
    // Fills the writer in memory; the bytes exist once Finish is called, and no game file is
    // written to disk.
    ASSERT_TRUE(gamepack::BuildFromFolder(dir.string(), writer, error)) << error;
    std::vector<uint8_t> image = writer.Finish();
    ASSERT_NE(FindChunk(image, "TPAG"), 0u);
    ASSERT_NE(FindChunk(image, "TXTR"), 0u);
    LoadResult r = LoadImage(image);
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(Font_Count(), 3);
    EXPECT_FALSE(Font_Exists(1));
    CFontLW* small = Font_Data(0);
    ASSERT_NE(small, nullptr);
    EXPECT_STREQ(Font_GetName(0), "fnt_small");
    EXPECT_STREQ(small->m_faceName, "DejaVuSans.ttf");
    EXPECT_EQ(small->m_glyphCount, 10);
    ASSERT_NE(small->m_pageEntry, nullptr);
    ASSERT_NE(small->FindGlyph('7'), nullptr);
    // 'A' is 65, outside the packed range, and a lookup that finds no glyph returns null.
    EXPECT_EQ(small->FindGlyph('A'), nullptr);
    CFontLW* big = Font_Data(2);
    EXPECT_EQ(big->m_charset, 1u);
    EXPECT_EQ(big->m_antialias, 0u);
    EXPECT_GT(big->LineHeight(), small->LineHeight());
    // Each font's page entry covers its own glyph image.
    for (int32_t i = 0; i < big->m_glyphCount; ++i) {
        const FontGlyph* g = big->m_glyphs[i];
        // Glyph positions count from the corner of the font's own page entry, so they are held
        // against its size and not the whole page's.
        EXPECT_LE(g->x + g->width, big->m_pageEntry->w);
        EXPECT_LE(g->y + g->height, big->m_pageEntry->h);
    }

    // Replaces the earlier font list. The folder is otherwise unchanged, so the missing face is
    // what makes this build fail.
    std::ofstream(dir / "fonts.json") << R"({"fonts": [{"name": "fnt", "file": "fonts/missing.ttf"}]})";
    gamepack::GameFileWriter again;
    EXPECT_FALSE(gamepack::BuildFromFolder(dir.string(), again, error));
    EXPECT_NE(error.find("fonts.json"), std::string::npos) << error;
    EXPECT_NE(error.find("missing.ttf"), std::string::npos) << error;
}

}  // namespace
