// The value operators as compiled game code uses them, over every kind.
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>

#include "script/vm/arguments.h"
#include "script/value/ref_array.h"
#include "script/script_test_support.h"

namespace value_operators_test {

namespace {

// Checks the arithmetic that compiled game code performs on values: which kind the result takes,
// what number or text it holds and what error is reported. Table rows build their operands through
// functions, Apply runs one compound operator on the left value, and NumberOf reads the number
// back from the member that fits its kind. Later tests cover the forms with a separate result,
// sharing and self-combination of strings, quiet errors, tolerant equality and array indexing. A
// failed compound operation is expected to leave its left value as it was.
Val I32(int32_t n) { return Val(RValue_MakeInt32(n)); }
Val I64(int64_t n) { return Val(RValue_MakeInt64(n)); }
Val Bool(bool b) { return Val(RValue_MakeBool(b)); }
Val Undef() { return Val(); }
// Builds an array with one row of one element, written straight through the pointer that
// RefArray_NewRow returns.
Val Arr(double first) {
    Val a;
    RefArray_NewRow(&a, 1)[0] = RValue_MakeReal(first);
    return a;
}

enum Op { ADD, SUB, MUL, DIV, ADD_INT, ADD_REAL, ADD_STR, PRE_INC, PRE_DEC };

// Operands are functions and not values because the operators change the left side in place;
// calling them gives a run fresh operands and lets the table stay const.
struct OpCase {
    const char* name;
    std::function<Val()> left;
    Op op;
    std::function<Val()> right;  // number for ADD_INT / ADD_REAL, string for ADD_STR
    uint32_t kind;               // expected whole kind word of the left value afterwards
    double number;               // expected number (real, int32, int64, bool)
    const char* text;            // expected text for strings
    const char* error;           // expected error text, or null
};

// The right operand is destroyed on return, while the caller checks the left one afterwards. A
// string result must therefore not lean on the right operand's text.
void Apply(Val& l, const OpCase& c) {
    // Increment and decrement rows leave the function null, and calling an empty std::function
    // would throw, so they get an undefined value that goes unused.
    Val r = c.right ? c.right() : Val();
    switch (c.op) {
        case ADD: l.raw() += r.raw(); break;
        case SUB: l.raw() -= r.raw(); break;
        case MUL: l.raw() *= r.raw(); break;
        case DIV: l.raw() /= r.raw(); break;
        case ADD_INT: l.raw().AddInt(RValue_ToInt32(&r.raw())); break;
        // Reads the real member without conversion, so rows with ADD_REAL must supply a real on
        // the right. ADD_INT above converts instead.
        case ADD_REAL: l.raw().AddReal(r.raw().val); break;
        case ADD_STR: l.raw().AddString(RValue_GetString(&r.raw())); break;
        case PRE_INC: RValue_PreIncrement(&l); break;
        case PRE_DEC: RValue_PreDecrement(&l); break;
    }
}

// The kind decides which member is valid. Reals and bools both go through the default branch,
// because a bool keeps its number as a double: true += 1 is expected to hold 2.
double NumberOf(const RValue& v) {
    switch (v.Kind()) {
        case VALUE_INT32: return v.v32;
        case VALUE_INT64: return static_cast<double>(v.v64);
        default: return v.val;
    }
}

class ValueOperators : public ScriptErrorTest {};

TEST_F(ValueOperators, CompoundAssignmentOnEveryKind) {
    const double inf = std::numeric_limits<double>::infinity();
    // Addition and subtraction keep the left kind and convert the right side first: int32 5 - 2.7
    // is 5 - 2 = 3, where subtracting first would give 2. Multiplication and division widen
    // instead, so int32 7 * 0.5 is the real 3.5. Integer division drops toward zero, -7 / 2 = -3,
    // and the minimum divided by -1 stays the minimum. A zero divisor is an error for integers but
    // gives infinity for reals. AddInt on undefined changes nothing and reports nothing, while
    // multiplying undefined reports.
    const OpCase cases[] = {
        {"i32*i32", [] { return I32(7); }, MUL, [] { return I32(3); }, VALUE_INT32, 21, nullptr, nullptr},
        {"i32*i64", [] { return I32(7); }, MUL, [] { return I64(3); }, VALUE_INT64, 21, nullptr, nullptr},
        {"i32*real", [] { return I32(7); }, MUL, [] { return Val(0.5); }, VALUE_REAL, 3.5, nullptr, nullptr},
        {"i64*i32", [] { return I64(1ll << 40); }, MUL, [] { return I32(2); }, VALUE_INT64, 2.0 * (1ll << 40), nullptr, nullptr},
        {"i32/i32", [] { return I32(7); }, DIV, [] { return I32(2); }, VALUE_INT32, 3, nullptr, nullptr},
        {"i32/i32 negative", [] { return I32(-7); }, DIV, [] { return I32(2); }, VALUE_INT32, -3, nullptr, nullptr},
        {"i32/i64", [] { return I32(9); }, DIV, [] { return I64(2); }, VALUE_INT64, 4, nullptr, nullptr},
        {"i32/real", [] { return I32(7); }, DIV, [] { return Val(2.0); }, VALUE_REAL, 3.5, nullptr, nullptr},
        {"real/real", [] { return Val(7.0); }, DIV, [] { return Val(2.0); }, VALUE_REAL, 3.5, nullptr, nullptr},
        {"real/0", [] { return Val(1.0); }, DIV, [] { return Val(0.0); }, VALUE_REAL, inf, nullptr, nullptr},
        {"i32-real truncates", [] { return I32(5); }, SUB, [] { return Val(2.7); }, VALUE_INT32, 3, nullptr, nullptr},
        {"real-i32", [] { return Val(5.0); }, SUB, [] { return I32(3); }, VALUE_REAL, 2, nullptr, nullptr},
        {"i32+i32 wraps", [] { return I32(INT32_MAX); }, ADD, [] { return I32(1); }, VALUE_INT32, INT32_MIN, nullptr, nullptr},
        {"i64+string", [] { return I64(5); }, ADD, [] { return Val("12"); }, VALUE_INT64, 17, nullptr, nullptr},
        {"real+undefined", [] { return Val(2.5); }, ADD, Undef, VALUE_REAL, 2.5, nullptr, nullptr},
        {"real+array", [] { return Val(1.0); }, ADD, [] { return Arr(4); }, VALUE_REAL, 5, nullptr, nullptr},
        {"bool+=1 stays bool", [] { return Bool(true); }, ADD, [] { return Val(1.0); }, VALUE_BOOL, 2, nullptr, nullptr},
        {"bool*=", [] { return Bool(true); }, MUL, [] { return Val(3.0); }, VALUE_BOOL, 3, nullptr, nullptr},
        {"i32 MIN/-1", [] { return I32(INT32_MIN); }, DIV, [] { return I32(-1); }, VALUE_INT32, INT32_MIN, nullptr, nullptr},
        {"i64 MIN/-1", [] { return I64(INT64_MIN); }, DIV, [] { return I64(-1); }, VALUE_INT64, static_cast<double>(INT64_MIN), nullptr, nullptr},
        {"i32/0", [] { return I32(7); }, DIV, [] { return I32(0); }, VALUE_INT32, 7, nullptr, "DoDiv :: Divide by zero"},
        {"i64/i32 0", [] { return I64(7); }, DIV, [] { return I32(0); }, VALUE_INT64, 7, nullptr, "DoDiv :: Divide by zero"},
        {"i32/i64 0", [] { return I32(7); }, DIV, [] { return I64(0); }, VALUE_INT32, 7, nullptr, "DoDiv :: Divide by zero"},
        {"string+string", [] { return Val("ab"); }, ADD, [] { return Val("cd"); }, VALUE_STRING, 0, "abcd", nullptr},
        {"string+undefined", [] { return Val("ab"); }, ADD, Undef, VALUE_STRING, 0, "ab", nullptr},
        {"string+number", [] { return Val("ab"); }, ADD, [] { return Val(1.0); }, VALUE_STRING, 0, "ab",
         "invalid type for += lhs=ab (type=1), rhs=1 (type=0)"},
        {"string-number", [] { return Val("ab"); }, SUB, [] { return Val(2.5); }, VALUE_STRING, 0, "ab",
         "invalid type for -= lhs=ab (type=1), rhs=2.50 (type=0)"},
        {"undefined*number", Undef, MUL, [] { return Val(2.0); }, VALUE_UNDEFINED, 0, nullptr,
         "invalid type for *= lhs=undefined (type=5), rhs=2 (type=0)"},
        {"array/number", [] { return Arr(1); }, DIV, [] { return Val(2.0); }, VALUE_ARRAY, 0, nullptr,
         "invalid type for /= lhs={ { 1 },  } (type=2), rhs=2 (type=0)"},
        {"AddInt i32", [] { return I32(5); }, ADD_INT, [] { return Val(2.0); }, VALUE_INT32, 7, nullptr, nullptr},
        {"AddInt i64", [] { return I64(5); }, ADD_INT, [] { return Val(-7.0); }, VALUE_INT64, -2, nullptr, nullptr},
        {"AddReal i32 truncates", [] { return I32(5); }, ADD_REAL, [] { return Val(2.7); }, VALUE_INT32, 7, nullptr, nullptr},
        {"AddReal i32 NaN", [] { return I32(0); }, ADD_REAL, [] { return Val(std::nan("")); }, VALUE_INT32, INT32_MIN, nullptr, nullptr},
        {"AddReal real", [] { return Val(1.5); }, ADD_REAL, [] { return Val(2.25); }, VALUE_REAL, 3.75, nullptr, nullptr},
        {"AddInt string", [] { return Val("ab"); }, ADD_INT, [] { return Val(1.0); }, VALUE_STRING, 0, "ab",
         "unable to add a number to string"},
        {"AddString real", [] { return Val(1.0); }, ADD_STR, [] { return Val("x"); }, VALUE_REAL, 1, nullptr,
         "unable to add a string to a number"},
        {"AddString string", [] { return Val("ab"); }, ADD_STR, [] { return Val("cd"); }, VALUE_STRING, 0, "abcd", nullptr},
        {"AddInt undefined unchanged", Undef, ADD_INT, [] { return Val(1.0); }, VALUE_UNDEFINED, 0, nullptr, nullptr},
        {"++ real", [] { return Val(1.5); }, PRE_INC, nullptr, VALUE_REAL, 2.5, nullptr, nullptr},
        {"-- i32", [] { return I32(INT32_MIN); }, PRE_DEC, nullptr, VALUE_INT32, INT32_MAX, nullptr, nullptr},
        {"++ i64", [] { return I64(41); }, PRE_INC, nullptr, VALUE_INT64, 42, nullptr, nullptr},
        {"++ string", [] { return Val("ab"); }, PRE_INC, nullptr, VALUE_STRING, 0, "ab",
         "invalid type for ++ lhs=ab (type=1), rhs=ab (type=1)"},
    };
    for (const OpCase& c : cases) {
        SCOPED_TRACE(c.name);
        Val l = c.left();
        Apply(l, c);
        // Taken on every row, including those that expect no error, so a report cannot carry over
        // into the next row.
        std::string error = TakeError();
        if (c.error) EXPECT_NE(error.find(c.error), std::string::npos) << error;
        else EXPECT_EQ(error, "");
        // Also covers failures: int32 7 / int64 0 must stay int32, so the widening may not happen
        // before the zero check has passed.
        EXPECT_EQ(l.kind(), c.kind);
        if (c.kind == VALUE_STRING) {
            // Rows that end as strings must give an expected text, since the null used by number
            // rows cannot be compared here.
            EXPECT_EQ(l.text(), c.text);
        } else if (c.kind != VALUE_UNDEFINED && c.kind != VALUE_ARRAY) {
            // Undefined and array results carry no number and are checked by kind alone. The
            // comparison is exact, which suits the table: its numbers, 2^41 and the int64 minimum
            // among them, are exact as doubles.
            EXPECT_EQ(NumberOf(l.raw()), c.number);
        }
    }
}

TEST_F(ValueOperators, TwoOperandForms) {
    struct Case {
        const char* name;
        std::function<void(RValue*)> compute;
        uint32_t kind;
        double number;
    };
    // The side a plain number stands on matters. A value on the left of + or - keeps its kind, so
    // int32 5 - 1.5f is 5 - 1 = 4, but a plain number on the left makes the result real.
    // Multiplying or dividing by a plain number also gives a real, even int32 5 * 3, whereas two
    // int32 values multiply to an int32.
    const Case cases[] = {
        {"i32 + 2 stays int32", [](RValue* r) { RValue_Add(r, I32(5).raw(), 2); }, VALUE_INT32, 7},
        {"i32 + 2.7 stays int32", [](RValue* r) { RValue_Add(r, I32(5).raw(), 2.7); }, VALUE_INT32, 7},
        {"2 + i32 is real", [](RValue* r) { RValue_Add(r, 2, I32(5).raw()); }, VALUE_REAL, 7},
        {"2.5 + real", [](RValue* r) { RValue_Add(r, 2.5, Val(1.0).raw()); }, VALUE_REAL, 3.5},
        {"i32 * 3 is real", [](RValue* r) { RValue_Mul(r, I32(5).raw(), 3); }, VALUE_REAL, 15},
        {"i32 * i32 stays", [](RValue* r) { RValue_Mul(r, I32(5).raw(), I32(3).raw()); }, VALUE_INT32, 15},
        {"i32 - 1.5f", [](RValue* r) { RValue_Sub(r, I32(5).raw(), 1.5f); }, VALUE_INT32, 4},
        {"10 - i32", [](RValue* r) { RValue_Sub(r, 10, I32(4).raw()); }, VALUE_REAL, 6},
        {"1.0 / i32", [](RValue* r) { RValue_Div(r, 1.0, I32(4).raw()); }, VALUE_REAL, 0.25},
        {"i32 / 2.0", [](RValue* r) { RValue_Div(r, I32(5).raw(), 2.0); }, VALUE_REAL, 2.5},
        {"i64 - i64", [](RValue* r) { RValue_Sub(r, I64(5).raw(), I64(7).raw()); }, VALUE_INT64, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from a string makes the operation replace a value that already holds a record,
        // not just fill an undefined one.
        Val result("old content is released");
        c.compute(&result);
        EXPECT_EQ(result.kind(), c.kind);
        EXPECT_EQ(NumberOf(result.raw()), c.number);
    }
    // String results and aliasing of result and operand.
    Val s("ab");
    // The result is also the left operand, so the joined text must be built before the old one is
    // let go.
    RValue_Add(&s, s.raw(), Val("cd").raw());
    EXPECT_EQ(s.text(), "abcd");
    Val post;
    Val counter = I32(3);
    // The result takes the value from before the step, 3, and the counter then moves on to 4.
    RValue_PostIncrement(&post, &counter);
    EXPECT_EQ(post.raw().v32, 3);
    EXPECT_EQ(counter.raw().v32, 4);
}

TEST_F(ValueOperators, StringConcatenationMakesNewRecord) {
    Val a("ab");
    Val shared = a;  // the record now has two holders
    RefString* old = a.raw().pRefString;
    // The rest of the test depends on the record being shared, so it stops here if copying a value
    // does not add a holder.
    ASSERT_EQ(old->m_refCount, 2);
    a.raw() += Val("cd").raw();
    // The old record can still be read after the addition because shared holds it. The left value
    // has to move to a new record, or shared would change to "abcd" as well.
    EXPECT_NE(a.raw().pRefString, old);
    EXPECT_EQ(a.text(), "abcd");
    // The count falls from 2 to 1, which shows that the left value gave up its hold exactly once.
    EXPECT_EQ(old->m_refCount, 1);
    EXPECT_EQ(shared.text(), "ab");
}

// A value combined with itself: the right operand is the left value.
TEST_F(ValueOperators, CompoundAssignmentWithItself) {
    Val text("ab");
    // Both operands name one record here. Releasing the left text before reading the right one
    // would lose the "ab" that is still to be appended.
    text.raw() += text.raw();
    EXPECT_EQ(text.text(), "abab");
    // One holder means the new record has neither an extra reference, which would leak it, nor a
    // missing one.
    EXPECT_EQ(text.raw().pRefString->m_refCount, 1);
    Val n = I32(6);
    n.raw() *= n.raw();
    EXPECT_EQ(n.raw().kind, VALUE_INT32);
    EXPECT_EQ(n.raw().v32, 36);
    Val i = I64(9);
    i.raw() -= i.raw();
    EXPECT_EQ(i.raw().v64, 0);
}

TEST_F(ValueOperators, ErrorsInQuietModeOnlySetTheFlag) {
    g_Error.quietMode = true;
    // Cleared first so that the check below can be met only by the AddInt call.
    g_Error.flag = false;
    Val s("ab");
    s.raw().AddInt(1);
    EXPECT_TRUE(g_Error.flag);
    EXPECT_EQ(s.text(), "ab");
    EXPECT_EQ(ExitCount(), 0);
    // The flag and the occurred mark are separate: quiet mode sets the first, leaves the second
    // alone and counts no exit.
    EXPECT_FALSE(g_Error.occurred);
    Val i = I32(4);
    // Division by zero takes the same quiet path, and the left value stays 4.
    i.raw() /= I32(0).raw();
    EXPECT_EQ(i.raw().v32, 4);
}

TEST_F(ValueOperators, TolerantEquality) {
    struct Case {
        Val v;
        double n;
        bool equal;
    };
    // A difference of 1e-11 is within the tolerance and 0.001 is not. Strings never match a number
    // here, not even "3", and NaN and undefined do not equal 0.
    Case cases[] = {
        {Val(3.00000000001), 3, true}, {Val(3.001), 3, false},     {I32(3), 3, true},
        {I64(3), 3, true},             {Bool(true), 1, true},      {Val("3"), 3, false},
        {Val(std::nan("")), 0, false}, {Undef(), 0, false},
    };
    for (Case& c : cases) {
        EXPECT_EQ(RValue_EqualsReal(&c.v.raw(), c.n), c.equal) << RValue_KindName(&c.v.raw());
        // The cast loses nothing because the table's numbers are whole, so both functions must
        // give the same answer.
        EXPECT_EQ(RValue_EqualsInt(&c.v.raw(), static_cast<int32_t>(c.n)), c.equal);
    }
    // The tolerance is a global, so it is saved and put back for later tests. The check in between
    // does not stop the test on failure, so the restoring line is reached.
    double saved = g_MathEpsilon;
    g_MathEpsilon = 0;
    Val near(3.00000000001);
    // With no tolerance left, the 1e-11 difference that passed in the table now counts.
    EXPECT_FALSE(RValue_EqualsInt(&near.raw(), 3));
    g_MathEpsilon = saved;
}

TEST_F(ValueOperators, ArrayIndexForCompiledCode) {
    Val a;
    RefArray_AssignValue(&a, &Val(7.0).raw(), 0);
    // One flat index carries both dimensions, row * ARRAY_ROW_STRIDE + column. Writing to row 1
    // creates that row, while row 0 keeps its single element.
    RefArray_AssignValue(&a, &Val(8.0).raw(), ARRAY_ROW_STRIDE + 2);  // row 1 has 3 elements
    RValue* e = RValue_ArrayIndex(&a, 32001);
    ASSERT_NE(e, nullptr);
    // 32001 splits into row 1, element 1. Comparing addresses shows that the result points into
    // the array itself, so a write through it reaches the element.
    EXPECT_EQ(e, &a.raw().pRefArray->m_rows[1].m_elements[1]);
    // Division in C++ drops toward zero, so -1 splits into row 0 and column -1, the pair named in
    // the message.
    EXPECT_EQ(RValue_ArrayIndex(&a, -1), nullptr);
    EXPECT_NE(TakeError().find("second index out of bounds request 0,-1 maximum size is 2"), std::string::npos);
    // Asks for row 3 where rows 0 and 1 exist. Reading out of bounds returns null and does not
    // grow the array, unlike assigning.
    EXPECT_EQ(RValue_ArrayIndex(&a, 3 * ARRAY_ROW_STRIDE), nullptr);
    EXPECT_NE(TakeError().find("first index out of bounds request 3 maximum size is 2"), std::string::npos);
    Val n(1.0);
    // A value that is not an array is handed back itself along with the error, so this failure
    // cannot be detected by testing for null.
    EXPECT_EQ(RValue_ArrayIndex(&n, 0), &n.raw());
    EXPECT_NE(TakeError().find("trying to index variable that is not an array"), std::string::npos);
}

}  // namespace

}  // namespace value_operators_test
