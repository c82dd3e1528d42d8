// The Object constructor, the functions on it, Object.prototype and the
// property queries.
#include <string>

#include "js_fixture.h"
#include "objectlib/js_object_functions.h"

namespace {

using js_test::JsFixture;

class ObjectFunctionsTest : public JsFixture {
protected:
    void SetUp() override {
        // The base set-up goes first because the lookup below reads global.
        JsFixture::SetUp();
        ctor = GetObject(global, "Object");
        ASSERT_NE(ctor, nullptr);
    }
    static RValue Plain() {
        RValue v;
        JS_StandardObject(&v);
        return v;
    }
    // ctor is passed twice: as the this of the call and as the object on which the function is
    // looked up.
    RValue Call(const char* name, std::vector<RValue> args) { return Invoke(ctor, ctor, name, std::move(args)); }
    ZoObjectBase* ctor = nullptr;
};

// A call with nothing or with undefined makes a plain object, while a number is wrapped in its own
// object type.
TEST_F(ObjectFunctionsTest, CalledAndConstructed) {
    struct Case {
        const char* what;
        std::vector<RValue> args;
        const char* className;
    };
    const Case cases[] = {
        {"no argument", {}, "Object"},
        {"undefined", {RValue_MakeUndefined()}, "Object"},
        {"a number", {RValue_MakeReal(5)}, "Number"},
    };
    for (const Case& c : cases) {
        RValue r = RValue_MakeUndefined();
        // JS_Call takes a mutable argument array, but the case table is const, hence the cast.
        JS_Call(global, &r, ctor, static_cast<int32_t>(c.args.size()), const_cast<RValue*>(c.args.data()));
        ASSERT_EQ(r.Kind(), VALUE_OBJECT) << c.what;
        EXPECT_STREQ(r.pObj->m_class, c.className) << c.what;
    }
    RValue o = Plain();
    RValue r = RValue_MakeUndefined();
    // Calling m_pConstruct directly skips the normal call path, so the test puts the constructor
    // on the context stack itself and must pop it again.
    ContextStack_Push(ctor);
    static_cast<CScriptRef*>(ctor)->m_pConstruct(&r, nullptr, nullptr, 1, &o);
    ContextStack_Pop();
    // Constructing from an object hands back that same object, not a copy.
    EXPECT_EQ(r.pObj, o.pObj);
}

// keys lists enumerable names only, and getOwnPropertyNames also lists the others. A name in
// double square brackets appears in neither, even with all attributes set.
TEST_F(ObjectFunctionsTest, KeysAndOwnPropertyNames) {
    RValue o = Plain();
    o.pObj->AddReal("shown", 1, JS_ATTR_ALL);
    o.pObj->AddReal("hidden", 2, JS_ATTR_WRITABLE);
    o.pObj->AddReal("[[Internal]]", 3, JS_ATTR_ALL);
    RValue keys = Call("keys", {o});
    RValue names = Call("getOwnPropertyNames", {o});
    ASSERT_EQ(Length(keys), 1u);
    EXPECT_EQ(Text(Element(keys, 0)), "shown");
    EXPECT_EQ(Element(keys, 0).flags, JS_ATTR_ALL);
    ASSERT_EQ(Length(names), 2u);
    // Elements stored by assignment are not enumerable; those of a keys array are.
    RValue a = RValue_MakeUndefined();
    JS_NewArrayObject(&a, 0);
    RValue v = RValue_MakeReal(9);
    JS_Object_Put(a.pObj, &v, "0", false);
    JS_Object_Put(a.pObj, &v, "1", false);
    // The array has two elements but neither is enumerable, so the list is empty; the names query
    // below still finds both, after "length".
    EXPECT_EQ(Length(Call("keys", {a})), 0u);
    RValue arrayNames = Call("getOwnPropertyNames", {a});
    ASSERT_EQ(Length(arrayNames), 3u);  // "length", "0", "1"
    EXPECT_EQ(Text(Element(arrayNames, 1)), "0");
    // The array that keys returned has one enumerable element, so asking for its own keys gives
    // one name.
    EXPECT_EQ(Length(Call("keys", {keys})), 1u);
    Call("keys", {RValue_MakeReal(1)});
    EXPECT_EQ(Thrown(), "TypeError: NoMessage");
}

// create takes a prototype and an object whose properties are themselves descriptors, here x with
// the value 4 and enumerable set.
TEST_F(ObjectFunctionsTest, CreateDefinePropertiesAndDescriptors) {
    RValue p = Plain();
    RValue props = Plain();
    RValue descriptor = Plain();
    descriptor.pObj->AddReal("value", 4, JS_ATTR_ALL);
    descriptor.pObj->AddBool("enumerable", true, JS_ATTR_ALL);
    props.pObj->AddObject("x", descriptor.pObj, JS_ATTR_ALL);
    RValue made = Call("create", {p, props});
    ASSERT_EQ(made.Kind(), VALUE_OBJECT);
    EXPECT_EQ(made.pObj->m_pPrototype, p.pObj);
    EXPECT_EQ(GetReal(made.pObj, "x"), 4);
    // The new property must land on the created object and leave the prototype untouched.
    EXPECT_FALSE(JS_HasProperty(p.pObj, "x"));
    RValue d = Call("getOwnPropertyDescriptor", {made, Str("x")});
    ASSERT_EQ(d.Kind(), VALUE_OBJECT);
    EXPECT_EQ(GetReal(d.pObj, "value"), 4);
    EXPECT_EQ(GetReal(d.pObj, "enumerable"), 1);
    // The descriptor did not mention writable, and a missing attribute reads back as off.
    EXPECT_EQ(GetReal(d.pObj, "writable"), 0);
    EXPECT_EQ(Call("getOwnPropertyDescriptor", {made, Str("missing")}).Kind(), VALUE_UNDEFINED);
    // A null prototype is legal and is stored as a null pointer, which getPrototypeOf reports as
    // null; a number in its place throws.
    RValue none = Call("create", {Null()});
    EXPECT_EQ(none.pObj->m_pPrototype, nullptr);
    EXPECT_EQ(Call("getPrototypeOf", {none}).Kind(), VALUE_NULL);
    Call("create", {RValue_MakeReal(5)});
    EXPECT_EQ(Thrown(), "TypeError: NoMessage");
    Call("defineProperties", {made, RValue_MakeReal(5)});
    EXPECT_EQ(Thrown(), "TypeError: NoMessage");
    // A string is refused like a number; it is not wrapped into an object with indexed characters.
    Call("defineProperties", {made, Str("ab")});
    EXPECT_EQ(Thrown(), "TypeError: NoMessage");
}

TEST_F(ObjectFunctionsTest, SealFreezeAndTheirTests) {
    RValue o = Plain();
    o.pObj->AddReal("a", 1, JS_ATTR_ALL);
    EXPECT_EQ(Call("isSealed", {o}).val, 0);
    Call("seal", {o});
    EXPECT_EQ(Call("isSealed", {o}).val, 1);
    // Sealing leaves "a" writable, so the object is sealed but not yet frozen.
    EXPECT_EQ(Call("isFrozen", {o}).val, 0);
    Call("freeze", {o});
    EXPECT_EQ(Call("isFrozen", {o}).val, 1);
    EXPECT_EQ(Call("isExtensible", {o}).val, 0);
    // A non-enumerable configurable property is not examined.
    RValue q = Plain();
    q.pObj->AddReal("b", 1, JS_ATTR_CONFIGURABLE);
    Call("preventExtensions", {q});
    // "b" is still configurable here, yet the object counts as sealed once it stops accepting new
    // properties.
    EXPECT_EQ(Call("isSealed", {q}).val, 1);
}

TEST_F(ObjectFunctionsTest, PrototypeMethodsAndPropertyQueries) {
    ZoObjectBase* proto = g_JSLibrary.objectPrototype;
    RValue text = Invoke(g_JSLibrary.arrayPrototype, proto, "toString");
    // The class name of an array is itself "[[Array]]", hence the extra brackets in the text.
    EXPECT_EQ(Text(text), "[object [[Array]]]");
    RValue o = Plain();
    o.pObj->AddReal("set", 1, JS_ATTR_ALL);
    // This property exists but holds undefined. hasOwnProperty finds it, whereas
    // propertyIsEnumerable answers 0 in spite of its attributes.
    const RValue undefinedValue = RValue_MakeUndefined();
    o.pObj->AddRValue("empty", &undefinedValue, JS_ATTR_ALL);
    struct Case {
        const char* method;
        const char* name;
        double expected;
    };
    const Case cases[] = {
        {"hasOwnProperty", "set", 1},       {"hasOwnProperty", "empty", 1},
        {"hasOwnProperty", "toString", 0},  {"propertyIsEnumerable", "set", 1},
        {"propertyIsEnumerable", "empty", 0},
    };
    for (const Case& c : cases) {
        RValue r = Invoke(o.pObj, proto, c.method, {Str(c.name)});
        EXPECT_EQ(r.val, c.expected) << c.method << " " << c.name;
        // The two queries differ in result type as well: hasOwnProperty gives a boolean and
        // propertyIsEnumerable a real number.
        EXPECT_EQ(r.Kind(), std::string(c.method) == "hasOwnProperty" ? VALUE_BOOL : VALUE_REAL);
    }
    RValue a = RValue_MakeUndefined();
    JS_NewArrayObject(&a, 2);
    EXPECT_EQ(Invoke(a.pObj, proto, "hasOwnProperty", {Str("length")}).val, 1);
    EXPECT_EQ(Invoke(a.pObj, proto, "propertyIsEnumerable", {Str("length")}).val, 0);
    RValue isProto = Invoke(proto, proto, "isPrototypeOf", {o});
    EXPECT_EQ(isProto.Kind(), VALUE_BOOL);
    EXPECT_EQ(isProto.val, 1);
    // An argument that is not an object gives false rather than an exception.
    RValue ofNumber = Invoke(proto, proto, "isPrototypeOf", {RValue_MakeReal(1)});
    EXPECT_EQ(ofNumber.Kind(), VALUE_BOOL);
    EXPECT_EQ(ofNumber.val, 0);
}

}  // namespace
