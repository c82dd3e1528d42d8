// Bitmaps: constructors, background removal, smoothing, gradients, resize,
// bounds, and one byte order on every road a pixel takes in memory.
#include <gtest/gtest.h>
#include <png.h>

#include <vector>

#include "assets/bitmap.h"
#include "assets/bitmap_transfer.h"
#include "assets/image_decode.h"
#include "image_fixtures.h"

namespace {

constexpr uint32_t kRedColour = 0x0000FF;      // engine colour 0x00BBGGRR
constexpr uint32_t kRedPixel = 0xFFFF0000u;    // bitmap word 0xAARRGGBB

// A 32-bit TBitmap from pixel words, rows from the top.
std::unique_ptr<TBitmap> Bitmap32(int32_t w, int32_t h, const std::vector<uint32_t>& words) {
    auto b = TBitmap::Create();
    b->SetPixelFormat(kBitmap32);
    b->SetWidth(w);
    b->SetHeight(h);
    int32_t stride = 0;
    uint8_t* rows = b->LockBits(0, nullptr, &stride);
    for (int32_t i = 0; i < w * h; ++i) {
        uint8_t* p = rows + (i / w) * stride + (i % w) * 4;
        for (int k = 0; k < 4; ++k) p[k] = static_cast<uint8_t>(words[static_cast<size_t>(i)] >> (8 * k));
    }
    return b;
}

TEST(Bitmap, ColourOfZeroSizeIsOnePixel) {
    CBitmap32 b(0, 0, kRedColour);
    ASSERT_TRUE(b.IsValid());
    EXPECT_EQ(b.GetWidth(), 1);
    EXPECT_EQ(b.GetHeight(), 1);
    int32_t bytes = 0;
    EXPECT_EQ(b.GetData(&bytes)[0], kRedPixel);
    EXPECT_EQ(bytes, 4);
}

TEST(Bitmap, PartMustLieInsideTheSource) {
    CBitmap32 source(4, 4, 0);
    struct Case { int32_t x, y, w, h; bool valid; } cases[] = {
        {1, 2, 3, 2, true}, {2, 3, 3, 2, false}, {-1, 0, 2, 2, false}, {0, -1, 2, 2, false}, {0, 0, 4, 4, true}};
    for (const Case& c : cases) {
        CBitmap32 part(source, c.x, c.y, c.w, c.h);
        EXPECT_EQ(part.IsValid(), c.valid) << c.x << "," << c.y;
    }
    std::vector<uint32_t> words(16);
    for (uint32_t i = 0; i < 16; ++i) words[i] = 0xFF000000u | i;
    CBitmap32 numbered(Bitmap32(4, 4, words).get(), false, false, true);
    CBitmap32 part(numbered, 1, 2, 3, 2);
    EXPECT_EQ(part.Pixel(0, 0), 0xFF000009u);
    EXPECT_EQ(part.Pixel(2, 1), 0xFF00000Fu);
}

TEST(Bitmap, RemoveBackgroundKeysOutEveryPixelOfTheCornerColour) {
    const uint32_t W = 0xFFFFFFFFu, B = 0xFF000000u;
    auto source = Bitmap32(3, 3, {W, B, W, B, W, B, W, B, B});
    CBitmap32 b(source.get(), true, false);
    EXPECT_EQ(b.Pixel(0, 0) >> 24, 0u);   // opaque white inside the picture goes too
    EXPECT_EQ(b.Pixel(1, 1) >> 24, 0u);
    EXPECT_EQ(b.Pixel(1, 0), B);
    // Transparent pixels take the colour of an opaque neighbour.
    EXPECT_EQ(b.Pixel(0, 0), 0x00000000u);
}

TEST(Bitmap, SmoothingAnInnerCornerTakesThreeSteps) {
    const uint32_t O = 0xFF112233u, T = 0x00000000u;
    // An L of transparent pixels around the pixel (1, 1)... in a 3 x 3 image:
    // the top row and the left column are transparent.
    auto source = Bitmap32(3, 3, {T, T, T, T, O, O, T, O, O});
    CBitmap32 b(source.get(), false, false, true);
    b.SmoothEdges();
    // (1, 1) touches five transparent pixels; (2, 2) none; (2, 1) touches two.
    EXPECT_EQ(b.Pixel(1, 1) >> 24, 0xFFu - 5 * 0x20u);
    EXPECT_EQ(b.Pixel(2, 2) >> 24, 0xFFu);
    EXPECT_EQ(b.Pixel(2, 1) >> 24, 0xFFu - 2 * 0x20u);
    auto corner = Bitmap32(3, 2, {T, T, O, T, O, O});   // (1, 1) touches three
    CBitmap32 c(corner.get(), false, false, true);
    c.SmoothEdges();
    EXPECT_EQ(c.Pixel(2, 1) >> 24, 0xFFu - 1 * 0x20u);
    EXPECT_EQ(c.Pixel(1, 1) >> 24, 0x9Fu);
}

TEST(Bitmap, GradientSteps) {
    struct Case { int32_t kind; std::vector<uint32_t> reds; } cases[] = {
        {0, {0, 64, 128, 191}},   // t = 0, 0.25, 0.5, 0.75: colour 2 is never reached
        {4, {0, 128, 128, 0}},    // t = 0, 0.5, 0.5, 0
    };
    for (const Case& c : cases) {
        CBitmap32 b(4, 1, 0x000000, kRedColour, c.kind);
        for (int32_t x = 0; x < 4; ++x) {
            EXPECT_EQ(b.Pixel(x, 0), 0xFF000000u | c.reds[static_cast<size_t>(x)] << 16) << c.kind << " " << x;
        }
    }
    CBitmap32 vertical(1, 2, 0x000000, 0xFF0000, 1);   // blue over height 2: t = 0, 0.5
    EXPECT_EQ(vertical.Pixel(0, 1), 0xFF000080u);
    CBitmap32 ellipse(5, 5, 0x000000, kRedColour, 3);
    EXPECT_EQ(ellipse.Pixel(0, 0), 0xFF000000u);   // the corner keeps colour 1
    EXPECT_NE(ellipse.Pixel(2, 2), 0xFF000000u);
    CBitmap32 unknown(2, 2, kRedColour, kRedColour, 9);
    EXPECT_EQ(unknown.Pixel(1, 1), 0xFF000000u);   // left black
}

TEST(Bitmap, ResizeRepeatsNearestPixels) {
    auto source = Bitmap32(2, 2, {0xFF000001u, 0xFF000002u, 0xFF000003u, 0xFF000004u});
    CBitmap32 b(source.get(), false, false, true);
    b.Resize(4, 4);
    ASSERT_EQ(b.GetWidth(), 4);
    int32_t bytes = 0;
    b.GetData(&bytes);
    EXPECT_EQ(bytes, 64);
    const uint32_t expect[4][4] = {{1, 1, 2, 2}, {1, 1, 2, 2}, {3, 3, 4, 4}, {3, 3, 4, 4}};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(b.Pixel(x, y), 0xFF000000u | expect[y][x]);
}

TEST(Bitmap, BoundingBoxAndAlphaFromAnother) {
    auto clear = Bitmap32(10, 5, std::vector<uint32_t>(50, 0));
    CBitmap32 empty(clear.get(), false, false, true);
    const BitmapBounds none = empty.GetBoundingBox();
    EXPECT_EQ(none.left, 9);
    EXPECT_EQ(none.top, 4);
    EXPECT_EQ(none.right, 0);
    EXPECT_EQ(none.bottom, 0);
    EXPECT_EQ(CBitmap32().GetBoundingBox().left, 0);

    CBitmap32 b(4, 4, kRedColour);
    CBitmap32 grey(2, 2, 0x303030);
    b.SetAlphaFromBitmap(grey);
    EXPECT_EQ(b.Pixel(1, 1), 0x30FF0000u);
    EXPECT_EQ(b.Pixel(3, 3), kRedPixel);
    const BitmapBounds box = b.GetBoundingBox();
    EXPECT_EQ(box.right, 3);
}

TEST(Bitmap, BadSizesAndHeadersAreRefused) {
    auto b = TBitmap::Create();
    EXPECT_FALSE(b->Attach(std::vector<uint8_t>(20)));
    std::vector<uint8_t> header(kBitmapHeaderSize + 8);
    header[8] = kBitmapHeaderSize;
    header[16] = 4;   // 4 x 4 claims 64 bytes of rows; only 8 are there
    header[20] = 4;
    EXPECT_FALSE(b->Attach(header));
    // A bitmap grown after its buffer was made gets a buffer of the new size.
    b->SetWidth(1);
    b->SetHeight(1);
    ASSERT_NE(b->LockBits(0, nullptr, nullptr), nullptr);
    b->SetWidth(64);
    b->SetHeight(64);
    uint8_t* last = nullptr;
    ASSERT_NE(b->LockBits(63, &last, nullptr), nullptr);
    last[63 * 4 + 3] = 1;   // the last byte of the last row is ours
    EXPECT_FALSE(CBitmap32(100000, 100000, 0).IsValid());
}

// Pure red arrives as the word 0xFFFF0000 from a colour, a gradient and a
// decoded file, and leaves as red-first bytes and blue-first rows.
TEST(Bitmap, PureRedKeepsOneByteOrder) {
    CBitmap32 fromColour(2, 2, kRedColour);
    CBitmap32 fromGradient(2, 2, kRedColour, kRedColour, 0);
    const Bytes png = MakePng(Png(2, 2, PNG_COLOR_TYPE_RGB, 8, {255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0}));
    DecodedImage decoded;
    ASSERT_TRUE(Image_Decode(png.data(), png.size(), decoded));
    auto loader = BitmapLoader::Create(decoded.pixels.data(), decoded.width, decoded.height);
    ASSERT_EQ(loader->GetCount(), 1);
    auto image = loader->GetBitmap(0);
    ASSERT_NE(image, nullptr);
    CBitmap32 fromFile(image.get(), false, false, true);
    CBitmap32 fromFileOpaque(image.get(), false, false, false);
    for (const CBitmap32* b : {&fromColour, &fromGradient, &fromFile, &fromFileOpaque}) {
        EXPECT_EQ(b->Pixel(1, 1), kRedPixel);
        auto rgba = Bitmap_ToRGBA(*b);
        EXPECT_EQ(rgba[0], 255);
        EXPECT_EQ(rgba[2], 0);
        auto rows24 = b->ToBitmap24();
        int32_t stride = 0;
        uint8_t* p = rows24->LockBits(0, nullptr, &stride);
        EXPECT_EQ(stride, 6);
        EXPECT_EQ(p[0], 0);     // blue
        EXPECT_EQ(p[2], 255);   // red
        CBitmap32 back(b->ToBitmap32().get(), false, false, true);
        EXPECT_EQ(back.Pixel(0, 0), kRedPixel);
    }
}

}  // namespace
