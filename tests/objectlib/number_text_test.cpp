// Number to text: the digit layout table, the buffer limits, and the round
// trip of shortest digits over a million random doubles.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "objectlib/js_convert.h"

namespace {

// Formats into a buffer larger than the default size, so size is the limit the converter is told
// about and not the real capacity. A refusal becomes "<null>", which lets tables and limit checks
// compare plain strings. On success the returned pointer must be the terminator, so callers may
// take the length as end - buffer.
std::string Format(double d, int32_t ndigits = 0, int32_t size = 256) {
    char buffer[512];
    const char* end = JS_FormatNumber(buffer, d, ndigits, size);
    if (end == nullptr) return "<null>";
    EXPECT_EQ(*end, '\0');
    EXPECT_EQ(end - buffer, static_cast<ptrdiff_t>(std::strlen(buffer)));
    return buffer;
}

// Fixes where the plain form gives way to the exponent form. For large values the rows agree with
// at most 20 appended zeros: 1e20 needs 20 and 1e21 needs 21, while 1.5e21 has two digits and
// again needs 20. With 17 digits the same limit falls between e36 and e37.
TEST(JsNumberText, LayoutTable) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double value;
        const char* text;
    };
    // On the small side 1e-6 is still written out and 1e-7 is not. The sign of a NaN is dropped,
    // but that of negative zero is kept.
    const Case cases[] = {
        {0.1, "0.1"},
        {100, "100"},
        {1e20, "100000000000000000000"},
        {1e21, "1e+21"},
        {1.5e21, "1500000000000000000000"},
        {1.2345678901234567e36, "1234567890123456700000000000000000000"},
        {1.2345678901234568e37, "1.2345678901234568e+37"},
        {1e-6, "0.000001"},
        {1.5e-6, "0.0000015"},
        {1e-7, "1e-7"},
        {1.23e-18, "1.23e-18"},
        {std::numeric_limits<double>::denorm_min(), "5e-324"},
        {-2.5, "-2.5"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        {-std::numeric_limits<double>::max(), "-1.7976931348623157e+308"},
        {nan, "NaN"},
        {-nan, "NaN"},
        {inf, "Infinity"},
        {-inf, "-Infinity"},
        {0.0, "0"},
        {-0.0, "-0"},
        {123.456, "123.456"},
        {5e-324 * 3, "1.5e-323"},
        {0.000001234, "0.000001234"},
        {1e300, "1e+300"},
    };
    for (const Case& c : cases) EXPECT_EQ(Format(c.value), c.text) << c.text;
}

// A positive ndigits rounds to that many significant digits and drops trailing zeros of a
// fraction, so 0.5 with 4 stays "0.5". In 123456 with 2 the digits are 12 and zeros fill the
// integer places. A negative count acts like 0 and gives the shortest digits.
TEST(JsNumberText, SignificantDigitMode) {
    struct Case {
        double value;
        int32_t ndigits;
        const char* text;
    };
    const Case cases[] = {
        {1.0 / 3.0, 3, "0.333"}, {2.0 / 3.0, 2, "0.67"}, {123456, 2, "120000"},
        {0.5, 4, "0.5"},         {-1.0 / 3.0, -4, "-0.3333333333333333"},
        {0.1, 30, "0.100000000000000005551115123126"},
    };
    for (const Case& c : cases) EXPECT_EQ(Format(c.value, c.ndigits), c.text) << c.text;
}

TEST(JsNumberText, BufferLimits) {
    // Smaller than ndigits + 10: no text at all, even for NaN.
    EXPECT_EQ(Format(std::numeric_limits<double>::quiet_NaN(), 0, 9), "<null>");
    // 5 + 10 asks for 15 bytes, one more than offered, although the text "1" would fit.
    EXPECT_EQ(Format(1.0, 5, 14), "<null>");
    EXPECT_EQ(Format(1.0, 0, 10), "1");
    // 17 digits need 23 bytes.
    EXPECT_EQ(Format(0.1 + 0.2, 0, 22), "<null>");
    EXPECT_EQ(Format(0.1 + 0.2, 0, 24), "0.30000000000000004");
    // Trailing zeros of the plain form must fit.
    EXPECT_EQ(Format(1e20, 0, 21), "<null>");
    // 21 digits and the terminator make exactly 22 bytes.
    EXPECT_EQ(Format(1e20, 0, 22), "100000000000000000000");
    // So must an exponent.
    EXPECT_EQ(Format(1.25e-300, 0, 10), "1.25e-300");
    // The unsigned text takes 9 characters and a terminator, filling all 10 bytes; the minus sign
    // is one too many.
    EXPECT_EQ(Format(-1.25e-300, 0, 10), "<null>");
}

// The fixed seed makes each run test the same bit patterns, so a failure can be repeated.
TEST(JsNumberText, ShortestDigitsRoundTrip) {
    std::mt19937_64 random(20261213);
    char buffer[64];
    int32_t failures = 0;
    for (int32_t i = 0; i < 1000000; ++i) {
        uint64_t bits = random();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        // Random bits can also form NaN, infinity or zero, which the layout table covers.
        if (!std::isfinite(d) || d == 0.0) continue;
        ASSERT_NE(JS_FormatNumber(buffer, d, 0, sizeof buffer), nullptr);
        const double back = JS_StringToNumber(buffer);
        // The counter rises only on a mismatch, and only the first four failures are printed; the
        // total is checked after the loop.
        if (back != d && ++failures < 5) ADD_FAILURE() << buffer;
        // No trailing zero in the digits of an exponent form or a fraction.
        const char* e = std::strchr(buffer, 'e');
        const char* point = std::strchr(buffer, '.');
        if (point != nullptr) {
            // The last digit sits just before the 'e', or at the end of the text if there is none.
            // Texts without a point are left out, since "100" rightly ends in zeros.
            const char* last = e != nullptr ? e - 1 : buffer + std::strlen(buffer) - 1;
            if (*last == '0' && ++failures < 5) ADD_FAILURE() << buffer;
        }
    }
    EXPECT_EQ(failures, 0);
}

}  // namespace
