// The Number constructor and Number.prototype, with tables of the text forms.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

#include "js_fixture.h"
#include "objectlib/js_number.h"

namespace number_object_test {

namespace {

using js_test::JsFixture;

// Runs Number.prototype methods on wrapped doubles and compares the resulting text. Wrap makes the
// object, and Call invokes a method on it and folds the outcome into one string, so a table can
// hold results and errors in the same column. The fixture base supplies the library, the method
// lookup and the record of what was thrown.
class NumberObject : public JsFixture {
protected:
    // Returns the bare pointer that JS_NewNumberObject stored in the local value; nothing is
    // released here.
    ZoObjectBase* Wrap(double d) {
        RValue v = RValue_MakeUndefined();
        JS_NewNumberObject(&v, d);
        return v.pObj;
    }
    // this.name(args) on a Number object holding d: the text, or "throw: ..." .
    std::string Call(double d, const char* name, std::vector<RValue> args = {}) {
        RValue r = Method(Wrap(d), name, std::move(args));
        // The exception is looked at before the result, so a call that threw never has its result
        // turned into text. Thrown() is read twice, so the first read must not clear it.
        if (!Thrown().empty()) return "throw: " + Thrown();
        // The text is copied into a std::string before the release, because releasing r may free
        // the string it holds.
        std::string text = Text(r);
        RValue_Release(&r);
        return text;
    }
};

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Covers radix conversion, the special values and the radix range. For example 255 is 15 * 16 +
// 15, hence "ff", and -255.5 in radix 2 is a sign, eight ones and a single half digit.
TEST_F(NumberObject, RadixText) {
    struct Case {
        double value;
        RValue radix;
        const char* text;
    };
    // The radix 10.9 row gives the ordinary decimal text, so the fraction of a radix is dropped
    // before use. NaN and infinity keep their names in any valid radix, while as a radix they
    // raise the same RangeError as 1 and 37.
    const Case cases[] = {
        {255, RValue_MakeReal(16), "ff"},
        {-255.5, RValue_MakeReal(2), "-11111111.1"},
        {0.25, RValue_MakeReal(2), "0.01"},
        {0.5, RValue_MakeReal(10), "0.5"},
        {1e21, RValue_MakeReal(10.9), "1e+21"},
        {35, RValue_MakeReal(36), "z"},
        {0, RValue_MakeReal(2), "0"},
        {kNaN, RValue_MakeReal(2), "NaN"},
        {-kInf, RValue_MakeReal(16), "-Infinity"},
        {1, RValue_MakeReal(1), "throw: RangeError: Number.prototype.toString radix must be between 2 and 36 inclusive."},
        {1, RValue_MakeReal(37), "throw: RangeError: Number.prototype.toString radix must be between 2 and 36 inclusive."},
        {1, RValue_MakeReal(kNaN), "throw: RangeError: Number.prototype.toString radix must be between 2 and 36 inclusive."},
        {1, RValue_MakeReal(kInf), "throw: RangeError: Number.prototype.toString radix must be between 2 and 36 inclusive."},
    };
    for (const Case& c : cases) EXPECT_EQ(Call(c.value, "toString", {c.radix}), c.text) << c.text;
    // A radix with a second argument is ignored.
    EXPECT_EQ(Call(255, "toString", {RValue_MakeReal(16), RValue_MakeReal(0)}), "255");
    // Without an argument the decimal text is used.
    EXPECT_EQ(Call(1.5, "toString"), "1.5");
}

TEST_F(NumberObject, RadixTextOfEndlessFractionsIsBounded) {
    // One half in radix 3 is 0.1111 without end (1/3 + 1/9 + 1/27 and so on), so only the digit
    // limit can stop it. The 2 in the expected size counts the leading "0.".
    const std::string third = Call(0.5, "toString", {RValue_MakeReal(3)});
    ASSERT_EQ(third.size(), 2u + JS_RADIX_FRACTION_DIGITS);
    EXPECT_EQ(third.substr(0, 6), "0.1111");
    // The largest double in radix 2: 1024 digits, no fraction.
    EXPECT_EQ(Call(std::numeric_limits<double>::max(), "toString", {RValue_MakeReal(2)}), std::string(53, '1') + std::string(971, '0'));
    // The smallest subnormal ends exactly after 1074 binary places.
    const std::string tiny = Call(std::numeric_limits<double>::denorm_min(), "toString", {RValue_MakeReal(2)});
    // This value is 2 to the power -1074: 1073 zeros, then a one. JS_RADIX_FRACTION_DIGITS
    // therefore cannot go below 1074 without cutting it off.
    EXPECT_EQ(tiny, "0." + std::string(1073, '0') + "1");
}

// One table drives three methods, since they differ only in name, digit argument and expected
// text. In the rows toFixed and toExponential accept 0 digits, toPrecision starts at 1, and 21 is
// refused by all three.
TEST_F(NumberObject, FixedExponentialPrecisionTables) {
    struct Case {
        double value;
        const char* method;
        // The marker has to stay outside the values under test; -1 cannot serve, because a row
        // passes it as a real argument.
        int32_t digits;  // -100: no argument
        const char* text;
    };
    const char* fixedRange = "throw: RangeError: Number.prototype.toFixed fraction digits should be >= 1 and <= 20";
    const char* expRange = "throw: RangeError: Number.prototype.toExponential fraction digits should be >= 1 and <= 20";
    const char* precRange = "throw: RangeError: Number.prototype.toPrecision fraction digits should be > 1 and <= 20";
    // Rounding works on the exact binary value: 2.5 and 0.5 are true ties and go to the even
    // digit, while 1.005 and 1.45 are stored slightly low and round down. The toPrecision rows pad
    // a text without a point by the digits minus its length: "123" with 5 gets two decimals, "-1"
    // with 3 gets one because the sign counts, and "0.5" already has a point and stays.
    const Case cases[] = {
        {2.5, "toFixed", 0, "2"},
        {0.5, "toFixed", 0, "0"},
        {1.005, "toFixed", 2, "1.00"},
        {1.45, "toFixed", 1, "1.4"},
        {-1.5, "toFixed", 3, "-1.500"},
        {123.456, "toFixed", -100, "123"},
        {1e21, "toFixed", 2, "1e+21"},
        {kInf, "toFixed", 2, "Infinity"},
        {kNaN, "toFixed", 2, "NaN"},
        {1, "toFixed", 21, fixedRange},
        {1, "toFixed", -1, fixedRange},
        {123456, "toExponential", -100, "1.23456e+05"},
        {1234567, "toExponential", -100, "1.23457e+06"},
        {0, "toExponential", 0, "0e+00"},
        {-0.00015, "toExponential", 2, "-1.50e-04"},
        {kNaN, "toExponential", 3, "NaN"},
        {1, "toExponential", 21, expRange},
        {123, "toPrecision", 5, "123.00"},
        {0.5, "toPrecision", 3, "0.5"},
        {-1, "toPrecision", 3, "-1.0"},
        {123456, "toPrecision", 2, "1.2e+05"},
        {0.000123, "toPrecision", 2, "0.00012"},
        {1.5, "toPrecision", -100, "1.5"},
        {kNaN, "toPrecision", 4, "NaN"},
        {1, "toPrecision", 1, "1"},
        {1, "toPrecision", 21, precRange},
        {1, "toPrecision", 0, precRange},
    };
    for (const Case& c : cases) {
        std::vector<RValue> args;
        // A skipped push leaves the vector empty, so the method sees a call with no arguments
        // rather than an undefined one.
        if (c.digits != -100) args.push_back(RValue_MakeReal(c.digits));
        EXPECT_EQ(Call(c.value, c.method, args), c.text) << c.method << " " << c.value << " " << c.digits;
    }
    // Kept out of the table because its digits column is an int32_t and cannot hold NaN.
    EXPECT_EQ(Call(1, "toPrecision", {RValue_MakeReal(kNaN)}), precRange);
}

TEST_F(NumberObject, LongTextsGrow) {
    // Far more than a fixed 256-byte buffer would hold.
    const std::string fixed = Call(-1e300, "toFixed", {RValue_MakeReal(2)});
    // A sign, the 301 integer digits of 1e300, and ".00".
    ASSERT_EQ(fixed.size(), 1u + 301u + 3u);
    EXPECT_EQ(fixed.substr(0, 3), "-10");
    EXPECT_EQ(fixed.substr(fixed.size() - 3), ".00");
    const std::string max = Call(-std::numeric_limits<double>::max(), "toFixed", {RValue_MakeReal(20)});
    // A sign, 309 integer digits, then the point with 20 decimals.
    EXPECT_EQ(max.size(), 1u + 309u + 21u);
    // %g gives "1e+300" without a point: padded through %f to 300-odd digits.
    const std::string precision = Call(1e300, "toPrecision", {RValue_MakeReal(10)});
    // "1e+300" has 6 characters, so 10 digits leave 4 decimals: 301 integer digits, the point and
    // those 4.
    EXPECT_EQ(precision.size(), 301u + 1u + 4u);
}

// Number methods are run with a plain object as this. toFixed treats it as 0, whereas valueOf,
// toLocaleString and toString throw, the last with a message of its own.
TEST_F(NumberObject, ClassTestsAndThisWithoutValue) {
    ZoObjectBase* proto = g_JSLibrary.numberPrototype;
    ASSERT_NE(proto, nullptr);
    RValue plain = RValue_MakeUndefined();
    JS_StandardObject(&plain);
    EXPECT_EQ(Text(Invoke(plain.pObj, proto, "toFixed", {RValue_MakeReal(2)})), "0.00");
    Invoke(plain.pObj, proto, "valueOf");
    EXPECT_EQ(Thrown(), "TypeError: NoMessage");
    Invoke(plain.pObj, proto, "toLocaleString");
    EXPECT_EQ(Thrown(), "TypeError: NoMessage");
    Invoke(plain.pObj, proto, "toString");
    EXPECT_EQ(Thrown(), "TypeError: Cannot use Number.prototype.toString on an object which is not of type Number.");
    EXPECT_EQ(Call(-3.25, "toLocaleString"), "-3.25");
}

TEST_F(NumberObject, ConstructorAndConstants) {
    ZoObjectBase* ctor = GetObject(global, "Number");
    ASSERT_NE(ctor, nullptr);
    EXPECT_EQ(GetReal(ctor, "MAX_VALUE"), std::numeric_limits<double>::max());
    // MIN_VALUE is the smallest subnormal, not the smallest normal double that
    // numeric_limits::min() would give.
    EXPECT_EQ(GetReal(ctor, "MIN_VALUE"), std::numeric_limits<double>::denorm_min());
    // NaN compares unequal to itself, so EXPECT_EQ could not be used.
    EXPECT_TRUE(std::isnan(GetReal(ctor, "NaN")));
    EXPECT_EQ(GetReal(ctor, "NEGATIVE_INFINITY"), -kInf);
    EXPECT_EQ(GetReal(ctor, "POSITIVE_INFINITY"), kInf);
    EXPECT_EQ(GetObject(g_JSLibrary.numberPrototype, "constructor"), ctor);
    // Called: a number. Constructed: a Number object.
    RValue r = RValue_MakeUndefined();
    JS_Call(global, &r, ctor, 0, nullptr);
    EXPECT_EQ(r.val, 0.0);
    RValue twelve = Str("12");
    JS_Call(global, &r, ctor, 1, &twelve);
    EXPECT_EQ(r.kind, VALUE_REAL);
    EXPECT_EQ(r.val, 12.0);
    RValue three = RValue_MakeReal(3);
    RValue made = RValue_MakeUndefined();
    // The construct function is called directly, with null for both instances, so this checks the
    // object it builds rather than the route taken by a script's new.
    JS_Number_Construct(&made, nullptr, nullptr, 1, &three);
    ASSERT_EQ(made.Kind(), VALUE_OBJECT);
    EXPECT_STREQ(made.pObj->m_class, "Number");
    RValue value = Method(made.pObj, "valueOf");
    EXPECT_EQ(value.val, 3.0);
    EXPECT_EQ(GetReal(GetObject(g_JSLibrary.numberPrototype, "toFixed"), "length"), 1.0);
    // toString reports a length of 0 although it accepts a radix.
    EXPECT_EQ(GetReal(GetObject(g_JSLibrary.numberPrototype, "toString"), "length"), 0.0);
}

TEST(JsNumberFormat, ConversionsIgnoreTheProcessLocale) {
    // A decimal comma in the global locale must not reach the texts.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // The name is copied because a later setlocale call may overwrite the string that the returned
    // pointer refers to.
    const std::string saved = previous != nullptr ? previous : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    EXPECT_EQ(JS_NumberToFixed(1.5, 2), "1.50");
    EXPECT_EQ(JS_NumberToExponential(1.5, 1), "1.5e+00");
    EXPECT_EQ(JS_NumberText(1.5), "1.5");
    // The locale belongs to the whole process, so it is put back for the tests that run
    // afterwards.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

}  // namespace

}  // namespace number_object_test
