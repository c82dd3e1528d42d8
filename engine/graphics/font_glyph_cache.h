// The glyph cache of a TrueType font: a texture divided into cells, one
// glyph per cell, rendered by FreeType on first use. When every cell is
// taken, the cell filled longest ago is taken again.
#pragma once
#include <cstdint>

struct FontGlyph;
struct FT_FaceRec_;

struct FontCacheCell {
    FontCacheCell* next = nullptr;
    FontCacheCell* prev = nullptr;
    FontGlyph* glyph = nullptr;     // null while free
    int32_t x = 0, y = 0;           // on the texture
    uint32_t frame = 0;             // frame of its last use
};

struct FontGlyphCache {
    FontCacheCell* first = nullptr;  // ring order: the last cell is taken next
    FontCacheCell* last = nullptr;
    uint8_t* pixels = nullptr;       // the texture's pixel copy (RGBA)
    int32_t textureId = -1;
    int32_t cellCount = 0;
    FT_FaceRec_* face = nullptr;
    int32_t cellWidth = 0, cellHeight = 0;
    int32_t textureWidth = 0, textureHeight = 0;
    int32_t gapX = 2, gapY = 2;

    // Makes the texture (w x h, grown while one cell does not fit it) and
    // at most `wanted` cells. False when no texture could be made.
    bool Init(int32_t width, int32_t height, FT_FaceRec_* face, int32_t wanted);
    // Puts g into the cell taken longest ago and answers that cell.
    FontCacheCell* RenderGlyph(FontGlyph* g, uint32_t frame, uint32_t antialias);
    // Frees every cell (the texture belongs to the font).
    void FreeCells();
};

// Writes a rendered glyph bitmap into the RGBA pixel copy at (x, y): white,
// coverage in alpha, clipped to the clip rectangle (the cell) and to the
// texture. Pixel modes: 1 mono, 2 grey, 3 grey2, 4 grey4, 5 LCD, 6 LCD-V.
void FontCache_BlitBitmap(uint8_t* pixels, int32_t textureWidth, int32_t textureHeight, int32_t clipX,
                          int32_t clipY, int32_t clipWidth, int32_t clipHeight, int32_t x, int32_t y,
                          const uint8_t* buffer, int32_t rows, int32_t width, int32_t pitch, int32_t pixelMode,
                          int32_t greyLevels);
