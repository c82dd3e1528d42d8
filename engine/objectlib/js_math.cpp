// The Math object. Every function converts its arguments with F_JS_ToNumber
// and throws TypeError "NoMessage" at the first one that cannot be converted.
#include "objectlib/js_math.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "base/random.h"
#include "objectlib/js_call.h"
#include "objectlib/js_convert.h"
#include "objectlib/js_error.h"
#include "objectlib/js_object.h"
#include "script/vm/context_stack.h"

namespace js_math_detail {

// Builds the script's Math object and the native functions behind it. JS_Math_Init fills it from
// two tables, one of constants and one of functions, and publishes it as a global. The functions
// with arguments read them through Arg, which throws on failure, so a false from it means return
// at once and leave result alone. Unary wraps the plain one-argument functions, while pow and
// round go through typed functions with their own special cases. Where too few arguments are
// given, the answer is the NaN that MathNaN builds from a fixed bit pattern.
double MathNaN() {
    const uint64_t bits = 0x7FFFFFFFFFFFFFFFull;
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

// Converts argument i; false (TypeError thrown, or an exception pending) when it cannot.
bool Arg(RValue* args, int32_t i, double* out) {
    // Reads args[i] without a bounds check, so callers compare with argc first.
    RValue n = RValue_MakeReal(0.0);
    const int32_t status = F_JS_ToNumber(&n, &args[i]);
    // A pending exception is left in place; only a plain failure raises the TypeError below.
    if (status == JS_STATUS_PENDING) return false;
    if (status != JS_STATUS_OK) {
        JSThrowTypeError("NoMessage");
        return false;
    }
    *out = n.val;
    return true;
}

// The one-argument functions: NaN without an argument.
template <double (*F)(double)>
void Unary(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    if (argc < 1) {
        RValue_SetReal(result, MathNaN());
        return;
    }
    double x = 0.0;
    if (!Arg(args, 0, &x)) return;
    RValue_SetReal(result, F(x));
}

// These wrappers give Unary the double(double) signature it takes. Arguments outside a function's
// domain follow the C library: sqrt(-1) and acos(2) are NaN.
double Abs(double x) { return std::fabs(x); }
double Acos(double x) { return std::acos(x); }
double Asin(double x) { return std::asin(x); }
double Atan(double x) { return std::atan(x); }
double Ceil(double x) { return std::ceil(x); }
double Cos(double x) { return std::cos(x); }
double Exp(double x) { return std::exp(x); }
double Floor(double x) { return std::floor(x); }
double Log(double x) { return std::log(x); }
double Sin(double x) { return std::sin(x); }
double Sqrt(double x) { return std::sqrt(x); }
double Tan(double x) { return std::tan(x); }

void Atan2(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    if (argc < 2) {
        RValue_SetReal(result, MathNaN());
        return;
    }
    double y = 0.0, x = 0.0;
    // Converts left to right and stops at the first failure, so x is not converted when y fails.
    if (!Arg(args, 0, &y) || !Arg(args, 1, &x)) return;
    RValue_SetReal(result, std::atan2(y, x));
}

// max (greater) and min: NaN sticks; +0 and -0 compare equal, the first stays.
template <bool Greater>
void Extreme(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    // The starting value is also the answer without arguments: max() is -Infinity and min() is
    // Infinity.
    double r = Greater ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    for (int32_t i = 0; i < argc; ++i) {
        double v = 0.0;
        if (!Arg(args, i, &v)) return;
        // Once r is NaN the r == r test below keeps later numbers out: max(1, NaN, 5) stays NaN.
        // The loop still goes on, so the 5 is converted and could throw.
        if (v != v) r = v;
        else if (r == r && (Greater ? v > r : v < r)) r = v;
    }
    RValue_SetReal(result, r);
}

void Pow(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    if (argc < 2) {
        RValue_SetReal(result, MathNaN());
        return;
    }
    double x = 0.0, y = 0.0;
    // The exponent goes first, which a script can observe when both conversions run its code or
    // fail.
    if (!Arg(args, 1, &y) || !Arg(args, 0, &x)) return;
    RValue_SetReal(result, JS_MathPow(x, y));
}

void Random(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    RValue_SetReal(result, Random_Real(2147483647.0));
}

void Round(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    if (argc < 1) {
        RValue_SetReal(result, MathNaN());
        return;
    }
    double x = 0.0;
    if (!Arg(args, 0, &x)) return;
    RValue_SetReal(result, JS_MathRound(x));
}

}  // namespace js_math_detail

// Settles the special cases before std::pow sees them, since C gives 1 for pow(1, NaN) and pow(1,
// Infinity) where this gives NaN. The order matters: a NaN exponent comes before the zero
// exponent, which in turn gives 1 even for a NaN base.
double JS_MathPow(double x, double y) {
    using namespace js_math_detail;
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = MathNaN();
    if (y != y) return nan;
    if (y == 0.0) return 1.0;
    if (x != x) return nan;
    // y is an integer when it survives a round trip through int32.
    const bool yFits = std::fabs(y) < 2147483648.0;
    // The range test guards the cast, which is undefined for a double that does not fit. 3 counts
    // as odd, 2.5 fails the round trip, and 2147483648 is not treated as an integer.
    const int32_t yi = yFits ? static_cast<int32_t>(y) : 0;
    const bool yInteger = yFits && static_cast<double>(yi) == y;
    const bool yOdd = yInteger && (yi & 1) != 0;
    if (std::isinf(y)) {
        const double ax = std::fabs(x);
        if (ax > 1.0) return y > 0 ? inf : 0.0;
        if (ax == 1.0) return nan;
        return y > 0 ? 0.0 : inf;
    }
    if (x == inf) return y > 0 ? inf : 0.0;
    // The sign survives only for odd exponents: y = 3 gives -Infinity, 2 gives Infinity, and -3
    // gives -0.
    if (x == -inf) {
        if (y > 0) return yOdd ? -inf : inf;
        return yOdd ? -0.0 : 0.0;
    }
    // Both zeros compare equal to 0.0, so signbit has to tell them apart: +0 to the power -3 is
    // Infinity, -0 to the same power is -Infinity.
    if (x == 0.0) {
        if (!std::signbit(x)) return y > 0 ? 0.0 : inf;
        if (y > 0) return yOdd ? -0.0 : 0.0;
        return yOdd ? -inf : inf;
    }
    if (x < 0 && !yInteger) return nan;
    return std::pow(x, y);
}

double JS_MathRound(double x) {
    using namespace js_math_detail;
    constexpr double kLimit = 9223372036854775808.0;  // 2^63
    // Written as a negated less-than around the limit so that llrint never gets a value outside
    // int64.
    if (x != x || !(std::fabs(x) < kLimit)) return static_cast<double>(std::numeric_limits<int64_t>::min());
    // In the default rounding mode 2.5 gives 2 and 3.5 gives 4. An integer has no negative zero,
    // so -0.3 ends as +0.
    const int64_t n = std::llrint(x);
    return n == 0 ? 0.0 : static_cast<double>(n);
}

void JS_Math_Init() {
    using namespace js_math_detail;
    RValue v;
    JS_StandardObject(&v);
    ZoObjectBase* math = v.pObj;
    ContextStack_Push(math);
    math->m_class = "Math";
    struct Constant {
        const char* name;
        double value;
    };
    const Constant constants[] = {
        {"E", 2.718281828459045},      {"LN10", 2.302585092994046},    {"LN2", 0.6931471805599453},
        {"LOG2E", 1.4426950408889634}, {"LOG10E", 0.4342944819032518}, {"PI", 3.141592653589793},
        {"SQRT1_2", 0.7071067811865476}, {"SQRT2", 1.4142135623730951},
    };
    // Attribute 0 sets none of the writable, enumerable and configurable bits.
    for (const Constant& c : constants) math->AddReal(c.name, c.value, 0);
    struct Function {
        const char* name;
        TNativeFunction function;
    };
    // Another plain one-argument function needs just a double(double) wrapper and a row here.
    const Function functions[] = {
        {"abs", Unary<Abs>},   {"acos", Unary<Acos>},   {"asin", Unary<Asin>}, {"atan", Unary<Atan>},
        {"atan2", Atan2},      {"ceil", Unary<Ceil>},   {"cos", Unary<Cos>},   {"exp", Unary<Exp>},
        {"floor", Unary<Floor>}, {"log", Unary<Log>},   {"max", Extreme<true>}, {"min", Extreme<false>},
        {"pow", Pow},          {"random", Random},      {"round", Round},      {"sin", Unary<Sin>},
        {"sqrt", Unary<Sqrt>}, {"tan", Unary<Tan>},
    };
    for (const Function& f : functions) math->AddObject(f.name, JS_NewNativeFunction(f.function, 0), 0);
    ContextStack_Pop();
    JS_AddGlobal("Math", math);
}
