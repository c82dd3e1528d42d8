// Text forms of numbers for the Number methods: radix texts and the
// printf-style conversions, always in the "C" numeric locale and always into
// text that grows to fit.
#include <clocale>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <locale.h>

#include "objectlib/js_convert.h"
#include "objectlib/js_number.h"

namespace js_number_format_detail {

// The handle is made on the first call and then shared by later ones, so a conversion doesn't pay
// for newlocale each time. It stays alive for the rest of the process and must not be freed by a
// caller.
locale_t NumericCLocale() {
    static locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
    return c;
}

}  // namespace js_number_format_detail

std::string JS_NumberText(double number) {
    using namespace js_number_format_detail;
    // Negative zero also compares equal to 0.0 and ends here, which keeps the "-0" that
    // JS_FormatNumber writes out of script text.
    if (number == 0.0) return "0";
    char text[256];
    if (JS_FormatNumber(text, number, 0, sizeof text) == nullptr) return "NaN";
    return text;
}

std::string JS_PrintfNumber(char conversion, int32_t digits, double number) {
    using namespace js_number_format_detail;
    const char format[] = {'%', '.', '*', conversion, '\0'};
    // The conversion reads the thread's locale: switch it to "C" for the call only.
    const locale_t previous = uselocale(NumericCLocale());
    char small[128];
    const int32_t len = std::snprintf(small, sizeof small, format, digits, number);
    std::string out;
    // The length from snprintf leaves out the terminating NUL, so a text of exactly 128 characters
    // no longer fits the small buffer and takes the second pass.
    if (len >= 0 && len < static_cast<int32_t>(sizeof small)) {
        out.assign(small, len);
    } else if (len > 0) {
        // One extra character gives snprintf room for its NUL; the last resize drops it again. The
        // number 1 with 130 fraction digits has length 132, so the string grows to 133 and ends at
        // 132.
        out.resize(static_cast<size_t>(len) + 1);
        std::snprintf(out.data(), out.size(), format, digits, number);
        out.resize(static_cast<size_t>(len));
    }
    uselocale(previous);
    return out;
}

std::string JS_NumberToRadixText(double number, int32_t radix) {
    using namespace js_number_format_detail;
    static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    if (number != number) return "NaN";
    if (std::isinf(number)) return JS_NumberText(number);
    if (radix < 2 || radix > 36) return JS_NumberText(number);
    std::string out;
    if (number < 0) {
        out.push_back('-');
        number = -number;
    }
    double integer = std::floor(number);
    double fraction = number - integer;
    const double r = radix;
    if (integer == 0.0) {
        out.push_back('0');
    } else {
        // The reversal below starts here, which keeps a minus sign in front.
        const size_t start = out.size();
        while (integer > 0.0) {
            // Digits come out lowest first: 6 in radix 2 yields 0, 1, 1 and is reversed to "110".
            const double digit = std::fmod(integer, r);
            out.push_back(kDigits[static_cast<int32_t>(digit)]);
            integer = std::floor(integer / r);
        }
        std::reverse(out.begin() + static_cast<std::ptrdiff_t>(start), out.end());
    }
    if (fraction != 0.0) {
        out.push_back('.');
        for (int32_t i = 0; i < JS_RADIX_FRACTION_DIGITS && fraction != 0.0; ++i) {
            // Each step moves one digit in front of the point and takes it off: 0.625 in radix 2
            // gives 1, 0, 1 and ends as "0.101". One half in radix 3 gives 1 and leaves one half
            // again, so the loop count has to stop it.
            fraction *= r;
            const double digit = std::floor(fraction);
            out.push_back(kDigits[static_cast<int32_t>(digit)]);
            fraction -= digit;
        }
    }
    return out;
}

std::string JS_NumberToFixed(double number, int32_t fractionDigits) {
    using namespace js_number_format_detail;
    if (number != number) return "NaN";
    // From 1e21 up, positive infinity included, the digit count is ignored and the shortest text
    // is used.
    if (number >= 1e21) return JS_NumberText(number);
    return JS_PrintfNumber('f', fractionDigits, number);
}

std::string JS_NumberToExponential(double number, int32_t fractionDigits) {
    using namespace js_number_format_detail;
    if (number != number) return "NaN";
    return JS_PrintfNumber('e', fractionDigits, number);
}

std::string JS_NumberToPrecision(double number, int32_t precision) {
    using namespace js_number_format_detail;
    if (number != number) return "NaN";
    // The g conversion drops trailing zeros, which is why padding may follow: 123 with precision 5
    // gives "123", and the two missing digits turn it into "123.00".
    std::string text = JS_PrintfNumber('g', precision, number);
    const int32_t len = static_cast<int32_t>(text.size());
    // An integer text shorter than the precision is padded with fraction
    // digits; its length counts the minus sign.
    if (len < precision && text.find('.') == std::string::npos) {
        text = JS_PrintfNumber('f', precision - len, number);
    }
    return text;
}
