// The value wrapper's operators agree with the engine's value operators:
// every pair of a table of values (reals, int32, int64, bools, strings,
// undefined) through + - * / and the comparisons, the plain-number forms,
// then the remainder, negation and increments.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "script/value/value_compare.h"
#include "script/vm/game_value.h"
#include "script/script_test_support.h"

namespace {

using lwl::Value;

// The value starts as undefined so that RValue_SetString works on an initialised one. The caller
// owns the string and must release it.
RValue Str(const char* s) {
    RValue v = RValue_MakeUndefined();
    RValue_SetString(&v, s);
    return v;
}

// Same kind word and the same payload (texts compared for strings).
::testing::AssertionResult Same(const RValue& a, const RValue& b) {
    // Compares the stored kind field itself, where the branches below go by Kind().
    if (a.kind != b.kind) return ::testing::AssertionFailure() << "kind " << a.kind << " vs " << b.kind;
    if (a.Kind() == VALUE_STRING) {
        // A string value can have no text; it counts as equal to an empty one, and is never passed
        // to std::string as a null pointer.
        const char* ta = RValue_GetString(&a);
        const char* tb = RValue_GetString(&b);
        if (std::string(ta ? ta : "") != (tb ? tb : "")) return ::testing::AssertionFailure() << ta << " vs " << tb;
    } else if (a.Kind() == VALUE_INT32) {
        // Only the 32 bits of an int32 are compared, so whatever the other half of the payload
        // holds can't make equal numbers differ.
        if (a.v32 != b.v32) return ::testing::AssertionFailure() << a.v32 << " vs " << b.v32;
    } else if (a.Kind() != VALUE_UNDEFINED && a.v64 != b.v64) {
        return ::testing::AssertionFailure() << "payload " << a.v64 << " vs " << b.v64;
    }
    return ::testing::AssertionSuccess();
}

// Holds the table of operands and Agree, which runs an operation in both forms and treats the
// engine's result as the expected one. No results are written down for these pairs, so a change in
// the engine's own rules would not fail here.
class GameApiOperatorsTest : public ScriptErrorTest {
protected:
    void SetUp() override {
        ScriptErrorTest::SetUp();
        // The positions appear in the failure messages: "3,9" is int32 7 with "ab". The zeros
        // bring in division by zero, and 5000000000 doesn't fit in 32 bits.
        m_values = {RValue_MakeReal(7),       RValue_MakeReal(-2.5),  RValue_MakeReal(0),
                    RValue_MakeInt32(7),      RValue_MakeInt32(-3),   RValue_MakeInt32(0),
                    RValue_MakeInt64(5000000000ll), RValue_MakeInt64(3), RValue_MakeBool(true),
                    Str("ab"),                Str("cd"),              RValue_MakeUndefined()};
    }
    void TearDown() override {
        // The table holds plain engine values, so the strings made by Str have to be released by
        // hand.
        for (RValue& v : m_values) RValue_Release(&v);
        ScriptErrorTest::TearDown();
    }
    // Runs the engine form and the wrapper form of one operation; both must
    // give the same value and report the same number of errors.
    void Agree(const std::string& what, const std::function<void(RValue*)>& engine,
               const std::function<Value()>& wrapper) {
        RValue expected = RValue_MakeUndefined();
        // The counter is cleared before each form, so each count covers one operation alone. An
        // operation that fails in both forms still agrees, as long as the errors are equal in
        // number.
        ExitCount() = 0;
        engine(&expected);
        const int engineErrors = ExitCount();
        ExitCount() = 0;
        Value got = wrapper();
        EXPECT_EQ(ExitCount(), engineErrors) << what;
        EXPECT_TRUE(Same(got.raw(), expected)) << what;
        RValue_Release(&expected);
        // Clears the errors that were provoked on purpose, so they don't carry over into the next
        // comparison or the end of the test.
        ResetErrors();
    }
    std::vector<RValue> m_values;
};

TEST_F(GameApiOperatorsTest, ArithmeticAgreesWithTheEngineForEveryPair) {
    for (size_t i = 0; i < m_values.size(); ++i) {
        for (size_t j = 0; j < m_values.size(); ++j) {
            const RValue& a = m_values[i];
            const RValue& b = m_values[j];
            const std::string at = std::to_string(i) + "," + std::to_string(j);
            // Copies, so the table keeps its own values for the later pairs and for the release in
            // TearDown.
            const Value wa = Value::Copy(a), wb = Value::Copy(b);
            Agree("+ " + at, [&](RValue* r) { RValue_Add(r, a, b); }, [&] { return wa + wb; });
            Agree("- " + at, [&](RValue* r) { RValue_Sub(r, a, b); }, [&] { return wa - wb; });
            Agree("* " + at, [&](RValue* r) { RValue_Mul(r, a, b); }, [&] { return wa * wb; });
            Agree("/ " + at, [&](RValue* r) { RValue_Div(r, a, b); }, [&] { return wa / wb; });
            // A temporary left operand takes the in-place path.
            Agree("+ temp " + at, [&](RValue* r) { RValue_Add(r, a, b); }, [&] { return Value(wa) + wb; });
            Agree("* temp " + at, [&](RValue* r) { RValue_Mul(r, a, b); }, [&] { return Value(wa) * wb; });

            const int32_t c = RValue_Compare(&a, &b, g_MathEpsilon);
            // The order is defined when both are strings or neither is, and neither is undefined.
            // For 7 and "ab" both < and >= are false, so one is not the negation of the other; ==
            // and != follow the engine's compare for every pair.
            const bool ordered = (a.Kind() == VALUE_STRING) == (b.Kind() == VALUE_STRING) &&
                                 a.Kind() != VALUE_UNDEFINED && b.Kind() != VALUE_UNDEFINED;
            EXPECT_EQ(wa == wb, c == 0) << at;
            EXPECT_EQ(wa != wb, c != 0) << at;
            EXPECT_EQ(wa < wb, ordered && c < 0) << at;
            EXPECT_EQ(wa >= wb, ordered && c >= 0) << at;
            ResetErrors();
        }
    }
}

TEST_F(GameApiOperatorsTest, PlainNumbersUseTheEnginesNumberForms) {
    for (size_t i = 0; i < m_values.size(); ++i) {
        const RValue& a = m_values[i];
        const Value wa = Value::Copy(a);
        const std::string at = std::to_string(i);
        // The engine call names int32_t to pick its integer overload, which must match what the
        // wrapper does with an int literal. The next line does the same for a double.
        Agree("v + 2 " + at, [&](RValue* r) { RValue_Add(r, a, int32_t{2}); }, [&] { return wa + 2; });
        Agree("v + 2.7 " + at, [&](RValue* r) { RValue_Add(r, a, 2.7); }, [&] { return wa + 2.7; });
        Agree("2 + v " + at, [&](RValue* r) { RValue_Add(r, int32_t{2}, a); }, [&] { return 2 + wa; });
        Agree("v - 3 " + at, [&](RValue* r) { RValue_Sub(r, a, int32_t{3}); }, [&] { return wa - 3; });
        // The plain number is on the left here, which matters for - and /, where the order of the
        // operands changes the result.
        Agree("1.5 - v " + at, [&](RValue* r) { RValue_Sub(r, 1.5, a); }, [&] { return 1.5 - wa; });
        Agree("v * 2 " + at, [&](RValue* r) { RValue_Mul(r, a, int32_t{2}); }, [&] { return wa * 2; });
        Agree("3 * v " + at, [&](RValue* r) { RValue_Mul(r, int32_t{3}, a); }, [&] { return 3 * wa; });
        Agree("v / 4.0 " + at, [&](RValue* r) { RValue_Div(r, a, 4.0); }, [&] { return wa / 4.0; });
        Agree("8.0 / v " + at, [&](RValue* r) { RValue_Div(r, 8.0, a); }, [&] { return 8.0 / wa; });
        // The increment changes its operand, so both sides work on a copy and the table value
        // stays as it was.
        Agree("++v " + at, [&](RValue* r) { r->CopyFrom(a); RValue_PreIncrement(r); },
              [&] { Value t(wa); return ++t; });
    }
    // Tolerant equality with a plain number, as RValue_EqualsReal.
    EXPECT_TRUE(Value(3.00000000001) == 3);
    EXPECT_FALSE(Value("3") == 3);
}

TEST_F(GameApiOperatorsTest, RemainderNegationAndNot) {
    struct Case {
        const char* what;
        RValue left, right, expected;
        int errors;
    };
    // A remainder that can't be taken reports one error and gives back the left operand, so 7 % 0
    // is 7. For int32 7 and real 2.5 the result is real: 7 - 2 * 2.5 = 2. INT32_MIN % -1 needs its
    // own handling, because in C++ it is undefined: the quotient doesn't fit in an int32.
    const Case cases[] = {
        {"int32 7 % int32 3", RValue_MakeInt32(7), RValue_MakeInt32(3), RValue_MakeInt32(1), 0},
        {"int32 -7 % int32 3 keeps the left sign", RValue_MakeInt32(-7), RValue_MakeInt32(3), RValue_MakeInt32(-1), 0},
        {"int32 MIN % -1", RValue_MakeInt32(INT32_MIN), RValue_MakeInt32(-1), RValue_MakeInt32(0), 0},
        {"int64 % int32", RValue_MakeInt64(5000000001ll), RValue_MakeInt32(2), RValue_MakeInt64(1), 0},
        {"real 7.5 % 2", RValue_MakeReal(7.5), RValue_MakeReal(2), RValue_MakeReal(1.5), 0},
        {"int32 7 % real 2.5", RValue_MakeInt32(7), RValue_MakeReal(2.5), RValue_MakeReal(2), 0},
        {"real % 0 is reported", RValue_MakeReal(7), RValue_MakeReal(0), RValue_MakeReal(7), 1},
        {"int32 % 0 is reported", RValue_MakeInt32(7), RValue_MakeInt32(0), RValue_MakeInt32(7), 1},
        {"undefined % 2 is reported", RValue_MakeUndefined(), RValue_MakeReal(2), RValue_MakeUndefined(), 1},
    };
    for (const Case& c : cases) {
        ExitCount() = 0;
        Value got = Value::Adopt(c.left) % Value::Adopt(c.right);
        EXPECT_TRUE(Same(got.raw(), c.expected)) << c.what;
        EXPECT_EQ(ExitCount(), c.errors) << c.what;
        ResetErrors();
    }
    // The expected value is a real, so a Value made from the int 7 holds a real and not an int32.
    EXPECT_TRUE(Same((Value(7) % 4).raw(), RValue_MakeReal(3)));

    const struct {
        RValue value, expected;
    } negations[] = {{RValue_MakeReal(2), RValue_MakeReal(-2)},
                     {RValue_MakeInt32(5), RValue_MakeInt32(-5)},
                     {RValue_MakeInt64(-5000000000ll), RValue_MakeInt64(5000000000ll)},
                     {RValue_MakeBool(true), RValue_MakeBool(false)}};
    for (const auto& n : negations) {
        // A copy, because the table is const and the bool row needs another payload: its
        // MakeBool(false) supplies just the kind, and the -1 is written in below.
        RValue expected = n.expected;
        if (expected.Kind() == VALUE_BOOL) expected.val = -1.0;  // a bool keeps its kind and holds -1
        EXPECT_TRUE(Same((-Value::Adopt(n.value)).raw(), expected));
    }
    ExitCount() = 0;
    Value text("ab");
    // Negating a string reports one error and leaves the text as it was.
    Value negated = -text;
    EXPECT_EQ(ExitCount(), 1);
    EXPECT_STREQ(negated.text(), "ab");
    ResetErrors();
    EXPECT_TRUE(!Value(0));
    EXPECT_FALSE(!Value(1));
    // The first sum is a temporary, so adding "ef" takes the path for a temporary left operand,
    // with a plain C string on the right.
    EXPECT_EQ((Value("ab") + Value("cd")) + "ef", Value("abcdef"));
}

}  // namespace
