// The TrueType glyph cache: cells on one texture, filled by FreeType on
// demand and taken again in the order they were last filled.
#include "graphics/font_glyph_cache.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstring>

#include "graphics/font.h"
#include "graphics/texture_table.h"
#include "graphics/textures.h"
#include "graphics/vertex_batch.h"

namespace font_glyph_cache_detail {

// Cleared and drawn pixels are both white and differ in alpha alone, so filtering across a glyph's
// edge brings in no dark fringe, and the vertex colour gives the text its colour.
constexpr uint32_t kClearPixel = 0x00FFFFFFu;   // white, fully transparent

// Rounds FreeType's 26.6 fixed-point units (64 to a pixel) up to whole pixels: 640 gives 10, 641
// gives 11.
int32_t Ceil26(FT_Pos v) { return static_cast<int16_t>((v + 63) >> 6); }

void ClearRect(uint8_t* pixels, int32_t textureWidth, int32_t textureHeight, int32_t x, int32_t y, int32_t w,
               int32_t h) {
    // Clipped to the texture, so a rectangle partly outside clears only its inner part and one
    // wholly outside clears nothing.
    const int32_t x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int32_t x1 = std::min(x + w, textureWidth), y1 = std::min(y + h, textureHeight);
    for (int32_t row = y0; row < y1; ++row) {
        auto* p = reinterpret_cast<uint32_t*>(pixels) + static_cast<size_t>(row) * textureWidth;
        for (int32_t col = x0; col < x1; ++col) p[col] = kClearPixel;
    }
}

// Coverage of pixel `col` of a bitmap row.
uint8_t Coverage(const uint8_t* row, int32_t col, int32_t pixelMode, int32_t greyLevels) {
    // The packed modes keep the leftmost pixel in the highest bits, and their values are spread
    // over 0 to 255. In GRAY2, column 5 is in byte 1 at shift 4, and a value of 2 becomes 170.
    switch (pixelMode) {
        case FT_PIXEL_MODE_MONO: return (row[col >> 3] & (0x80 >> (col & 7))) ? 255 : 0;
        case FT_PIXEL_MODE_GRAY2: {
            const int32_t v = (row[col >> 2] >> (6 - 2 * (col & 3))) & 3;
            return static_cast<uint8_t>(v * 255 / 3);
        }
        case FT_PIXEL_MODE_GRAY4: {
            const int32_t v = (row[col >> 1] >> (4 - 4 * (col & 1))) & 15;
            return static_cast<uint8_t>(v * 255 / 15);
        }
        case FT_PIXEL_MODE_GRAY:
        case FT_PIXEL_MODE_LCD:
        case FT_PIXEL_MODE_LCD_V:
            (void)greyLevels;
            return row[col];
        default: return 0;
    }
}

}  // namespace font_glyph_cache_detail

void FontCache_BlitBitmap(uint8_t* pixels, int32_t textureWidth, int32_t textureHeight, int32_t clipX, int32_t clipY,
                          int32_t clipWidth, int32_t clipHeight, int32_t x, int32_t y, const uint8_t* buffer,
                          int32_t rows, int32_t width, int32_t pitch, int32_t pixelMode, int32_t greyLevels) {
    using namespace font_glyph_cache_detail;
    if (pixels == nullptr || buffer == nullptr) return;
    // An unknown pixel mode leaves the cell as it was, rather than overwriting it with zero
    // coverage.
    if (pixelMode != FT_PIXEL_MODE_MONO && pixelMode != FT_PIXEL_MODE_GRAY && pixelMode != FT_PIXEL_MODE_GRAY2 &&
        pixelMode != FT_PIXEL_MODE_GRAY4 && pixelMode != FT_PIXEL_MODE_LCD && pixelMode != FT_PIXEL_MODE_LCD_V)
        return;
    // Every write stays inside the cell and inside the texture.
    const int32_t left = std::max({clipX, 0, x}), top = std::max({clipY, 0, y});
    // The smallest of three right edges wins: a bitmap 14 wide at x 2 in a cell 10 wide stops at
    // 12 and loses its last four columns instead of running into the next cell.
    const int32_t right = std::min({clipX + clipWidth, textureWidth, x + width});
    const int32_t bottom = std::min({clipY + clipHeight, textureHeight, y + rows});
    for (int32_t ty = top; ty < bottom; ++ty) {
        // A negative pitch means rows run upward in memory.
        const int32_t r = ty - y;
        // With 8 rows and a pitch of -4, the top row begins 28 bytes into the buffer and the
        // bottom row at its start.
        const uint8_t* row = pitch >= 0 ? buffer + static_cast<size_t>(r) * pitch
                                        : buffer + static_cast<ptrdiff_t>(rows - 1 - r) * -pitch;
        auto* out = reinterpret_cast<uint32_t*>(pixels) + static_cast<size_t>(ty) * textureWidth;
        for (int32_t tx = left; tx < right; ++tx) {
            out[tx] = static_cast<uint32_t>(Coverage(row, tx - x, pixelMode, greyLevels)) << 24 | 0x00FFFFFFu;
        }
    }
}

// Sizes the cells from the face, makes the texture and links the cells in reading order. It
// appends to the list, so the list must be empty beforehand. On false no cell has been added.
bool FontGlyphCache::Init(int32_t w, int32_t h, FT_FaceRec_* f, int32_t wanted) {
    using namespace font_glyph_cache_detail;
    face = f;
    gapX = gapY = 2;
    cellWidth = f != nullptr ? Ceil26(f->size->metrics.max_advance) : 0;
    cellHeight = f != nullptr ? Ceil26(f->size->metrics.height) : 0;
    // A missing face or zero metrics still give a cell of one pixel, which keeps the divisors
    // below positive.
    cellWidth = std::max(cellWidth, 1);
    cellHeight = std::max(cellHeight, 1);
    // A cell that does not fit the texture (with the border of 2 on each
    // side) would be written past it: grow the texture until one fits.
    const int32_t maxSide = std::max(GetMaxTextureSize(), 64);
    while (w < cellWidth + 4 && w < maxSide) w *= 2;
    while (h < cellHeight + 4 && h < maxSide) h *= 2;
    w = std::max(w, 1);
    h = std::max(h, 1);
    // Whole cells with their gap of 2, less the border: a width of 256 with cells 20 wide gives
    // 252 / 22 = 11 across.
    const int32_t across = std::max((w - 4) / (cellWidth + 2), 0), down = std::max((h - 4) / (cellHeight + 2), 0);
    // There is at least one cell, even when none fits or none is wanted, so RenderGlyph has
    // something to reuse.
    cellCount = std::max(std::min(across * down, wanted), 1);
    textureWidth = w;
    textureHeight = h;
    textureId = GR_Texture_Create(w, h, false, 0, 4);
    GPUTexture* t = GR_Texture_Get(textureId);
    pixels = t != nullptr ? t->pixels : nullptr;
    if (pixels == nullptr) return false;
    // The pixel copy may be rounded up to a texture size: rows are its width.
    textureWidth = static_cast<int32_t>(t->width);
    textureHeight = static_cast<int32_t>(t->height);
    ClearRect(pixels, textureWidth, textureHeight, 0, 0, textureWidth, textureHeight);
    int32_t x = 2, y = 2;
    for (int32_t i = 0; i < cellCount; ++i) {
        auto* c = new FontCacheCell();
        c->x = x;
        c->y = y;
        c->prev = last;
        if (last != nullptr)
            last->next = c;
        else
            first = c;
        last = c;
        x += cellWidth + gapX;
        // The wrap uses the requested width, from which the cell count was worked out, and not the
        // possibly larger width of the pixel copy.
        if (x > w - cellWidth) {
            y += cellHeight + gapY;
            x = 2;
        }
    }
    return true;
}

FontCacheCell* FontGlyphCache::RenderGlyph(FontGlyph* g, uint32_t frame, uint32_t antialias) {
    using namespace font_glyph_cache_detail;
    // The last cell is the one filled longest ago. It moves to the front as it is refilled; merely
    // using a glyph does not move its cell, so a glyph in constant use is also pushed out in its
    // turn.
    FontCacheCell* c = last;
    if (c == nullptr || g == nullptr) return nullptr;
    if (c != first) {
        last = c->prev;
        last->next = nullptr;
        c->prev = nullptr;
        c->next = first;
        first->prev = c;
        first = c;
    }
    if (c->glyph != nullptr) {
        // Quads of this frame may still sample the old glyph: draw them first.
        if (c->frame == frame) FlushVerts();
        // Tells FindGlyph to render the old glyph again when it is next wanted. Without the mark
        // it would be drawn with the new glyph's picture.
        c->glyph->x = c->glyph->y = kGlyphNotCached;
    }
    c->glyph = g;
    // Set before rendering is tried, so a glyph FreeType cannot load counts as cached and stays
    // blank instead of being tried again at each lookup.
    g->x = static_cast<uint16_t>(c->x);
    g->y = static_cast<uint16_t>(c->y);
    if (pixels == nullptr) return c;
    // The new glyph may be smaller than the old one, whose edges would otherwise remain around it.
    ClearRect(pixels, textureWidth, textureHeight, c->x, c->y, cellWidth, cellHeight);
    if (face != nullptr && FT_Load_Char(face, g->ch, FT_LOAD_DEFAULT) == 0 &&
        FT_Render_Glyph(face->glyph, antialias != 0 ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) == 0) {
        const FT_Bitmap& b = face->glyph->bitmap;
        if (b.rows > 0) {
            // Puts the glyphs of a line on a common baseline: the ascender less the glyph's rise
            // above the baseline, rounded up. An ascender of 768 and a bearing of 640 give 191 >>
            // 6 = 2 rows of space. A glyph rising above the ascender starts at row 0.
            const int32_t top =
                std::max<int32_t>(0, static_cast<int32_t>((face->size->metrics.ascender + 63 -
                                                           face->glyph->metrics.horiBearingY) >> 6));
            FontCache_BlitBitmap(pixels, textureWidth, textureHeight, c->x, c->y, cellWidth, cellHeight, c->x,
                                 c->y + top, b.buffer, static_cast<int32_t>(b.rows), static_cast<int32_t>(b.width),
                                 b.pitch, b.pixel_mode, b.num_grays);
        }
    }
    // Sends only this cell to the texture. The size is cut at the texture's edge for a cell larger
    // than the biggest texture allowed.
    UpdateTextureRegion(GR_Texture_Get(textureId), c->x, c->y, std::min(cellWidth, textureWidth - c->x),
                        std::min(cellHeight, textureHeight - c->y));
    return c;
}

// Deletes only the cells. The texture, the face and the glyph records are left alone, so the
// font's own cell pointers must not be used afterwards.
void FontGlyphCache::FreeCells() {
    for (FontCacheCell* c = first; c != nullptr;) {
        FontCacheCell* next = c->next;
        delete c;
        c = next;
    }
    first = last = nullptr;
    cellCount = 0;
}
