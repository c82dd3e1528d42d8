#include <gtest/gtest.h>

#include <cstdint>

#include "base/colour.h"

TEST(Colour, Packing) {
    struct Case {
        const char* name;
        uint32_t got, expected;
    };
    const uint8_t bytes[3] = {0x01, 0x02, 0x03};
    const uint32_t word = 0xAABBCCDDu;
    const Case cases[] = {
        {"MakeRGB", Colour_MakeRGB(255, 128, 0), 0x0080FFu},
        {"MakeRGB masks red and green", Colour_MakeRGB(0x12C, -1, 1), 0x01FF2Cu},
        {"MakeRGB leaves blue unmasked", Colour_MakeRGB(0, 0, 0x1FF), 0x01FF0000u},
        {"PackHighFirst", Colour_PackHighFirst(0x1FF, 0x180, 0x1FF), 0x01FF80FFu},
        {"FromBytesHighFirst", Colour_FromBytesHighFirst(bytes), 0x010203u},
        {"SwapRedBlue", Colour_SwapRedBlue(&word), 0xCCDDCCBBu},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.name;

    // The particle path: pack high-first, then read the word's bytes back.
    uint32_t packed = Colour_PackHighFirst(0x11, 0x22, 0x33);
    uint8_t mem[4];
    for (int i = 0; i < 4; ++i) mem[i] = static_cast<uint8_t>(packed >> (8 * i));  // little-endian memory
    EXPECT_EQ(Colour_FromBytesHighFirst(mem), Colour_MakeRGB(0x11, 0x22, 0x33));
}

TEST(Colour, ToHSV) {
    struct Case {
        uint32_t colour;
        uint32_t hsv;  // value << 16 | saturation << 8 | hue
    };
    const Case cases[] = {
        {0x0000FF, 0xFFFF00},  // red: hue 0
        {0xFF0000, 0xFFFFAA},  // blue: hue 170 (240 degrees)
        {0x00FF00, 0xFFFF55},  // green: hue 85 (120 degrees)
        {0x00FFFF, 0xFFFF2B},  // yellow: 60 degrees is 42.5 units, rounded up
        {0x000000, 0x000000},
        {0x808080, 0x800000},  // mid grey
        {0xFFFFFF, 0xFF0000},
        {0x7F000080, 0x800000 | 0xFF00},  // top byte ignored; dark red
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Colour_ToHSV(c.colour), c.hsv) << std::hex << c.colour;
        uint32_t rgb = ((c.colour & 0xFF) << 16) | (c.colour & 0xFF00) | ((c.colour >> 16) & 0xFF);
        EXPECT_EQ(Colour_RGBToHSV(rgb), c.hsv) << std::hex << c.colour;
    }
}

TEST(Colour, FromHSV) {
    struct Case {
        uint8_t hsv[3];
        uint32_t colour;
    };
    const Case cases[] = {
        {{0, 255, 255}, 0x0000FF},
        {{255, 255, 255}, 0x0000FF},  // hue 255 is 360 degrees: red again
        {{85, 255, 255}, 0x00FF00},
        {{170, 255, 255}, 0xFF0000},
        {{0, 0, 128}, 0x808080},
        {{200, 0, 255}, 0xFFFFFF},  // no saturation: hue does not matter
        {{0, 255, 0}, 0x000000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Colour_FromHSV(c.hsv), c.colour) << int(c.hsv[0]) << "," << int(c.hsv[1]) << "," << int(c.hsv[2]);
        uint32_t rgb = ((c.colour & 0xFF) << 16) | (c.colour & 0xFF00) | ((c.colour >> 16) & 0xFF);
        EXPECT_EQ(Colour_HSVToRGB(c.hsv), rgb);
    }
    // make_colour_hsv path: MakeRGB(h, s, v) then the word's bytes as a triple.
    uint32_t word = Colour_MakeRGB(85, 255, 255);
    uint8_t mem[4];
    for (int i = 0; i < 4; ++i) mem[i] = static_cast<uint8_t>(word >> (8 * i));
    EXPECT_EQ(Colour_FromHSV(mem), 0x00FF00u);
}

TEST(Colour, Merge) {
    struct Case {
        uint32_t a, b;
        float t;
        uint32_t merged, unlimited;
    };
    const Case cases[] = {
        {0x000000, 0x0000FF, 0.5f, 0x000080, 0x000080},  // 127.5 rounds to the even 128
        {0x000000, 0x0000FD, 0.5f, 0x00007E, 0x00007E},  // 126.5 rounds to the even 126
        {0x123456, 0xABCDEF, 0.0f, 0x123456, 0x123456},
        {0x123456, 0xABCDEF, 1.0f, 0xABCDEF, 0xABCDEF},
        {0x000000, 0x0000C8, 2.0f, 0x000090, 0x000090},  // 400 wraps to 144
        {0x000000, 0xC80000, 2.0f, 0x900000, 0x1900000},  // blue kept whole when unlimited
        {0xFF000000, 0xFF000000, 0.5f, 0x000000, 0x000000},  // top bytes ignored
        {0x0000C8, 0x000000, 2.0f, 0x000038, 0x000038},  // -200 wraps to 56
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.a << " " << c.b << " " << c.t);
        EXPECT_EQ(Colour_Merge(c.a, c.b, c.t), c.merged);
        EXPECT_EQ(Colour_MergeUnlimited(c.a, c.b, c.t), c.unlimited);
    }
}
