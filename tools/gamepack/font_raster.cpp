// Bitmap fonts from TrueType files at pack time: FreeType renders each
// character; the glyphs are laid out in rows on one image.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <filesystem>

#include "gamepack/chunk_writers_fonts.h"

namespace gamepack {

namespace {

constexpr int32_t kImageWidth = 256;
constexpr int32_t kGap = 2;

// One character's bitmap, kept apart from FreeType because the face's glyph slot is overwritten by
// the next load.
struct Rendered {
    FontGlyphSource glyph;
    int32_t top = 0;                 // blank rows above the bitmap (line top to glyph top)
    int32_t rows = 0, width = 0;
    std::vector<uint8_t> coverage;   // width x rows
};

}  // namespace

// Renders the characters, arranges them in rows, then paints them into the image. On failure only
// the error text is set; font and image are left untouched.
bool RasteriseFont(const std::string& ttfPath, uint32_t size, uint32_t first, uint32_t last, bool antialias,
                   FontSource& font, RgbaImage& image, std::string& error) {
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&lib) != 0) {
        error = "FreeType does not start";
        return false;
    }
    // Size is in points at 96 dpi, passed in 64ths, so 12 points give 16 pixels per em. A width of
    // 0 means the same as the height.
    if (FT_New_Face(lib, ttfPath.c_str(), 0, &face) != 0 ||
        FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(size) * 64, 96, 96) != 0 ||
        FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) {
        if (face != nullptr) FT_Done_Face(face);
        FT_Done_FreeType(lib);
        error = ttfPath + ": not a font file FreeType can read";
        return false;
    }
    const FT_Pos ascender = face->size->metrics.ascender;
    std::vector<Rendered> glyphs;
    // Character codes are stored in 16 bits, hence the cap, which also ends the loop if last is
    // the largest 32-bit value.
    for (uint32_t ch = first; ch <= last && ch <= 0xFFFF; ++ch) {
        // Characters the font lacks are skipped, except the space, which is loaded regardless.
        if (ch != 32 && FT_Get_Char_Index(face, ch) == 0) continue;
        if (FT_Load_Char(face, ch, FT_LOAD_DEFAULT) != 0) continue;
        if (FT_Render_Glyph(face->glyph, antialias ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) != 0) continue;
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& b = slot->bitmap;
        Rendered r;
        r.glyph.ch = static_cast<uint16_t>(ch);
        // Advances are in 64ths of a pixel and round up: 650 becomes 11.
        r.glyph.shift = static_cast<int16_t>((slot->advance.x + 63) >> 6);
        r.glyph.offset = static_cast<int16_t>(slot->bitmap_left);
        // Distance from the line top down to the bitmap: ascender 960 and bearing 704 give 319 >>
        // 6 = 4. Glyphs rising above the ascender are held at 0.
        r.top = std::max<int32_t>(0, static_cast<int32_t>((ascender + 63 - slot->metrics.horiBearingY) >> 6));
        r.rows = static_cast<int32_t>(b.rows);
        r.width = static_cast<int32_t>(b.width);
        r.coverage.assign(static_cast<size_t>(r.width * r.rows), 0);
        for (int32_t y = 0; y < r.rows; ++y) {
            // Bitmap rows can be padded, so the step is the pitch and not the width.
            const uint8_t* row = b.buffer + static_cast<ptrdiff_t>(y) * b.pitch;
            for (int32_t x = 0; x < r.width; ++x) {
                // Monochrome bitmaps pack eight pixels a byte, leftmost in the top bit; x = 10
                // tests 0x20 of byte 1.
                uint8_t a = b.pixel_mode == FT_PIXEL_MODE_MONO ? ((row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0) : row[x];
                r.coverage[static_cast<size_t>(y * r.width + x)] = a;
            }
        }
        r.glyph.width = static_cast<uint16_t>(r.width);
        // The height includes the blank rows above, so all glyphs can be drawn from the same line
        // top without a vertical offset.
        r.glyph.height = static_cast<uint16_t>(r.top + r.rows);
        glyphs.push_back(std::move(r));
    }
    FT_Done_Face(face);
    FT_Done_FreeType(lib);

    // Rows of glyphs on an image 256 wide (wider when one glyph needs it).
    int32_t width = kImageWidth;
    for (const Rendered& r : glyphs) width = std::max(width, r.width + 2 * kGap);
    int32_t x = kGap, y = kGap, rowHeight = 0;
    for (Rendered& r : glyphs) {
        // At x = 230 a glyph 30 wide would need 262 columns, so on a 256 image it opens a new row
        // below the tallest glyph of the current one.
        if (x + r.width + kGap > width) {
            x = kGap;
            y += rowHeight + kGap;
            rowHeight = 0;
        }
        r.glyph.x = static_cast<uint16_t>(x);
        r.glyph.y = static_cast<uint16_t>(y);
        x += r.width + kGap;
        rowHeight = std::max<int32_t>(rowHeight, r.glyph.height);
    }
    image.width = width;
    image.height = std::max(y + rowHeight + kGap, 1);
    image.pixels.assign(static_cast<size_t>(image.width * image.height) * 4, 0);
    // Every pixel is white and starts transparent; only alpha carries the glyph shape.
    for (size_t k = 0; k < image.pixels.size(); k += 4) image.pixels[k] = image.pixels[k + 1] = image.pixels[k + 2] = 255;
    font.glyphs.clear();
    for (const Rendered& r : glyphs) {
        for (int32_t row = 0; row < r.rows; ++row)
            for (int32_t col = 0; col < r.width; ++col) {
                // Skips the blank rows, which belong to the glyph's cell but have no coverage
                // data.
                const size_t at = (static_cast<size_t>(r.glyph.y + r.top + row) * image.width + r.glyph.x + col) * 4;
                image.pixels[at + 3] = r.coverage[static_cast<size_t>(row * r.width + col)];
            }
        font.glyphs.push_back(r.glyph);
    }
    // The face name is the file name with its extension, not the family name inside the font.
    font.faceName = std::filesystem::path(ttfPath).filename().string();
    font.size = size;
    // The range is kept as requested, even where characters were skipped.
    font.first = first;
    font.last = last;
    return true;
}

}  // namespace gamepack
