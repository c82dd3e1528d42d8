// Writes the runner's built-in font: a 256 x 128 coverage image and its
// glyph table for the characters 32 to 136, rasterised with FreeType from a
// freely licensed face (DejaVu Sans). Run by hand when the font changes:
//   fontgen /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf engine/base/default_font_data.cpp
// The output is checked in, so the build needs neither the face nor this tool.
//
// Layout: seven rows of glyph rectangles (y = 2, 17, 32, 48, 65, 81, 103),
// each rectangle as wide as the character's advance, every glyph drawn with
// its baseline 10 pixels below the rectangle's top. A few rectangles are
// fixed (the rows the engine documents); the rest are packed between them.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 256, kHeight = 128;
constexpr int kFirst = 32, kLast = 136;
constexpr int kPixelSize = 12;
constexpr int kBaseline = 10;

struct Rect {
    int x = -1, y = 0, w = 0, h = 0;
};

// Rectangles that must be where the engine's documentation puts them.
const std::map<int, Rect> kPinned = {
    {32, {255, 2, 7, 13}},  {33, {7, 2, 7, 13}},    {34, {16, 2, 7, 13}},   {35, {24, 2, 12, 13}},
    {36, {37, 2, 10, 13}},  {48, {0, 17, 11, 13}},  {64, {0, 32, 13, 13}},  {65, {14, 32, 11, 13}},
    {96, {0, 65, 10, 14}},  {97, {11, 65, 9, 14}},  {126, {143, 81, 8, 15}}, {135, {118, 104, 14, 13}},
    {136, {134, 103, 13, 13}},
};

// Row tops and heights; a row takes characters in order until one does not fit.
struct Row {
    int y, h, firstCode, limit;   // limit: first column the row may not reach
};

// The characters above 126 stand for symbols of the face.
uint32_t FaceCharacter(int code) {
    static const uint32_t kHigh[] = {0x2302, 0x20AC, 0x2190, 0x2191, 0x2192, 0x2193, 0x2026, 0x2022, 0x00A9, 0x00AE};
    return code >= 127 ? kHigh[code - 127] : static_cast<uint32_t>(code);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: fontgen FACE.ttf OUT.cpp\n");
        return 2;
    }
    FT_Library lib;
    FT_Face face;
    if (FT_Init_FreeType(&lib) || FT_New_Face(lib, argv[1], 0, &face) || FT_Set_Pixel_Sizes(face, 0, kPixelSize)) {
        std::fprintf(stderr, "fontgen: cannot open %s\n", argv[1]);
        return 1;
    }
    std::vector<Rect> rects(kLast - kFirst + 1);
    std::vector<int> advance(rects.size());
    for (int c = kFirst; c <= kLast; ++c) {
        FT_Load_Char(face, FaceCharacter(c), FT_LOAD_DEFAULT);
        advance[c - kFirst] = static_cast<int>((face->glyph->advance.x + 32) >> 6);
    }
    // Rows: 33.. / 48.. / 64.. (uppercase runs on into the next row) / 96.. / 127..
    const Row rows[] = {{2, 13, 33, 255}, {17, 13, 48, 256}, {32, 13, 64, 256}, {48, 13, -1, 256},
                        {65, 14, 96, 256}, {81, 15, -1, 143}, {103, 13, 127, 118}};
    int code = 33;
    for (const Row& row : rows) {
        if (row.firstCode >= 0) code = row.firstCode;
        int x = 0;
        for (; code <= kLast; ++code) {
            if (code == 126 && row.y != 81) break;       // the tilde opens nothing but its own row
            if (code == 127 && row.y != 103) break;
            if (code == 48 && row.y != 17) break;
            if (code == 64 && row.y != 32) break;
            if (code == 96 && row.y != 65) break;
            auto pin = kPinned.find(code);
            Rect r;
            if (pin != kPinned.end()) {
                r = pin->second;
            } else {
                r = {x, row.y, std::clamp(advance[code - kFirst] + 1, 4, 18), row.h};
                if (r.x + r.w > row.limit) break;
            }
            rects[code - kFirst] = r;
            x = r.x + r.w + 1;
            // Past a row's fixed tail (the tilde, the last two symbols) it is full.
            if (code == 126 || code == 136) {
                ++code;
                break;
            }
        }
    }
    rects[0] = kPinned.at(32);
    for (int c = kFirst; c <= kLast; ++c) {
        if (rects[c - kFirst].x < 0) {
            std::fprintf(stderr, "fontgen: character %d found no place\n", c);
            return 1;
        }
    }

    std::vector<uint8_t> image(kWidth * kHeight, 0);
    for (int c = kFirst + 1; c <= kLast; ++c) {
        const Rect& r = rects[c - kFirst];
        if (FT_Load_Char(face, FaceCharacter(c), FT_LOAD_RENDER)) continue;
        const FT_GlyphSlot g = face->glyph;
        const FT_Bitmap& b = g->bitmap;
        // Centre the face's advance in the rectangle.
        const int pen = r.x + (r.w - advance[c - kFirst]) / 2;
        for (unsigned row = 0; row < b.rows; ++row) {
            for (unsigned col = 0; col < b.width; ++col) {
                const int px = pen + g->bitmap_left + static_cast<int>(col);
                const int py = r.y + kBaseline - g->bitmap_top + static_cast<int>(row);
                if (px < r.x || px >= r.x + r.w || py < r.y || py >= r.y + r.h) continue;
                image[py * kWidth + px] = b.buffer[row * b.pitch + col];
            }
        }
    }

    // Run-length form: a 0 byte is followed by a count of zeros (1..255).
    std::vector<uint8_t> rle;
    for (size_t i = 0; i < image.size();) {
        if (image[i] != 0) {
            rle.push_back(image[i++]);
            continue;
        }
        size_t n = 0;
        while (i + n < image.size() && image[i + n] == 0 && n < 255) ++n;
        rle.push_back(0);
        rle.push_back(static_cast<uint8_t>(n));
        i += n;
    }

    FILE* out = std::fopen(argv[2], "w");
    if (!out) {
        std::fprintf(stderr, "fontgen: cannot write %s\n", argv[2]);
        return 1;
    }
    std::fprintf(out,
                 "// Generated by tools/fontgen from DejaVu Sans (Bitstream Vera licence). Do not edit.\n"
                 "#include \"base/default_font.h\"\n\n"
                 "const uint8_t DefaultFontGlyphs[kDefaultFontGlyphCount * 4] = {\n");
    for (int c = kFirst; c <= kLast; ++c) {
        const Rect& r = rects[c - kFirst];
        std::fprintf(out, "    %3d, %3d, %2d, %2d,  // %d\n", r.x, r.y, r.w, r.h, c);
    }
    std::fprintf(out, "};\n\nnamespace default_font_detail {\n\nconst uint32_t kCoverageRunsSize = %zu;\n", rle.size());
    std::fprintf(out, "const uint8_t kCoverageRuns[%zu] = {", rle.size());
    for (size_t i = 0; i < rle.size(); ++i) std::fprintf(out, "%s%d,", i % 24 == 0 ? "\n    " : "", rle[i]);
    std::fprintf(out, "\n};\n\n}  // namespace default_font_detail\n");
    std::fclose(out);
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    return 0;
}
