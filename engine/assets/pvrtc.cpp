// PVRTC: each pixel blends two colours, each interpolated bilinearly from the
// four blocks around the pixel, by a per-pixel modulation weight.
#include "assets/pvrtc.h"

namespace pvrtc_detail {

// Decodes PVRTC data one pixel at a time. Each 8-byte block unpacks into this struct: two base
// colours, 32 bits of modulation and a mode bit. For a pixel, the four surrounding blocks are
// found through their Morton number, their modulation is laid out in a shared grid, and their a
// and b colours are interpolated separately. The pixel's code then gives a weight in eighths that
// mixes the two results. The four blocks are kept between pixels and read again only when the
// pixel moves on to other blocks.
struct Block {
    PVRTCColour a, b;
    uint32_t modulation;
    int32_t mode;
};

// Assembled byte by byte, so the data needs no alignment. The top byte is made unsigned before the
// shift, since a byte of 128 or more would otherwise run into the sign bit of an int.
uint32_t LE32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }

// Repeats the top bits in the low ones so that the full range is kept: 0 stays 0, 15 becomes 30 |
// 1 = 31. The 3-bit version does the same, 7 becoming 28 | 3 = 31.
int32_t Widen4To5(uint32_t v) { return static_cast<int32_t>((v << 1) | (v >> 3)); }
int32_t Widen3To5(uint32_t v) { return static_cast<int32_t>((v << 2) | (v >> 1)); }

// Colour a sits in the low half of the word. Bit 15 set means opaque; clear means three alpha bits
// and narrower colours. Either way the result is 0..31 for colour and 0..15 for alpha. Blue is one
// bit short because bit 0 holds the block's mode.
PVRTCColour UnpackA(uint32_t word) {
    if (word & 0x8000u)
        return {static_cast<int32_t>((word >> 10) & 31), static_cast<int32_t>((word >> 5) & 31),
                Widen4To5((word >> 1) & 15), 15};
    return {Widen4To5((word >> 8) & 15), Widen4To5((word >> 4) & 15), Widen3To5((word >> 1) & 7),
            static_cast<int32_t>(((word >> 12) & 7) << 1)};
}

PVRTCColour UnpackB(uint32_t word) {
    if (word & 0x80000000u)
        return {static_cast<int32_t>((word >> 26) & 31), static_cast<int32_t>((word >> 21) & 31),
                static_cast<int32_t>((word >> 16) & 31), 15};
    return {Widen4To5((word >> 24) & 15), Widen4To5((word >> 20) & 15), Widen4To5((word >> 16) & 15),
            static_cast<int32_t>(((word >> 28) & 7) << 1)};
}

// Weights of colour b in eighths, indexed by modulation code: kW0 for mode 0 and for 2-bpp blocks,
// kW1 for 4-bpp blocks in mode 1.
constexpr int32_t kW0[4] = {0, 3, 5, 8};
constexpr int32_t kW1[4] = {0, 4, 4, 8};

// The 2 x 2 block working grid: codes and modes of 2 BW columns x 8 rows.
struct Grid {
    // Indexed row first. The 16 columns fit two 2-bpp blocks of 8; 4-bpp data fills only the first
    // 8.
    int32_t code[8][16];
    int32_t mode[8][16];
};

// Unpacks one block's modulation codes into its quarter of the grid. In
// 2-bpp mode 1 the codes of the pixels not stored are marked -1.
void UnpackModulation(const Block& block, bool twoBit, Grid& g, int32_t ox, int32_t oy) {
    const int32_t bw = twoBit ? 8 : 4;
    uint32_t word = block.modulation;
    int32_t k = 0;
    for (int32_t py = 0; py < 4; ++py)
        for (int32_t px = 0; px < bw; ++px) {
            int32_t code;
            if (!twoBit) {
                // Two bits per pixel, row by row from the low end: pixel (1, 2) is at bit 2 * (4 *
                // 2 + 1) = 18.
                code = static_cast<int32_t>((word >> (2 * (4 * py + px))) & 3);
            } else if (block.mode == 0) {
                // One bit per pixel, stretched to the end codes 0 and 3, so the weight is 0 or 8.
                code = (word >> (8 * py + px)) & 1 ? 3 : 0;
            } else if (((px + py) & 1) == 0) {
                // Only the 16 pixels with even px + py are stored, two bits each, so k counts
                // stored pixels and not positions.
                code = static_cast<int32_t>((word >> (2 * k)) & 3);
                ++k;
            } else {
                code = -1;
            }
            g.code[oy + py][ox + px] = code;
            g.mode[oy + py][ox + px] = block.mode;
        }
}

int32_t CodeAt(const Grid& g, int32_t gx, int32_t gy, int32_t columns) {
    // The size is added before the remainder because % keeps the sign: -1 becomes 15 with 16
    // columns.
    gx = (gx + columns) % columns;
    gy = (gy + 8) % 8;
    const int32_t c = g.code[gy][gx];
    return c < 0 ? 0 : c;
}

}  // namespace pvrtc_detail

size_t PVRTC_DataSize(bool twoBit, int32_t width, int32_t height) {
    const int32_t bw = twoBit ? 8 : 4;
    // A 4 x 4 image at 4 bpp is one block across, raised to 2 each way, so it needs 2 * 2 * 8 = 32
    // bytes.
    const int64_t across = width / bw > 2 ? width / bw : 2;
    const int64_t down = height / 4 > 2 ? height / 4 : 2;
    return static_cast<size_t>(across * down * 8);
}

// Interleaves the low bits of by (even places) and bx (odd places) for as many bits as the shorter
// side has, then puts the remaining bits of the longer side on top. With 8 x 2 blocks, (5, 1)
// gives 3 from the interleaving plus (5 >> 1) << 2 = 8, so 11. Both counts must be powers of two.
uint32_t PVRTC_BlockNumber(uint32_t bx, uint32_t by, uint32_t blocksAcross, uint32_t blocksDown) {
    const uint32_t m = blocksAcross < blocksDown ? blocksAcross : blocksDown;
    uint32_t t = 0, steps = 0;
    for (uint32_t b = 1; b < m; b <<= 1, ++steps) {
        if (by & b) t |= 1u << (2 * steps);
        if (bx & b) t |= 1u << (2 * steps + 1);
    }
    const uint32_t rest = blocksDown < blocksAcross ? bx : by;
    t |= (rest >> steps) << (2 * steps);
    return t;
}

PVRTCColour PVRTC_InterpolateColours(const PVRTCColour& p, const PVRTCColour& q, const PVRTCColour& r,
                                     const PVRTCColour& s, bool twoBit, int32_t x, int32_t y) {
    int32_t u, scale;
    if (twoBit) {
        // Distance from the centre of the left block, 0..7: x = 4 gives 0, x = 0 gives 4. The
        // 4-bpp form and v work alike over 0..3.
        u = ((x & 7) | ((~x & 4) << 1)) - 4;
        scale = 8;
    } else {
        u = ((x & 3) | ((~x & 2) << 1)) - 2;
        scale = 4;
    }
    const int32_t v = ((y & 3) | ((~y & 2) << 1)) - 2;
    // Walks the four members as an array, which relies on PVRTCColour keeping the order r, g, b,
    // a.
    const int32_t* pc = &p.r;
    const int32_t* qc = &q.r;
    const int32_t* rc = &r.r;
    const int32_t* sc = &s.r;
    int32_t out[4];
    for (int c = 0; c < 4; ++c) {
        const int32_t t1 = pc[c] * scale + u * (qc[c] - pc[c]);
        const int32_t t2 = rc[c] * scale + u * (sc[c] - rc[c]);
        out[c] = 4 * t1 + v * (t2 - t1);
    }
    // The sums are scaled by 32 (2 bpp) or 16 (4 bpp). A colour of 31 becomes 992 >> 2 or 496 >>
    // 1, both 248, and adding 248 >> 5 = 7 gives 255. Alpha 15 reaches 240 and then 240 + 15 =
    // 255.
    for (int c = 0; c < 3; ++c) out[c] >>= twoBit ? 2 : 1;
    if (twoBit) out[3] >>= 1;
    for (int c = 0; c < 3; ++c) out[c] += out[c] >> 5;
    out[3] += out[3] >> 4;
    return {out[0], out[1], out[2], out[3]};
}

bool PVRTC_Decompress(const uint8_t* data, size_t size, bool twoBit, int32_t width, int32_t height, uint8_t* out) {
    using namespace pvrtc_detail;
    // The coordinate wraps below use & (n - 1), which is a remainder only for powers of two.
    auto powerOfTwo = [](int32_t n) { return n > 0 && (n & (n - 1)) == 0; };
    if (data == nullptr || out == nullptr || !powerOfTwo(width) || !powerOfTwo(height)) return false;
    if (size < PVRTC_DataSize(twoBit, width, height)) return false;
    const int32_t bw = twoBit ? 8 : 4;
    const uint32_t across = static_cast<uint32_t>(width / bw > 2 ? width / bw : 2);
    const uint32_t down = static_cast<uint32_t>(height / 4 > 2 ? height / 4 : 2);
    const int32_t columns = 2 * bw;
    auto readBlock = [&](uint32_t bx, uint32_t by) {
        const uint8_t* p = data + 8ull * PVRTC_BlockNumber(bx, by, across, down);
        const uint32_t colour = LE32(p + 4);
        return Block{UnpackA(colour & 0xFFFEu), UnpackB(colour), LE32(p), static_cast<int32_t>(colour & 1)};
    };
    Grid grid{};
    Block blocks[4]{};
    int64_t previousKey = -1;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            // Shifted by half a block so that the four blocks are those whose centres surround the
            // pixel. The mask wraps at the edge: at 4 bpp and width 16, x = 0 gives 14 / 4 = block
            // 3, with block 0 to its right.
            const uint32_t bx0 = static_cast<uint32_t>(((x - bw / 2) & (width - 1)) / bw);
            const uint32_t by0 = static_cast<uint32_t>(((y - 2) & (height - 1)) / 4);
            const uint32_t bx1 = (bx0 + 1) & (across - 1);
            const uint32_t by1 = (by0 + 1) & (down - 1);
            const int64_t key = (static_cast<int64_t>(by0) << 32) | bx0;
            // Neighbouring pixels mostly share their four blocks. The key starts at -1, which no
            // block pair gives, so the first pixel loads them.
            if (key != previousKey) {
                previousKey = key;
                blocks[0] = readBlock(bx0, by0);
                blocks[1] = readBlock(bx1, by0);
                blocks[2] = readBlock(bx0, by1);
                blocks[3] = readBlock(bx1, by1);
                UnpackModulation(blocks[0], twoBit, grid, 0, 0);
                UnpackModulation(blocks[1], twoBit, grid, bw, 0);
                UnpackModulation(blocks[2], twoBit, grid, 0, 4);
                UnpackModulation(blocks[3], twoBit, grid, bw, 4);
            }
            const PVRTCColour a =
                PVRTC_InterpolateColours(blocks[0].a, blocks[1].a, blocks[2].a, blocks[3].a, twoBit, x, y);
            const PVRTCColour b =
                PVRTC_InterpolateColours(blocks[0].b, blocks[1].b, blocks[2].b, blocks[3].b, twoBit, x, y);
            // Position in the grid, around its middle: gx is 4..11 at 2 bpp and 2..5 at 4 bpp, gy
            // is 2..5. The neighbours one step away are therefore in the grid too.
            const int32_t gx = twoBit ? ((x & 7) | ((~x & 4) << 1)) : ((x & 3) | ((~x & 2) << 1));
            const int32_t gy = (y & 3) | ((~y & 2) << 1);
            const int32_t mode = grid.mode[gy][gx];
            const int32_t code = grid.code[gy][gx];
            int32_t weight;
            bool punch = false;
            if (mode == 0) {
                weight = kW0[code < 0 ? 0 : code];
            } else if (twoBit) {
                if (((gx + gy) & 1) == 0) {
                    weight = kW0[code < 0 ? 0 : code];
                } else {
                    // A pixel without a stored code takes the rounded mean of its four neighbours'
                    // weights: 8, 8, 5 and 3 give (24 + 2) / 4 = 6.
                    weight = (kW0[CodeAt(grid, gx, gy - 1, columns)] + kW0[CodeAt(grid, gx, gy + 1, columns)] +
                              kW0[CodeAt(grid, gx - 1, gy, columns)] + kW0[CodeAt(grid, gx + 1, gy, columns)] + 2) /
                             4;
                }
            } else {
                weight = kW1[code];
                // Code 2 mixes the colours half and half like code 1, but makes the pixel fully
                // transparent.
                punch = code == 2;
            }
            const int32_t* ac = &a.r;
            const int32_t* bc = &b.r;
            uint8_t* o = out + 4 * (static_cast<size_t>(x) + static_cast<size_t>(y) * width);
            for (int c = 0; c < 4; ++c) {
                // Weight 0 gives a and 8 gives b; a = 255, b = 0 and weight 3 give (2040 - 765) >>
                // 3 = 159.
                int32_t value = (8 * ac[c] + weight * (bc[c] - ac[c])) >> 3;
                o[c] = static_cast<uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value);
            }
            if (punch) o[3] = 0;
        }
    }
    return true;
}
