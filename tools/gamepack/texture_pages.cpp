/*
 * Converts between PNG data and RGBA pixels with libpng's simplified interface, and packs frames
 * onto texture sheets. Images are held as rows without gaps, four bytes per pixel, which the
 * offset arithmetic throughout depends on. BuildTexturePages first gives each frame a cell, then
 * paints and encodes the sheets one by one, noting in each frame's entry where it went. Reading
 * reports failure as false with a message, while EncodePng returns empty bytes.
 */
#include "gamepack/texture_pages.h"

#include <png.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <numeric>

namespace gamepack {

// The output must not be used after a false result: when the second stage fails, it already has
// its size and zeroed pixels.
bool DecodePng(const Bytes& data, RgbaImage& out, std::string& error) {
    png_image image;
    // libpng expects the structure to be cleared and its version set before the first call.
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data.data(), data.size())) {
        error = image.message;
        return false;
    }
    // Set between the two read calls, this makes libpng convert palette, grey or 16-bit images to
    // 8-bit RGBA. PNG_IMAGE_SIZE depends on it, so the buffer is sized afterwards.
    image.format = PNG_FORMAT_RGBA;
    out.width = static_cast<int32_t>(image.width);
    out.height = static_cast<int32_t>(image.height);
    out.pixels.assign(PNG_IMAGE_SIZE(image), 0);
    if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) {
        error = image.message;
        png_image_free(&image);
        return false;
    }
    return true;
}

bool ReadPngFile(const std::string& path, RgbaImage& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    Bytes data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!DecodePng(data, out, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

Bytes EncodePng(const RgbaImage& source) {
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(source.width);
    image.height = static_cast<png_uint_32>(source.height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With a null buffer libpng only works out the size needed; the second call writes the data.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, source.pixels.data(), 0, nullptr)) return {};
    Bytes out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, source.pixels.data(), 0, nullptr)) return {};
    out.resize(size);
    return out;
}

namespace {

// Copies a frame into its cell of the sheet with a border of kPagePadding
// pixels all round that repeats the frame's edge pixels outwards.
void PlacePadded(RgbaImage& sheet, const RgbaImage& f, int32_t cellX, int32_t cellY) {
    // Rows and columns outside the frame repeat the nearest edge: for a frame 10 high, row -1
    // copies row 0 and row 10 copies row 9. The frame needs at least one pixel each way, or there
    // is no edge to repeat.
    const int32_t pad = kPagePadding;
    for (int32_t row = -pad; row < f.height + pad; ++row) {
        const int32_t sy = std::clamp(row, 0, f.height - 1);
        uint8_t* out = sheet.pixels.data() + (static_cast<size_t>(cellY + pad + row) * sheet.width + cellX) * 4;
        const uint8_t* in = f.pixels.data() + static_cast<size_t>(sy) * f.width * 4;
        for (int32_t col = -pad; col < 0; ++col, out += 4) std::memcpy(out, in, 4);
        std::memcpy(out, in, static_cast<size_t>(f.width) * 4);
        out += static_cast<size_t>(f.width) * 4;
        const uint8_t* last = in + static_cast<size_t>(f.width - 1) * 4;
        for (int32_t col = 0; col < pad; ++col, out += 4) std::memcpy(out, last, 4);
    }
}

}  // namespace

TexturePages BuildTexturePages(const std::vector<RgbaImage>& frames, int32_t sheetSize) {
    TexturePages result;
    result.entries.resize(frames.size());
    std::vector<size_t> order(frames.size());
    std::iota(order.begin(), order.end(), 0);
    // Tallest first means that no later cell in a row is higher than its first, so a row that fits
    // in height keeps fitting. The stable sort leaves equal heights in input order, which keeps
    // the layout repeatable.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return frames[a].height > frames[b].height; });

    // Each frame takes a cell of its size and the padding on every side.
    const auto cellW = [&](const RgbaImage& f) { return f.width + 2 * kPagePadding; };
    const auto cellH = [&](const RgbaImage& f) { return f.height + 2 * kPagePadding; };
    struct Placed {
        size_t frame;
        int32_t x, y;   // the cell's corner
    };
    std::vector<std::vector<Placed>> sheets;
    std::vector<std::pair<int32_t, int32_t>> extents;   // used width, height per sheet
    int32_t x = 0, y = 0, rowHeight = 0;
    for (size_t k : order) {
        const RgbaImage& f = frames[k];
        const int32_t w = cellW(f), h = cellH(f);
        // A cell larger than the sheet size is still placed: it starts a new sheet, which grows
        // beyond sheetSize to hold it.
        const bool alone = w > sheetSize || h > sheetSize;
        if (sheets.empty() || alone || x + w > sheetSize) {
            // With sheetSize 100, a first row 40 high and x at 90, a cell 20 by 30 overflows the
            // width (110) but fits below (0 + 40 + 30 = 70), so it goes to (0, 40). Earlier sheets
            // are not tried again.
            if (!sheets.empty() && !alone && y + rowHeight + h <= sheetSize) {
                y += rowHeight;   // next row of the same sheet
                x = 0;
                rowHeight = 0;
            } else {
                sheets.emplace_back();
                extents.emplace_back(0, 0);
                x = y = rowHeight = 0;
            }
        }
        sheets.back().push_back({k, x, y});
        // Tracks the area in use, so the sheet is later allocated at that size rather than at the
        // full sheetSize.
        extents.back().first = std::max(extents.back().first, x + w);
        extents.back().second = std::max(extents.back().second, y + h);
        x += w;
        rowHeight = std::max(rowHeight, h);
        if (alone) x = sheetSize + 1;   // nothing else joins this sheet
    }

    for (size_t s = 0; s < sheets.size(); ++s) {
        RgbaImage sheet;
        sheet.width = std::max(1, extents[s].first);
        sheet.height = std::max(1, extents[s].second);
        sheet.pixels.assign(static_cast<size_t>(sheet.width) * sheet.height * 4, 0);
        for (const Placed& p : sheets[s]) {
            const RgbaImage& f = frames[p.frame];
            // An empty frame is not drawn, but it still gets an entry, so entries keep matching
            // the input frames by index.
            if (f.width > 0 && f.height > 0) PlacePadded(sheet, f, p.x, p.y);
            TexturePageEntry& e = result.entries[p.frame];
            // The position skips the padding and points at the frame's own first pixel. Frames are
            // not trimmed, so the offsets are 0 and the same size is repeated.
            const int32_t fields[10] = {p.x + kPagePadding, p.y + kPagePadding, f.width, f.height, 0, 0,
                                        f.width, f.height, f.width, f.height};
            for (int i = 0; i < 10; ++i) e.fields[i] = static_cast<uint16_t>(fields[i]);
            e.sheet = static_cast<int16_t>(s);
        }
        TextureSheet out;
        out.image = EncodePng(sheet);
        result.sheets.push_back(std::move(out));
    }
    return result;
}

}  // namespace gamepack
