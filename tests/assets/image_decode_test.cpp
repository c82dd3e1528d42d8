// Decoding PNG, JPEG, GIF and BMP into 8-bit RGBA, and failing cleanly on
// truncated or corrupted data.
#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <string>

#include "assets/image_decode.h"
#include "image_fixtures.h"

namespace {

// Reads one RGBA pixel from tightly packed rows that start at the top, four bytes each and without
// padding. The row product is made in size_t; the coordinates are not checked, so callers must
// stay inside the image.
std::array<uint8_t, 4> PixelAt(const DecodedImage& image, int x, int y) {
    const uint8_t* p = image.pixels.data() + (static_cast<size_t>(y) * image.width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

// A fixture with the pixels expected at the two ends of its top row; the images are one row high,
// so these are its first and last pixels.
struct PngCase {
    const char* name;
    PngFixture fixture;
    std::array<uint8_t, 4> first, last;
};

// Samples of 16 bits keep their high byte: 0x12, 0 becomes 0x12. A palette alpha list may be
// shorter than the palette, and entries past its end are opaque, so index 1 gets 255. The single
// byte 0x80 holds eight 1-bit pixels, the first white and the rest black. A grey key does not make
// its pixels transparent: the pixel of value 7 keeps alpha 255.
TEST(ImagePng, EveryColourTypeBecomesEightBitRgba) {
    const PngCase cases[] = {
        {"rgb", Png(2, 1, PNG_COLOR_TYPE_RGB, 8, {10, 20, 30, 40, 50, 60}), {10, 20, 30, 255}, {40, 50, 60, 255}},
        {"rgba 16-bit",
         Png(2, 1, PNG_COLOR_TYPE_RGB_ALPHA, 16, {0x12, 0, 0x34, 0, 0x56, 0, 0x78, 0, 0xFF, 0xFF, 0, 0, 0, 0, 0x80, 0}),
         {0x12, 0x34, 0x56, 0x78},
         {0xFF, 0, 0, 0x80}},
        {"palette with alpha", Png(2, 1, PNG_COLOR_TYPE_PALETTE, 8, {0, 1}, {255, 0, 0, 0, 0, 255}, {128}),
         {255, 0, 0, 128}, {0, 0, 255, 255}},
        {"palette opaque", Png(2, 1, PNG_COLOR_TYPE_PALETTE, 8, {1, 0}, {255, 0, 0, 0, 255, 0}), {0, 255, 0, 255},
         {255, 0, 0, 255}},
        {"grey with key stays opaque", Png(2, 1, PNG_COLOR_TYPE_GRAY, 8, {7, 200}, {}, {0, 7}), {7, 7, 7, 255},
         {200, 200, 200, 255}},
        {"grey 1-bit", Png(8, 1, PNG_COLOR_TYPE_GRAY, 1, {0x80}), {255, 255, 255, 255}, {0, 0, 0, 255}},
        {"grey alpha 16-bit", Png(1, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 16, {0x40, 0, 0x20, 0}), {0x40, 0x40, 0x40, 0x20},
         {0x40, 0x40, 0x40, 0x20}},
    };
    for (const PngCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes png = MakePng(c.fixture);
        DecodedImage image;
        ASSERT_TRUE(Image_DecodePNG(png.data(), png.size(), image, false));
        ASSERT_EQ(image.width, c.fixture.width);
        ASSERT_EQ(image.pixels.size(), static_cast<size_t>(image.width * image.height * 4));
        EXPECT_EQ(PixelAt(image, 0, 0), c.first);
        EXPECT_EQ(PixelAt(image, image.width - 1, 0), c.last);
        int32_t w = 0, h = 0;
        EXPECT_TRUE(Image_ReadPNGSize(png.data(), png.size(), &w, &h));
        EXPECT_EQ(w, c.fixture.width);
    }
}

// A flat image of one grey keeps its value however halving combines or picks pixels, so only the
// sizes can differ.
Bytes GreyPng(int width, int height, uint8_t value) {
    return MakePng(Png(width, height, PNG_COLOR_TYPE_GRAY, 8, Bytes(static_cast<size_t>(width) * height, value)));
}

// Each halving of the image also halves the scale until that reaches 1: scale 4 halves twice (256
// x 64 to 128 x 32 to 64 x 16), 8 three times, and 3 only once. It also ends when a side is down
// to 1: 3 x 1000 becomes 1 x 500 and stays there, although scale 4 would allow a second step.
TEST(ImagePng, HalvingFollowsTheGlobalScale) {
    struct Case {
        int scale, width, height, outWidth, outHeight;
    } cases[] = {{4, 256, 64, 64, 16}, {4, 3, 1000, 1, 500}, {3, 8, 8, 4, 4}, {8, 64, 64, 8, 8}, {1, 5, 5, 5, 5}};
    for (const Case& c : cases) {
        g_TextureGlobalScale = c.scale;
        const Bytes png = GreyPng(c.width, c.height, 90);
        DecodedImage image;
        ASSERT_TRUE(Image_DecodePNG(png.data(), png.size(), image, true));
        EXPECT_EQ(image.width, c.outWidth) << c.scale << " " << c.width;
        EXPECT_EQ(image.height, c.outHeight) << c.scale << " " << c.height;
        EXPECT_EQ(image.pixels.size(), static_cast<size_t>(c.outWidth * c.outHeight * 4));
        EXPECT_EQ(PixelAt(image, 0, 0), (std::array<uint8_t, 4>{90, 90, 90, 255}));
    }
    // The scale is global, so it goes back to 1 to keep later decodes that allow halving at full
    // size.
    g_TextureGlobalScale = 1;
}

// The first image is read again after the second decode, which would show a pixel buffer shared
// between calls.
TEST(ImagePng, EachDecodeAnswersItsOwnImage) {
    const Bytes a = GreyPng(2, 2, 10), b = GreyPng(3, 1, 20);
    DecodedImage first, second;
    ASSERT_TRUE(Image_DecodePNG(a.data(), a.size(), first, false));
    ASSERT_TRUE(Image_DecodePNG(b.data(), b.size(), second, false));
    EXPECT_EQ(second.width, 3);
    EXPECT_EQ(PixelAt(second, 0, 0)[0], 20);
    EXPECT_EQ(PixelAt(first, 0, 0)[0], 10);
}

// Each format is first decoded whole, to prove the fixture itself is good, then cut short at
// several lengths and then corrupted. The rule checked is that a success comes with exactly width
// * height * 4 bytes, and a failed cut leaves no pixels.
TEST(ImageDecode, TruncatedAndCorruptedInputsFailCleanly) {
    Bytes rgb(3 * 16 * 16);
    for (size_t k = 0; k < rgb.size(); ++k) rgb[k] = static_cast<uint8_t>(k * 7);
    const Bytes png = MakePng(Png(16, 16, PNG_COLOR_TYPE_RGB, 8, rgb));
    const Bytes jpeg = MakeJpeg(16, 16, 3, rgb);
    GifFixture g{4, 4, 0, 0, 4, 4, {0, 0, 0, 255, 255, 255}, {}, Bytes(16, 1)};
    const Bytes gif = MakeGif(g);
    for (const Bytes* file : {&png, &jpeg, &gif}) {
        DecodedImage image;
        ASSERT_TRUE(Image_Decode(file->data(), file->size(), image));
        // Nothing at all, less than a PNG or GIF signature, half the file, and all but the last
        // three bytes. The last cut may still decode in some formats, so either answer is accepted
        // as long as the pixels agree with it.
        for (size_t cut : {size_t{0}, size_t{5}, file->size() / 2, file->size() - 3}) {
            DecodedImage part;
            const bool ok = Image_Decode(file->data(), cut, part);
            if (ok) EXPECT_EQ(part.pixels.size(), static_cast<size_t>(part.width * part.height * 4));
            else EXPECT_TRUE(part.pixels.empty());
        }
        Bytes broken = *file;
        // The first 20 bytes are left alone so that the signatures survive and the damage reaches
        // the decoder itself. XOR with a non-zero value changes every byte it touches.
        for (size_t k = 20; k < broken.size(); k += 3) broken[k] ^= 0x5A;
        DecodedImage bad;
        if (Image_Decode(broken.data(), broken.size(), bad)) {
            EXPECT_EQ(bad.pixels.size(), static_cast<size_t>(bad.width * bad.height * 4));
        }
    }
    // A PNG cut inside its pixel data is a failure, not a partial image.
    DecodedImage image;
    // The closing IEND chunk takes 12 bytes, so removing 20 reaches 8 bytes into the chunk before
    // it.
    EXPECT_FALSE(Image_DecodePNG(png.data(), png.size() - 20, image, false));
    // A failed PNG decode leaves the width at -1.
    EXPECT_EQ(image.width, -1);
}

// JPEG is lossy, so the levels are compared within a margin. The three channels of the grey image
// must still be equal, since they come from one component, and alpha is 255 because the format
// carries none.
TEST(ImageJpeg, GreyAndColourPixelsAreOpaque) {
    DecodedImage grey;
    const Bytes g = MakeJpeg(8, 8, 1, Bytes(64, 128));
    ASSERT_TRUE(JPEG_Decode(g.data(), g.size(), grey));
    EXPECT_EQ(grey.width, 8);
    const auto p = PixelAt(grey, 3, 3);
    EXPECT_NEAR(p[0], 128, 2);
    EXPECT_EQ(p[0], p[1]);
    EXPECT_EQ(p[1], p[2]);
    EXPECT_EQ(p[3], 255);
    Bytes red(3 * 64);
    for (size_t k = 0; k < red.size(); k += 3) red[k] = 250;
    const Bytes c = MakeJpeg(8, 8, 3, red);
    DecodedImage colour;
    ASSERT_TRUE(JPEG_Decode(c.data(), c.size(), colour));
    EXPECT_GT(PixelAt(colour, 4, 4)[0], 230);
    EXPECT_LT(PixelAt(colour, 4, 4)[1], 20);
    EXPECT_EQ(PixelAt(colour, 4, 4)[3], 255);
}

// The result has the size of the screen, 4 x 3, with the 2 x 2 image placed at (1, 1) and the rest
// left clear. Raster indices run row by row: 0 and 5, then 1 and 5. Index 5 is the sixth map
// entry, 70, 80, 90; being transparent it keeps its colour and only loses its alpha.
TEST(ImageGif, FirstImageSitsAtItsRectangleWithItsOwnMap) {
    GifFixture s;
    s.screenWidth = 4, s.screenHeight = 3;
    s.left = 1, s.top = 1, s.width = 2, s.height = 2;
    s.localMap = {10, 20, 30, 40, 50, 60, 0, 0, 0, 0, 0, 0, 0, 0, 0, 70, 80, 90};
    s.raster = {0, 5, 1, 5};
    s.transparent = 5;
    const Bytes gif = MakeGif(s);
    DecodedImage image;
    ASSERT_TRUE(GIF_Decode(gif.data(), gif.size(), image));
    EXPECT_EQ(image.width, 4);
    EXPECT_EQ(image.height, 3);
    EXPECT_EQ(PixelAt(image, 0, 0), (std::array<uint8_t, 4>{0, 0, 0, 0}));        // outside the image
    EXPECT_EQ(PixelAt(image, 1, 1), (std::array<uint8_t, 4>{10, 20, 30, 255}));
    EXPECT_EQ(PixelAt(image, 2, 1), (std::array<uint8_t, 4>{70, 80, 90, 0}));     // transparent index
    EXPECT_EQ(PixelAt(image, 1, 2), (std::array<uint8_t, 4>{40, 50, 60, 255}));
}

// With neither a global nor a local map the raster index has no colour to stand for, so the decode
// fails and leaves no pixels.
TEST(ImageGif, NoColourMapIsRefused) {
    GifFixture s;
    s.raster = {0};
    const Bytes gif = MakeGif(s);
    DecodedImage image;
    EXPECT_FALSE(GIF_Decode(gif.data(), gif.size(), image));
    EXPECT_TRUE(image.pixels.empty());
}

TEST(ImageBmp, BottomUpRowsAndPalette) {
    // 2 x 2, 24 bits: rows stored bottom first, padded to 4 bytes.
    Bytes bmp(54, 0);
    // Stores a header field low byte first, as BMP requires, whatever the byte order of the
    // machine.
    auto put32 = [&](size_t at, uint32_t v) {
        for (int k = 0; k < 4; ++k) bmp[at + k] = static_cast<uint8_t>(v >> (8 * k));
    };
    bmp[0] = 'B', bmp[1] = 'M';
    // The pixels start at 54, which is the 14-byte file header plus the 40-byte info header. The
    // positive height of 2 is what marks the rows as bottom first.
    put32(10, 54), put32(14, 40), put32(18, 2), put32(22, 2);
    bmp[26] = 1, bmp[28] = 24;
    // A row has 2 * 3 = 6 bytes of pixels and 2 of padding. Pixels are stored blue first, so 1, 2,
    // 3 must come out as red 3, green 2, blue 1.
    const uint8_t rows[16] = {255, 0, 0, 0, 255, 0, 0, 0, /* bottom: blue, green */ 0, 0, 255, 1, 2, 3, 0, 0};
    bmp.insert(bmp.end(), rows, rows + 16);
    DecodedImage image;
    ASSERT_TRUE(BMP_Decode(bmp.data(), bmp.size(), image));
    EXPECT_EQ(PixelAt(image, 0, 0), (std::array<uint8_t, 4>{255, 0, 0, 255}));
    EXPECT_EQ(PixelAt(image, 1, 0), (std::array<uint8_t, 4>{3, 2, 1, 255}));
    EXPECT_EQ(PixelAt(image, 0, 1), (std::array<uint8_t, 4>{0, 0, 255, 255}));
    EXPECT_EQ(Image_Kind(bmp.data(), bmp.size()), ImageKind::BMP);
    // The byte taken away is only padding of the last stored row, yet the file is refused: rows
    // must be there at their full padded length.
    EXPECT_FALSE(BMP_Decode(bmp.data(), bmp.size() - 1, image));
}

}  // namespace
