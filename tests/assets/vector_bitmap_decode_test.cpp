// Embedded bitmaps of vector sprites: every bitmap kind decodes into pixels
// the sprite owns, and data that does not fit its kind is refused.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "assets/vector/vector_sprite.h"
#include "image_fixtures.h"

namespace {

using namespace vector_sprite;

// Width and height are only what the item claims; nothing here ties them to the data, so a case
// can pair a size with bytes that do not fit it.
Item Bitmap(int32_t kind, int32_t width, int32_t height, Bytes data, Bytes alpha = {}, Bytes palette = {}) {
    Item it;
    it.kind = ITEM_BITMAP;
    it.bitmapKind = kind;
    it.width = width, it.height = height;
    it.data = std::move(data), it.alpha = std::move(alpha), it.palette = std::move(palette);
    return it;
}

// compressBound gives the worst-case size, compress then overwrites size with the bytes really
// written, and the resize cuts off the unused tail. The check is an EXPECT because an ASSERT
// cannot stand in a function that returns a value.
Bytes Deflate(const Bytes& raw) {
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    Bytes out(size);
    EXPECT_EQ(compress(out.data(), &size, raw.data(), static_cast<uLong>(raw.size())), Z_OK);
    out.resize(size);
    return out;
}

// 4 x 2 pixels of one colour.
Bytes FlatJpeg() {
    Bytes rgb;
    // One flat colour keeps JPEG's loss small, so decoded pixels can be compared within a narrow
    // tolerance.
    for (int i = 0; i < 8; ++i) rgb.insert(rgb.end(), {200, 40, 90});
    return MakeJpeg(4, 2, 3, rgb);
}

// Colours may be off by 4 because JPEG is lossy; alpha does not come from the JPEG and must match
// exactly. The size, 4 x 2 pixels of 4 bytes, is asserted first because the loop reads up to byte
// 31.
void ExpectFlat(const std::vector<uint8_t>& rgba, const Bytes& alphas, const std::string& what) {
    ASSERT_EQ(rgba.size(), 4u * 2 * 4) << what;
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_NEAR(rgba[i * 4], 200, 4) << what << " " << i;
        EXPECT_NEAR(rgba[i * 4 + 1], 40, 4) << what << " " << i;
        EXPECT_NEAR(rgba[i * 4 + 2], 90, 4) << what << " " << i;
        EXPECT_EQ(rgba[i * 4 + 3], alphas[i]) << what << " " << i;
    }
}

TEST(VectorBitmapDecode, JpegKinds) {
    const Bytes jpeg = FlatJpeg();
    const Bytes opaque(8, 255);
    std::vector<uint8_t> rgba;
    int32_t w = 0, h = 0;
    // Kind 0: the shared tables block and the data make one stream.
    const size_t cut = jpeg.size() / 2;
    // The cut is simply half the length, so the picture comes back only if the tables are put
    // directly before the data.
    const Bytes tables(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(cut));
    ASSERT_TRUE(DecodeBitmap(Bitmap(0, 4, 2, Bytes(jpeg.begin() + static_cast<std::ptrdiff_t>(cut), jpeg.end())),
                             tables, rgba, w, h));
    EXPECT_EQ(w, 4);
    EXPECT_EQ(h, 2);
    ExpectFlat(rgba, opaque, "tables + data");
    ASSERT_TRUE(DecodeBitmap(Bitmap(1, 4, 2, jpeg), {}, rgba, w, h));
    ExpectFlat(rgba, opaque, "data alone");
    // Kind 2: a deflated alpha byte per pixel.
    Bytes alpha;
    // Alphas run 0, 10, up to 70, so a shifted or reordered alpha plane would show.
    for (int i = 0; i < 8; ++i) alpha.push_back(static_cast<uint8_t>(i * 10));
    ASSERT_TRUE(DecodeBitmap(Bitmap(2, 4, 2, jpeg, Deflate(alpha)), {}, rgba, w, h));
    ExpectFlat(rgba, alpha, "with alpha");
    EXPECT_FALSE(DecodeBitmap(Bitmap(1, 4, 2, Bytes(jpeg.begin(), jpeg.begin() + 20)), {}, rgba, w, h));
}

TEST(VectorBitmapDecode, PngAndGif) {
    std::vector<uint8_t> rgba;
    int32_t w = 0, h = 0;
    ASSERT_TRUE(DecodeBitmap(Bitmap(3, 2, 1, MakePng(Png(2, 1, 6, 8, {1, 2, 3, 4, 5, 6, 7, 8}))), {}, rgba, w, h));
    EXPECT_EQ(rgba, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    GifFixture gif;
    gif.screenWidth = gif.width = 2;
    gif.globalMap = {10, 20, 30, 40, 50, 60};
    // Index 1 comes first, so the second map colour (40, 50, 60) leads the result, and both pixels
    // come out with alpha 255.
    gif.raster = {1, 0};
    ASSERT_TRUE(DecodeBitmap(Bitmap(4, 2, 1, MakeGif(gif)), {}, rgba, w, h));
    EXPECT_EQ(rgba, (std::vector<uint8_t>{40, 50, 60, 255, 10, 20, 30, 255}));
    EXPECT_FALSE(DecodeBitmap(Bitmap(3, 2, 1, {1, 2, 3}), {}, rgba, w, h));
}

TEST(VectorBitmapDecode, PaletteAndRawPixels) {
    // Three RGBA entries. Index 2 is blue with alpha 0 and keeps its blue in the result, so
    // colours are not multiplied by alpha; an index past the end gives four zero bytes.
    const Bytes palette = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0};
    const struct {
        const char* name;
        Item item;
        bool ok;
        std::vector<uint8_t> rgba;
    } cases[] = {
        // Rows of 3 indices padded to 4 bytes; index 7 lies past the palette.
        {"palette", Bitmap(5, 3, 2, {0, 1, 2, 9, 2, 7, 0, 9}, {}, palette), true,
         {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 255, 0, 0, 255}},
        {"palette kind 8", Bitmap(8, 1, 1, {1, 0, 0, 0}, {}, palette), true, {0, 255, 0, 128}},
        {"palette rows cut short", Bitmap(5, 3, 2, {0, 1, 2, 9, 2}, {}, palette), false, {}},
        {"raw", Bitmap(6, 2, 1, {1, 2, 3, 4, 5, 6, 7, 8}), true, {1, 2, 3, 4, 5, 6, 7, 8}},
        {"raw kind 9, short data", Bitmap(9, 2, 1, {1, 2, 3, 4, 5, 6}), true, {1, 2, 3, 4, 0, 0, 0, 0}},
        {"raw kind 7, long data", Bitmap(7, 1, 1, {1, 2, 3, 4, 5, 6, 7, 8}), true, {1, 2, 3, 4}},
        {"raw without size", Bitmap(6, 0, 1, {1, 2, 3, 4}), false, {}},
        {"raw too large", Bitmap(6, 100000, 1, {}), false, {}},
        {"unknown kind", Bitmap(10, 1, 1, {1, 2, 3, 4}), false, {}},
    };
    // Short data is judged by kind: two padded palette rows need 8 bytes, so 5 are refused, while
    // raw kind 9 fills its missing pixel with zeros.
    for (const auto& c : cases) {
        std::vector<uint8_t> rgba;
        int32_t w = 0, h = 0;
        EXPECT_EQ(DecodeBitmap(c.item, {}, rgba, w, h), c.ok) << c.name;
        if (!c.ok) continue;
        EXPECT_EQ(rgba, c.rgba) << c.name;
        EXPECT_EQ(w, c.item.width) << c.name;
        EXPECT_EQ(h, c.item.height) << c.name;
    }
}

}  // namespace
