// Number to text and text to number with the script-object rules. Both work
// in the "C" locale whatever the process locale is; white space is judged by
// utf8proc's general categories.
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale.h>
#include <utf8proc.h>

#include "objectlib/js_convert.h"

namespace js_number_text_detail {

// Decodes the character at *p (up to four bytes; a broken sequence counts as
// one byte) and moves *p past it.
uint32_t DecodeChar(const char** p) {
    const auto* s = reinterpret_cast<const unsigned char*>(*p);
    uint32_t c = s[0];
    // The lead byte tells how many continuation bytes follow. For C2 A0 that is one: the lead
    // leaves 2, and 2 * 64 + 0x20 makes 0xA0, the no-break space.
    int32_t extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    uint32_t code = extra == 3 ? (c & 0x07) : extra == 2 ? (c & 0x0F) : extra == 1 ? (c & 0x1F) : c;
    for (int32_t i = 1; i <= extra; ++i) {
        // A NUL is not a continuation byte, so a sequence cut off by the end of the text stops
        // here and nothing behind the terminator is read.
        if ((s[i] & 0xC0) != 0x80) {
            *p += 1;
            return c;
        }
        code = (code << 6) | (s[i] & 0x3F);
    }
    *p += 1 + extra;
    return code;
}

bool IsSpace(uint32_t c) {
    if ((c >= 9 && c <= 13) || c == 32 || c == 0xA0 || c == 0x2028) return true;
    // Below 0xA1 the list above is final, so controls such as 0x7F are not space. The upper bound
    // is needed because a four-byte form can decode to values beyond the last Unicode code point.
    if (c < 0xA1 || c > 0x10FFFF) return false;
    switch (utf8proc_get_property(static_cast<utf8proc_int32_t>(c))->category) {
        case UTF8PROC_CATEGORY_MC:
        case UTF8PROC_CATEGORY_ZS:
        case UTF8PROC_CATEGORY_ZL:
        case UTF8PROC_CATEGORY_ZP:
        case UTF8PROC_CATEGORY_CC:
        // Format characters count as space, so a byte order mark (U+FEFF) at the start of a text
        // is skipped.
        case UTF8PROC_CATEGORY_CF:
        case UTF8PROC_CATEGORY_CS:
        case UTF8PROC_CATEGORY_CO: return true;
        default: return false;
    }
}

// Returns the first character that is not space, or the terminating NUL. JS_StringToNumber uses it
// on both sides of the number.
const char* SkipSpace(const char* p) {
    while (*p != '\0') {
        const char* q = p;
        // The decoder advances a copy of the pointer, so the character that ends the run is not
        // consumed.
        if (!IsSpace(DecodeChar(&q))) break;
        p = q;
    }
    return p;
}

// Gives -1 for anything else, the NUL included, which is what ends the digit loop in
// JS_StringToNumber.
int32_t HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

locale_t CLocale() {
    static locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
    return c;
}

}  // namespace js_number_text_detail

// Null, empty and all-space texts give 0. Otherwise one number form must fill the whole text apart
// from space around it, or the result is NaN.
double JS_StringToNumber(const char* text) {
    namespace d = js_number_text_detail;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    if (text == nullptr || *text == '\0') return 0.0;
    const char* p = d::SkipSpace(text);
    if (*p == '\0') return 0.0;
    double value;
    const char* end;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        // At least one digit has to follow the prefix, so "0x" alone is NaN.
        if (d::HexDigit(p[2]) < 0) return nan;
        uint32_t acc = 0;  // a 32-bit accumulator that wraps
        end = p + 2;
        for (int32_t digit; (digit = d::HexDigit(*end)) >= 0; ++end) acc = acc * 16u + static_cast<uint32_t>(digit);
        // The wrapped 32 bits are read as signed: "0xFFFFFFFF" gives -1 and "0x7FFFFFFF" gives
        // 2147483647.
        value = static_cast<double>(static_cast<int32_t>(acc));
    } else if (std::strncmp(p, "+Infinity", 9) == 0) {
        // The signed spellings are matched before the general branch, which would otherwise take
        // their leading sign.
        value = inf;
        end = p + 9;
    } else if (std::strncmp(p, "-Infinity", 9) == 0) {
        value = -inf;
        end = p + 9;
    } else if (std::strncmp(p, "Infinity", 8) == 0) {
        value = inf;
        end = p + 8;
    } else if (*p == '+' || *p == '-' || *p == '.' || (*p >= '0' && *p <= '9')) {
        char* stop = nullptr;
        // strtod_l takes the locale as an argument, so the thread's own locale stays untouched and
        // the decimal separator is a point.
        value = strtod_l(p, &stop, d::CLocale());
        end = stop;
        if (end == p) return nan;
        // A hexadecimal form is read only without a sign.
        for (const char* q = p; q < end; ++q) {
            // strtod also accepts hexadecimal after a sign, so "-0x10" is consumed whole and has
            // to be refused here.
            if (*q == 'x' || *q == 'X') return nan;
        }
    } else {
        return nan;
    }
    // Leftover characters void the number: "12 " is 12, but "12a" is NaN.
    return *d::SkipSpace(end) == '\0' ? value : nan;
}

// Writes the value 0.DIGITS times ten to the power n, where n is the position of the decimal point
// counted from the first digit. Returns the address of the terminating NUL, or null when the text
// does not fit; the buffer may then hold an unterminated part.
char* JS_FormatDigits(char* buffer, const char* digits, const char* digitsEnd, int32_t n, bool negative,
                      int32_t size) {
    const int32_t k = static_cast<int32_t>(digitsEnd - digits);
    // The six spare characters cover the sign, the point and the NUL, so the unchecked writes of
    // the mantissa below cannot run out of room.
    if (buffer == nullptr || k < 1 || k + 6 > size) return nullptr;
    char* out = buffer;
    char* const last = buffer + size - 1;  // room for the terminating NUL
    auto put = [&](char c) {
        if (out >= last) return false;
        *out++ = c;
        return true;
    };
    if (negative && !put('-')) return nullptr;
    // Exponent form is used when more than five zeros would follow "0." or more than twenty would
    // be appended. The single digit 1 with n = -5 is "0.000001", and with n = -6 it is "1e-7".
    if (n < -5 || n > k + 20) {
        put(digits[0]);
        if (k > 1) {
            put('.');
            for (int32_t i = 1; i < k; ++i) put(digits[i]);
        }
        char exponent[16];
        // The exponent counts from behind the first digit, hence the shift by one: n = 22 gives
        // "e+21" and n = -6 gives "e-7".
        const int32_t e = n > 0 ? n - 1 : 1 - n;
        const int32_t len = std::snprintf(exponent, sizeof exponent, "e%c%d", n > 0 ? '+' : '-', e);
        for (int32_t i = 0; i < len; ++i) {
            if (!put(exponent[i])) return nullptr;
        }
    } else if (n >= 1) {
        for (int32_t i = 0; i < k; ++i) {
            // With digits "15" the point goes in before index n: n = 1 gives "1.5". With n = 2 or
            // more it is not written, and the loop below appends zeros, so n = 4 gives "1500".
            if (i == n && !put('.')) return nullptr;
            if (!put(digits[i])) return nullptr;
        }
        for (int32_t i = k; i < n; ++i) {
            if (!put('0')) return nullptr;
        }
    } else {
        if (!put('0') || !put('.')) return nullptr;
        for (int32_t i = 0; i < -n; ++i) {
            if (!put('0')) return nullptr;
        }
        for (int32_t i = 0; i < k; ++i) {
            if (!put(digits[i])) return nullptr;
        }
    }
    *out = '\0';
    return out;
}

char* JS_FormatNumber(char* buffer, double number, int32_t ndigits, int32_t size) {
    if (ndigits < 0) ndigits = 0;
    // Ten is also the least room "-Infinity" needs with its NUL, so the special texts below are
    // copied without another check.
    if (buffer == nullptr || size < ndigits + 10) return nullptr;
    uint64_t bits;
    std::memcpy(&bits, &number, sizeof bits);
    // The sign is taken from the bits because a comparison with zero would miss negative zero.
    const bool negative = (bits >> 63) != 0;
    if ((bits & 0x7FF0000000000000ull) == 0x7FF0000000000000ull) {
        const char* text = (bits & 0x000FFFFFFFFFFFFFull) != 0 ? "NaN" : negative ? "-Infinity" : "Infinity";
        const int32_t len = static_cast<int32_t>(std::strlen(text));
        std::memcpy(buffer, text, len + 1);
        return buffer + len;
    }
    if (number == 0.0) {
        char* out = buffer;
        if (negative) *out++ = '-';
        *out++ = '0';
        *out = '\0';
        return out;
    }
    // The digits in scientific form: shortest round-trip (std::to_chars picks
    // the nearest of the shortest candidates), or at most ndigits significant
    // digits correctly rounded.
    // Room for every significant digit a double can have in decimal (767).
    char sci[800];
    const std::to_chars_result res =
        ndigits == 0 ? std::to_chars(sci, sci + sizeof sci, std::fabs(number), std::chars_format::scientific)
                     : std::to_chars(sci, sci + sizeof sci, std::fabs(number), std::chars_format::scientific,
                                     ndigits - 1);
    if (res.ec != std::errc()) return nullptr;
    *res.ptr = '\0';
    char digits[800];
    int32_t k = 0;
    const char* q = sci;
    for (; *q != 'e' && *q != '\0'; ++q) {
        if (*q != '.') digits[k++] = *q;
    }
    while (k > 1 && digits[k - 1] == '0') --k;
    // Scientific form has one digit before the point, while JS_FormatDigits counts from before the
    // first digit. "1.5e-04" has exponent -4, so n is -3 and the text becomes "0.00015".
    const int32_t n = std::atoi(q + 1) + 1;
    return JS_FormatDigits(buffer, digits, digits + k, n, negative, size);
}
