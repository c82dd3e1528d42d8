// Texture sheets decoded ahead of their first use: the pixels taken are the
// ones the direct decode gives, halved alike; only named PNGs within the
// budget are decoded, each taken once; one not begun is left to the caller.
#include <gtest/gtest.h>
#include <png.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>

#include "assets/image_ahead.h"
#include "assets/image_decode.h"
#include "image_fixtures.h"

namespace {

// An RGB image whose every pixel differs, so that a wrong halving shows.
Bytes GradientPng(int width, int height) {
    Bytes rows;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c) rows.push_back(static_cast<uint8_t>(x * 7 + y * 13 + c * 50));
    return MakePng(Png(width, height, PNG_COLOR_TYPE_RGB, 8, rows));
}

struct Taken {
    bool ok = false;
    int32_t width = 0, height = 0;
    uint8_t* pixels = nullptr;
    ~Taken() { std::free(pixels); }
};

void Take(const Bytes& image, bool allowHalving, Taken& out) {
    out.ok = ImageAhead_Take(image.data(), image.size(), allowHalving, &out.width, &out.height, &out.pixels);
}

class ImageAheadTest : public ::testing::Test {
protected:
    void TearDown() override {
        ImageAhead_Clear();
        g_TextureGlobalScale = 1;
    }
    std::atomic<bool> stop{false};
};

TEST_F(ImageAheadTest, TakenPixelsAreTheDirectDecodesHalvedAlike) {
    struct Case {
        int scale;
        bool allowHalving;
        int width, height;
    } cases[] = {{1, true, 9, 5}, {2, true, 9, 5}, {4, true, 64, 16}, {4, false, 64, 16}, {8, true, 3, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.scale) + (c.allowHalving ? " halving " : " whole ") + std::to_string(c.width));
        g_TextureGlobalScale = c.scale;
        const Bytes png = GradientPng(c.width, c.height);
        ImageAhead_Set({{png.data(), png.size()}}, size_t{1} << 20);
        EXPECT_EQ(ImageAhead_DecodeAll(stop), 1);
        DecodedImage direct;
        ASSERT_TRUE(Image_DecodePNG(png.data(), png.size(), direct, c.allowHalving));
        Taken taken;
        Take(png, c.allowHalving, taken);
        ASSERT_TRUE(taken.ok);
        EXPECT_EQ(taken.width, direct.width);
        EXPECT_EQ(taken.height, direct.height);
        EXPECT_EQ(std::memcmp(taken.pixels, direct.pixels.data(), direct.pixels.size()), 0);
        Taken again;  // once taken, a later upload decodes for itself
        Take(png, c.allowHalving, again);
        EXPECT_FALSE(again.ok);
    }
}

TEST_F(ImageAheadTest, OnlyNamedPngsWithinTheBudgetAreDecodedInOrder) {
    const Bytes small = GradientPng(8, 8), large = GradientPng(64, 64), last = GradientPng(4, 4);
    const Bytes raw(64, 7);  // not a PNG: left to the texture layer
    Bytes truncated = GradientPng(16, 16);
    truncated.resize(truncated.size() / 2);
    const Bytes unnamed = GradientPng(2, 2);
    // 8x8 and 4x4 fit in 400 bytes of pixels, 64x64 does not.
    ImageAhead_Set({{small.data(), small.size()},
                    {raw.data(), raw.size()},
                    {large.data(), large.size()},
                    {truncated.data(), truncated.size()},
                    {last.data(), last.size()}},
                   8 * 8 * 4 + 16 * 16 * 4 + 4 * 4 * 4);
    EXPECT_EQ(ImageAhead_DecodeAll(stop), 2);
    struct Expect {
        const Bytes* image;
        bool taken;
    } expects[] = {{&small, true}, {&raw, false}, {&large, false}, {&truncated, false}, {&last, true}, {&unnamed, false}};
    for (const Expect& e : expects) {
        Taken taken;
        Take(*e.image, false, taken);
        EXPECT_EQ(taken.ok, e.taken) << e.image->size();
    }
    // The same image under another bound is another source.
    ImageAhead_Set({{small.data(), small.size()}}, size_t{1} << 20);
    EXPECT_EQ(ImageAhead_DecodeAll(stop), 1);
    Taken other;
    EXPECT_FALSE(ImageAhead_Take(small.data(), small.size() + 1, false, &other.width, &other.height, &other.pixels));
}

TEST_F(ImageAheadTest, OneAskedForBeforeItsDecodeIsLeftToTheCallerAndAStopEndsTheWork) {
    const Bytes a = GradientPng(8, 8), b = GradientPng(6, 6);
    ImageAhead_Set({{a.data(), a.size()}, {b.data(), b.size()}}, size_t{1} << 20);
    Taken early;
    Take(a, false, early);
    EXPECT_FALSE(early.ok);                     // the caller decodes it now
    EXPECT_EQ(ImageAhead_DecodeAll(stop), 1);   // and the thread passes it over
    Taken later;
    Take(b, false, later);
    EXPECT_TRUE(later.ok);

    ImageAhead_Set({{a.data(), a.size()}, {b.data(), b.size()}}, size_t{1} << 20);
    stop = true;
    EXPECT_EQ(ImageAhead_DecodeAll(stop), 0);
    ImageAhead_Clear();  // forgets them: nothing is taken afterwards
    stop = false;
    EXPECT_EQ(ImageAhead_DecodeAll(stop), 0);
    Taken none;
    Take(b, false, none);
    EXPECT_FALSE(none.ok);
}

}  // namespace
