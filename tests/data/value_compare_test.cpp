// The value comparison: one row per rule of the kind-pair table.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "script/value/value_compare.h"
#include "data/ds_value_io.h"
#include "data/ds_test_values.h"

namespace {

// Each row gives two values, an epsilon and the answer RValue_Compare must return, and one loop
// runs them all. The answers are -1, 0 and 1, where 1 stands both for "greater" and for pairs that
// have no order, so swapping the operands does not always flip the sign. A second test covers the
// global epsilon that DS_SetPrecision stores.
struct CompareCase {
    const char* name;
    Val a, b;
    // Chosen per row: 1.0 and 1.0 + 1e-9 are equal under 1e-8 but give -1 under 0.
    double epsilon;
    int32_t expected;
};

TEST(ValueCompare, KindPairTable) {
    // Both values refer to one array record and compare equal. Arrays with the same contents in
    // separate records do not, so identity decides.
    Val sharedArray = Arr({1, 2});
    Val sameArray = sharedArray;
    int x = 0, y = 0;
    // The language does not fix which local has the lower address, so the two are sorted at run
    // time. The lower pointer compared with the higher answers 1, the reverse of numeric order.
    void* lo = &x < &y ? static_cast<void*>(&x) : static_cast<void*>(&y);
    void* hi = &x < &y ? static_cast<void*>(&y) : static_cast<void*>(&x);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Real with int32 is compared in float, where 16777217 rounds to 16777216. Two int32 values
    // are subtracted with wrap-around: 2147483647 minus -1 becomes negative and answers -1.
    // Against an int64 the real is truncated, so 5.9 equals 5. String bytes count as unsigned,
    // which puts 0xC3 (195) above "a" (97).
    const CompareCase cases[] = {
        {"reals within epsilon", Real(1.0), Real(1.0 + 1e-9), 1e-8, 0},
        {"reals with epsilon 0", Real(1.0), Real(1.0 + 1e-9), 0.0, -1},
        {"real greater", Real(3), Real(2), 1e-8, 1},
        {"bool with real", Bool(true), Real(1.0), 1e-8, 0},
        {"real 0.1 with int32 0", Real(0.1), I32(0), 1e-8, 1},
        {"real and int32 as floats", Real(16777217.0), I32(16777216), 1e-8, 0},
        {"int32 and real as floats", I32(16777216), Real(16777217.0), 1e-8, 0},
        {"int32 wrap-around", I32(2147483647), I32(-1), 1e-8, -1},
        {"int32 equal", I32(5), I32(5), 1e-8, 0},
        {"int32 with bool truncated", I32(1), Bool(true), 1e-8, 0},
        {"bool with int32", Bool(false), I32(3), 1e-8, -1},
        {"real truncated to int64", Real(5.9), I64(5), 1e-8, 0},
        {"int64 with real", I64(4), Real(5.9), 1e-8, -1},
        {"int32 with int64", I32(-1), I64(0), 1e-8, -1},
        {"int64 with int32", I64(7), I32(7), 1e-8, 0},
        {"strings", Str("abc"), Str("abd"), 1e-8, -1},
        {"strings unsigned bytes", Str("\xC3"), Str("a"), 1e-8, 1},
        {"no text with empty", StrNoText(), Str(""), 1e-8, 0},
        {"empty with no text", Str(""), StrNoText(), 1e-8, 0},
        {"no text with letter", StrNoText(), Str("a"), 1e-8, 1},
        {"letter with no text", Str("a"), StrNoText(), 1e-8, 1},
        {"both without text", StrNoText(), StrNoText(), 1e-8, 0},
        {"same array record", sharedArray, sameArray, 1e-8, 0},
        {"equal contents, other record", Arr({1, 2}), Arr({1, 2}), 1e-8, 1},
        {"pointers descending", Val(RValue_MakePtr(lo)), Val(RValue_MakePtr(hi)), 1e-8, 1},
        {"pointers descending reversed", Val(RValue_MakePtr(hi)), Val(RValue_MakePtr(lo)), 1e-8, -1},
        {"pointers equal", Val(RValue_MakePtr(lo)), Val(RValue_MakePtr(lo)), 1e-8, 0},
        {"undefined pair", Undef(), Undef(), 1e-8, 0},
        {"null pair never equal", Kind(VALUE_NULL), Kind(VALUE_NULL), 1e-8, 1},
        {"vec3 pair never equal", Kind(VALUE_VEC3), Kind(VALUE_VEC3), 1e-8, 1},
        {"real before string", Real(1), Str("a"), 1e-8, -1},
        {"string after real", Str("a"), Real(1), 1e-8, 1},
        {"string with array", Str("a"), Arr({}), 1e-8, 1},
        {"array with string", Arr({}), Str("a"), 1e-8, 1},
        {"int32 with string", I32(1), Str("1"), 1e-8, 1},
        {"string with int32", Str("1"), I32(1), 1e-8, 1},
        {"real before undefined", Real(0), Undef(), 1e-8, -1},
        {"NaN equals reals", Real(nan), Real(12), 1e-8, 0},
        {"NaN equals bools", Bool(true), Real(nan), 1e-8, 0},
        {"marks ignored", Kind(VALUE_UNDEFINED | (1u << 30)), Undef(), 1e-8, 0},
    };
    for (const CompareCase& c : cases) {
        EXPECT_EQ(RValue_Compare(&c.a, &c.b, c.epsilon), c.expected) << c.name;
    }
}

TEST(ValueCompare, SetPrecisionStoresTheMagnitude) {
    // The epsilon is global, so it is put back at the end for whatever runs later in this process.
    double saved = g_DSEpsilon;
    EXPECT_DOUBLE_EQ(saved, 1e-8);
    // Covers the sign being dropped (-0.5 stores 0.5), zero being accepted, and a large value
    // being stored without a cap.
    for (double x : {-0.5, 0.0, 1e6}) {
        DS_SetPrecision(x);
        EXPECT_EQ(g_DSEpsilon, std::fabs(x));
    }
    DS_SetPrecision(saved);
}

}  // namespace
