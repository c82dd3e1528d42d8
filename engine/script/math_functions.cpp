// Math, random and conversion functions of the math built-ins.
#include "script/math_functions.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/memory_manager.h"
#include "base/random.h"
#include "script/vm/arguments.h"
#include "script/string_functions.h"

namespace math_functions_detail {

// sign(a - b) with NaN comparing equal to everything.
inline int CompareReals(double a, double b) {
    // Equal infinities also compare as 0: their difference is NaN, and NaN fails both tests.
    double d = a - b;
    return d < 0 ? -1 : (d > 0 ? 1 : 0);
}

// Stable merge sort with that comparison. Written out because the library
// sorts need a strict weak order, which a NaN breaks.
void SortReals(double* v, int32_t n) {
    if (n < 2) return;
    double* tmp = static_cast<double*>(MemAlloc(static_cast<uint64_t>(n) * sizeof(double)));
    // Merges sorted runs of doubling width. With n = 5, width 1 orders the pairs 0-1 and 2-3,
    // width 2 merges elements 0 to 3, and width 4 brings in element 4.
    for (int32_t width = 1; width < n; width *= 2) {
        for (int32_t lo = 0; lo < n; lo += 2 * width) {
            int32_t mid = lo + width < n ? lo + width : n;
            int32_t hi = lo + 2 * width < n ? lo + 2 * width : n;
            // The right element goes first only when it is strictly smaller; on a tie, or when
            // either side is NaN, the left one does, which keeps the sort stable.
            int32_t i = lo, j = mid, k = lo;
            while (i < mid && j < hi) tmp[k++] = CompareReals(v[j], v[i]) < 0 ? v[j++] : v[i++];
            while (i < mid) tmp[k++] = v[i++];
            while (j < hi) tmp[k++] = v[j++];
        }
        std::memcpy(v, tmp, static_cast<size_t>(n) * sizeof(double));
    }
    MemFree(tmp);
}

// Copies src into result (released first); src may be result itself.
RValue* StoreCopy(RValue* result, const RValue* src) {
    if (src == result) return result;
    RValue copy;
    // The copy is complete before result is released, so src is read while whatever result held
    // still exists.
    copy.CopyFrom(*src);
    RValue_Release(result);
    *result = copy;
    return result;
}

inline double Real(const RValue* v) { return ZoGetReal(v, 0); }

}  // namespace math_functions_detail

// ---- Random numbers ----

uint64_t Math_Random63() {
    // Separate statements fix the order of the two draws; inside one expression the compiler could
    // swap them, and the same seed could then give another number.
    uint64_t low = Random_Next();
    uint64_t high = Random_Next() & 0x7FFFFFFFu;
    return (high << 32) | low;
}

double Math_Random(double x) { return Random_Real(1.0) * x; }

double Math_RandomRange(double a, double b) { return Random_Real(1.0) * std::fabs(b - a) + std::fmin(a, b); }

int64_t Math_IRandom64(int64_t n) {
    // |n + 1| or |n - 1| in unsigned arithmetic: no overflow at the ends of the range.
    uint64_t span = n >= 0 ? static_cast<uint64_t>(n) + 1u : 1u - static_cast<uint64_t>(n);
    // n = -3 gives a span of 4, so r is 0 to 3 and the result 0 to -3. The draw is below 2^63, so
    // r fits int64_t and can be negated.
    uint64_t r = Math_Random63() % span;
    return n >= 0 ? static_cast<int64_t>(r) : -static_cast<int64_t>(r);
}

int64_t Math_IRandomRange64(int64_t a, int64_t b) {
    int64_t lo = a < b ? a : b;
    int64_t hi = a < b ? b : a;
    // Unsigned subtraction gives the right distance even where hi - lo would overflow a signed
    // value: -2 and 3 give 5 + 1 = 6 choices.
    uint64_t span = static_cast<uint64_t>(hi) - static_cast<uint64_t>(lo) + 1u;
    uint64_t r = Math_Random63();
    if (span != 0) r %= span;  // span 0: the whole 64-bit range
    return static_cast<int64_t>(static_cast<uint64_t>(lo) + r);
}

int32_t Math_IRandom(int32_t n) { return static_cast<int32_t>(Math_IRandom64(n)); }

int32_t Math_IRandomRange(int32_t a, int32_t b) { return static_cast<int32_t>(Math_IRandomRange64(a, b)); }

int64_t Math_IRandomBelow(int64_t n) {
    // Guards the modulo against a zero divisor. It also returns without a draw, whereas
    // Math_IRandom64(0) still advances the generator.
    if (n == 0) return 0;
    uint64_t m = n > 0 ? static_cast<uint64_t>(n) : 0u - static_cast<uint64_t>(n);
    uint64_t r = Math_Random63() % m;
    return n > 0 ? static_cast<int64_t>(r) : -static_cast<int64_t>(r);
}

uint32_t Math_Randomize() {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    uint64_t t = static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(now).count());
    uint32_t low = static_cast<uint32_t>(t);
    uint32_t high = static_cast<uint32_t>(t >> 32);
    // Swapping the halves of low puts its fast-changing low 16 bits at the top. With high = 0 and
    // low = 0x00010002, the swap gives 0x00020001 and the seed is 0x00030003.
    uint32_t seed = ((low << 16) | (low >> 16)) ^ (high + low);
    Random_Seed(seed);
    return seed;
}

// ---- Rounding, roots, logarithms ----

double Math_Abs(double x) { return std::fabs(x); }

double Math_Sign(double x) {
    if (x < 0) return -1.0;
    if (x == 0) return 0.0;
    return 1.0;
}

double Math_Round(double x) {
    double r = std::nearbyint(x);
    // The cast below is undefined for these values. 2^63 itself does not fit int64_t but -2^63
    // does, hence >= on one side and < on the other.
    if (r != r || r >= 9223372036854775808.0 || r < -9223372036854775808.0) return r;
    return static_cast<double>(static_cast<int64_t>(r));
}

double Math_Frac(double x) { return x - std::trunc(x); }

double Math_Log2(double x) { return std::log(x) * 1.4426950408889634; }

double Math_Logn(double base, double x) { return std::log(x) / std::log(base); }

double Math_DegToRad(double x) { return x * 0.017453293005625408; }

double Math_RadToDeg(double x) { return x * 57.29577791868205; }

// ---- Trigonometry ----

double Math_Sin(double x) {
    double r = std::sin(x);
    // NaN fails this comparison and is returned as it is, while Math_TrigCut turns it into 0.
    return std::fabs(r) < 9.999999747378752e-06 ? 0.0 : r;
}

double Math_Cos(double x) {
    double r = std::cos(x);
    return std::fabs(r) < 9.999999747378752e-06 ? 0.0 : r;
}

float Math_TrigCut(float f) {
    if (f != f || std::fabs(f) < MATH_TRIG_CUT) return 0.0f;
    return f;
}

float Math_SinF(float x, bool degrees) { return Math_TrigCut(sinf(degrees ? x * MATH_DEG_TO_RAD_F : x)); }
float Math_CosF(float x, bool degrees) { return Math_TrigCut(cosf(degrees ? x * MATH_DEG_TO_RAD_F : x)); }
float Math_TanF(float x, bool degrees) { return Math_TrigCut(tanf(degrees ? x * MATH_DEG_TO_RAD_F : x)); }

float Math_ArcTanF(float x, bool degrees) {
    float a = atanf(x);
    // The cut applies in the chosen unit: x = 1e-6 gives 0 in radians, but about 5.7e-5 in
    // degrees, which is kept.
    return Math_TrigCut(degrees ? a * MATH_RAD_TO_DEG_F : a);
}

float Math_ArcTan2F(float y, float x, bool degrees) {
    float a = atan2f(y, x);
    return Math_TrigCut(degrees ? a * MATH_RAD_TO_DEG_F : a);
}

bool Math_ArcSinF(float x, bool degrees, float* out) {
    *out = 0.0f;
    // Written as a negated range test so that NaN, which fails both comparisons, is refused too.
    if (!(x >= -1.0f && x <= 1.0f)) return false;
    float a = asinf(x);
    *out = Math_TrigCut(degrees ? a * MATH_RAD_TO_DEG_F : a);
    return true;
}

bool Math_ArcCosF(float x, bool degrees, float* out) {
    *out = 0.0f;
    if (!(x >= -1.0f && x <= 1.0f)) return false;
    float a = acosf(x);
    *out = Math_TrigCut(degrees ? a * MATH_RAD_TO_DEG_F : a);
    return true;
}

// ---- Minimum, maximum, averages ----

RValue* Math_Min(RValue* result, int32_t count, RValue** values) {
    namespace d = math_functions_detail;
    if (count <= 0) {
        RValue_SetReal(result, 0.0);
        return result;
    }
    // The index is tracked beside the number so that the winning value itself is copied, not the
    // double read from it.
    int32_t best = 0;
    double bestValue = d::Real(values[0]);
    for (int32_t i = 1; i < count; ++i) {
        double v = d::Real(values[i]);
        // Ties keep the earlier value. A NaN takes the lead and the next value then replaces it:
        // 3, NaN, 5 ends at 5.
        if (!(v >= bestValue)) {
            best = i;
            bestValue = v;
        }
    }
    return d::StoreCopy(result, values[best]);
}

RValue* Math_Max(RValue* result, int32_t count, RValue** values) {
    namespace d = math_functions_detail;
    if (count <= 0) {
        RValue_SetReal(result, 0.0);
        return result;
    }
    int32_t best = 0;
    double bestValue = d::Real(values[0]);
    for (int32_t i = 1; i < count; ++i) {
        double v = d::Real(values[i]);
        // Unlike in Math_Min, a later NaN never wins here, while a NaN in first place is never
        // replaced. Ties keep the earlier value.
        if (v > bestValue) {
            best = i;
            bestValue = v;
        }
    }
    return d::StoreCopy(result, values[best]);
}

RValue* Math_Choose(RValue* result, int32_t count, RValue** values) {
    if (count <= 0) {
        RValue_SetReal(result, 0.0);
        return result;
    }
    uint32_t k = Random_Int(count);
    if (k >= static_cast<uint32_t>(count)) k = static_cast<uint32_t>(count) - 1;
    return math_functions_detail::StoreCopy(result, values[k]);
}

double Math_Mean(const double* values, int32_t count) {
    if (count <= 0) return 0.0;
    double sum = 0.0;
    for (int32_t i = 0; i < count; ++i) sum += values[i];
    return sum / count;
}

double Math_Median(double* values, int32_t count) {
    if (count <= 0) return 0.0;
    math_functions_detail::SortReals(values, count);
    // An even count takes the upper of the two middle elements, with no averaging: 1, 2, 3, 4
    // gives 3.
    return values[count / 2];
}

double Math_Clamp(double x, double lo, double hi) {
    // The upper bound is applied last, so it wins when lo exceeds hi: x = 5, lo = 10, hi = 0 gives
    // 0. A NaN x also ends at hi.
    double t = lo > x ? lo : x;
    return t < hi ? t : hi;
}

double Math_Lerp(double a, double b, double t) { return a + (b - a) * t; }

// ---- Geometry ----

float Math_PointDistance(float x1, float y1, float x2, float y2) {
    float dx = x2 - x1, dy = y2 - y1;
    float sum = dx * dx + dy * dy;
    return sum == 0.0f ? 0.0f : sqrtf(sum);
}

float Math_PointDistance3D(float x1, float y1, float z1, float x2, float y2, float z2) {
    float dx = x2 - x1, dy = y2 - y1, dz = z2 - z1;
    float sum = dx * dx + dy * dy + dz * dz;
    return sum == 0.0f ? 0.0f : sqrtf(sum);
}

double Math_DotProduct(double x1, double y1, double x2, double y2) { return x1 * x2 + y1 * y2; }

double Math_DotProduct3D(double x1, double y1, double z1, double x2, double y2, double z2) {
    return x1 * x2 + y1 * y2 + z1 * z2;
}

float Math_DotProductNormalised(float x1, float y1, float x2, float y2) {
    float len1 = sqrtf(x1 * x1 + y1 * y1);
    float len2 = sqrtf(x2 * x2 + y2 * y2);
    return (x1 * x2 + y1 * y2) / (len1 * len2);
}

float Math_DotProduct3DNormalised(float x1, float y1, float z1, float x2, float y2, float z2) {
    float len1 = sqrtf(x1 * x1 + y1 * y1 + z1 * z1);
    float len2 = sqrtf(x2 * x2 + y2 * y2 + z2 * z2);
    return (x1 * x2 + y1 * y2 + z1 * z2) / (len1 * len2);
}

float Math_PointDirection(float x1, float y1, float x2, float y2) {
    float dx = x2 - x1, dy = y2 - y1;
    if (dx != 0.0f) {
        float a = atan2f(dy, dx) * MATH_RAD_TO_DEG_F;
        // Angles run counter-clockwise on a y axis that points down: a target at dx = 1, dy = 1
        // has a = 45 and gives 315, and dy = -1 gives 45.
        return a > 0.0f ? 360.0f - a : -a;
    }
    if (dy > 0.0f) return 270.0f;
    if (dy < 0.0f) return 90.0f;
    return 0.0f;
}

namespace math_functions_detail {
inline float LengthDirCut(float x) {
    float whole = truncf(x);
    // Truncation snaps from one side only: 2.00005 becomes 2, while 1.99995 truncates to 1 and
    // stays as it is.
    return std::fabs(x - whole) < MATH_LENGTHDIR_CUT ? whole : x;
}
}  // namespace math_functions_detail

float Math_LengthDirX(float length, float direction) {
    return math_functions_detail::LengthDirCut(length * cosf(direction * MATH_DEG_TO_RAD_F));
}

float Math_LengthDirY(float length, float direction) {
    // The angle is negated because y grows downwards: length 10 at 90 degrees gives -10, matching
    // Math_PointDirection, where a target straight above lies at 90.
    return math_functions_detail::LengthDirCut(length * sinf(direction * -MATH_DEG_TO_RAD_F));
}

// The inner fmodf leaves a value above -360, so adding 540 makes it positive for the outer one. a
// = 10, b = 350: -340 + 540 = 200, minus 180 gives 20. Exactly opposite angles give -180.
float Math_AngleDifference(float a, float b) { return fmodf(fmodf(a - b, 360.0f) + 540.0f, 360.0f) - 180.0f; }

// ---- Conversions ----

char* Math_ValueToString(const RValue* v) { return RValue_PrintToNewText(v); }

char* Math_StringFormat(double x, int32_t total, int32_t decimals) {
    // Width and precision are clamped so that a script cannot ask for a huge text.
    constexpr int64_t kMaxField = 4096;
    int64_t t = total > 0 ? total : 0;
    int64_t dec = decimals > 0 ? decimals : 0;
    int64_t width = t + dec;
    if (width > kMaxField) width = kMaxField;
    if (dec > kMaxField) dec = kMaxField;
    char format[32];
    std::snprintf(format, sizeof format, "%%%d.%df", static_cast<int>(width), static_cast<int>(dec));
    // Measures first, since the width is only a minimum: a large x prints longer than it.
    int n = std::snprintf(nullptr, 0, format, x);
    if (n < 0) n = 0;
    char* text = static_cast<char*>(MemAlloc(static_cast<uint64_t>(n) + 1));
    std::snprintf(text, static_cast<size_t>(n) + 1, format, x);
    return text;
}

// ---- Epsilon ----

void Math_SetEpsilon(double e) {
    if (!(e >= 0.0 && e < 1.0)) return;
    g_MathEpsilon = e == 0.0 ? 1e-11 : e;
}

double Math_GetEpsilon() { return g_MathEpsilon; }

// ---- Direct forms over texts ----

int32_t Math_Ord(const char* text) { return text == nullptr ? 0 : String_Ord(text); }

// String_Pos counts from 1 and uses 0 for no match, so one subtraction gives both the 0-based
// index and -1.
int32_t Math_StringPos(const char* sub, const char* text) { return String_Pos(sub, text) - 1; }

double Math_StringByteAt(const char* text, int32_t index) { return String_ByteAt(text, index); }
