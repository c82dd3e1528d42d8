// The Math object: constants, argument rules and the functions whose rules
// differ from the C library's.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "js_fixture.h"
#include "objectlib/js_math.h"

namespace {

using js_test::JsFixture;

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

class MathObject : public JsFixture {
protected:
    ZoObjectBase* Math() { return GetObject(global, "Math"); }
    double Call(const char* name, std::vector<RValue> args) {
        RValue r = Invoke(Math(), Math(), name, std::move(args));
        // A failed call gives -12345.0, which no row of the table expects. Unlike GetReal, a bool
        // counts as a failure here.
        return r.Kind() == VALUE_REAL ? r.val : -12345.0;
    }
};

// Plain == is not enough for the table: NaN is unequal to itself, and 0.0 == -0.0 holds although
// several rows depend on the sign of zero.
bool Same(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    return a == b && std::signbit(a) == std::signbit(b);
}

TEST_F(MathObject, ConstantsAndLengths) {
    ZoObjectBase* math = Math();
    ASSERT_NE(math, nullptr);
    EXPECT_STREQ(math->m_class, "Math");
    // Exact comparison works because the literal has enough digits to name one double.
    EXPECT_EQ(GetReal(math, "PI"), 3.141592653589793);
    EXPECT_EQ(GetReal(math, "E"), 2.718281828459045);
    EXPECT_EQ(GetReal(math, "SQRT1_2"), 0.7071067811865476);
    EXPECT_EQ(GetReal(math, "LOG2E"), 1.4426950408889634);
    RValue three = RValue_MakeReal(3);
    // The write must leave PI as it was, which the next line checks.
    JS_Object_Put(math, &three, "PI", false);
    EXPECT_EQ(GetReal(math, "PI"), 3.141592653589793);
    for (const char* name : {"abs", "atan2", "max", "pow", "random", "round", "sqrt", "tan"}) {
        ZoObjectBase* f = GetObject(math, name);
        ASSERT_NE(f, nullptr) << name;
        // The length is 0 even for functions that take two arguments, such as atan2 and pow, where
        // ECMAScript gives 2.
        EXPECT_EQ(GetReal(f, "length"), 0.0) << name;
    }
}

TEST_F(MathObject, FunctionTable) {
    struct Case {
        const char* name;
        std::vector<RValue> args;
        double result;
    };
    // max of 0 and -0 keeps whichever came first. round takes ties to the even number, 2.5 to 2
    // and 3.5 to 4, and answers -2^63 for NaN and for 1e300, which no 64-bit integer can hold;
    // with no argument at all it gives NaN. pow(1, infinity) is NaN where C gives 1, and pow(-2,
    // 2^40) is NaN although the exponent is a whole number. Strings are converted first, so "2" is
    // the least of 4, "2" and 3.
    const std::vector<Case> cases = {
        {"max", {}, -kInf},
        {"min", {}, kInf},
        {"max", {RValue_MakeReal(1), RValue_MakeReal(kNaN), RValue_MakeReal(3)}, kNaN},
        {"min", {RValue_MakeReal(kNaN), RValue_MakeReal(5)}, kNaN},
        {"max", {RValue_MakeReal(0.0), RValue_MakeReal(-0.0)}, 0.0},
        {"max", {RValue_MakeReal(-0.0), RValue_MakeReal(0.0)}, -0.0},
        {"min", {RValue_MakeReal(4), Str("2"), RValue_MakeReal(3)}, 2},
        {"round", {RValue_MakeReal(2.5)}, 2},
        {"round", {RValue_MakeReal(3.5)}, 4},
        {"round", {RValue_MakeReal(-0.4)}, 0.0},
        {"round", {RValue_MakeReal(kNaN)}, -9223372036854775808.0},
        {"round", {RValue_MakeReal(1e300)}, -9223372036854775808.0},
        {"round", {}, kNaN},
        {"pow", {RValue_MakeReal(kNaN), RValue_MakeReal(0)}, 1},
        {"pow", {RValue_MakeReal(-8), RValue_MakeReal(1.0 / 3.0)}, kNaN},
        {"pow", {RValue_MakeReal(-0.0), RValue_MakeReal(-3)}, -kInf},
        {"pow", {RValue_MakeReal(-0.0), RValue_MakeReal(3)}, -0.0},
        {"pow", {RValue_MakeReal(-kInf), RValue_MakeReal(-3)}, -0.0},
        {"pow", {RValue_MakeReal(-2), RValue_MakeReal(1099511627776.0)}, kNaN},
        {"pow", {RValue_MakeReal(1), RValue_MakeReal(kInf)}, kNaN},
        {"pow", {RValue_MakeReal(0.5), RValue_MakeReal(-kInf)}, kInf},
        {"pow", {RValue_MakeReal(2), RValue_MakeReal(10)}, 1024},
        {"pow", {RValue_MakeReal(2)}, kNaN},
        {"abs", {RValue_MakeReal(-3)}, 3},
        {"sqrt", {RValue_MakeReal(2)}, std::sqrt(2.0)},
        {"acos", {RValue_MakeReal(2)}, kNaN},
        {"log", {RValue_MakeReal(0)}, -kInf},
        {"floor", {Str("-1.5")}, -2},
        {"atan2", {RValue_MakeReal(1), RValue_MakeReal(0)}, std::atan2(1.0, 0.0)},
        {"atan2", {RValue_MakeReal(1)}, kNaN},
        {"sin", {}, kNaN},
    };
    for (const Case& c : cases) EXPECT_TRUE(Same(Call(c.name, c.args), c.result)) << c.name << " -> " << c.result;
}

TEST_F(MathObject, RandomSpansTheEngineRange) {
    double largest = 0;
    for (int32_t i = 0; i < 1000; ++i) {
        const double r = Call("random", {});
        ASSERT_GE(r, 0.0);
        // The upper bound is 2^31 - 1, not the 1 of ECMAScript.
        ASSERT_LT(r, 2147483647.0);
        largest = std::max(largest, r);
    }
    // A generator limited to 0..1 would pass both checks in the loop; one draw above 1 in a
    // thousand rules it out.
    EXPECT_GT(largest, 1.0);
}

TEST_F(MathObject, UnconvertibleArgumentThrows) {
    RValue p = RValue_MakePtr(nullptr);
    // The first argument is a valid number, so the error has to come from converting the pointer.
    // The returned marker is ignored, as only the thrown text matters.
    Call("max", {RValue_MakeReal(1), p});
    EXPECT_EQ(Thrown(), "TypeError: NoMessage");
}

}  // namespace
