// Half-precision conversion: rounding, range ends, subnormals, specials.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "base/half_float.h"

TEST(HalfFloat, FromFloat) {
    struct Case {
        float in;
        uint16_t bits;
    };
    // The largest finite half is 65504 and the next step up would be 65536, so 65520 lies exactly
    // between them and rounds to infinity, while 65519 falls back to 0x7BFF.
    const Case cases[] = {
        {0.0f, 0x0000},       {-0.0f, 0x8000},       {1.0f, 0x3C00},         {-2.0f, 0xC000},
        {65504.0f, 0x7BFF},   {65520.0f, 0x7C00},    {65519.0f, 0x7BFF},     {1e9f, 0x7C00},
        {-1e9f, 0xFC00},      {INFINITY, 0x7C00},    {6.103515625e-5f, 0x0400},  // smallest normal
        {5.9604644775390625e-8f, 0x0001},            {2.98023223876953125e-8f, 0x0000},  // tie to even: 0
        {4.4703483581542969e-8f, 0x0001},            // 0.75 of the smallest: rounds up
        {1.00048828125f, 0x3C00},                    // tie between 0x3C00 and 0x3C01: even
        {1.00146484375f, 0x3C02},                    // tie between 0x3C01 and 0x3C02: even
        {0.333333333f, 0x3555},
    };
    // Bits are compared, not floats: -0.0f equals 0.0f as a float, so a lost sign would pass.
    for (const Case& c : cases) EXPECT_EQ(Half_FromFloat(c.in), c.bits) << c.in;
    uint16_t nan = Half_FromFloat(NAN);
    EXPECT_EQ(nan & 0x7C00, 0x7C00);
    EXPECT_NE(nan & 0x3FF, 0);
}

TEST(HalfFloat, ToFloatRoundTripsEveryValue) {
    // The counter is 32 bits wide because a uint16_t would wrap from 0xFFFF to 0 and the loop
    // would never end.
    for (uint32_t bits = 0; bits < 0x10000; ++bits) {
        float f = Half_ToFloat(static_cast<uint16_t>(bits));
        bool isNan = (bits & 0x7C00) == 0x7C00 && (bits & 0x3FF) != 0;
        if (isNan) {
            EXPECT_TRUE(std::isnan(f)) << bits;
            continue;
        }
        EXPECT_EQ(Half_FromFloat(f), bits) << bits;
    }
    EXPECT_EQ(Half_ToFloat(0x0001), 5.9604644775390625e-8f);
    EXPECT_EQ(Half_ToFloat(0x03FF), 6.097555160522461e-5f);
    // 0xC100 has sign 1, exponent field 16 and fraction 0x100: -(1 + 256/1024) * 2^(16 - 15) =
    // -2.5.
    EXPECT_EQ(Half_ToFloat(0xC100), -2.5f);
}
