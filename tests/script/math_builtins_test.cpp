// The math family: registration, numbers, random numbers, conversions and
// errors, called by name through the function table as compiled code does.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "base/random.h"
#include "script/vm/arguments.h"
#include "script/vm/builtin_functions.h"
#include "script/builtins_math.h"
#include "script/math_functions.h"
#include "script/script_test_support.h"

namespace {

// Calls the math built-ins by name and compares the returned script values with tables of expected
// results. SetUp empties the function table and registers the math family first and the win8
// family second, which fixes the ids the first test checks. Call hands the arguments to
// CallBuiltin, and Num adds a check that the result is a real number before it reads it. Reported
// errors are collected by the base fixture and read with TakeError, so tests that expect no error
// end by comparing it with an empty text.
class MathBuiltins : public ScriptErrorTest {
protected:
    void SetUp() override {
        ScriptErrorTest::SetUp();
        // Ids are positions in the table, so leftovers from earlier registrations would shift
        // every index expected below.
        Function_Free();
        InitMathFunctions();
        InitWin8Functions();
        m_savedEpsilon = g_MathEpsilon;
    }
    void TearDown() override {
        // The epsilon is a global that one test leaves at 0.5; without this line later tests would
        // run with it.
        g_MathEpsilon = m_savedEpsilon;
        Function_Free();
        ScriptErrorTest::TearDown();
    }
    static Val Call(const char* name, std::vector<Val> args) { return CallBuiltin(name, std::move(args)); }
    static double Num(const char* name, std::vector<Val> args) {
        Val r = Call(name, std::move(args));
        // EXPECT is used because ASSERT needs a function that returns void. On a wrong kind the
        // test fails but the number is still read and returned.
        EXPECT_EQ(r.kind(), VALUE_REAL) << name;
        return r.raw().val;
    }
    double m_savedEpsilon = 0;
};

TEST_F(MathBuiltins, RegistersEveryNameInOrderWithCounts) {
    // The 117 math entries take ids 0 to 116 and the 33 win8 entries take 117 to 149, which is why
    // the last row below expects 149.
    EXPECT_EQ(Function_Count(), 117 + 33);
    // An index of -1 means that the position is not checked. An argc of -1 is the count registered
    // for functions such as min, which other tests call with no arguments or with several.
    struct Row {
        const char* name;
        int32_t index;
        int32_t argc;
        uint8_t flag;
    };
    const Row rows[] = {
        {"is_bool", 0, 1, 0},          {"typeof", 11, 1, 0},      {"array_create", 24, -1, 0},
        {"randomise", 34, 0, 0},       {"min", 65, -1, 0},        {"min3", 67, 3, 0},
        {"clamp", 72, 3, 1},           {"lerp", 73, 3, 1},        {"string_format", 79, 3, 0},
        {"chr", 80, 1, 0},             {"string_hash_to_newline", 102, 1, 0},
        {"dot_product_3d_normalized", 113, 6, 0},                 {"angle_difference", 116, 2, 0},
        {"win8_secondarytile_pin", -1, 8, 0},                     {"win8_livetile_notification_end", 149, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        int32_t id = -1;
        ASSERT_TRUE(Function_Find(r.name, &id));
        if (r.index >= 0) {
            EXPECT_EQ(id, r.index);
        }
        BuiltinFunction* rec = nullptr;
        int32_t argc = 0;
        // No row expects 9, so a lookup that fails to write the flag is noticed.
        uint8_t flag = 9;
        // Outputs that are not wanted are passed as null, here the function pointer and below
        // everything except it.
        Function_GetInfo(id, &rec, nullptr, &argc, &flag);
        EXPECT_EQ(argc, r.argc);
        EXPECT_EQ(flag, r.flag);
    }
    // Twin names share one function.
    const char* twins[][2] = {{"randomize", "randomise"},
                              {"dot_product_normalised", "dot_product_normalized"},
                              {"dot_product_3d_normalised", "dot_product_3d_normalized"}};
    // Each spelling has its own table entry, so the function pointers are compared and not the
    // ids.
    for (auto& t : twins) {
        int32_t a = -1, b = -1;
        TBuiltinFunction fa = nullptr, fb = nullptr;
        ASSERT_TRUE(Function_Find(t[0], &a) && Function_Find(t[1], &b));
        Function_GetInfo(a, nullptr, &fa, nullptr, nullptr);
        Function_GetInfo(b, nullptr, &fb, nullptr, nullptr);
        EXPECT_EQ(fa, fb) << t[0];
    }
    // The call takes three strings and still has to answer with a real 0.
    EXPECT_EQ(Num("win8_share_url", {Val("a"), Val("b"), Val("c")}), 0.0);
}

TEST_F(MathBuiltins, NumericResults) {
    // The sine of this value is about 3e-15, yet the table expects exactly 0, so results this
    // close to zero must come out as zero.
    const double pi = 3.14159265358979;
    struct Case {
        const char* name;
        std::vector<Val> args;
        double expected;
        // Zero asks for an exact match; any other value is the largest allowed difference.
        double tolerance;
    };
    // Halves round to the even neighbour: 0.5 gives 0, while 1.5 and 2.5 both give 2. The median
    // of an even count is the upper middle value, so 4, 1, 3, 2 sorts to 1, 2, 3, 4 and gives 3.
    // The upper limit of clamp is applied last: 5 with limits 10 and 0 is raised to 10 and then
    // cut to 0. Angles treat y as pointing down, so a step of +1 in y has direction 270. Constants
    // such as 3.1415927410125732 are pi rounded to float precision.
    const std::vector<Case> cases = {
        {"abs", {Val(-2.5)}, 2.5, 0},
        {"round", {Val(0.5)}, 0, 0},
        {"round", {Val(1.5)}, 2, 0},
        {"round", {Val(2.5)}, 2, 0},
        {"round", {Val(-2.5)}, -2, 0},
        {"round", {Val(1e300)}, 1e300, 0},
        {"floor", {Val(-1.5)}, -2, 0},
        {"ceil", {Val(1.2)}, 2, 0},
        {"sign", {Val(-0.0)}, 0, 0},
        {"sign", {Val(-3.0)}, -1, 0},
        {"sign", {Val(NAN)}, 1, 0},
        {"frac", {Val(-1.25)}, -0.25, 0},
        {"frac", {Val(7.0)}, 0, 0},
        {"sqrt", {Val(9.0)}, 3, 0},
        {"sqrt", {Val("16")}, 4, 0},
        {"sqr", {Val(-3.0)}, 9, 0},
        {"exp", {Val(0.0)}, 1, 0},
        {"ln", {Val(1.0)}, 0, 0},
        {"log2", {Val(8.0)}, 3, 1e-12},
        {"log10", {Val(1000.0)}, 3, 1e-12},
        {"logn", {Val(2.0), Val(1024.0)}, 10, 1e-12},
        {"power", {Val(2.0), Val(10.0)}, 1024, 0},
        {"degtorad", {Val(180.0)}, 3.1415927410125732, 1e-15},
        {"radtodeg", {Val(3.1415927410125732)}, 180, 1e-12},
        {"sin", {Val(pi)}, 0, 0},
        {"cos", {Val(0.0)}, 1, 0},
        {"tan", {Val(pi / 4)}, 1, 1e-6},
        {"dsin", {Val(90.0)}, 1, 0},
        {"dcos", {Val(90.0)}, 0, 0},
        {"dtan", {Val(45.0)}, 1, 1e-6},
        {"arcsin", {Val(1.0)}, 1.5707963705062866, 0},
        {"arccos", {Val(1.0)}, 0, 0},
        {"darcsin", {Val(0.5)}, 30, 1e-5},
        {"darccos", {Val(0.0)}, 90, 1e-5},
        {"arctan", {Val(1.0)}, 0.7853981852531433, 0},
        {"darctan", {Val(1.0)}, 45, 1e-5},
        {"arctan2", {Val(1.0), Val(0.0)}, 1.5707963705062866, 0},
        {"darctan2", {Val(-1.0), Val(0.0)}, -90, 1e-5},
        {"min", {}, 0, 0},
        {"max", {}, 0, 0},
        {"min3", {Val(3.0), Val(1.0), Val(2.0)}, 1, 0},
        {"max3", {Val(3.0), Val(1.0), Val(5.0)}, 5, 0},
        {"mean", {}, 0, 0},
        {"mean", {Val(1.0), Val(2.0), Val(6.0)}, 3, 0},
        {"median", {}, 0, 0},
        {"median", {Val(4.0), Val(1.0), Val(3.0), Val(2.0)}, 3, 0},
        {"median", {Val(9.0), Val(-1.0), Val(4.0), Val(7.0), Val(0.0)}, 4, 0},
        {"clamp", {Val(5.0), Val(10.0), Val(0.0)}, 0, 0},
        {"clamp", {Val(-5.0), Val(0.0), Val(10.0)}, 0, 0},
        {"clamp", {Val(15.0), Val(0.0), Val(10.0)}, 10, 0},
        {"lerp", {Val(10.0), Val(20.0), Val(0.25)}, 12.5, 0},
        {"point_distance", {Val(0.0), Val(0.0), Val(3.0), Val(4.0)}, 5, 0},
        {"point_distance", {Val(1.0), Val(1.0), Val(1.0), Val(1.0)}, 0, 0},
        {"point_distance_3d", {Val(0.0), Val(0.0), Val(0.0), Val(2.0), Val(3.0), Val(6.0)}, 7, 0},
        {"dot_product", {Val(1.0), Val(2.0), Val(3.0), Val(4.0)}, 11, 0},
        {"dot_product_3d", {Val(1.0), Val(2.0), Val(3.0), Val(4.0), Val(5.0), Val(6.0)}, 32, 0},
        {"dot_product_normalised", {Val(2.0), Val(0.0), Val(0.0), Val(3.0)}, 0, 0},
        {"dot_product_3d_normalized", {Val(1.0), Val(0.0), Val(0.0), Val(5.0), Val(0.0), Val(0.0)}, 1, 0},
        {"point_direction", {Val(0.0), Val(0.0), Val(0.0), Val(1.0)}, 270, 0},
        {"point_direction", {Val(0.0), Val(0.0), Val(0.0), Val(-1.0)}, 90, 0},
        {"point_direction", {Val(0.0), Val(0.0), Val(-1.0), Val(0.0)}, 180, 0},
        {"point_direction", {Val(0.0), Val(0.0), Val(0.0), Val(0.0)}, 0, 0},
        {"point_direction", {Val(0.0), Val(0.0), Val(1.0), Val(-1.0)}, 45, 1e-5},
        {"lengthdir_x", {Val(1.0), Val(90.0)}, 0, 0},
        {"lengthdir_y", {Val(1.0), Val(180.0)}, 0, 0},
        {"lengthdir_y", {Val(2.0), Val(90.0)}, -2, 0},
        {"lengthdir_x", {Val(10.0), Val(60.0)}, static_cast<double>(10.0f * cosf(60.0f * 0.017453292f)), 0},
        {"angle_difference", {Val(10.0), Val(350.0)}, 20, 0},
        {"angle_difference", {Val(350.0), Val(10.0)}, -20, 0},
        {"real", {Val("12.5")}, 12.5, 0},
        {"real", {Val(RValue_MakeInt32(-4))}, -4, 0},
    };
    for (const Case& c : cases) {
        // Names repeat in the table, so the position, found by subtracting addresses, tells which
        // row failed. This needs c to be a reference into the vector, not a copy.
        SCOPED_TRACE(std::string(c.name) + " case " + std::to_string(&c - cases.data()));
        double got = Num(c.name, c.args);
        if (c.tolerance == 0) EXPECT_EQ(got, c.expected);
        else EXPECT_NEAR(got, c.expected, c.tolerance);
    }
    // Each row above is valid input, including the empty argument lists of min, max, mean and
    // median, so none may report an error.
    EXPECT_EQ(TakeError(), "");
    // The float product, not 5.
    EXPECT_LT(Num("lengthdir_x", {Val(10.0), Val(60.0)}), 5.0);
    // Toward +x the direction is negative zero.
    EXPECT_TRUE(std::signbit(Num("point_direction", {Val(0.0), Val(0.0), Val(1.0), Val(0.0)})));
    // The first vector has length zero, so normalising divides 0 by 0: the result is NaN, not 0
    // and not an error.
    EXPECT_TRUE(std::isnan(Num("dot_product_normalised", {Val(0.0), Val(0.0), Val(1.0), Val(0.0)})));
    // A NaN has no order; the median is still one of the arguments.
    double m = Num("median", {Val(5.0), Val(NAN), Val(1.0), Val(3.0)});
    // Which argument wins depends on how the sort meets the NaN, so the check only demands a value
    // from the list.
    EXPECT_TRUE(m == 5.0 || m == 1.0 || m == 3.0 || std::isnan(m));
}

TEST_F(MathBuiltins, DomainErrorsReportAndGiveZero) {
    struct Case {
        const char* name;
        double arg;
        // Matched as part of the reported text. The degree versions report under the radian name,
        // so darcsin is expected to name arcsin.
        const char* message;
    };
    const Case cases[] = {
        {"sqrt", -1.0, "Cannot apply sqrt to negative number."},
        {"sqrt", NAN, "Cannot apply sqrt to negative number."},
        {"arcsin", 1.5, "Error in function arcsin()."},
        {"darcsin", -2.0, "Error in function arcsin()."},
        {"arccos", 1.5, "Error in function arccos()."},
        {"darccos", NAN, "Error in function arccos()."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An error does not leave the result unset: Num also checks that the 0 is of real kind.
        EXPECT_EQ(Num(c.name, {Val(c.arg)}), 0.0);
        EXPECT_NE(TakeError().find(c.message), std::string::npos);
    }
    // Float built-ins do not parse strings; the real ones do.
    Call("sin", {Val("3")});
    // The string "3" stops sin with one recorded exit, whereas sqrt accepts "16" in the table of
    // numeric results.
    EXPECT_EQ(ExitCount(), 1);
    EXPECT_NE(TakeError().find("sin argument 1 incorrect type (string)"), std::string::npos);
    // Reading the error also sets the exit count back to 0.
    EXPECT_EQ(ExitCount(), 0);
}

TEST_F(MathBuiltins, MinAndMaxReturnTheWinningArgument) {
    // Kept in a variable so that its string pointer can be compared with the one in the result.
    Val s("3");
    Val r = Call("min", {Val(5.0), s});
    // The text is compared as the number 3 against 5 but returned as it came, still a string.
    ASSERT_EQ(r.kind(), VALUE_STRING);
    EXPECT_EQ(r.raw().pRefString, s.raw().pRefString);  // the value itself, shared
    // The first of equal values wins.
    Val a("2"), b("2.0");
    // Both texts mean 2 but differ as strings, so the answer shows which argument was returned. An
    // equal value must not replace the best so far, in max as in min.
    EXPECT_EQ(Call("max", {a, b}).text(), "2");
    EXPECT_EQ(Call("min", {a, b}).text(), "2");
    // A NaN replaces the best in min, never wins in max after the first.
    EXPECT_TRUE(std::isnan(Num("min", {Val(1.0), Val(NAN)})));
    EXPECT_EQ(Num("max", {Val(1.0), Val(NAN)}), 1.0);
}

TEST_F(MathBuiltins, RandomNumbersAreSeededAndInRange) {
    // Each run sets the seed again and draws 60 numbers, mixing three functions, so a draw that
    // ignored the seed would make the two sequences differ.
    auto run = [&] {
        std::vector<double> seq;
        Call("random_set_seed", {Val(1234.0)});
        for (int i = 0; i < 20; ++i) {
            seq.push_back(Num("random", {Val(10.0)}));
            seq.push_back(Num("irandom", {Val(100.0)}));
            seq.push_back(Num("choose", {Val(1.0), Val(2.0), Val(3.0)}));
        }
        return seq;
    };
    EXPECT_EQ(run(), run());
    EXPECT_EQ(Num("random_get_seed", {}), 1234.0);
    Call("random_set_seed", {Val(-1.0)});
    // The seed is kept as an unsigned 32-bit number, so -1 wraps to 2^32 - 1.
    EXPECT_EQ(Num("random_get_seed", {}), 4294967295.0);

    // Both ends are allowed results. Where whole is set, each value must also equal its own floor.
    struct Range {
        const char* name;
        std::vector<Val> args;
        double lo, hi;
        bool whole;
    };
    // Limits may come in either order: 5 and 2 still give 2 to 5. A negative limit for irandom
    // counts down from 0. The span from -9.2e18 to 9.2e18 is 1.84e19, about twice the largest
    // signed 64-bit number, so a signed subtraction would overflow there. With no arguments choose
    // gives 0.
    const std::vector<Range> ranges = {
        {"irandom", {Val(0.0)}, 0, 0, true},
        {"irandom", {Val(-3.0)}, -3, 0, true},
        {"irandom", {Val(9.2e18)}, 0, 9.2e18, true},
        {"irandom_range", {Val(5.0), Val(2.0)}, 2, 5, true},
        {"irandom_range", {Val(-9.2e18), Val(9.2e18)}, -9.3e18, 9.3e18, true},
        {"random_range", {Val(3.0), Val(3.0)}, 3, 3, false},
        {"random_range", {Val(4.0), Val(-2.0)}, -2, 4, false},
        {"random", {Val(0.0)}, 0, 0, false},
        {"choose", {Val(7.0)}, 7, 7, true},
        {"choose", {}, 0, 0, true},
    };
    for (const Range& r : ranges) {
        SCOPED_TRACE(r.name);
        // Each row is drawn many times because a single draw could fall inside the range by luck.
        for (int i = 0; i < 200; ++i) {
            double v = Num(r.name, r.args);
            EXPECT_GE(v, r.lo);
            EXPECT_LE(v, r.hi);
            if (r.whole) {
                EXPECT_EQ(v, std::floor(v));
            }
        }
    }
    // irandom_range covers both ends.
    bool seen[4] = {};
    // Subtracting 2 maps the results 2 to 5 onto the four flags. The chance that 400 even draws
    // miss one of them is about 1 in 10^50.
    for (int i = 0; i < 400; ++i) seen[static_cast<int>(Num("irandom_range", {Val(5.0), Val(2.0)})) - 2] = true;
    EXPECT_TRUE(seen[0] && seen[1] && seen[2] && seen[3]);

    double seed = Num("randomize", {});
    // The value returned by randomize is the seed now in use, so a script can store it and replay
    // the sequence.
    EXPECT_EQ(seed, static_cast<double>(Random_GetSeed()));
    for (int i = 0; i < 100; ++i) {
        // The limit itself is left out, also below zero: -5 allows -4 to 0.
        int64_t v = Math_IRandomBelow(-5);
        EXPECT_TRUE(v > -5 && v <= 0);
    }
}

TEST_F(MathBuiltins, TypesAndConversions) {
    RValue tagged = RValue_MakeReal(1.0);
    // The value is still the number 1.0, but is_real must answer 0: it compares the whole kind
    // field, extra bits included.
    tagged.kind |= 0x01000000;  // bits above the kind
    struct Case {
        const char* name;
        Val arg;
        double expected;
    };
    // A value made without arguments is undefined, and a null pointer still counts as a pointer,
    // because the kind decides and not the content.
    const std::vector<Case> cases = {
        {"is_real", Val(1.0), 1},
        {"is_real", Val(tagged), 0},
        {"is_string", Val("x"), 1},
        {"is_bool", Val(RValue_MakeBool(true)), 1},
        {"is_int32", Val(RValue_MakeInt32(1)), 1},
        {"is_int64", Val(RValue_MakeInt64(1)), 1},
        {"is_undefined", Val(), 1},
        {"is_ptr", Val(RValue_MakePtr(nullptr)), 1},
        {"is_array", Val(1.0), 0},
        {"is_matrix", Val(1.0), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(Num(c.name, {c.arg}), c.expected) << c.name;

    EXPECT_EQ(Call("typeof", {Val("s")}).text(), "string");
    EXPECT_EQ(Call("typeof", {Val(1.0)}).text(), "number");
    EXPECT_EQ(Call("typeof", {Val(RValue_MakeInt64(1))}).text(), "int64");

    Val b = Call("bool", {Val(2.0)});
    EXPECT_EQ(b.kind(), VALUE_BOOL);
    // Any true input is stored as 1.0, so the 2.0 does not survive the conversion.
    EXPECT_EQ(b.raw().val, 1.0);
    Val i = Call("int64", {Val(-7.9)});
    EXPECT_EQ(i.kind(), VALUE_INT64);
    // The fraction is cut toward zero; rounding down would give -8.
    EXPECT_EQ(i.raw().v64, -7);
    EXPECT_EQ(Call("ptr", {Val(16.0)}).kind(), VALUE_PTR);
    // A number with a fraction is written with two decimals, a whole one with none, as the 3 below
    // shows.
    EXPECT_EQ(Call("string", {Val(2.5)}).text(), "2.50");
    EXPECT_EQ(Call("string", {Val(3.0)}).text(), "3");

    struct Format {
        Val x;
        double total, decimals;
        const char* text;
    };
    // The width is the total plus the decimals: 3 and 2 make 5, so "3.14" gets one leading space.
    // Negative values count as 0, which leaves just "3". A string argument comes back unchanged,
    // whatever the widths.
    const std::vector<Format> formats = {
        {Val(3.14159), 3, 2, " 3.14"},
        {Val(3.14159), -4, -1, "3"},
        {Val(2.5), 0, 3, "2.500"},
        {Val("kept"), 9, 9, "kept"},
    };
    for (const Format& f : formats) EXPECT_EQ(Call("string_format", {f.x, Val(f.total), Val(f.decimals)}).text(), f.text);
    // Huge widths are clamped instead of making a giant text.
    EXPECT_EQ(Call("string_format", {Val(1.0), Val(2e9), Val(0.0)}).text().size(), 4096u);
    EXPECT_EQ(TakeError(), "");
}

TEST_F(MathBuiltins, EpsilonAcceptsOnlyZeroToOne) {
    struct Case {
        double set, expected;
    };
    // Both ends of the range are refused, and so is NaN. A refused value does not keep the earlier
    // setting but brings back 1e-11: the 0.001 from the first row is gone after the second. The
    // last row shows that a valid value is accepted again afterwards.
    const Case cases[] = {{0.001, 0.001}, {0.0, 1e-11}, {1.0, 1e-11}, {-0.5, 1e-11}, {NAN, 1e-11}, {0.5, 0.5}};
    for (const Case& c : cases) {
        Val r = Call("math_set_epsilon", {Val(c.set)});
        // The setter gives no sign of a refusal; a caller has to read the epsilon back.
        EXPECT_EQ(r.kind(), VALUE_UNDEFINED);
        EXPECT_EQ(Num("math_get_epsilon", {}), c.expected) << c.set;
    }
}

}  // namespace
