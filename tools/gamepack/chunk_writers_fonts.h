// Writer of the FONT chunk (the inverse of the font chunk reader), and
// bitmap fonts rasterised from a TrueType file at pack time.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "gamepack/texture_pages.h"
#include "gamepack/writer.h"

namespace gamepack {

struct FontGlyphSource {
    uint16_t ch = 0;
    uint16_t x = 0, y = 0, width = 0, height = 0;   // on the font's page entry
    int16_t shift = 0, offset = 0;
    std::vector<std::pair<uint16_t, int16_t>> kerning;   // preceding character, amount
};

struct FontSource {
    std::string name;
    std::optional<std::string> faceName;
    uint32_t size = 12;
    bool bold = false, italic = false;
    uint32_t first = 32, last = 127;
    uint32_t charset = 0;     // written in the range word when not 0
    uint32_t antialias = 0;   // written as antialias + 1 in the range word's top byte when not 0
    int32_t pageEntry = -1;   // index into the TPAG entries; -1: none
    float xScale = 1.0f, yScale = 1.0f;
    std::vector<FontGlyphSource> glyphs;   // written in ascending character order
};

// FONT: slot offsets, entries, glyph records, then the 256 character codes
// (code i = i when none are given). Page entries are found in the writer's
// TPAG chunk, which must be written before.
void WriteFonts(GameFileWriter& w, const std::vector<std::optional<FontSource>>& fonts,
                const std::array<uint16_t, 256>* charCodes = nullptr);

// Renders the characters first..last that the face maps (and the space) at
// `size` points (96 dpi) onto one white image with coverage in alpha, and
// fills `font`'s glyphs, range and face name (the file's name). False with
// a message when the file cannot be read as a face.
bool RasteriseFont(const std::string& ttfPath, uint32_t size, uint32_t first, uint32_t last, bool antialias,
                   FontSource& font, RgbaImage& image, std::string& error);

}  // namespace gamepack
