// Value comparison: one dispatch on the pair of kinds, no allocation and no
// conversion of strings to numbers.
#include "script/value/value_compare.h"

#include <cmath>
#include <cstring>

// Orders two script values by switching on both kinds at once and handing the payloads to a small
// helper for reals, floats, integers or strings. Pairs without a case of their own fall to a fixed
// answer at the end of RValue_Compare. The tolerance is a parameter that matters when reals and
// bools meet each other or a real meets an int32; the other pairs are compared exactly. This
// variable is not read here, so a caller that wants the container rules must pass it in.
double g_DSEpsilon = 0.00000001;

// A negative tolerance would make the test fabs(d) > epsilon true even for d = 0, and equal reals
// would stop comparing equal, hence the absolute value.
void DS_SetPrecision(double x) { g_DSEpsilon = std::fabs(x); }

namespace value_compare_detail {

// Gives each ordered pair its own case label while both kinds are below 16: (1, 2) gives 18 and
// (2, 1) gives 33.
constexpr uint32_t Pair(uint32_t a, uint32_t b) { return a * 16 + b; }

inline int32_t CompareReals(double a, double b, double epsilon) {
    double d = a - b;
    // NaN differences are never greater than epsilon, so NaN equals every number.
    if (!(std::fabs(d) > epsilon)) return 0;
    return d < 0 ? -1 : 1;
}

inline int32_t CompareFloats(float a, float b, double epsilon) {
    // The operands were narrowed before the subtraction, so int32 16777217 against real 16777216
    // gives d = 0 and counts as equal.
    float d = a - b;
    if (!(std::fabs(static_cast<double>(d)) > epsilon)) return 0;
    return d < 0 ? -1 : 1;
}

// Equality first, then the sign of the wrapped difference.
inline int32_t CompareI64(int64_t a, int64_t b) {
    if (a == b) return 0;
    return static_cast<int64_t>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b)) < 0 ? -1 : 1;
}

inline int32_t CompareI32(int32_t a, int32_t b) {
    if (a == b) return 0;
    // Subtracting as unsigned avoids signed overflow, which is undefined; 5 against 7 wraps to -2
    // and gives -1.
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)) < 0 ? -1 : 1;
}

int32_t CompareStrings(const RValue* a, const RValue* b) {
    // A null record equals nothing, not even another null record, whereas a null text further down
    // counts as empty.
    if (a->pRefString == nullptr || b->pRefString == nullptr) return 1;
    if (a->pRefString == b->pRefString) return 0;  // one record, one text
    const char* ta = a->pRefString->m_text;
    const char* tb = b->pRefString->m_text;
    if (ta && tb) {
        int c = std::strcmp(ta, tb);  // bytes compared as unsigned
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    if (!ta && !tb) return 0;
    const char* present = ta ? ta : tb;
    return present[0] == 0 ? 0 : 1;
}

}  // namespace value_compare_detail

int32_t RValue_Compare(const RValue* a, const RValue* b, double epsilon) {
    using namespace value_compare_detail;
    uint32_t ka = a->kind & KIND_MASK;
    uint32_t kb = b->kind & KIND_MASK;
    // A kind of 16 or more would make keys collide, as (0, 16) and (1, 0) both give 16, so such
    // values skip the switch.
    if (ka < 16 && kb < 16) {
        switch (Pair(ka, kb)) {
            case Pair(VALUE_REAL, VALUE_REAL):
            case Pair(VALUE_REAL, VALUE_BOOL):
            case Pair(VALUE_BOOL, VALUE_REAL):
            case Pair(VALUE_BOOL, VALUE_BOOL):
                return CompareReals(a->val, b->val, epsilon);
            case Pair(VALUE_REAL, VALUE_INT32):
                return CompareFloats(static_cast<float>(a->val), static_cast<float>(b->v32), epsilon);
            case Pair(VALUE_INT32, VALUE_REAL):
                return CompareFloats(static_cast<float>(a->v32), static_cast<float>(b->val), epsilon);
            case Pair(VALUE_REAL, VALUE_INT64):
            case Pair(VALUE_BOOL, VALUE_INT64):
                return CompareI64(Real_ToInt64(a->val), b->v64);
            case Pair(VALUE_INT64, VALUE_REAL):
            case Pair(VALUE_INT64, VALUE_BOOL):
                return CompareI64(a->v64, Real_ToInt64(b->val));
            case Pair(VALUE_INT64, VALUE_INT64):
                return CompareI64(a->v64, b->v64);
            case Pair(VALUE_INT32, VALUE_INT64):
                return CompareI64(a->v32, b->v64);
            case Pair(VALUE_INT64, VALUE_INT32):
                return CompareI64(a->v64, b->v32);
            case Pair(VALUE_INT32, VALUE_INT32):
                return CompareI32(a->v32, b->v32);
            case Pair(VALUE_INT32, VALUE_BOOL):
                return CompareI32(a->v32, Real_ToInt32(b->val));
            case Pair(VALUE_BOOL, VALUE_INT32):
                return CompareI32(Real_ToInt32(a->val), b->v32);
            case Pair(VALUE_STRING, VALUE_STRING):
                return CompareStrings(a, b);
            case Pair(VALUE_ARRAY, VALUE_ARRAY):
                // Arrays are equal only by identity; elements are never compared.
                if (a->pRefArray == nullptr) return 1;
                return a->pRefArray == b->pRefArray ? 0 : 1;
            case Pair(VALUE_PTR, VALUE_PTR): {
                uint64_t pa = static_cast<uint64_t>(a->v64);
                uint64_t pb = static_cast<uint64_t>(b->v64);
                if (pa == pb) return 0;
                return pa < pb ? 1 : -1;  // pointers order by descending address
            }
            case Pair(VALUE_UNDEFINED, VALUE_UNDEFINED):
                return 0;
            default:
                break;
        }
    }
    // A real on the left goes first and everything else answers 1: real against string gives -1,
    // string against real gives 1, and string against int32 gives 1 either way round.
    return ka == VALUE_REAL ? -1 : 1;
}
