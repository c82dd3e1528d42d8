// String objects and String.prototype: UTF-16 positions over UTF-8 texts,
// surrogates, fromCharCode, the search and slicing methods, case and trim.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "js_fixture.h"
#include "objectlib/js_string.h"

namespace {

using js_test::JsFixture;

// Calls String.prototype methods, fromCharCode and the String constructor, and compares the
// results with UTF-8 texts or printed numbers. Wrap makes a String object from a text, Call runs
// one method on such an object, and Show prints the result for the tables. Positions count UTF-16
// units although the texts are stored as UTF-8, so one four-byte character fills two positions.
class StringObjectTest : public JsFixture {
protected:
    // A String object for a text (as ToObject makes it).
    RValue Wrap(const char* text) {
        RValue s = Str(text);
        RValue o = RValue_MakeUndefined();
        EXPECT_EQ(F_JS_ToObject(&o, &s), JS_STATUS_OK);
        RValue_Release(&s);
        return o;
    }
    RValue Call(const char* text, const char* method, std::vector<RValue> args) {
        RValue o = Wrap(text);
        return Method(o.pObj, method, std::move(args));
    }
    static std::string Show(const RValue& v) {
        // The quotes keep a text apart from a number: the text 5 prints as '5' and the number as
        // 5.
        if (v.Kind() == VALUE_STRING) return "'" + Text(v) + "'";
        if (v.Kind() == VALUE_REAL) {
            char text[32];
            std::snprintf(text, sizeof text, "%g", v.val);
            return text;
        }
        return "kind " + std::to_string(v.Kind());
    }
};

TEST_F(StringObjectTest, MethodsCountUtf16Units) {
    struct Case {
        const char* text;
        const char* method;
        std::vector<RValue> args;
        const char* expected;  // Show of the result
    };
    const double inf = INFINITY;
    // U+1F600 is the pair 0xD83D (55357) and 0xDE00 (56832), and charAt on its second half gives
    // that surrogate alone as three bytes. A NaN or negative start makes lastIndexOf answer -1,
    // and an infinite end makes slice empty. The sharp s becomes the single capital U+1E9E, not
    // SS. A vertical tab is not trimmed and so shields the spaces inside it, while a no-break
    // space goes. Some literals are split in two because a following b or e would be read as part
    // of the hex escape.
    const Case cases[] = {
        {"abc", "charAt", {RValue_MakeReal(5)}, "''"},
        {"abc", "charAt", {RValue_MakeReal(-1)}, "''"},
        {"abc", "charAt", {RValue_MakeReal(1)}, "'b'"},
        {"abc", "charCodeAt", {RValue_MakeReal(5)}, "0"},
        {"a\xC3\xA9" "b", "charCodeAt", {RValue_MakeReal(1)}, "233"},
        {"a\xC3\xA9" "b", "charAt", {RValue_MakeReal(2)}, "'b'"},
        {"\xF0\x9F\x98\x80", "charCodeAt", {RValue_MakeReal(0)}, "55357"},
        {"\xF0\x9F\x98\x80", "charCodeAt", {RValue_MakeReal(1)}, "56832"},
        {"\xF0\x9F\x98\x80", "charAt", {RValue_MakeReal(1)}, "'\xED\xB8\x80'"},
        {"abcabc", "lastIndexOf", {Str("c")}, "5"},
        {"abcabc", "lastIndexOf", {Str("c"), RValue_MakeReal(NAN)}, "-1"},
        {"abcabc", "lastIndexOf", {Str("bc")}, "4"},
        {"abc", "lastIndexOf", {Str("a"), RValue_MakeReal(-1)}, "-1"},
        {"abc", "indexOf", {Str(""), RValue_MakeReal(10)}, "3"},
        {"abcabc", "indexOf", {Str("c"), RValue_MakeReal(3)}, "5"},
        {"abc", "slice", {RValue_MakeReal(0), RValue_MakeReal(inf)}, "''"},
        {"abc", "slice", {RValue_MakeReal(-2)}, "'bc'"},
        {"abc", "substring", {RValue_MakeReal(2), RValue_MakeReal(0)}, "'ab'"},
        {"ab", "concat", {Str("c"), RValue_MakeReal(1)}, "'abc1'"},
        {"b", "localeCompare", {Str("a")}, "1"},
        {"Stra\xC3\x9F" "e \xC3\x89t\xC3\xA9", "toUpperCase", {}, "'STRA\xE1\xBA\x9E" "E \xC3\x89T\xC3\x89'"},
        {"\xC3\x89T\xC3\xA9 ABC", "toLowerCase", {}, "'\xC3\xA9t\xC3\xA9 abc'"},
        {"\v a \v", "trim", {}, "'\v a \v'"},
        {"\xC2\xA0 a\t\n", "trim", {}, "'a'"},
        {"   ", "trim", {}, "''"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + "." + c.method);
        // The arguments are passed as a copy of the row's vector, since the table is const.
        RValue r = Call(c.text, c.method, c.args);
        EXPECT_EQ(Thrown(), "");
        EXPECT_EQ(Show(r), c.expected);
        RValue_Release(&r);
    }
}

TEST_F(StringObjectTest, FromCharCodeJoinsSurrogatesAndStopsAtZero) {
    ZoObjectBase* ctor = GetObject(global, "String");
    ASSERT_NE(ctor, nullptr);
    struct Case {
        std::vector<double> codes;
        const char* expected;
    };
    // A zero code ends the text, so the 0x42 after it is lost. A high surrogate followed by
    // something else is dropped, whereas a lone low one is kept as three bytes. Codes wrap at 16
    // bits: 65601 is 65536 + 65, which gives A.
    const Case cases[] = {
        {{0x41, 0, 0x42}, "A"},
        {{0xD83D, 0xDE00}, "\xF0\x9F\x98\x80"},
        {{0xD83D, 0x41}, "A"},
        {{0xDE00}, "\xED\xB8\x80"},
        {{65601}, "A"},
        {{}, ""},
    };
    for (const Case& c : cases) {
        std::vector<RValue> args;
        for (double d : c.codes) args.push_back(RValue_MakeReal(d));
        RValue r = Invoke(ctor, ctor, "fromCharCode", args);
        EXPECT_EQ(Text(r), c.expected);
        RValue_Release(&r);
    }
}

TEST_F(StringObjectTest, StringObjectsIndexPropertiesAndRefusals) {
    RValue ab = Wrap("ab");
    EXPECT_EQ(GetReal(ab.pObj, "length"), 2);
    RValue one = Get(ab.pObj, "1");
    EXPECT_EQ(Text(one), "b");
    RValue_Release(&one);
    // The index just past the last unit has no property, so reading it gives undefined and not an
    // empty text.
    EXPECT_EQ(Get(ab.pObj, "2").Kind(), VALUE_UNDEFINED);
    ZoObjectBase* object = GetObject(global, "Object");
    RValue keys = Invoke(object, object, "keys", {ab});
    // Only the two index properties are listed; length can be read but is not among the keys.
    ASSERT_EQ(Length(keys), 2u);
    // Keys come in slot-map order, which follows the name ids: compare as a set.
    std::vector<std::string> names = {Text(Element(keys, 0)), Text(Element(keys, 1))};
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"0", "1"}));
    // The prototype itself is the receiver here, and toString refuses it.
    Invoke(g_JSLibrary.stringPrototype, g_JSLibrary.stringPrototype, "toString");
    EXPECT_EQ(Thrown(), "TypeError: NoMessage");
    Call("abc", "toLocaleLowerCase", {});
    EXPECT_EQ(Thrown(), "ReferenceError: unimplemented function");
    // String(v) and new String(v).
    ZoObjectBase* ctor = GetObject(global, "String");
    RValue called = RValue_MakeUndefined();
    RValue five = RValue_MakeReal(5);
    // Called as a function, String gives a plain text; the construct call further down gives an
    // object that holds one.
    JS_Call(global, &called, ctor, 1, &five);
    EXPECT_EQ(Text(called), "5");
    RValue_Release(&called);
    RValue made = RValue_MakeUndefined();
    // The constructor's native function is called directly, so the test does the push and pop
    // itself. They must stay paired, or the calls that follow would run with an extra entry on the
    // context stack.
    ContextStack_Push(ctor);
    static_cast<CScriptRef*>(ctor)->m_pConstruct(&made, nullptr, nullptr, 1, &five);
    ContextStack_Pop();
    ASSERT_EQ(made.Kind(), VALUE_OBJECT);
    EXPECT_STREQ(made.pObj->m_class, "String");
    RValue text = Method(made.pObj, "valueOf");
    EXPECT_EQ(Text(text), "5");
    RValue_Release(&text);
}

}  // namespace
