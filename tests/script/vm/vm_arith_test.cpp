// Arithmetic, logic and conversion operations of the interpreter: typed
// forms over raw stack entries, their faults, and the script-object forms.
#include <cmath>
#include <limits>

#include "script/vm/vm_test_support.h"

using namespace vm_test;

namespace {

// One stack operand of a test program.
struct In {
    // Selects which of the other fields count: d for doubles, f for floats, l for int32, int64,
    // bool and string indexes. Variable entries use varKind to choose between d, l and varText.
    uint32_t type;
    double d = 0;
    int64_t l = 0;
    float f = 0;
    const char* varText = nullptr;  // variable of kind string
    uint32_t varKind = VALUE_REAL;  // variable entries: kind of the value pushed
};
// These builders fill the struct by position, so a change in the order of the fields of In must be
// repeated in each of them.
In D(double d) { return {VM_T_DOUBLE, d}; }
In I(int32_t i) { return {VM_T_INT32, 0, i}; }
In L64(int64_t l) { return {VM_T_INT64, 0, l}; }
// Takes an int32 rather than a bool so that entries such as 2 and 3, which are neither 0 nor 1,
// can be pushed.
In Bo(int32_t b) { return {VM_T_BOOL, 0, b}; }
In F(float f) { return {VM_T_FLOAT, 0, 0, f}; }
In S(int32_t index) { return {VM_T_STRING, 0, index}; }
// Index -1 is only a signal to Emit, which pushes a null string entry instead of using it as an
// index.
In NullS() { return {VM_T_STRING, 0, -1}; }
In VReal(double d) { return {VM_T_VARIABLE, d, 0, 0, nullptr, VALUE_REAL}; }
In VInt(int32_t i) { return {VM_T_VARIABLE, 0, i, 0, nullptr, VALUE_INT32}; }
In VBool(double d) { return {VM_T_VARIABLE, d, 0, 0, nullptr, VALUE_BOOL}; }
In VUndef() { return {VM_T_VARIABLE, 0, 0, 0, nullptr, VALUE_UNDEFINED}; }
In VText(const char* s) { return {VM_T_VARIABLE, 0, 0, 0, s, VALUE_STRING}; }

// Global slot 0 holds the variable operands the program reads back.
constexpr int32_t kGlobalA = 100000, kGlobalB = 100001;

// Adds the push for one operand; globalId matters only for a variable, whose value Store must have
// set before the program runs. A type without a case here pushes nothing, although RunBinary still
// writes that type into the operation word.
void Emit(Asm& a, const In& in, int32_t globalId) {
    switch (in.type) {
        case VM_T_DOUBLE: a.PushD(in.d); break;
        case VM_T_INT32: a.PushInt(static_cast<int32_t>(in.l)); break;
        case VM_T_INT64: a.PushL(in.l); break;
        case VM_T_BOOL: a.PushB(static_cast<int32_t>(in.l)); break;
        case VM_T_FLOAT: a.PushF(in.f); break;
        case VM_T_STRING:
            if (in.l < 0) {
                // A null string entry: the type 7 table is empty.
                a.Raw(Word(VM_OP_PUSH, 7), 0);
            } else {
                a.PushS(static_cast<int32_t>(in.l));
            }
            break;
        case VM_T_VARIABLE: a.PushGlobal(globalId); break;
        default: break;
    }
}

// Puts the value of a variable operand into its global. Other operands return at once and leave
// the previous case's value there, which does no harm because Emit then pushes no global.
void Store(const In& in, int32_t globalId) {
    if (in.type != VM_T_VARIABLE) return;
    RValue v = RValue_MakeReal(in.d);
    if (in.varKind == VALUE_INT32) v = RValue_MakeInt32(static_cast<int32_t>(in.l));
    // MakeBool is given a plain truth value, then val is overwritten with the exact number, so a
    // bool variable can carry something other than 0 or 1. The comma keeps both steps under the
    // one condition.
    if (in.varKind == VALUE_BOOL) v = RValue_MakeBool(in.d != 0.0), v.val = in.d;
    if (in.varKind == VALUE_UNDEFINED) v = RValue_MakeUndefined();
    if (in.varKind == VALUE_STRING) RValue_InitString(&v, in.varText);
    // The index argument is the same bit as kNoIndex in the assembler: the whole variable is set,
    // not an array element.
    Variable_SetGlobal(globalId, 0x80000000u, &v);
    // Needed for the string kind, where RValue_InitString gave v a string of its own.
    RValue_Release(&v);
}

// One binary operation and its outcome. If error is set, only the error is checked; otherwise text
// is compared when it is set, and number when it is not.
struct Case {
    const char* what;
    uint32_t op;
    In left, right;
    // Goes into the word from bit 8 upwards. The typed forms here use 0, the script-object forms 1
    // or 2.
    uint32_t mode;
    // Must match the type of the entry the operation leaves, because the closing Ret names it:
    // int32 + double needs VM_T_DOUBLE, and a pair with a variable in it needs VM_T_VARIABLE.
    uint32_t retType;  // type of the result entry
    double number;     // expected number (kind real, int32, int64 or bool)
    const char* text;  // expected text, or null
    const char* error; // expected error text, or null
    // Extra bits for the low half of the word, combined with mode by OR. It is last and defaults
    // to 0 so that only the masked shift has to give it.
    uint32_t low16 = 0;
};

// Reads the member that belongs to the kind, since an int32 or int64 result is not held as a
// double in val. Reals and bools both use val.
double Number(const Val& v) {
    switch (v.raw().Kind()) {
        case VALUE_INT32: return v.raw().v32;
        case VALUE_INT64: return static_cast<double>(v.raw().v64);
        default: return v.raw().val;
    }
}

}  // namespace

class VMArithTest : public VMTest {
protected:
    Val RunBinary(const Case& c) {
        // Left and right have separate globals, so two variable operands in one case do not
        // overwrite each other.
        Store(c.left, kGlobalA);
        Store(c.right, kGlobalB);
        Asm a;
        Emit(a, c.left, kGlobalA);
        Emit(a, c.right, kGlobalB);
        // The right type comes first because the right operand was pushed last and lies on top.
        // For int32 + double the word has VM_T_DOUBLE as its first type and VM_T_INT32 as its
        // second.
        a.Raw(Word(c.op, c.right.type, c.left.type, (c.mode << 8) | c.low16));
        // A pair that fails may leave no entry: such code ends without a value.
        if (c.error != nullptr) a.Exit();
        else a.Ret(c.retType);
        return Run(a);
    }
};

// Shift counts wrap at the operand width: an int32 shifted by 33 moves by 33 - 32 = 1, so 1
// becomes 2, while an int64 takes the full 40. The double -8 shifted right by 1 gives -4 as a
// signed integer, then is read as unsigned: 2^64 - 4. With low bits 0x8000 the int32 result -4,
// 0xFFFFFFFC, loses its sign bit and becomes 0x7FFFFFFC, or 2147483644.
TEST_F(VMArithTest, TypedBinaryOperationsFollowTheirPromotionRules) {
    const double inf = std::numeric_limits<double>::infinity();
    // Rem cuts both operands to integers and returns the quotient: 7.9 and 2.5 become 7 / 2 = 3,
    // while 0.5 becomes 0 and faults. Mod faults for a divisor below 1e-10 but accepts 1e-10
    // itself. Bool entries are not treated alike: 4 or 2 gives 4, so the 2 leaves no trace,
    // whereas 6 and 3 gives 2, the plain bit result. The most negative integer divided by -1 comes
    // back unchanged, as the true quotient does not fit.
    const Case cases[] = {
        {"int32 add wraps", VM_OP_ADD, I(2147483647), I(1), 0, VM_T_INT32, -2147483648.0, nullptr, nullptr},
        {"int32 + double", VM_OP_ADD, I(2), D(0.5), 0, VM_T_DOUBLE, 2.5, nullptr, nullptr},
        {"int32 + int64", VM_OP_ADD, I(-1), L64(1ll << 40), 0, VM_T_INT64, static_cast<double>((1ll << 40) - 1), nullptr, nullptr},
        {"strings join", VM_OP_ADD, S(kAb), S(kCd), 0, VM_T_STRING, 0, "abcd", nullptr},
        {"null string joins as empty", VM_OP_ADD, NullS(), S(kCd), 0, VM_T_STRING, 0, "cd", nullptr},
        {"string + string variable", VM_OP_ADD, S(kAb), VText("xy"), 0, VM_T_VARIABLE, 0, "abxy", nullptr},
        {"string + number", VM_OP_ADD, S(kAb), D(1), 0, VM_T_DOUBLE, 0, nullptr, "DoAdd :: Execution Error"},
        {"float operand", VM_OP_ADD, F(1), D(1), 0, VM_T_DOUBLE, 0, nullptr, "DoAdd :: Execution Error"},
        {"variable ints", VM_OP_SUB, VInt(10), VInt(3), 0, VM_T_VARIABLE, 7, nullptr, nullptr},
        {"sub of strings", VM_OP_SUB, S(kAb), S(kCd), 0, VM_T_DOUBLE, 0, nullptr, "Cannot operate on string type"},
        {"undefined variable", VM_OP_SUB, VReal(1), VUndef(), 0, VM_T_VARIABLE, 0, nullptr, "DoSub :1: undefined value"},
        {"float pair", VM_OP_SUB, F(1), F(1), 0, VM_T_DOUBLE, 0, nullptr, "DoSub:: Execution Error"},
        {"repeat", VM_OP_MUL, I(3), S(kAb), 0, VM_T_STRING, 0, "ababab", nullptr},
        {"repeat by double", VM_OP_MUL, D(2.9), S(kAb), 0, VM_T_STRING, 0, "abab", nullptr},
        {"repeat 0", VM_OP_MUL, I(0), S(kAb), 0, VM_T_STRING, 0, "", nullptr},
        {"repeat -2", VM_OP_MUL, I(-2), S(kAb), 0, VM_T_STRING, 0, "", nullptr},
        {"string times number", VM_OP_MUL, S(kAb), I(3), 0, VM_T_DOUBLE, 0, nullptr, "DoMul :: Execution Error"},
        {"int32 divide", VM_OP_DIV, I(7), I(2), 0, VM_T_INT32, 3, nullptr, nullptr},
        {"double by zero", VM_OP_DIV, D(7), D(0), 0, VM_T_DOUBLE, inf, nullptr, nullptr},
        {"int32 by zero", VM_OP_DIV, I(7), I(0), 0, VM_T_INT32, 0, nullptr, "DoDiv :: Divide by zero"},
        {"most negative by -1", VM_OP_DIV, I(INT32_MIN), I(-1), 0, VM_T_INT32, -2147483648.0, nullptr, nullptr},
        {"rem is integer division", VM_OP_REM, D(7.9), D(2.5), 0, VM_T_DOUBLE, 3, nullptr, nullptr},
        {"rem by a fraction", VM_OP_REM, D(7.9), D(0.5), 0, VM_T_DOUBLE, 0, nullptr, "DoRem :: Divide by zero"},
        {"rem int64 most negative", VM_OP_REM, L64(INT64_MIN), L64(-1), 0, VM_T_INT64, static_cast<double>(INT64_MIN), nullptr, nullptr},
        {"mod tiny divisor", VM_OP_MOD, D(5), D(1e-11), 0, VM_T_DOUBLE, 0, nullptr, "DoMod :: Divide by zero"},
        {"mod at epsilon", VM_OP_MOD, D(5), D(1e-10), 0, VM_T_DOUBLE, std::fmod(5.0, 1e-10), nullptr, nullptr},
        {"mod sign of left", VM_OP_MOD, I(-7), I(3), 0, VM_T_INT32, -1, nullptr, nullptr},
        {"mod most negative by -1", VM_OP_MOD, I(INT32_MIN), I(-1), 0, VM_T_INT32, 0, nullptr, nullptr},
        {"or with bool 2", VM_OP_OR, D(4), Bo(2), 0, VM_T_DOUBLE, 4, nullptr, nullptr},
        {"and with bool 3", VM_OP_AND, D(6), Bo(3), 0, VM_T_DOUBLE, 2, nullptr, nullptr},
        {"xor of bools", VM_OP_XOR, Bo(1), Bo(0), 0, VM_T_BOOL, 1, nullptr, nullptr},
        {"xor double bool", VM_OP_XOR, D(1), Bo(0), 0, VM_T_DOUBLE, 0, nullptr, "DoXor :: Execution Error"},
        {"and int64", VM_OP_AND, L64(0xFF00), I(0x0FF0), 0, VM_T_INT64, 0x0F00, nullptr, nullptr},
        {"shl int32", VM_OP_SHL, I(1), I(33), 0, VM_T_INT32, 2, nullptr, nullptr},
        {"shl int64 count", VM_OP_SHL, L64(1), I(40), 0, VM_T_INT64, static_cast<double>(1ll << 40), nullptr, nullptr},
        {"shr double unsigned view", VM_OP_SHR, D(-8), I(1), 0, VM_T_DOUBLE, 18446744073709551612.0, nullptr, nullptr},
        {"shr int32", VM_OP_SHR, I(-8), I(1), 0, VM_T_INT32, -4, nullptr, nullptr},
        {"shr int32 masked", VM_OP_SHR, I(-8), I(1), 0, VM_T_INT32, 2147483644.0, nullptr, nullptr, 0x8000},
        {"shr of a string", VM_OP_SHR, S(kAb), I(1), 0, VM_T_INT32, 0, nullptr, "DoShr :2: Execution Engine - Cannot operate on string type"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Val v = RunBinary(c);
        // A failing row ends here because its program closed with Exit and v holds no result to
        // compare.
        if (c.error != nullptr) {
            EXPECT_TRUE(ErrorHas(c.error));
            continue;
        }
        // Checked before the value, since an operation could report a fault and still leave a
        // plausible number.
        EXPECT_EQ(TakeError(), "");
        if (c.text != nullptr) {
            EXPECT_EQ(v.kind(), VALUE_STRING);
            EXPECT_EQ(v.text(), c.text);
        } else {
            // Accepts a difference of a few units in the last place and treats equal infinities as
            // equal, which the division of 7.0 by zero relies on.
            EXPECT_DOUBLE_EQ(Number(v), c.number);
        }
    }
}

TEST_F(VMArithTest, StringRepetitionIsSizedInSixtyFourBitsAndCapped) {
    // 2 bytes x 2^30 = 2 GiB: past the cap, refused without an allocation.
    const Case huge{"huge", VM_OP_MUL, I(1 << 30), S(kAb), 0, VM_T_STRING, 0, "", nullptr};
    // The case has no error text, so RunBinary ends the program with Ret: the refused repetition
    // must still leave a string entry, and that string is empty.
    Val v = RunBinary(huge);
    EXPECT_TRUE(ErrorHas("too long"));
    EXPECT_EQ(v.text(), "");
    // A count whose 32-bit product would wrap to a small size is refused too.
    const Case wrapping{"wrap", VM_OP_MUL, I(0x7FFFFFFF), S(kAb), 0, VM_T_STRING, 0, "", nullptr};
    // 2 x 0x7FFFFFFF is 0xFFFFFFFE, which a signed 32-bit size would read as -2 and let through a
    // check against an upper limit.
    RunBinary(wrapping);
    EXPECT_TRUE(ErrorHas("too long"));
}

TEST_F(VMArithTest, UnaryOperationsAndConversions) {
    struct Unary {
        const char* what;
        // The complete instruction. For a conversion the first type is the source and the second
        // the target.
        uint32_t word;
        In in;
        uint32_t retType;
        double number;
        const char* text;
        // The default means the kind is not compared. Rows that return a variable entry set it,
        // because the number alone cannot tell a real 3 from an int32 3.
        uint32_t kind = 0xFFFFFFFF;  // expected kind when checked
    };
    // A double becomes true above 0.5: 0.5 gives 0 and 0.51 gives 1. NaN gives 1 as well, so the
    // rule cannot be a plain "greater than 0.5", which is false for NaN.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // An int32 must be above zero to become true, so -1 gives 0. Text is matched by case: "true"
    // gives 1, "True" gives 0. Int64 to int32 keeps the low 32 bits, so 0x100000005 becomes 5.
    // Converting an int32 to a variable makes it a real, while an int64 keeps its kind. Not on a
    // bool variable flips the integer bits, 1 to -2, and the kind stays bool.
    const Unary cases[] = {
        {"neg double zero", Word(VM_OP_NEG, VM_T_DOUBLE), D(0), VM_T_DOUBLE, -0.0, nullptr},
        {"not bool variable", Word(VM_OP_NOT, VM_T_VARIABLE), VBool(1), VM_T_VARIABLE, -2, nullptr, VALUE_BOOL},
        {"not int32", Word(VM_OP_NOT, VM_T_INT32), I(0), VM_T_INT32, -1, nullptr},
        {"double 0.5 to bool", Word(VM_OP_CONV, VM_T_DOUBLE, VM_T_BOOL), D(0.5), VM_T_BOOL, 0, nullptr},
        {"double 0.51 to bool", Word(VM_OP_CONV, VM_T_DOUBLE, VM_T_BOOL), D(0.51), VM_T_BOOL, 1, nullptr},
        {"NaN to bool", Word(VM_OP_CONV, VM_T_DOUBLE, VM_T_BOOL), D(nan), VM_T_BOOL, 1, nullptr},
        {"int32 -1 to bool", Word(VM_OP_CONV, VM_T_INT32, VM_T_BOOL), I(-1), VM_T_BOOL, 0, nullptr},
        {"True to bool", Word(VM_OP_CONV, VM_T_STRING, VM_T_BOOL), S(kTrueCapital), VM_T_BOOL, 0, nullptr},
        {"true to bool", Word(VM_OP_CONV, VM_T_STRING, VM_T_BOOL), S(kTrueText), VM_T_BOOL, 1, nullptr},
        {"12abc to int32", Word(VM_OP_CONV, VM_T_STRING, VM_T_INT32), S(k12abc), VM_T_INT32, 12, nullptr},
        {"int64 to int32", Word(VM_OP_CONV, VM_T_INT64, VM_T_INT32), L64(0x100000005ll), VM_T_INT32, 5, nullptr},
        {"float to double", Word(VM_OP_CONV, VM_T_FLOAT, VM_T_DOUBLE), F(1.5f), VM_T_DOUBLE, 1.5, nullptr},
        {"int32 to string", Word(VM_OP_CONV, VM_T_INT32, VM_T_STRING), I(-42), VM_T_STRING, 0, "-42"},
        {"double to string", Word(VM_OP_CONV, VM_T_DOUBLE, VM_T_STRING), D(0.25), VM_T_STRING, 0, "0.25"},
        {"int32 variable to variable", Word(VM_OP_CONV, VM_T_VARIABLE, VM_T_VARIABLE), VInt(3), VM_T_VARIABLE, 3, nullptr, VALUE_REAL},
        {"int32 to variable (special form)", Word(VM_OP_CONV, VM_T_INT32, VM_T_VARIABLE), I(9), VM_T_VARIABLE, 9, nullptr, VALUE_REAL},
        {"undefined to string", Word(VM_OP_CONV, VM_T_VARIABLE, VM_T_STRING), VUndef(), VM_T_STRING, 0, "false"},
        {"int64 to variable", Word(VM_OP_CONV, VM_T_INT64, VM_T_VARIABLE), L64(5), VM_T_VARIABLE, 5, nullptr, VALUE_INT64},
    };
    for (const Unary& c : cases) {
        SCOPED_TRACE(c.what);
        Store(c.in, kGlobalA);
        Asm a;
        Emit(a, c.in, kGlobalA);
        a.Raw(c.word);
        a.Ret(c.retType);
        Val v = Run(a);
        EXPECT_EQ(TakeError(), "");
        if (c.kind != 0xFFFFFFFF) {
            EXPECT_EQ(v.kind(), c.kind);
        }
        if (c.text != nullptr) {
            EXPECT_EQ(v.text(), c.text);
        } else if (c.number == 0.0 && std::signbit(c.number)) {
            // -0.0 equals 0.0 in any numeric comparison, so only the sign bit shows that zero was
            // really negated. Computing 0 - 0 would give a positive zero.
            EXPECT_TRUE(std::signbit(v.raw().val));
        } else {
            EXPECT_DOUBLE_EQ(Number(v), c.number);
        }
    }
}

TEST_F(VMArithTest, NegatingTheBoolOneGivesMinusOne) {
    // The bool entry holds -1 afterwards: it compares equal to the int32 -1.
    Asm a;
    // The bool is pushed first, so it is the left type and the int32 the right one. If negation
    // brought the bool back to 0 or 1, the comparison with -1 would give 0.
    a.PushB(1).Raw(Word(VM_OP_NEG, VM_T_BOOL)).PushInt(-1).Cmp(3, VM_T_INT32, VM_T_BOOL).Ret(VM_T_BOOL);
    EXPECT_EQ(Run(a).raw().val, 1.0);
    EXPECT_EQ(TakeError(), "");
}

TEST_F(VMArithTest, ScriptObjectForms) {
    const double inf = std::numeric_limits<double>::infinity();
    // Mode 1 follows script rules for +, so 1 + '2' joins to "12", while mode 2 adds as numbers,
    // so '3' + 1 is 4. Subtraction has no text meaning and turns '3' into 3. Shift counts wrap at
    // 32 here too, although both operands are doubles: 1 shifted by 33 gives 2.
    const Case cases[] = {
        {"1 + '2'", VM_OP_ADD, D(1), S(kTwoText), 1, VM_T_VARIABLE, 0, "12", nullptr},
        {"'3' - 1", VM_OP_SUB, S(kThreeText), D(1), 1, VM_T_VARIABLE, 2, nullptr, nullptr},
        {"numeric add", VM_OP_ADD, S(kThreeText), D(1), 2, VM_T_VARIABLE, 4, nullptr, nullptr},
        {"5 mod inf", VM_OP_MOD, D(5), D(inf), 1, VM_T_VARIABLE, 5, nullptr, nullptr},
        {"shl", VM_OP_SHL, D(1), D(33), 1, VM_T_VARIABLE, 2, nullptr, nullptr},
        {"unset operand", VM_OP_SUB, D(1), In{12}, 1, VM_T_VARIABLE, 0, nullptr, "could not find variable after '-'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Val v = RunBinary(c);
        if (c.error != nullptr) {
            EXPECT_TRUE(ErrorHas(c.error));
            continue;
        }
        EXPECT_EQ(TakeError(), "");
        if (c.text != nullptr) EXPECT_EQ(v.text(), c.text);
        else EXPECT_DOUBLE_EQ(Number(v), c.number);
    }
    // 5 % 0 is NaN; -0 % 3 keeps the sign.
    Val nanResult = RunBinary({"5 mod 0", VM_OP_MOD, D(5), D(0), 1, VM_T_VARIABLE, 0, nullptr, nullptr});
    // NaN equals nothing, itself included, so this case cannot be a row of the table. The typed
    // form of mod faults on a zero divisor instead.
    EXPECT_TRUE(std::isnan(nanResult.raw().val));
    Val negZero = RunBinary({"-0 mod 3", VM_OP_MOD, D(-0.0), D(3), 1, VM_T_VARIABLE, 0, nullptr, nullptr});
    // Both checks are needed: the sign bit alone would accept any negative number, and the
    // equality alone would accept +0.
    EXPECT_TRUE(std::signbit(negZero.raw().val));
    EXPECT_EQ(negZero.raw().val, 0.0);
}
