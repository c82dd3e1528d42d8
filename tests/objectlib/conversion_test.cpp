// Conversions and comparisons of the script object library.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "objectlib/js_primitives.h"

namespace {

// The string is set up by RValue_InitString on top of an undefined value. Tests keep the result in
// a named variable so that they can hand it to RValue_Release afterwards.
RValue Str(const char* s) {
    RValue v = RValue_MakeUndefined();
    RValue_InitString(&v, s);
    return v;
}

// Suits only inputs whose conversion must succeed: a wrong status or kind is recorded as a
// failure, yet the number is still returned and compared. The input expected to fail calls
// F_JS_ToNumber directly instead.
double ToNumber(const RValue& v) {
    RValue out = RValue_MakeUndefined();
    EXPECT_EQ(F_JS_ToNumber(&out, &v), JS_STATUS_OK);
    EXPECT_EQ(out.kind, VALUE_REAL);
    return out.val;
}

TEST(JsToNumber, TextForms) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* text;
        double number;  // NaN: no number
    };
    // A sign is accepted before decimal digits and Infinity but not before a hexadecimal number,
    // so "-0x10" is NaN. Empty and blank text count as 0. The no-break space literal is split
    // before the "4" because a hex escape swallows every hex digit that follows it.
    const Case cases[] = {
        {"12", 12},       {"  -3.5e2\t\n", -350}, {".5", 0.5},          {"5.", 5},
        {"+7", 7},        {"0x1F", 31},           {"0XfF", 255},        {" 0x10 ", 16},
        {"Infinity", inf}, {"-Infinity", -inf},   {" +Infinity ", inf}, {"", 0},
        {"   ", 0},       {"\xC2\xA0" "4", 4},    {"0x", NAN},          {"-0x10", NAN},
        {"1e", NAN},      {"12abc", NAN},         {"inf", NAN},         {"nan", NAN},
        {".", NAN},       {"1 2", NAN},
    };
    for (const Case& c : cases) {
        RValue out = RValue_MakeUndefined();
        RValue in = RValue_MakeUndefined();
        RValue_InitString(&in, c.text);
        EXPECT_EQ(F_JS_ToNumber(&out, &in), JS_STATUS_OK);
        EXPECT_EQ(out.kind, VALUE_REAL);
        // NaN never equals itself, so EXPECT_EQ would fail even on the right answer; these rows
        // need the isnan test.
        if (std::isnan(c.number)) EXPECT_TRUE(std::isnan(out.val)) << c.text;
        else EXPECT_EQ(out.val, c.number) << c.text;
        RValue_Release(&in);
    }
    RValue out = RValue_MakeUndefined();
    RValue u = RValue_MakeUndefined();
    F_JS_ToNumber(&out, &u);
    EXPECT_TRUE(std::isnan(out.val));
    // A raw pointer is the one input here that is refused through the status, whereas text that is
    // no number still reports JS_STATUS_OK and gives NaN.
    RValue p = RValue_MakePtr(nullptr);
    EXPECT_EQ(F_JS_ToNumber(&out, &p), JS_STATUS_FAILED);
}

TEST(JsToNumber, LibraryTextRules) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* text;
        double number;
    };
    // Hexadecimal text comes out as a signed 32-bit value: 0x1A stays 26, but 0x80000000 is 2^31
    // and turns into -2147483648. The Unicode rows show that blanks of several bytes are trimmed
    // at both ends.
    const Case cases[] = {
        {"  12  ", 12},           {"12px", NAN},   {"0x1A", 26},       {"0X1a", 26},         {"0xG", NAN},
        {"1e3", 1000},            {"+Infinity", inf}, {"Infinityx", NAN}, {"abc", NAN},      {"0x80000000", -2147483648.0},
        {"0x1Fz", NAN},           {"\xE2\x80\xA8" "7\xE3\x80\x80", 7},  // line separator, ideographic space
        {"\xEF\xBB\xBF" "9", 9},  // byte-order mark (a format character)
    };
    for (const Case& c : cases) {
        RValue in = Str(c.text);
        const double got = ToNumber(in);
        if (std::isnan(c.number)) EXPECT_TRUE(std::isnan(got)) << c.text;
        else EXPECT_EQ(got, c.number) << c.text;
        RValue_Release(&in);
    }
    EXPECT_TRUE(std::isnan(ToNumber(RValue_MakeUndefined())));
    // Null is made by changing the kind of an undefined value. It converts to 0, whereas undefined
    // itself converts to NaN.
    RValue null = RValue_MakeUndefined();
    null.kind = VALUE_NULL;
    EXPECT_EQ(ToNumber(null), 0.0);
    EXPECT_EQ(ToNumber(RValue_MakeBool(true)), 1.0);
}

TEST(JsToString, NumbersAndKinds) {
    struct Case {
        RValue v;
        const char* text;
    };
    // The array has no storage behind it, and the expected text is the fixed placeholder
    // "[[unknown]]" rather than a list of elements.
    RValue arr = RValue_MakeUndefined();
    arr.kind = VALUE_ARRAY;
    arr.ptr = nullptr;
    // The rows sit at the points where the notation changes: 0.000001 is still written out while
    // 1e-7 takes an exponent, and 1e21 is already in exponent form. Negative zero loses its sign.
    const Case cases[] = {
        {RValue_MakeInt32(5), "5"},      {RValue_MakeReal(-0.0), "0"},   {RValue_MakeReal(1e21), "1e+21"},
        {RValue_MakeReal(0.1), "0.1"},   {RValue_MakeReal(NAN), "NaN"},  {RValue_MakeReal(-INFINITY), "-Infinity"},
        {RValue_MakeReal(123.5), "123.5"}, {RValue_MakeReal(1e-7), "1e-7"}, {RValue_MakeReal(0.000001), "0.000001"},
        {RValue_MakeBool(false), "false"}, {RValue_MakeUndefined(), "undefined"}, {arr, "[[unknown]]"},
    };
    for (const Case& c : cases) {
        RValue out = RValue_MakeUndefined();
        EXPECT_EQ(F_JS_ToString(&out, &c.v), JS_STATUS_OK);
        EXPECT_STREQ(RValue_GetString(&out), c.text);
        RValue_Release(&out);
    }
}

TEST(JsToInteger, WrapsAtThirtyTwoBits) {
    // Fractions are cut towards zero, so -3.7 gives -3. Past the 32-bit range the low bits are not
    // kept: 3e9 and -3e9 both give 2^31. Infinity and NaN give 0.
    const double cases[][2] = {{-3.7, -3}, {3e9, 2147483648.0}, {-3e9, 2147483648.0}, {INFINITY, 0}, {NAN, 0}};
    for (const auto& c : cases) {
        RValue out = RValue_MakeUndefined();
        const RValue in = RValue_MakeReal(c[0]);
        EXPECT_EQ(F_JS_ToInteger(&out, &in), JS_STATUS_OK);
        EXPECT_EQ(out.val, c[1]) << c[0];
    }
    RValue out = RValue_MakeUndefined();
    // The unsigned conversion does wrap: -1 becomes 2^32 - 1.
    const RValue in = RValue_MakeReal(-1);
    F_JS_ToUint32(&out, &in);
    EXPECT_EQ(out.val, 4294967295.0);
}

// The static value owns the text behind the returned pointer, and the next call releases it.
// Compare each answer before asking for another, and never hold two at once.
const char* TypeOf(RValue v) {
    static RValue result = RValue_MakeUndefined();
    RValue_Release(&result);
    F_JS_Typeof(&result, nullptr, nullptr, 1, &v);
    return RValue_GetString(&result);
}

TEST(JsTypeof, EveryKind) {
    RValue null = RValue_MakeUndefined();
    null.kind = VALUE_NULL;
    RValue fn = RValue_MakeUndefined();
    JS_StandardFunction(&fn);
    RValue obj = RValue_MakeUndefined();
    JS_StandardObject(&obj);
    RValue vec = RValue_MakeUndefined();
    // Only the kind is set. A vector has no script type name, so the placeholder is expected.
    vec.kind = VALUE_VEC3;
    RValue s = Str("x");
    EXPECT_STREQ(TypeOf(null), "object");
    EXPECT_STREQ(TypeOf(fn), "function");
    EXPECT_STREQ(TypeOf(obj), "object");
    EXPECT_STREQ(TypeOf(RValue_MakeInt64(1)), "number");
    EXPECT_STREQ(TypeOf(JS_Absent()), "undefined");
    EXPECT_STREQ(TypeOf(RValue_MakeBool(true)), "boolean");
    EXPECT_STREQ(TypeOf(s), "string");
    EXPECT_STREQ(TypeOf(vec), "[[unknown]]");
    RValue_Release(&s);
}

TEST(JsCompare, EqualitiesAndLessThan) {
    // "ab" is a prefix of "abc", which the ordering checks below rely on. The table uses these
    // strings too, so they are released only at the very end, once each.
    RValue five = Str("5"), abc = Str("abc"), ab = Str("ab"), one = Str("1");
    RValue null = RValue_MakeUndefined();
    null.kind = VALUE_NULL;
    RValue obj = RValue_MakeUndefined();
    JS_StandardObject(&obj);
    struct Eq {
        RValue a, b;
        double loose;
        bool strict;
    };
    // A boolean and a number of equal value count as equal even strictly, while a string and a
    // number match only loosely. Null loosely equals undefined but not 0, and NaN does not equal
    // itself.
    const Eq eq[] = {
        {RValue_MakeInt32(5), RValue_MakeReal(5), 1, true},
        {five, RValue_MakeReal(5), 1, false},
        {RValue_MakeBool(true), RValue_MakeReal(1), 1, true},
        {null, RValue_MakeReal(0), 0, false},
        {obj, obj, 1, true},
        {one, RValue_MakeReal(1), 1, false},
        {RValue_MakeReal(NAN), RValue_MakeReal(NAN), 0, false},
        {null, RValue_MakeUndefined(), 1, false},
    };
    for (const Eq& c : eq) {
        // Starting at -1, which is neither answer, exposes a call that succeeds without writing
        // its result.
        double r = -1;
        EXPECT_EQ(JS_AbstractEquals(&r, &c.a, &c.b), JS_STATUS_OK);
        EXPECT_EQ(r, c.loose);
        EXPECT_EQ(JS_StrictEquals(&c.a, &c.b), c.strict);
    }
    RValue r = RValue_MakeUndefined();
    // With a shared prefix the shorter string comes first, so "abc" < "ab" is false and the
    // reverse is true.
    JS_LessThan(&r, &abc, &ab, true);
    EXPECT_EQ(r.val, 0);
    JS_LessThan(&r, &ab, &abc, true);
    EXPECT_EQ(r.val, 1);
    const RValue nan = RValue_MakeReal(NAN), n1 = RValue_MakeReal(1);
    // A comparison with NaN has no order, and the result is undefined instead of 0. Look at the
    // kind before reading val.
    JS_LessThan(&r, &nan, &n1, true);
    EXPECT_EQ(r.kind, VALUE_UNDEFINED);
    for (RValue* v : {&five, &abc, &ab, &one}) RValue_Release(v);
}

}  // namespace
