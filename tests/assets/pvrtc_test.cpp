// PVRTC decompression: colours, modulation, block order and short data.
#include <gtest/gtest.h>

#include <vector>

#include "assets/pvrtc.h"

namespace {

// Builds identical 8-byte blocks, the modulation word first and the colour word second, both
// little-endian. A colour of 0xFFFFFFFE is stored as FE FF FF FF.
std::vector<uint8_t> Blocks(size_t count, uint32_t modulation, uint32_t colour) {
    std::vector<uint8_t> data(count * 8);
    for (size_t b = 0; b < count; ++b)
        for (int k = 0; k < 4; ++k) {
            data[8 * b + k] = static_cast<uint8_t>(modulation >> (8 * k));
            data[8 * b + 4 + k] = static_cast<uint8_t>(colour >> (8 * k));
        }
    return data;
}

// The bits of by take the even places and those of bx the odd ones: (1, 2) gives 2 + 4 = 6. When
// the grid is not square, the bits left over from the longer side go on top, so (3, 0) in 4 x 2 is
// 2 + 4 = 6.
TEST(Pvrtc, BlockNumbersFollowMortonOrder) {
    struct Case {
        uint32_t bx, by, across, down, number;
    } cases[] = {{1, 2, 4, 4, 6}, {0, 0, 4, 4, 0}, {1, 0, 4, 4, 2}, {0, 1, 4, 4, 1}, {3, 0, 4, 2, 6}, {0, 3, 2, 4, 5}};
    for (const Case& c : cases)
        EXPECT_EQ(PVRTC_BlockNumber(c.bx, c.by, c.across, c.down), c.number) << c.bx << "," << c.by;
}

TEST(Pvrtc, OpaqueWhiteBlocksDecodeToWhite) {
    for (bool twoBit : {false, true}) {
        const int size = twoBit ? 16 : 8;
        // Bit 0 of the colour word is clear here, which keeps the blocks out of the punch-through
        // mode tested next.
        const auto data = Blocks(PVRTC_DataSize(twoBit, size, size) / 8, 0, 0xFFFFFFFEu);
        std::vector<uint8_t> out(static_cast<size_t>(size) * size * 4, 0);
        ASSERT_TRUE(PVRTC_Decompress(data.data(), data.size(), twoBit, size, size, out.data()));
        for (uint8_t v : out) ASSERT_EQ(v, 255) << twoBit;
    }
}

TEST(Pvrtc, PunchThroughCodeClearsAlpha) {
    // Mode 1 (bit 0 of the colour word), code 2 at every pixel.
    const auto data = Blocks(4, 0xAAAAAAAAu, 0xFFFFFFFFu);
    std::vector<uint8_t> out(8 * 8 * 4, 0);
    ASSERT_TRUE(PVRTC_Decompress(data.data(), data.size(), false, 8, 8, out.data()));
    // Alpha is every fourth byte from 3. The colour bytes keep their value, as the check of out[0]
    // shows.
    for (size_t k = 3; k < out.size(); k += 4) ASSERT_EQ(out[k], 0);
    EXPECT_EQ(out[0], 255);
}

TEST(Pvrtc, SmallImagesStillNeedTwoByTwoBlocks) {
    EXPECT_EQ(PVRTC_DataSize(true, 8, 8), 32u);   // blocks across = max(8 / 8, 2)
    EXPECT_EQ(PVRTC_DataSize(false, 32, 16), 8u * 8 * 4);
    // Three blocks are 24 bytes, short of the 32 needed. The output is filled with 7 beforehand so
    // that a stray write would show.
    const auto data = Blocks(3, 0, 0xFFFFFFFEu);
    std::vector<uint8_t> out(8 * 8 * 4, 7);
    EXPECT_FALSE(PVRTC_Decompress(data.data(), data.size(), true, 8, 8, out.data()));
    EXPECT_EQ(out[0], 7);   // nothing written
    EXPECT_FALSE(PVRTC_Decompress(data.data(), 64, false, 6, 8, out.data()));   // not a power of two
}

// Full scale must reach exactly 255, from 31 for the five-bit colours and from 15 for the four-bit
// alpha.
TEST(Pvrtc, InterpolationWidensFiveBitsToEight) {
    const PVRTCColour full{31, 31, 31, 15}, none{0, 0, 0, 0};
    const PVRTCColour c = PVRTC_InterpolateColours(full, full, full, full, false, 0, 0);
    EXPECT_EQ(c.r, 255);
    EXPECT_EQ(c.a, 255);
    const PVRTCColour z = PVRTC_InterpolateColours(none, none, none, none, true, 3, 3);
    EXPECT_EQ(z.r, 0);
}

}  // namespace
