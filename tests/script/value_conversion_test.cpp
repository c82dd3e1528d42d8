// Argument accessors, value conversions, printing and the number parser.
#include <cmath>
#include <limits>
#include <string>

#include "base/memory_manager.h"
#include "script/vm/arguments.h"
#include "script/value/ref_array.h"
#include "script/script_test_support.h"

namespace {

// Checks how script values turn into numbers, booleans, pointers and text. The argument accessors,
// which read from an argument array by index, are tested apart from the RValue conversions, which
// take one value, because the two differ on some inputs. Cases sit in tables, and TakeError is
// called after a conversion both to check the report and to empty it, so an error is not blamed on
// a later step. Printing and kind names come last.
Val I32(int32_t n) { return Val(RValue_MakeInt32(n)); }
Val I64(int64_t n) { return Val(RValue_MakeInt64(n)); }
Val Bool(bool b) { return Val(RValue_MakeBool(b)); }

class Conversions : public ScriptErrorTest {};

TEST_F(Conversions, ArgumentAccessors) {
    struct Case {
        const char* name;
        Val arg;
        int32_t i32;
        double real;
        int bool_;        // -1: reports
        const char* str;  // null: reports
    };
    // Integers keep the low 32 bits: 3e9 - 4294967296 = -1294967296, and 2^32 + 9 gives 9.
    // Fractions drop toward zero, so -1.7 gives -1. A real is true above 0.5, which makes 0.5
    // itself false and 0.50001 true, and NaN also counts as true. A numeric string is read past
    // its spaces and as hex, but refused as a bool.
    Case cases[] = {
        {"real -1.7", Val(-1.7), -1, -1.7, 0, "-1.70"},
        {"real 4294967296.5", Val(4294967296.5), 0, 4294967296.5, 1, "4294967296.50"},
        {"real 3e9", Val(3e9), -1294967296, 3e9, 1, "3000000000"},
        {"real 0.5", Val(0.5), 0, 0.5, 0, "0.50"},
        {"real 0.50001", Val(0.50001), 0, 0.50001, 1, "0.50"},
        {"real NaN", Val(std::nan("")), 0, std::nan(""), 1, nullptr},
        {"string 12", Val("12"), 12, 12, -1, "12"},
        {"string hex", Val(" 0x1F "), 31, 31, -1, " 0x1F "},
        {"int32 0", I32(0), 0, 0, 0, "0"},
        {"int64 big", I64((int64_t{1} << 32) + 9), 9, 4294967305.0, 1, "4294967305"},
        {"bool true", Bool(true), 1, 1, 1, "1"},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One value serves as an argument array of length one. Index 0 appears in messages as
        // argument 1.
        const RValue* args = &c.arg.raw();
        EXPECT_EQ(ZoGetInt32(args, 0), c.i32);
        double r = ZoGetReal(args, 0);
        // NaN compares unequal to itself, so an equality check would fail even on the right
        // result.
        if (std::isnan(c.real)) EXPECT_TRUE(std::isnan(r));
        else EXPECT_EQ(r, c.real);
        // Proves that the numeric reads were silent, and leaves nothing behind for the bool check
        // to pick up.
        EXPECT_EQ(TakeError(), "");
        bool b = ZoGetBool(args, 0);
        std::string err = TakeError();
        if (c.bool_ < 0) EXPECT_NE(err.find("argument 1 incorrect type (string) expecting a Number (ZoGB)"), std::string::npos);
        else EXPECT_EQ(b, c.bool_ == 1);
        if (c.str) {
            // Text made for a number belongs to this scope, so the comparison has to happen inside
            // the block.
            ArgumentTextScope scope;
            EXPECT_STREQ(ZoGetString(args, 0), c.str);
        }
    }
    // The mark being back at 0 shows that the scopes in the loop gave back what they took.
    EXPECT_EQ(ArgumentText_Mark(), 0);
}

TEST_F(Conversions, AccessorErrorsAndDefaults) {
    Val s("1.5"), b = Bool(true), p(RValue_MakePtr(reinterpret_cast<void*>(0x1234))), u;
    // The float accessor refuses the text "1.5" and yields 0, while the real accessor parses the
    // same value two lines on.
    EXPECT_EQ(ZoGetFloat(&s.raw(), 0), 0.0f);
    EXPECT_NE(TakeError().find("argument 1 incorrect type (string) expecting a Number (ZoGF)"), std::string::npos);
    EXPECT_EQ(ZoGetReal(&s.raw(), 0), 1.5);
    // A refused bool gives -1 here, not the 0 or null that the other failing accessors in this
    // test return.
    EXPECT_EQ(ZoGetPtrOrInt(&b.raw(), 0), -1);
    EXPECT_NE(TakeError().find("incorrect type (bool) expecting a Number or Pointer"), std::string::npos);
    EXPECT_EQ(ZoGetPtrOrInt(&p.raw(), 0), 0x1234);
    EXPECT_EQ(ZoGetPtr(&p.raw(), 0), reinterpret_cast<void*>(0x1234));
    EXPECT_EQ(ZoGetPtr(&s.raw(), 0), nullptr);
    EXPECT_NE(TakeError().find("expecting a Pointer"), std::string::npos);
    EXPECT_EQ(ZoGetString(&u.raw(), 0), nullptr);
    EXPECT_NE(TakeError().find("incorrect type (undefined) expecting a String (ZoGS)"), std::string::npos);
    EXPECT_EQ(ZoGetInt64(&u.raw(), 0), 0);
    EXPECT_NE(TakeError().find("incorrect type (undefined) expecting a Number"), std::string::npos);
    EXPECT_EQ(ZoGetUint32(&I32(-1).raw(), 0), 0xFFFFFFFFu);
}

TEST_F(Conversions, ValueConversions) {
    Val arr;
    RefArray_AssignValue(&arr, &Val(2.6).raw(), 0);
    Val emptyArr;
    RefArray_NewRow(&emptyArr, 0);
    Val noText(RValue_MakeUndefined());
    // Produces a value of string kind that has no text record, a different state from an empty
    // string.
    RValue_SetString(&noText, nullptr);
    struct Case {
        const char* name;
        Val v;
        double real;
        int32_t i32;
        int64_t i64;
        bool boolean;
        const char* error;  // reported by every conversion
    };
    // Unlike the argument accessor, RValue_ToInt32 turns 3e9 into INT32_MIN instead of keeping the
    // low bits. Truth means greater than 0.5, not nonzero, so -2.5 and -5 are false. An array
    // converts through its first element, here 2.6, and an empty one gives 0 without an error.
    Case cases[] = {
        {"undefined", Val(), 0, 0, 0, false, nullptr},
        {"real 3e9", Val(3e9), 3e9, INT32_MIN, 3000000000, true, nullptr},
        {"real -2.5", Val(-2.5), -2.5, -2, -2, false, nullptr},
        {"string", Val("42.9"), 42.9, 42, 42, true, nullptr},
        {"string without text", noText, 0, 0, 0, false, nullptr},
        {"array", arr, 2.6, 2, 2, true, nullptr},
        {"empty array", emptyArr, 0, 0, 0, false, nullptr},
        {"int64", I64(-5), -5, -5, -5, false, nullptr},
        {"null", Val(RValue{{0}, 0, VALUE_NULL}), 0, 0, 0, false, "argument incorrect type 12"},
        {"unset", Val(RValue{{0}, 0, VALUE_UNSET}), 0, 0, 0, false, "argument is unset"},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RValue* v = &c.v.raw();
        EXPECT_EQ(RValue_ToReal(v), c.real);
        EXPECT_EQ(RValue_ToInt32(v), c.i32);
        EXPECT_EQ(RValue_ToInt64(v), c.i64);
        EXPECT_EQ(RValue_ToBool(v), c.boolean);
        // Gathers the reports of all four conversions, so the search proves that at least one of
        // them carried the text.
        std::string err = TakeError();
        if (c.error) EXPECT_NE(err.find(c.error), std::string::npos) << err;
        else EXPECT_EQ(err, "");
    }
    EXPECT_EQ(RValue_ToReal(&Val(RValue_MakePtr(nullptr)).raw()), 0.0);
    EXPECT_NE(TakeError().find("REAL argument incorrect type 3"), std::string::npos);
    // Text is read as hexadecimal for a pointer, so "ff" gives 15 * 16 + 15 = 255.
    EXPECT_EQ(RValue_ToPtr(&Val("ff").raw()), 255);
    // Two separately made strings must hash alike, so the hash has to depend on the text and not
    // on its address.
    EXPECT_EQ(RValue_ToHash(&Val("abc").raw()), RValue_ToHash(&Val("abc").raw()));
    EXPECT_EQ(RValue_ToHash(&Val(-1.0).raw()), 0xFFFFFFFFu);
    // Reading the first element does not grow or copy the array.
    EXPECT_EQ(RefArray_RowCount(&emptyArr.raw()), 0);
}

TEST_F(Conversions, PrintingAndKindNames) {
    Val self;
    RefArray_AssignValue(&self, &Val(1.0).raw(), 0);
    RefArray_AssignValue(&self, &self.raw(), 1);  // holds itself as its second element
    Val row;
    for (int i = 0; i < 3; ++i) RefArray_AssignValue(&row, &Val(i + 1.0).raw(), i);
    Val empty;
    RefArray_NewRow(&empty, 0);
    struct Case {
        Val v;
        const char* text;
        const char* kind;
    };
    // Whole reals print without decimals and others with two, but 1e20 lies beyond the int64 range
    // and gets decimals although it is whole. The sign survives rounding, as in "-0.00". The array
    // that holds itself prints its inner copy as an empty pair of braces, which is what ends the
    // recursion.
    Case cases[] = {
        {Val(3.0), "3", "number"},
        {Val(2.5), "2.50", "number"},
        {Val(-0.004), "-0.00", "number"},
        {Val(1e20), "100000000000000000000.00", "number"},
        {Val(-1e15), "-1000000000000000", "number"},
        {Val(std::numeric_limits<double>::infinity()), "inf", "number"},
        {Bool(true), "1", "bool"},
        {Bool(false), "0", "bool"},
        {I64(-5), "-5", "int64"},
        {I32(-7), "-7", "int32"},
        {Val(), "undefined", "undefined"},
        {Val("text"), "text", "string"},
        {row, "{ { 1,2,3 },  }", "array"},
        {empty, "{  }", "array"},
        {self, "{ { 1,{  } },  }", "array"},
        {Val(RValue{{0}, 0, VALUE_OBJECT}), "null", "object"},
        {Val(RValue{{0}, 0, VALUE_VEC3}), "", "vec3"},
        {Val(RValue{{0}, 0, 99}), "", "unknown"},
    };
    for (Case& c : cases) {
        // The caller owns the printed text. The check after it does not stop the test on failure,
        // so MemFree is still reached.
        char* text = RValue_PrintToNewText(&c.v.raw());
        EXPECT_STREQ(text, c.text);
        MemFree(text);
        EXPECT_STREQ(RValue_KindName(&c.v.raw()), c.kind);
    }
    // The self-holding array is freed by breaking the cycle first.
    RefArray_AssignValue(&self, &Val(0.0).raw(), 1);
}

}  // namespace
