// RegExp objects (construction, exec and lastIndex, test, toString, the
// match limit) and the string pattern methods (match, search, replace, split).
#include <string>

#include "js_fixture.h"
#include "objectlib/js_regexp.h"

namespace {

using js_test::JsFixture;

// Drives RegExp objects and the string pattern methods and compares what comes back as plain text.
// Make builds a RegExp from a pattern and optional flags, OnString turns a text into a String
// object and calls a method on it, and Show flattens the result so that a table row can state it
// in one string. Make clears the exception state first, so a Thrown() after it speaks of that
// construction or of later calls. Positions in these tests are byte offsets, and a global search
// goes on from the end of group 1 when the pattern has one.
class RegExpTest : public JsFixture {
protected:
    RValue Make(const char* pattern, const char* flags = nullptr) {
        JS_ResetExceptionState();
        // Without flags the second slot holds undefined and the count passed on is 1, so the
        // constructor sees a missing argument and not an empty text.
        RValue args[2] = {Str(pattern), flags != nullptr ? Str(flags) : RValue_MakeUndefined()};
        RValue r = RValue_MakeUndefined();
        JS_RegExp_Construct(&r, nullptr, nullptr, flags != nullptr ? 2 : 1, args);
        RValue_Release(&args[0]);
        RValue_Release(&args[1]);
        return r;
    }
    // The temporary text is released as soon as the object exists, so the method call relies on
    // the String object alone.
    RValue OnString(const char* text, const char* method, std::vector<RValue> args) {
        RValue s = Str(text);
        RValue o = RValue_MakeUndefined();
        F_JS_ToObject(&o, &s);
        RValue_Release(&s);
        return Method(o.pObj, method, std::move(args));
    }
    // Array elements as texts joined by "|", "null" for null, the text itself for a string.
    static std::string Show(const RValue& v) {
        if (v.Kind() == VALUE_NULL) return "null";
        if (v.Kind() == VALUE_STRING) return Text(v);
        // The cast drops a fraction, which does no harm for the offsets shown here: search results
        // print as "2" or "-1".
        if (v.Kind() == VALUE_REAL) return std::to_string(static_cast<int64_t>(v.val));
        // A kind that no row expects becomes "?", so it fails the comparison before Length or
        // Element is used on something that is not an array.
        if (v.Kind() != VALUE_OBJECT || JS_ArrayStore(v.pObj) == nullptr) return "?";
        std::string out;
        for (uint32_t i = 0; i < Length(v); ++i) {
            if (i > 0) out += "|";
            const RValue e = Element(v, i);
            // An undefined element prints as "<u>" while an empty text adds nothing between its
            // bars. An empty array and an array of one empty text therefore both show as "", and a
            // test that must tell them apart has to check Length.
            out += e.Kind() == VALUE_STRING ? Text(e) : e.Kind() == VALUE_UNDEFINED ? "<u>" : "<?>";
        }
        return out;
    }
};

TEST_F(RegExpTest, ConstructionAndFlags) {
    struct Case {
        const char* pattern;
        const char* flags;
        const char* thrown;  // "" when it builds
        const char* text;    // toString when it builds
    };
    // Flags come back from toString in a fixed order, so "mig" reads "gim". A repeated flag and an
    // unknown one give the same error, and the empty pattern prints as two bare slashes.
    const Case cases[] = {
        {"a", "mig", "", "/a/gim"},
        {"a", "gg", "SyntaxError: malformed flags in RegExp", ""},
        {"a", "x", "SyntaxError: malformed flags in RegExp", ""},
        {"(", nullptr, "SyntaxError: missing )", ""},
        {"", nullptr, "", "//"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " " + (c.flags ? c.flags : "-"));
        RValue rx = Make(c.pattern, c.flags);
        EXPECT_EQ(Thrown(), c.thrown);
        // A row that throws ends here, since there is no RegExp to call toString on.
        if (*c.thrown != '\0') continue;
        ASSERT_EQ(rx.Kind(), VALUE_OBJECT);
        RValue text = Method(rx.pObj, "toString");
        EXPECT_EQ(Text(text), c.text);
        RValue_Release(&text);
    }
    RValue rx = Make("a");
    RValue again = RValue_MakeUndefined();
    // A RegExp as the pattern is refused as soon as flags come with it, even valid ones. The first
    // slot is only a copy of rx, so just the flags text is released afterwards.
    RValue args[2] = {rx, Str("g")};
    JS_RegExp_Construct(&again, nullptr, nullptr, 2, args);
    EXPECT_EQ(Thrown(), "TypeError: flags is not undefined at RegExp construction");
    RValue_Release(&args[1]);
}

TEST_F(RegExpTest, ExecAndLastIndex) {
    RValue b = Make("b");
    RValue found = Method(b.pObj, "exec", {Str("abc")});
    EXPECT_EQ(Show(found), "b");
    EXPECT_EQ(GetReal(found.pObj, "index"), 1);
    RValue input = Get(found.pObj, "input");
    EXPECT_EQ(Text(input), "abc");
    RValue_Release(&input);
    EXPECT_EQ(GetReal(b.pObj, "lastIndex"), 2) << "set although the RegExp is not global";
    // (a)b global on abab: lastIndex is the end of group 1.
    RValue ab = Make("(a)b", "g");
    // The first match covers bytes 0 to 2 and group 1 covers 0 to 1, so lastIndex becomes 1. The
    // second exec starts there and finds the next "ab" at 2.
    RValue first = Method(ab.pObj, "exec", {Str("abab")});
    EXPECT_EQ(Show(first), "ab|a");
    EXPECT_EQ(GetReal(ab.pObj, "lastIndex"), 1);
    RValue second = Method(ab.pObj, "exec", {Str("abab")});
    EXPECT_EQ(GetReal(second.pObj, "index"), 2);
    // Byte offsets; groups that took no part.
    RValue x = Make("x");
    // The accented letter takes two bytes, so x is found at 2, although it is the second
    // character.
    RValue atTwo = Method(x.pObj, "exec", {Str("\xC3\xA9x")});
    EXPECT_EQ(GetReal(atTwo.pObj, "index"), 2);
    // A group that took no part reads as empty text when a later group did match, as (z)? does
    // here, and as undefined when it comes after the last group that matched, as (q)? does.
    RValue optional = Make("(z)?(a)(q)?");
    EXPECT_EQ(Show(Method(optional.pObj, "exec", {Str("a")})), "a||a|<u>");
    EXPECT_EQ(Show(Method(optional.pObj, "exec", {Str("none")})), "null");
    // test leaves lastIndex alone.
    RValue g = Make("a", "g");
    // Starting from a known 0 makes the later check meaningful: exec would have moved lastIndex to
    // 1 on this global RegExp.
    JS_RegExp_SetLastIndex(g.pObj, 0, false);
    RValue yes = Method(g.pObj, "test", {Str("aa")});
    EXPECT_EQ(yes.val, 1);
    EXPECT_EQ(GetReal(g.pObj, "lastIndex"), 0);
    // The empty pattern matches the empty text at 0.
    RValue none = RValue_MakeUndefined();
    // With a count of 0 the argument pointer is null, so the constructor must look at the count
    // before it reads an argument.
    JS_RegExp_Construct(&none, nullptr, nullptr, 0, nullptr);
    EXPECT_EQ(Show(Method(none.pObj, "exec", {Str("")})), "");
    EXPECT_EQ(GetReal(Method(none.pObj, "exec", {Str("")}).pObj, "index"), 0);
}

TEST_F(RegExpTest, CatastrophicBacktrackingEndsWithTheMatchLimit) {
    RValue rx = Make("(a+)+$");
    // The 40 letters can be cut into runs in 2^39 ways, and the final b makes each of them fail at
    // the $, so without a limit the search would practically not end.
    const std::string subject = std::string(40, 'a') + "b";
    RValue r = Method(rx.pObj, "exec", {Str(subject.c_str())});
    // Null is also the answer for a plain failure to match, so only the pending exception tells
    // the two apart.
    EXPECT_EQ(r.Kind(), VALUE_NULL);
    EXPECT_EQ(Thrown(), "RangeError: RegExp too complex: the match limit was reached");
    RValue replaced = OnString(subject.c_str(), "replace", {rx, Str("x")});
    EXPECT_EQ(Thrown(), "RangeError: RegExp too complex: the match limit was reached");
    RValue_Release(&replaced);
}

TEST_F(RegExpTest, ReplaceTemplatesAndFunctions) {
    struct Case {
        const char* text;
        // A maker instead of a value, so each row builds its own search argument when it runs and
        // not while the table is set up.
        std::function<RValue()> search;
        const char* replacement;
        const char* expected;
    };
    auto s = [](const char* t) { return [t] { return Str(t); }; };
    auto rx = [this](const char* p, const char* f) { return [this, p, f] { return Make(p, f); }; };
    // The table and its makers keep bare pointers into these strings, so the strings must outlive
    // the loop and stay unchanged.
    std::string elevenGroups;
    for (int i = 0; i < 11; ++i) elevenGroups += "(.)";
    const std::string a150(150, 'a');
    const std::string expected150 = std::string(100, 'X') + std::string(50, 'a');
    // In the "a-b" row the template gives b, a and -, then "$$" gives one dollar and "$x" stays as
    // written: "ba-$$x" between a and b. "(a)a" on "aaa" yields two replacements because the
    // search resumes at the end of group 1; resuming after the whole match would give "Xa". A
    // global replace stops after 100 matches, so 50 of the 150 letters remain. "$11" is read as
    // group 11 and "$0" as the whole match.
    const Case cases[] = {
        {"abc", s("b"), "X", "aXc"},
        {"abc", s("d"), "X", "abc"},
        {"abc", s(""), "X", "Xabc"},
        {"", s(""), "X", ""},
        {"a-b", s("-"), "$'$`$&$$$x", "aba-$$xb"},
        {"aaa", rx("a", "g"), "X", "XXX"},
        {"aaa", rx("z", "g"), "X", "aaa"},
        {"aaa", rx("(a)a", "g"), "X", "XX"},
        {a150.c_str(), rx("a", "g"), "X", expected150.c_str()},
        {"abcdefghijkl", rx(elevenGroups.c_str(), nullptr), "[$11][$1x][$0]", "[k][ax][abcdefghijk]l"},
        {"abc", rx("b", nullptr), "[$&$`$']", "a[bac]c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " -> " + c.expected);
        RValue r = OnString(c.text, "replace", {c.search(), Str(c.replacement)});
        EXPECT_EQ(Thrown(), "");
        EXPECT_EQ(Text(r), c.expected);
        RValue_Release(&r);
    }
    // A replace function gets the match, the groups, the offset and the text.
    CScriptRef* fn = JS_NewNativeFunction(
        [](RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
            std::string text = "<";
            for (int32_t i = 0; i < argc; ++i) {
                StringBuilder b;
                // AppendValue turns each argument into text whatever its kind, which the numeric
                // offset needs.
                b.AppendValue(&args[i]);
                text += (i > 0 ? "," : "") + std::string(b.Text());
            }
            RValue_SetString(result, (text + ">").c_str());
        },
        0);
    RValue r = OnString("xaby", "replace", {Make("(a)b", nullptr), Obj(fn)});
    EXPECT_EQ(Text(r), "x<ab,a,1,xaby>y");
    RValue_Release(&r);
}

TEST_F(RegExpTest, ReplaceBuildsLongResults) {
    // Longer than any fixed work buffer: the result grows as needed.
    RValue r = OnString("xay", "replace", {Str("a"), Str(std::string(40000, 'b').c_str())});
    ASSERT_EQ(r.Kind(), VALUE_STRING);
    EXPECT_EQ(Text(r), "x" + std::string(40000, 'b') + "y");
    // The same growth is checked again with a global RegExp as the search value in place of a
    // plain text.
    RValue g = OnString("xay", "replace", {Make("a", "g"), Str(std::string(40000, 'c').c_str())});
    EXPECT_EQ(Text(g), "x" + std::string(40000, 'c') + "y");
    RValue_Release(&g);
    RValue_Release(&r);
}

TEST_F(RegExpTest, SplitMatchAndSearch) {
    struct Case {
        const char* text;
        const char* method;
        std::function<std::vector<RValue>()> args;
        const char* expected;
    };
    using V = std::vector<RValue>;
    // Split by an empty text cuts between bytes, so a two-byte letter falls into two pieces. A
    // captured group joins the pieces, as the digits do for "(\\d)". The empty global pattern
    // matches "abc" at 0, 1, 2 and 3, and four empty texts show as three bars.
    const Case cases[] = {
        {"a,b,,c", "split", [] { return V{Str(",")}; }, "a|b||c"},
        {"abc", "split", [] { return V{Str("")}; }, "a|b|c"},
        {"\xC3\xA9", "split", [] { return V{Str("")}; }, "\xC3|\xA9"},
        {"a,b,c", "split", [] { return V{Str(","), RValue_MakeReal(2)}; }, "a|b"},
        {"", "split", [] { return V{Str("")}; }, ""},
        {"", "split", [] { return V{Str(",")}; }, ""},
        {"abc", "split", [] { return V{}; }, "abc"},
        {"x1y2z", "split", [this] { return V{Make("(\\d)")}; }, "x|1|y|2|z"},
        {"abc", "match", [this] { return V{Make("", "g")}; }, "|||"},
        {"abc", "match", [this] { return V{Make("z", "g")}; }, "null"},
        {"abcb", "match", [this] { return V{Make("b", "g")}; }, "b|b"},
        {"\xC3\xA9x", "search", [] { return V{Str("x")}; }, "2"},
        {"abc", "search", [] { return V{Str("z")}; }, "-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + "." + c.method + " -> " + c.expected);
        RValue r = OnString(c.text, c.method, c.args());
        EXPECT_EQ(Thrown(), "");
        EXPECT_EQ(Show(r), c.expected);
    }
    // Show prints "" for both of these results, so the lengths are compared directly.
    RValue emptyText = OnString("", "split", {Str(",")});
    EXPECT_EQ(Length(emptyText), 1u) << "one empty text";
    RValue emptyByEmpty = OnString("", "split", {Str("")});
    EXPECT_EQ(Length(emptyByEmpty), 0u);
}

}  // namespace
