// Array objects: the constructor, element writes and "length", index names,
// array search, the literal operators and the hostile sizes.
#include <string>

#include "js_fixture.h"
#include "objectlib/js_property_queries.h"
#include "script/value/ref_array.h"

namespace {

using js_test::JsFixture;

// Checks array objects at the level of their element store: how they are constructed, how writes
// and "length" change the store, which names count as indexes, and how sizes beyond the limit are
// refused. Construct calls the Array constructor directly and Put writes by property name; both
// clear the exception state first, so a following Thrown belongs to that one call. Results are
// then read in two ways, through properties as a script would and through the store with Length,
// Element and Capacity, so that the two views are held to agree.
class ArrayObjectTest : public JsFixture {
protected:
    void SetUp() override {
        JsFixture::SetUp();
        ctor = GetObject(global, "Array");
        ASSERT_NE(ctor, nullptr);
    }
    // Calls the native construct function with the constructor on top of the context stack, as its
    // this. The result starts as undefined, and a refused construction leaves it so, which the
    // range error rows rely on.
    RValue Construct(std::vector<RValue> args) {
        JS_ResetExceptionState();
        RValue r = RValue_MakeUndefined();
        ContextStack_Push(ctor);
        static_cast<CScriptRef*>(ctor)->m_pConstruct(&r, nullptr, nullptr, static_cast<int32_t>(args.size()),
                                                     args.empty() ? nullptr : args.data());
        ContextStack_Pop();
        return r;
    }
    // Allocated slots, which may exceed the length: a literal of three elements has 8.
    static uint32_t Capacity(const RValue& a) { return JS_ArrayStore(a.pObj)->m_capacity; }
    static void Put(const RValue& a, const char* name, RValue v) {
        JS_ResetExceptionState();
        JS_Object_Put(a.pObj, &v, name, true);
    }
    ZoObjectBase* ctor = nullptr;
};

// A single number is a length and must be whole and within 32 unsigned bits, so 3.5, -1 and
// 4294967296 are refused. A single string, or two or more arguments, become elements.
TEST_F(ArrayObjectTest, ConstructorLengthsAndRangeErrors) {
    struct Case {
        const char* what;
        std::vector<RValue> args;
        int64_t length;  // -1: RangeError "NoMessage"
    };
    // The integer kinds follow the same rule as reals: int64 -1 is refused and int32 2 is a
    // length.
    const Case cases[] = {
        {"new Array(3)", {RValue_MakeReal(3)}, 3},
        {"new Array(3.5)", {RValue_MakeReal(3.5)}, -1},
        {"new Array(-1)", {RValue_MakeReal(-1)}, -1},
        {"new Array(4294967296)", {RValue_MakeReal(4294967296.0)}, -1},
        {"new Array(int64 -1)", {RValue_MakeInt64(-1)}, -1},
        {"new Array(int32 2)", {RValue_MakeInt32(2)}, 2},
        {"new Array('x')", {Str("x")}, 1},
        {"new Array()", {}, 0},
        {"Array(1, 2)", {RValue_MakeReal(1), RValue_MakeReal(2)}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RValue a = Construct(c.args);
        if (c.length < 0) {
            EXPECT_EQ(a.Kind(), VALUE_UNDEFINED);
            EXPECT_EQ(Thrown(), "RangeError: NoMessage");
            continue;
        }
        ASSERT_EQ(a.Kind(), VALUE_OBJECT);
        EXPECT_EQ(Length(a), static_cast<uint32_t>(c.length));
        EXPECT_EQ(GetReal(a.pObj, "length"), static_cast<double>(c.length));
    }
    RValue three = Construct({RValue_MakeReal(3)});
    // Slots made by a length argument are holes, unlike those filled in by a later write or length
    // change, which hold undefined.
    EXPECT_EQ(Element(three, 1).Kind(), VALUE_UNSET) << "holes";
    RValue text = Construct({Str("x")});
    EXPECT_EQ(Text(Element(text, 0)), "x");
}

// Writing past the end extends both length and store, and fills the gap with undefined.
TEST_F(ArrayObjectTest, ElementWritesGrowTheStoreAndTheLength) {
    RValue a = Construct({});
    Put(a, "5", RValue_MakeReal(1));
    EXPECT_EQ(GetReal(a.pObj, "length"), 6);
    EXPECT_EQ(Capacity(a), 6u);
    for (uint32_t i = 0; i < 5; ++i) EXPECT_EQ(Element(a, i).Kind(), VALUE_UNDEFINED) << i;
    // A plain element write leaves out the enumerable attribute, while elements of a literal carry
    // all attributes.
    EXPECT_EQ(Element(a, 5).flags, JS_ATTR_WRITABLE | JS_ATTR_CONFIGURABLE);
    struct Growth {
        uint32_t capacity;
        uint32_t expected;
    };
    // Both rows write index 10. From capacity 4, growing by half gives 6, which is too small, so
    // the store gets the 11 slots needed. From capacity 10, growing by half gives 15, which is
    // enough.
    for (const Growth g : {Growth{4, 11}, Growth{10, 15}}) {
        RValue b = Construct({RValue_MakeReal(g.capacity)});
        Put(b, "10", RValue_MakeReal(2));
        EXPECT_EQ(Capacity(b), g.expected) << g.capacity;
    }
    // Index names: leading zeros, the empty name, and names past the index range.
    RValue c = Construct({RValue_MakeReal(10), RValue_MakeReal(11), RValue_MakeReal(12), RValue_MakeReal(13),
                          RValue_MakeReal(14), RValue_MakeReal(15), RValue_MakeReal(16), RValue_MakeReal(17)});
    // Leading zeros are ignored, so "007" is element 7, and the empty name reads element 0.
    EXPECT_EQ(GetReal(c.pObj, "007"), 17);
    EXPECT_EQ(GetReal(c.pObj, ""), 10);
    // This name is above 2147483647, so it becomes an ordinary property: it can be read back, but
    // the length stays 8.
    Put(c, "3000000000", RValue_MakeReal(5));
    EXPECT_EQ(GetReal(c.pObj, "length"), 8);
    EXPECT_EQ(GetReal(c.pObj, "3000000000"), 5);
    EXPECT_EQ(Get(c.pObj, "8").Kind(), VALUE_UNDEFINED);
}

TEST_F(ArrayObjectTest, LengthAssignmentShrinksAndGrows) {
    RValue a = Construct({RValue_MakeReal(1), Str("two"), Str("three"), RValue_MakeReal(4), RValue_MakeReal(5)});
    // Cutting to 2 also trims the store to 2 slots, dropping a string and two numbers; the string
    // at index 1 remains.
    Put(a, "length", RValue_MakeReal(2));
    EXPECT_EQ(Length(a), 2u);
    EXPECT_EQ(Capacity(a), 2u);
    RValue b = Construct({});
    // Growing through "length" fills the new slots with undefined, not with holes.
    Put(b, "length", RValue_MakeReal(10));
    EXPECT_EQ(Length(b), 10u);
    for (uint32_t i = 0; i < 10; ++i) EXPECT_EQ(Element(b, i).Kind(), VALUE_UNDEFINED);
}

TEST_F(ArrayObjectTest, DefinePropertyOfAnElementKeepsElementAttributes) {
    RValue a = Construct({});
    RValue descriptor;
    JS_StandardObject(&descriptor);
    descriptor.pObj->AddReal("value", 3, JS_ATTR_ALL);
    // Asks for an enumerable element on purpose. The attributes must still come out as for a plain
    // element write, so the request has no effect on an array element.
    descriptor.pObj->AddBool("enumerable", true, JS_ATTR_ALL);
    Invoke(GetObject(global, "Object"), GetObject(global, "Object"), "defineProperty", {a, Str("0"), descriptor});
    ASSERT_EQ(Length(a), 1u);
    EXPECT_EQ(Element(a, 0).val, 3);
    EXPECT_EQ(Element(a, 0).flags, JS_ATTR_WRITABLE | JS_ATTR_CONFIGURABLE);
}

// Indexes up to 2147483647 are still treated as elements, so a large one must be refused and not
// stored as a named property. The refusal has to come before anything changes: length and capacity
// both stay 2.
TEST_F(ArrayObjectTest, HostileSizesThrowWithoutAllocating) {
    struct Case {
        const char* what;
        const char* name;
        RValue value;
    };
    const Case cases[] = {
        {"a[2147483647] = x", "2147483647", RValue_MakeReal(1)},
        {"a[16777216] = x", "16777216", RValue_MakeReal(1)},
        {"a.length = 4e9", "length", RValue_MakeReal(4e9)},
        {"a.length = 4294967295", "length", RValue_MakeReal(4294967295.0)},
        {"a.length = -1", "length", RValue_MakeReal(-1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RValue a = Construct({RValue_MakeReal(1), RValue_MakeReal(2)});
        Put(a, c.name, c.value);
        EXPECT_EQ(Thrown(), "RangeError: Invalid array length");
        EXPECT_EQ(Length(a), 2u);
        EXPECT_EQ(Capacity(a), 2u);
    }
    // This length passes the constructor's 32-bit check but exceeds what the store accepts, hence
    // the other error text and not "NoMessage".
    RValue huge = Construct({RValue_MakeReal(4294967295.0)});
    EXPECT_EQ(huge.Kind(), VALUE_UNDEFINED);
    EXPECT_EQ(Thrown(), "RangeError: Invalid array length");
    // The store refuses an index at the limit and reports it.
    RValue a = Construct({});
    const RValue one = RValue_MakeReal(1);
    // Called directly, the store answers false and leaves the array empty, so callers have to look
    // at the result.
    EXPECT_FALSE(JS_Array_SetElement(JS_ArrayStore(a.pObj), JS_ARRAY_MAX_DENSE, &one));
    EXPECT_EQ(Length(a), 0u);
}

TEST_F(ArrayObjectTest, MethodsRefuseAThisThatIsNotAnArray) {
    RValue plain;
    JS_StandardObject(&plain);
    for (const char* method : {"indexOf", "lastIndexOf"}) {
        Invoke(plain.pObj, g_JSLibrary.arrayPrototype, method, {RValue_MakeReal(1)});
        EXPECT_EQ(Thrown(), std::string("TypeError: Array.prototype.") + method +
                                " called on an object that is not an Array");
    }
    // The refused calls must not have left a "length" property on the plain object.
    RValue length = Invoke(plain.pObj, plain.pObj, "hasOwnProperty", {Str("length")});
    EXPECT_EQ(length.val, 0);
}

TEST_F(ArrayObjectTest, IndexOfAndLastIndexOf) {
    RValue a = Construct({RValue_MakeReal(5), RValue_MakeReal(6), RValue_MakeReal(5)});
    struct Case {
        const char* method;
        std::vector<RValue> args;
        double expected;
    };
    // The second argument is the start. indexOf(5, 1) skips element 0 and finds 2, and
    // lastIndexOf(5, 1) searches back from 1 and finds 0. A start of 100 is brought down to the
    // last element. A start of -1 gives -1 in both directions, even though elements 0 and 2 are 5.
    const Case cases[] = {
        {"indexOf", {RValue_MakeReal(5)}, 0},
        {"indexOf", {RValue_MakeReal(5), RValue_MakeReal(1)}, 2},
        {"indexOf", {RValue_MakeReal(5), RValue_MakeReal(-1)}, -1},
        {"indexOf", {RValue_MakeReal(7)}, -1},
        {"lastIndexOf", {RValue_MakeReal(5)}, 2},
        {"lastIndexOf", {RValue_MakeReal(6), RValue_MakeReal(100)}, 1},
        {"lastIndexOf", {RValue_MakeReal(5), RValue_MakeReal(1)}, 0},
        {"lastIndexOf", {RValue_MakeReal(5), RValue_MakeReal(-1)}, -1},
    };
    for (const Case& c : cases) {
        RValue r = Invoke(a.pObj, a.pObj, c.method, c.args);
        EXPECT_EQ(r.val, c.expected) << c.method;
    }
    EXPECT_EQ(Invoke(a.pObj, a.pObj, "indexOf", {Str("5")}).val, -1) << "strict equality";
}

TEST_F(ArrayObjectTest, IsArrayAndTheLiteralOperators) {
    // Used for both literal operators below, so the string in it is released only at the very end.
    RValue args[3] = {RValue_MakeReal(1), Str("b"), RValue_MakeReal(3)};
    RValue literal = RValue_MakeUndefined();
    F_JS_NewArray(&literal, nullptr, nullptr, 3, args);
    EXPECT_EQ(GetReal(literal.pObj, "length"), 3);
    EXPECT_EQ(Capacity(literal), 8u);
    EXPECT_EQ(Element(literal, 1).flags, JS_ATTR_ALL);
    ZoObjectBase* keys = GetObject(global, "Object");
    // Object.keys lists enumerable elements, so finding 3 depends on the literal giving its
    // elements all attributes.
    EXPECT_EQ(Length(Invoke(keys, keys, "keys", {literal})), 3u);
    RValue isArray = Invoke(ctor, ctor, "isArray", {literal});
    EXPECT_EQ(isArray.val, 1);
    // The Array prototype itself does not count as an array here.
    EXPECT_EQ(Invoke(ctor, ctor, "isArray", {Obj(g_JSLibrary.arrayPrototype)}).val, 0);
    RValue engineArray = RValue_MakeUndefined();
    // The other literal operator makes the engine's own array kind, which is no object and is read
    // through RefArray_GetValue.
    F_JS_NewLWLArray(&engineArray, nullptr, nullptr, 3, args);
    ASSERT_EQ(engineArray.Kind(), VALUE_ARRAY);
    RValue second = RValue_MakeUndefined();
    RefArray_GetValue(&second, &engineArray, 1);
    EXPECT_EQ(Text(second), "b");
    // The value read out holds its own reference to the string, so it is released separately from
    // the array.
    RValue_Release(&second);
    RValue_Release(&engineArray);
    RValue_Release(&args[1]);
}

}  // namespace
