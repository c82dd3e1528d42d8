// Small encoded images made in memory for the decoder tests.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

using Bytes = std::vector<uint8_t>;

struct PngFixture {
    int width = 1, height = 1;
    int colourType = 2;      // PNG_COLOR_TYPE_*
    int bitDepth = 8;
    Bytes rows;              // packed rows as the format stores them
    Bytes palette;           // RGB triples (palette images)
    Bytes trns;              // palette alphas, or a grey/RGB key (16-bit values)
};
inline PngFixture Png(int width, int height, int colourType, int bitDepth, Bytes rows, Bytes palette = {},
                   Bytes trns = {}) {
    PngFixture s;
    s.width = width, s.height = height, s.colourType = colourType, s.bitDepth = bitDepth;
    s.rows = std::move(rows), s.palette = std::move(palette), s.trns = std::move(trns);
    return s;
}
Bytes MakePng(const PngFixture& fixture);
// A JPEG of grey (components 1) or RGB (3) pixels, rows from the top.
Bytes MakeJpeg(int width, int height, int components, const Bytes& pixels, int quality = 95);
struct GifFixture {
    int screenWidth = 1, screenHeight = 1;
    int left = 0, top = 0, width = 1, height = 1;
    Bytes globalMap, localMap;   // RGB triples; empty: none
    Bytes raster;                // width * height indices
    int transparent = -1;        // graphics-control block when >= 0
};
Bytes MakeGif(const GifFixture& fixture);
