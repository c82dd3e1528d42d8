// Value to number with the script-object rules.
#include "script/value/js_to_number.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "script/vm/host.h"

namespace js_to_number_detail {

// White space the script-object text rules trim: ASCII blanks, no-break
// space (C2 A0) and the byte-order mark (EF BB BF).
size_t SpaceAt(const char* s, size_t i, size_t n) {
    // The cast matters where char is signed: byte 0xC2 would then be negative and never equal the
    // constants below. The result is the width of the blank in bytes, 0 for none.
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c == ' ' || (c >= '\t' && c <= '\r')) return 1;
    // The bound keeps the look-ahead inside the text; a lead byte with nothing after it counts as
    // ordinary text.
    if (c == 0xC2 && i + 1 < n && static_cast<unsigned char>(s[i + 1]) == 0xA0) return 2;
    if (c == 0xEF && i + 2 < n && static_cast<unsigned char>(s[i + 1]) == 0xBB &&
        static_cast<unsigned char>(s[i + 2]) == 0xBF)
        return 3;
    return 0;
}

// Length of trailing white space ending at n.
size_t SpaceBefore(const char* s, size_t n) {
    if (n == 0) return 0;
    unsigned char c = static_cast<unsigned char>(s[n - 1]);
    if (c == ' ' || (c >= '\t' && c <= '\r')) return 1;
    // The lead byte has to be checked too, since A0 also ends other characters: C3 A0 is a letter
    // and must stay.
    if (n >= 2 && c == 0xA0 && static_cast<unsigned char>(s[n - 2]) == 0xC2) return 2;
    if (n >= 3 && c == 0xBF && static_cast<unsigned char>(s[n - 2]) == 0xBB &&
        static_cast<unsigned char>(s[n - 3]) == 0xEF)
        return 3;
    return 0;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Whether [p, p + n) is a decimal literal: sign? (digits (. digits?)? | . digits) exponent?
bool IsDecimal(const char* p, size_t n) {
    // Works as a strict gate in front of strtod, which by itself would also accept "inf", "nan"
    // and a number followed by other text.
    size_t i = 0;
    if (i < n && (p[i] == '+' || p[i] == '-')) ++i;
    size_t intDigits = 0, fracDigits = 0;
    while (i < n && IsDigit(p[i])) ++i, ++intDigits;
    if (i < n && p[i] == '.') {
        ++i;
        while (i < n && IsDigit(p[i])) ++i, ++fracDigits;
    }
    // One digit on either side of the point is enough: "5." and ".5" pass, while "." and "+" fail
    // here.
    if (intDigits + fracDigits == 0) return false;
    if (i < n && (p[i] == 'e' || p[i] == 'E')) {
        ++i;
        if (i < n && (p[i] == '+' || p[i] == '-')) ++i;
        size_t expDigits = 0;
        while (i < n && IsDigit(p[i])) ++i, ++expDigits;
        // An exponent mark needs digits, so "1e" and "1e+" are refused.
        if (expDigits == 0) return false;
    }
    // Leftover characters make it fail: "12px" stops at i = 2 while n is 4.
    return i == n;
}

}  // namespace js_to_number_detail

double JS_StringToNumber(const char* text) {
    namespace d = js_to_number_detail;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    if (text == nullptr) return 0.0;
    size_t n = std::strlen(text);
    size_t start = 0;
    while (start < n) {
        size_t k = d::SpaceAt(text, start, n);
        if (k == 0) break;
        start += k;
    }
    // A text of blanks alone was already used up by the loop above, so start equals n and this
    // loop does not run.
    while (n > start) {
        size_t k = d::SpaceBefore(text, n);
        if (k == 0 || n - k < start) break;
        n -= k;
    }
    const char* p = text + start;
    size_t len = n - start;
    if (len == 0) return 0.0;

    // Tested before any sign is looked at, so "-0x10" does not enter and ends as NaN in IsDecimal.
    // A bare "0x" is too short for this branch and ends the same way.
    if (len > 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        double value = 0.0;
        for (size_t i = 2; i < len; ++i) {
            int digit = d::HexDigit(p[i]);
            if (digit < 0) return nan;
            // For "0x1F" value goes 1, then 1 * 16 + 15 = 31. Summing in a double means long
            // inputs lose low digits instead of wrapping around.
            value = value * 16.0 + digit;
        }
        return value;
    }

    const char* body = p;
    size_t bodyLen = len;
    double sign = 1.0;
    if (*body == '+' || *body == '-') {
        sign = *body == '-' ? -1.0 : 1.0;
        ++body;
        --bodyLen;
    }
    // The match is exact in case and length; "infinity" or "inf" falls through to IsDecimal and
    // gives NaN.
    if (bodyLen == 8 && std::memcmp(body, "Infinity", 8) == 0) return sign * std::numeric_limits<double>::infinity();

    // Checks p, not body, because strtod reads the sign itself; "-0" therefore keeps its negative
    // zero.
    if (!d::IsDecimal(p, len)) return nan;
    // strtod needs a terminated copy of the trimmed text.
    char small[64];
    // Up to 63 bytes fit on the stack together with the terminator; longer texts go to the heap
    // and are freed below.
    char* buf = len < sizeof small ? small : static_cast<char*>(std::malloc(len + 1));
    std::memcpy(buf, p, len);
    buf[len] = '\0';
    double value = std::strtod(buf, nullptr);
    if (buf != small) std::free(buf);
    return value;
}

int32_t F_JS_ToNumber(RValue* out, const RValue* v) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    double result;
    switch (v->Kind()) {
        case VALUE_REAL:
        case VALUE_BOOL:
            result = v->val;
            break;
        case VALUE_INT32:
            result = v->v32;
            break;
        case VALUE_INT64:
            // Magnitudes above 2^53 may be rounded, as a double cannot hold each of them.
            result = static_cast<double>(v->v64);
            break;
        case VALUE_STRING:
            result = JS_StringToNumber(RValue_GetString(v));
            break;
        case VALUE_UNDEFINED:
            result = nan;
            break;
        case VALUE_NULL:
            result = 0.0;
            break;
        case VALUE_OBJECT: {
            RValue prim = RValue_MakeUndefined();
            // Any answer but JS_CONVERT_OK is handed up unchanged, so the caller can tell a
            // pending exception from a plain failure.
            int32_t answer = g_ScriptHost.toPrimitive(&prim, v, 1);
            if (answer != JS_CONVERT_OK) {
                RValue_Release(&prim);
                return answer;
            }
            if (prim.Kind() == VALUE_OBJECT) {
                // A primitive value that is still an object cannot become a number.
                return JS_CONVERT_FAILED;
            }
            // Recurses one level at most, since a result that is still an object was refused
            // above.
            answer = F_JS_ToNumber(out, &prim);
            RValue_Release(&prim);
            return answer;
        }
        default:
            return JS_CONVERT_FAILED;
    }
    // Released after result is computed, so out and v may be the same value. The failing paths
    // leave out untouched.
    RValue_Release(out);
    *out = RValue_MakeReal(result);
    return JS_CONVERT_OK;
}
