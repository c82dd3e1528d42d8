/*
 * Decodes an XWD screen dump into four-byte RGBA pixels. ReadXwd loads the whole file, checks the
 * header fields against the file's size, then rebuilds each pixel as an integer and has Channel
 * pull out red, green and blue by the header's masks. The output image is touched only after every
 * check has passed.
 */
#include "xwd_image.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

namespace game_window_test {

namespace {

uint32_t Be32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// A channel's value scaled to 0..255 from its mask.
uint8_t Channel(uint32_t pixel, uint32_t mask) {
    // An empty mask has no set bit, so the loop below would find no end and the division would be
    // by zero.
    if (mask == 0) return 0;
    int shift = 0;
    while (((mask >> shift) & 1u) == 0) ++shift;
    const uint32_t max = mask >> shift;
    // With mask 0xF800, shift is 11 and max 31, so a field of 16 gives 16 * 255 / 31 = 131.
    return static_cast<uint8_t>(((pixel & mask) >> shift) * 255u / max);
}

}  // namespace

bool ReadXwd(const std::filesystem::path& file, gamepack::RgbaImage& out, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that can't be opened reads as empty and fails here too.
    if (b.size() < 100) {
        error = "short header";
        return false;
    }
    auto field = [&](int i) { return Be32(b.data() + 4 * i); };
    const uint32_t headerSize = field(0), version = field(1), width = field(4), height = field(5);
    const uint32_t byteOrder = field(7), bpp = field(11), stride = field(12);
    const uint32_t red = field(14), green = field(15), blue = field(16), colours = field(19);
    if (version != 7 || (bpp != 16 && bpp != 24 && bpp != 32) || width == 0 || height == 0 || width > 16384 ||
        height > 16384) {
        error = "not a true-colour XWD image";
        return false;
    }
    // The pixels follow the header and a colour table of 12 bytes an entry; 64-bit sums keep large
    // header values from wrapping past the size check.
    const uint64_t start = uint64_t{headerSize} + uint64_t{colours} * 12;
    if (stride < width * (bpp / 8) || start + uint64_t{stride} * height > b.size()) {
        error = "pixels past the end of the file";
        return false;
    }
    out.width = static_cast<int32_t>(width);
    out.height = static_cast<int32_t>(height);
    // Filling with 255 sets alpha to opaque; the loop writes only the other three bytes.
    out.pixels.assign(size_t{width} * height * 4, 255);
    const uint32_t bytes = bpp / 8;
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* row = b.data() + start + uint64_t{stride} * y;
        for (uint32_t x = 0; x < width; ++x) {
            const uint8_t* p = row + x * bytes;
            uint32_t v = 0;
            for (uint32_t k = 0; k < bytes; ++k) {
                const uint32_t byte = byteOrder == 0 ? p[k] : p[bytes - 1 - k];  // 0: least significant first
                v |= byte << (8 * k);
            }
            uint8_t* o = out.pixels.data() + (size_t{y} * width + x) * 4;
            o[0] = Channel(v, red);
            o[1] = Channel(v, green);
            o[2] = Channel(v, blue);
        }
    }
    return true;
}

}  // namespace game_window_test
