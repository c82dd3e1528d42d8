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
    int32_t extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    uint32_t code = extra == 3 ? (c & 0x07) : extra == 2 ? (c & 0x0F) : extra == 1 ? (c & 0x1F) : c;
    for (int32_t i = 1; i <= extra; ++i) {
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
    if (c < 0xA1 || c > 0x10FFFF) return false;
    switch (utf8proc_get_property(static_cast<utf8proc_int32_t>(c))->category) {
        case UTF8PROC_CATEGORY_MC:
        case UTF8PROC_CATEGORY_ZS:
        case UTF8PROC_CATEGORY_ZL:
        case UTF8PROC_CATEGORY_ZP:
        case UTF8PROC_CATEGORY_CC:
        case UTF8PROC_CATEGORY_CF:
        case UTF8PROC_CATEGORY_CS:
        case UTF8PROC_CATEGORY_CO: return true;
        default: return false;
    }
}

const char* SkipSpace(const char* p) {
    while (*p != '\0') {
        const char* q = p;
        if (!IsSpace(DecodeChar(&q))) break;
        p = q;
    }
    return p;
}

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
        if (d::HexDigit(p[2]) < 0) return nan;
        uint32_t acc = 0;  // a 32-bit accumulator that wraps
        end = p + 2;
        for (int32_t digit; (digit = d::HexDigit(*end)) >= 0; ++end) acc = acc * 16u + static_cast<uint32_t>(digit);
        value = static_cast<double>(static_cast<int32_t>(acc));
    } else if (std::strncmp(p, "+Infinity", 9) == 0) {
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
        value = strtod_l(p, &stop, d::CLocale());
        end = stop;
        if (end == p) return nan;
        // A hexadecimal form is read only without a sign.
        for (const char* q = p; q < end; ++q) {
            if (*q == 'x' || *q == 'X') return nan;
        }
    } else {
        return nan;
    }
    return *d::SkipSpace(end) == '\0' ? value : nan;
}

void JS_FormatNumber(double v, char* buffer, int32_t capacity) {
    if (capacity <= 0) return;
    if (v != v) {
        std::snprintf(buffer, capacity, "NaN");
        return;
    }
    if (v == 0.0) {
        std::snprintf(buffer, capacity, "0");
        return;
    }
    if (std::isinf(v)) {
        std::snprintf(buffer, capacity, v < 0 ? "-Infinity" : "Infinity");
        return;
    }
    // Shortest round-trip digits and the decimal exponent n (value = 0.digits x 10^n).
    char sci[64];
    auto res = std::to_chars(sci, sci + sizeof sci, std::fabs(v), std::chars_format::scientific);
    *res.ptr = '\0';
    char digits[32];
    int32_t k = 0;
    const char* q = sci;
    for (; *q != 'e'; ++q) {
        if (*q != '.') digits[k++] = *q;
    }
    digits[k] = '\0';
    const int32_t n = std::atoi(q + 1) + 1;
    char out[128];
    int32_t len = 0;
    if (v < 0) out[len++] = '-';
    if (k <= n && n <= 21) {
        for (int32_t i = 0; i < k; ++i) out[len++] = digits[i];
        for (int32_t i = k; i < n; ++i) out[len++] = '0';
    } else if (0 < n && n <= 21) {
        for (int32_t i = 0; i < n; ++i) out[len++] = digits[i];
        out[len++] = '.';
        for (int32_t i = n; i < k; ++i) out[len++] = digits[i];
    } else if (-6 < n && n <= 0) {
        out[len++] = '0';
        out[len++] = '.';
        for (int32_t i = 0; i < -n; ++i) out[len++] = '0';
        for (int32_t i = 0; i < k; ++i) out[len++] = digits[i];
    } else {
        out[len++] = digits[0];
        if (k > 1) {
            out[len++] = '.';
            for (int32_t i = 1; i < k; ++i) out[len++] = digits[i];
        }
        len += std::snprintf(out + len, sizeof out - len, "e%c%d", n - 1 >= 0 ? '+' : '-', std::abs(n - 1));
    }
    out[len] = '\0';
    std::snprintf(buffer, capacity, "%s", out);
}
