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

// Packs the frames onto sheets of at most `sheetSize` square pixels (a
// frame larger than that gets a sheet of its own size). Entry fields: source
// x, y, w, h, target x 0, y 0, target w, h, untrimmed w, h, then the sheet.
TexturePages BuildTexturePages(const std::vector<RgbaImage>& frames, int32_t sheetSize = 2048);

}  // namespace gamepack
