// Texture pages built from images: frames are packed onto PNG sheets (rows
// of frames, tallest first) and each frame gets its texture-page entry. The
// result feeds WriteTextureSheets and WriteTexturePages.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "gamepack/chunk_writers.h"

namespace gamepack {

struct RgbaImage {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels;   // width * height * 4, rows from the top
};

// Reads a PNG file or PNG bytes into 8-bit RGBA; false with a message.
bool ReadPngFile(const std::string& path, RgbaImage& out, std::string& error);
bool DecodePng(const Bytes& data, RgbaImage& out, std::string& error);
// Encodes 8-bit RGBA as a PNG file image.
Bytes EncodePng(const RgbaImage& image);

struct TexturePages {
    std::vector<TextureSheet> sheets;
    std::vector<TexturePageEntry> entries;   // one per frame, in the order given
};

// The border round each frame on a sheet, its edge pixels repeated: a quad
// drawn at a fractional place or scale can sample a texel or so past its
// frame's edge (the rasteriser's coverage and the texture coordinates are
// rounded apart; linear filtering reaches half a texel out), and must find
// the frame's own edge there, not a page neighbour or the sheet's clear, or
// abutting tiles show a seam.
constexpr int32_t kPagePadding = 2;

// Packs the frames onto sheets of at most `sheetSize` square pixels, each in
// a cell with kPagePadding round it (a frame whose cell is larger than that
// gets a sheet of its own size). Entry fields: source x, y (inside the
// padding), w, h, target x 0, y 0, target w, h, untrimmed w, h, then the
// sheet.
TexturePages BuildTexturePages(const std::vector<RgbaImage>& frames, int32_t sheetSize = 2048);

}  // namespace gamepack
