// The built-in particle shape images in the resource directory (entries 1 to
// 14): 64 x 64 "RAW " records, every pixel white, the shape in alpha as the
// shapes' descriptions give it.
#include <gtest/gtest.h>

#include <cstring>

#include "base/resource_directory.h"

namespace {

// Reads the built-in images straight from the resource data and checks their layout, their colours
// and chosen alpha values. Shape s is stored in entry s + 1, because entry 0 holds a second copy
// of the disk, which is shape 1 in entry 2.
class ParticleShapes : public ::testing::Test {
protected:
    void SetUp() override { Resource_InitBuiltIn(); }
    // A 16-byte header is followed by rows of 64 pixels of four bytes, alpha last. For x 33, y 32
    // the offset is 16 + (32 * 64 + 33) * 4 + 3 = 8343.
    static int Alpha(int shape, int x, int y) { return Resource_GetData(shape + 1)[16 + (y * 64 + x) * 4 + 3]; }
    static int MaxAlpha(int shape) {
        int best = 0;
        for (int k = 0; k < 64 * 64; ++k) best = std::max<int>(best, Resource_GetData(shape + 1)[16 + k * 4 + 3]);
        return best;
    }
};

TEST_F(ParticleShapes, RawWhiteRecords) {
    for (int s = 0; s < 14; ++s) {
        // 16 + 64 * 64 * 4 = 16400. The size is asserted because the reads below run to the end of
        // the record.
        ASSERT_EQ(Resource_GetSize(s + 1), 16400u) << s;
        const uint8_t* d = Resource_GetData(s + 1);
        ASSERT_EQ(std::memcmp(d, "RAW ", 4), 0) << s;
        int32_t header[3];
        // Copied out, since the bytes need not be aligned for an int32_t.
        std::memcpy(header, d + 4, 12);
        EXPECT_EQ(header[0], 64);
        EXPECT_EQ(header[1], 64);
        EXPECT_EQ(header[2], 0);
        int coloured = 0, visible = 0;
        for (int k = 0; k < 64 * 64; ++k) {
            const uint8_t* p = d + 16 + k * 4;
            // Counted and checked once after the loop, so a bad image gives one failure and not
            // thousands.
            coloured += (p[0] != 255 || p[1] != 255 || p[2] != 255);
            visible += p[3] != 0;
        }
        EXPECT_EQ(coloured, 0) << s;
        EXPECT_GT(visible, 0) << s;
    }
}

TEST_F(ParticleShapes, FormsFollowTheirDescriptions) {
    struct Point {
        // The alpha must lie from lo to hi, both included; equal bounds ask for an exact value.
        int shape, x, y, lo, hi;
    };
    const Point points[] = {
        {0, 32, 32, 255, 255}, {0, 33, 32, 118, 118}, {0, 31, 31, 45, 45}, {0, 32, 34, 26, 26}, {0, 36, 32, 0, 0},
        {1, 5, 32, 255, 255},  {1, 58, 32, 255, 255}, {1, 4, 32, 176, 176}, {1, 3, 32, 105, 105}, {1, 2, 32, 0, 0},
        {1, 0, 0, 0, 0},       {2, 4, 4, 255, 255},   {2, 59, 30, 255, 255}, {2, 3, 30, 105, 105}, {2, 1, 30, 0, 0},
        {3, 32, 29, 255, 255}, {3, 32, 34, 255, 255}, {3, 32, 20, 0, 0},     {3, 1, 32, 0, 0},
        {4, 32, 10, 100, 222}, {4, 2, 2, 0, 0},       {5, 32, 32, 0, 0},     {5, 57, 32, 120, 206},
        {6, 32, 32, 0, 0},     {6, 56, 32, 200, 239}, {7, 32, 32, 220, 238}, {7, 0, 0, 0, 0},
        {8, 32, 32, 255, 255}, {8, 0, 32, 5, 15},     {9, 32, 32, 200, 255}, {9, 63, 63, 0, 0},
        {10, 32, 32, 150, 210}, {10, 0, 0, 0, 0},     {12, 32, 32, 195, 205}, {12, 0, 0, 0, 0},
        {13, 32, 32, 255, 255}, {13, 32, 20, 255, 255}, {13, 0, 0, 0, 0},
    };
    for (const Point& p : points) {
        const int a = Alpha(p.shape, p.x, p.y);
        EXPECT_GE(a, p.lo) << p.shape << " at " << p.x << "," << p.y;
        EXPECT_LE(a, p.hi) << p.shape << " at " << p.x << "," << p.y;
    }
    // Pairs of shape and highest alpha allowed anywhere in the image. Shape 11 has no entry among
    // the points, so this is its check on form.
    const int maxima[][2] = {{4, 222}, {5, 206}, {6, 239}, {7, 238}, {11, 92}, {12, 205}};
    for (const auto& m : maxima) EXPECT_LE(MaxAlpha(m[0]), m[1]) << m[0];
    // Entry 0 is the disk again.
    EXPECT_EQ(std::memcmp(Resource_GetData(0), Resource_GetData(2), 16400), 0);
}

}  // namespace
