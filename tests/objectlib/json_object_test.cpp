// JSON.parse and JSON.stringify: tables of texts, results compared as trees.
#include <gtest/gtest.h>

#include <json-c/json.h>

#include <map>
#include <string>

#include "js_fixture.h"
#include "objectlib/js_for_in.h"
#include "objectlib/js_json.h"
#include "objectlib/js_object.h"

namespace {

using js_test::JsFixture;

class JsonObject : public JsFixture {
protected:
    // Looked up afresh on each call, since every test gets its own global object.
    ZoObjectBase* Json() { return GetObject(global, "JSON"); }
    RValue Parse(const char* text) { return Invoke(Json(), Json(), "parse", {Str(text)}); }
    // A throw becomes part of the returned text, so one string comparison covers both outcomes.
    // Invoke clears the exception state first, so Thrown() can only report this call.
    std::string Stringify(const RValue& v) {
        RValue r = Invoke(Json(), Json(), "stringify", {v});
        if (!Thrown().empty()) return "throw: " + Thrown();
        return Text(r);
    }

    // A script value as a tree text: arrays [a,b], objects {k:v} in
    // enumeration order, numbers in %g, strings quoted, undefined as u.
    static std::string Tree(const RValue& v) {
        char number[64];
        switch (v.Kind()) {
            case VALUE_REAL:
                // Seventeen significant digits tell any two doubles apart, and the longest such
                // text, about 24 characters, fits the buffer. 2.5 still prints as 2.5, but 0.1
                // would print as 0.10000000000000001.
                std::snprintf(number, sizeof number, "%.17g", v.val);
                return number;
            case VALUE_STRING: return "'" + Text(v) + "'";
            case VALUE_UNDEFINED:
            case VALUE_UNSET: return "u";
            case VALUE_OBJECT: break;
            // A bool ends up here as "?", so the ParseTable rows that expect 1 and 0 also prove
            // that parsed true and false are stored as reals.
            default: return "?";
        }
        std::string out;
        // Has to come before the member walk: an array is an object too, but its elements are not
        // enumerable, so the for-in walk would miss them.
        if (JS_IsArrayObject(v.pObj)) {
            out = "[";
            for (uint32_t i = 0; i < Length(v); ++i) out += (i ? "," : "") + Tree(Element(v, i));
            return out + "]";
        }
        out = "{";
        ForInIterator it;
        JS_ForInIterator_Init(&it, v.pObj, 1);
        RValue name = RValue_MakeUndefined();
        // Members by name: the enumeration follows the slot map, whose order
        // depends on the names other tests of the program made first.
        std::map<std::string, std::string> members;
        while (JS_ForInIterator_Next(&it, &name)) {
            RValue member;
            // Reads the object's own property by the name just enumerated. The name is released at
            // the end of each round, so its text must be copied into the map before that.
            JS_GetOwnProperty(v.pObj, &member, RValue_GetString(&name));
            members[Text(name)] = Tree(member);
            RValue_Release(&name);
        }
        JS_ForInIterator_Free(&it);
        bool first = true;
        // The map yields the keys sorted, so expected trees list members alphabetically:
        // {"b":1,"a":2} becomes {a:2,b:1}.
        for (const auto& [key, tree] : members) {
            out += (first ? "" : ",") + key + ":" + tree;
            first = false;
        }
        return out + "}";
    }
};

// Two JSON texts hold the same tree (json-c writes "/" as "\/").
bool SameJson(const std::string& a, const std::string& b) {
    json_object* x = json_tokener_parse(a.c_str());
    json_object* y = json_tokener_parse(b.c_str());
    // json-c represents JSON null as a null pointer, so two null pointers count as equal.
    // json_object_equal ignores the order of members, which frees the expected texts from the
    // order of the slot map.
    const bool same = (x == nullptr && y == nullptr) || json_object_equal(x, y) != 0;
    json_object_put(x);
    json_object_put(y);
    return same;
}

TEST_F(JsonObject, ParseTable) {
    struct Case {
        const char* text;
        const char* tree;
    };
    const Case cases[] = {
        {R"({"a":1,"b":[true,null,"x"],"c":2.5})", "{a:1,b:[1,u,'x'],c:2.5}"},
        {"[]", "[]"},
        {"[[1],[2]]", "[[1],[2]]"},
        {"null", "u"},
        {"true", "1"},
        {"false", "0"},
        {"  -12.5e1 ", "-125"},
        {R"("a\/b\u00e9")", "'a/b\xC3\xA9'"},
        {R"({"o":{"p":{}}})", "{o:{p:{}}}"},
        {"4294967296", "4294967296"},
    };
    for (const Case& c : cases) {
        RValue v = Parse(c.text);
        EXPECT_EQ(Thrown(), "") << c.text;
        EXPECT_EQ(Tree(v), c.tree) << c.text;
    }
    // Members are ordinary writable, enumerable, configurable properties; elements are not enumerable.
    RValue o = Parse(R"({"k":[5]})");
    RValue k;
    JS_GetOwnProperty(o.pObj, &k, "k");
    // The mask drops any other bits kept in flags, so only the three attributes are compared.
    EXPECT_EQ(k.flags & JS_ATTR_ALL, JS_ATTR_ALL);
    EXPECT_EQ(Element(k, 0).flags & JS_ATTR_ALL, JS_ATTR_WRITABLE | JS_ATTR_CONFIGURABLE);
}

TEST_F(JsonObject, ParseErrors) {
    struct Case {
        const char* text;
        const char* thrown;
    };
    // Positions count from zero: in "[1,x]" the x follows three characters and is at 3, and in "{}
    // x" the blank takes position 2, so x is again at 3. Input that ends too early, the empty text
    // included, gives the message without a position.
    const Case cases[] = {
        {"[1,2", "SyntaxError: JSON.parse - error parsing input data"},
        {"", "SyntaxError: JSON.parse - error parsing input data"},
        {"[1,x]", "SyntaxError: JSON.parse - unexpected non-whitespace character at pos 3 of input"},
        {"{} x", "SyntaxError: JSON.parse - unexpected non-whitespace character at pos 3 of input"},
    };
    for (const Case& c : cases) {
        Parse(c.text);
        EXPECT_EQ(Thrown(), c.thrown) << c.text;
    }
}

TEST_F(JsonObject, StringifyTable) {
    RValue parent = RValue_MakeUndefined();
    JS_StandardObject(&parent);
    // Enumerable, but held by the prototype; the expected text has no "inherited", so only own
    // members may be written.
    parent.pObj->AddReal("inherited", 1, JS_ATTR_ALL);
    RValue o = RValue_MakeUndefined();
    JS_StandardObject(&o);
    o.pObj->m_pPrototype = parent.pObj;
    o.pObj->AddReal("n", 2.5, JS_ATTR_ALL);
    o.pObj->AddString("s", "a/b", JS_ATTR_ALL);
    // Writable but not enumerable, so it must be missing from the output.
    o.pObj->AddReal("hidden", 3, JS_ATTR_WRITABLE);
    // Has every attribute that n has, so only its name can be the reason it is left out.
    o.pObj->AddReal("[[PrimitiveValue]]", 4, JS_ATTR_ALL);
    RValue inner = Parse(R"({"x":[1]})");
    o.pObj->AddRValue("inner", &inner, JS_ATTR_ALL);
    // A pair made with neither getter nor setter: the member is still written, with null as its
    // value.
    RValue getter = Obj(JS_NewAccessorPair());
    getter.flags = JS_ATTR_ENUMERABLE;
    o.pObj->AddRValue("acc", &getter, JS_ATTR_ENUMERABLE);
    RValue number = RValue_MakeUndefined();
    JS_NewNumberObject(&number, 5);
    RValue array = Parse("[1,2]");
    struct Case {
        RValue value;
        const char* json;
    };
    // Arrays are expected as {}, both at the top and as x inside inner, and so is the Number
    // object: its 5 does not appear. Only a bare number is written as a number.
    const Case cases[] = {
        {o, R"({"n":2.5,"s":"a/b","inner":{"x":{}},"acc":null})"},
        {number, "{}"},
        {array, "{}"},
        {RValue_MakeReal(1.5), "1.5"},
        {Str("q\""), R"("q\"")"},
        {RValue_MakeUndefined(), "null"},
        {RValue_MakeBool(true), "true"},
    };
    for (const Case& c : cases) {
        const std::string text = Stringify(c.value);
        EXPECT_TRUE(SameJson(text, c.json)) << text << " vs " << c.json;
    }
}

TEST_F(JsonObject, StringifyOfACycleThrows) {
    RValue a = RValue_MakeUndefined();
    JS_StandardObject(&a);
    RValue b = RValue_MakeUndefined();
    JS_StandardObject(&b);
    a.pObj->AddRValue("b", &b, JS_ATTR_ALL);
    b.pObj->AddRValue("a", &a, JS_ATTR_ALL);
    // The walk goes from a to b and back to a, which is still being written.
    EXPECT_EQ(Stringify(a), "throw: TypeError: JSON.stringify - cannot convert a circular structure");
    a.pObj->AddRValue("self", &a, JS_ATTR_ALL);
    // Starting from b, the walk enters a, where both members lead to an object already on the
    // path: b itself, or a through "self". The result does not depend on which of them is visited
    // first.
    EXPECT_EQ(Stringify(b), "throw: TypeError: JSON.stringify - cannot convert a circular structure");
    // The same object twice side by side is no cycle.
    RValue c = RValue_MakeUndefined();
    JS_StandardObject(&c);
    RValue leaf = RValue_MakeUndefined();
    JS_StandardObject(&leaf);
    c.pObj->AddRValue("x", &leaf, JS_ATTR_ALL);
    c.pObj->AddRValue("y", &leaf, JS_ATTR_ALL);
    EXPECT_TRUE(SameJson(Stringify(c), R"({"x":{},"y":{}})"));
}

TEST_F(JsonObject, StringifyOfDeepNestingThrows) {
    RValue top = RValue_MakeUndefined();
    JS_StandardObject(&top);
    // Stays in force while the chain is built and written; the pop at the end of the test must
    // match it.
    ContextStack_Push(top.pObj);
    RValue at = top;
    // Ten links past the limit, so the test holds whether or not the limit counts the top object.
    for (int32_t i = 0; i < JS_JSON_MAX_DEPTH + 10; ++i) {
        RValue next = RValue_MakeUndefined();
        JS_StandardObject(&next);
        at.pObj->AddRValue("d", &next, JS_ATTR_ALL);
        // Moves on to the object just added, so each round nests one level deeper instead of
        // widening top.
        at = next;
    }
    // No object occurs twice in the chain, so the message must be the one about depth and not the
    // one about a cycle.
    EXPECT_EQ(Stringify(top), "throw: TypeError: JSON.stringify - objects nested too deeply");
    ContextStack_Pop();
}

}  // namespace
