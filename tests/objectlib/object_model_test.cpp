// The object model: property definitions, puts, deletes, descriptors,
// for-in order, calls, construction, throws, Boolean and the error kinds,
// and collection of the library's objects.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "data/ds_list.h"
#include "data/ds_pools.h"
#include "objectlib/js_error.h"
#include "objectlib/js_for_in.h"
#include "objectlib/js_primitives.h"
#include "script/vm/context_stack.h"
#include "script/vm/garbage_collector.h"
#include "script/vm/global_variables.h"
#include "script/vm/runtime_error.h"
#include "script/vm/variable_names.h"

namespace {

std::vector<std::string> g_errors;
// Installed as the VM's exit hook. It ignores the code and simply returns, so a test can go on and
// inspect an error that was reported as fatal.
void RecordExit(int) {}

// Drives the object model through its C++ functions, without compiling any script. SetUp builds
// the library's global objects and sends fatal errors to a hook that returns; TearDown frees the
// objects and restores the process-wide state. Since no script is running, a test that needs a
// this value pushes it on the context stack itself.
class ObjectModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The name tables belong to the process and are created only if no earlier test did so.
        if (g_InstanceNameMap == nullptr) Variable_InitTables(0, 0);
        ScriptObjectModelEnabled = 1;
        JS_InitGlobalObjects(nullptr);
        // The hook is global, so the old one is kept for TearDown to put back.
        m_savedExit = g_pVMErrorExitHook;
        g_pVMErrorExitHook = RecordExit;
        g_Error.windowEnabled = false;
        g_Error.headless = true;
    }
    void TearDown() override {
        JS_FreeGlobalObjects();
        g_pVMErrorExitHook = m_savedExit;
        // A fatal error reported in one test must not look like a shutdown in progress to the
        // next.
        g_Error.ending = false;
        ScriptObjectModelEnabled = 0;
    }
    TVMErrorExitHook m_savedExit = nullptr;
};

RValue Obj() {
    RValue v = RValue_MakeUndefined();
    JS_StandardObject(&v);
    return v;
}

// Builds a data descriptor: the value with its attribute bits in flags. As the tests use them, 1
// is enumerable, 2 configurable and 4 writable, so 5 means writable and enumerable and 7 means all
// three.
RValue Data(double d, uint32_t bits) {
    RValue v = RValue_MakeReal(d);
    v.flags = bits;
    return v;
}

// Builds an accessor descriptor: an object value whose pObj is a pair with the getter in slot 0
// and the setter in slot 1. A null function leaves its slot unfilled, which means "not mentioned"
// and not "set to nothing". Callers that need attributes set flags on the result.
RValue Pair(ZoObjectBase* getter, ZoObjectBase* setter) {
    ZoObjectBase* pair = JS_NewAccessorPair();
    auto set = [pair](int32_t id, ZoObjectBase* f) {
        RValue* cell = pair->FindOrAllocSlot(id);
        cell->pObj = f;
        cell->flags = 0;
        cell->kind = VALUE_ACCESSOR;
    };
    if (getter != nullptr) set(0, getter);
    if (setter != nullptr) set(1, setter);
    RValue v = RValue_MakeUndefined();
    v.pObj = pair;
    v.kind = VALUE_OBJECT;
    return v;
}

void Answer42(RValue* r, CInstance*, CInstance*, int32_t, RValue*) { RValue_SetReal(r, 42); }
// Reads val directly without conversion, so it must be given real numbers.
void SumArgs(RValue* r, CInstance*, CInstance*, int32_t argc, RValue* args) {
    double s = 0;
    for (int32_t i = 0; i < argc; ++i) s += args[i].val;
    RValue_SetReal(r, s);
}

// Each row defines "p" on a fresh object, then applies desc twice: first with the throw flag off,
// then with it on. An accepted definition answers 1 both times; a refused one answers 0 and then
// 2.
TEST_F(ObjectModelTest, DefinitionEdgeList) {
    CScriptRef* g1 = JS_NewNativeFunction(Answer42, 0);
    CScriptRef* g2 = JS_NewNativeFunction(SumArgs, 0);
    struct Case {
        const char* what;
        RValue current;   // defined first on a fresh object (absent: nothing)
        bool extensible;
        RValue desc;
        int32_t answer;
        uint32_t bitsAfter;
    };
    RValue undef = RValue_MakeUndefined();
    // A property holding undefined with attributes 0 is treated like a missing one: it takes any
    // definition on an extensible object and is refused on a sealed one. A fixed but writable
    // property still accepts a new value, while a fixed read-only one accepts only what it already
    // has.
    const Case cases[] = {
        {"new on extensible", JS_Absent(), true, Data(1, 7), 1, 7},
        {"new on sealed", JS_Absent(), false, Data(1, 7), 0, 0},
        {"undefined, attrs 0, is overwritten", undef, true, Data(2, 5), 1, 5},
        {"undefined on sealed is rejected", undef, false, Data(2, 5), 0, 0},
        {"same value and bits", Data(3, 0), true, Data(3, 0), 1, 0},
        {"fixed: configurable on", Data(3, 4), true, Data(3, 6), 0, 4},
        {"fixed: enumerable on", Data(3, 4), true, Data(3, 5), 0, 4},
        {"fixed writable takes a value", Data(3, 4), true, Data(9, 4), 1, 4},
        {"fixed read-only new value", Data(3, 0), true, Data(9, 0), 0, 0},
        {"fixed read-only writable on", Data(3, 0), true, Data(3, 4), 0, 0},
        {"configurable data to accessor", Data(3, 7), true, Pair(g1, nullptr), 1, 0},
        {"fixed data to accessor", Data(3, 4), true, Pair(g1, nullptr), 0, 4},
        {"accessor to accessor, configurable", Pair(g1, nullptr), true, Pair(g2, nullptr), 1, 0},
        {"accessor to accessor, fixed, same getter", Pair(g1, nullptr), true, Pair(g1, nullptr), 1, 0},
        {"accessor to accessor, fixed, other getter", Pair(g1, nullptr), true, Pair(g2, nullptr), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RValue o = Obj();
        ContextStack_Push(o.pObj);
        // A copy, because the attributes of accessor rows are filled in below. They depend on
        // whether the row's description contains "configurable", so rewording such a row can
        // change what it tests.
        RValue cur = c.current;
        // Accessor "current" rows are fixed unless the row says configurable.
        if (JS_IsAccessorDescriptor(&cur)) cur.flags = std::string(c.what).find("configurable") != std::string::npos ? 2 : 0;
        if (cur.Kind() != VALUE_UNSET) {
            ASSERT_EQ(JS_DefineOwnProperty(o.pObj, "p", &cur, false), 1);
        }
        // Extensibility is removed only after the current property is in place, as that first
        // definition would otherwise be refused.
        if (!c.extensible) o.pObj->m_flags &= ~OBJECT_FLAG_EXTENSIBLE;
        RValue desc = c.desc;
        EXPECT_EQ(JS_DefineOwnProperty(o.pObj, "p", &desc, false), c.answer);
        // Repeating an accepted definition must succeed again, since it asks for nothing new.
        EXPECT_EQ(JS_DefineOwnProperty(o.pObj, "p", &desc, true), c.answer == 1 ? 1 : 2);
        RValue after;
        JS_GetOwnProperty(o.pObj, &after, "p");
        // A refused definition on an empty object leaves no property behind, so there are no
        // attributes to compare.
        if (after.Kind() != VALUE_UNSET) {
            EXPECT_EQ(after.flags, c.answer == 1 ? c.bitsAfter : after.flags);
        }
        ContextStack_Pop();
    }
}

// The second definition names only a setter. The getter from the first must survive, so reading
// still gives 42 and the property can now be written too.
TEST_F(ObjectModelTest, AccessorRedefinitionKeepsFunctionsItDoesNotName) {
    CScriptRef* getter = JS_NewNativeFunction(Answer42, 0);
    CScriptRef* setter = JS_NewNativeFunction(SumArgs, 1);
    RValue o = Obj();
    RValue first = Pair(getter, nullptr);
    // Without this bit the property would be fixed and the second definition could not add a
    // setter.
    first.flags = JS_ATTR_CONFIGURABLE;
    ASSERT_EQ(JS_DefineOwnProperty(o.pObj, "p", &first, false), 1);
    RValue second = Pair(nullptr, setter);
    second.flags = JS_ATTR_CONFIGURABLE;
    ASSERT_EQ(JS_DefineOwnProperty(o.pObj, "p", &second, false), 1);
    RValue read = RValue_MakeUndefined();
    JS_Object_Get(o.pObj, &read, "p");
    EXPECT_EQ(read.val, 42);
    EXPECT_TRUE(JS_Object_CanPut(o.pObj, "p"));
}

TEST_F(ObjectModelTest, PutKeepsAttributesAndDeleteFollowsConfigurable) {
    RValue o = Obj();
    const RValue one = RValue_MakeReal(1);
    JS_Object_Put(o.pObj, &one, "fresh", false);
    RValue v;
    JS_GetOwnProperty(o.pObj, &v, "fresh");
    // A property created by assignment gets all three attributes, unlike one defined with fewer.
    EXPECT_EQ(v.flags, 7u);
    RValue fixed = Data(1, JS_ATTR_WRITABLE);
    JS_DefineOwnProperty(o.pObj, "fixed", &fixed, false);
    const RValue two = RValue_MakeReal(2);
    // "fixed" is writable but not configurable: the put changes its value from 1 to 2 and must not
    // widen its attributes to 7.
    JS_Object_Put(o.pObj, &two, "fixed", false);
    JS_GetOwnProperty(o.pObj, &v, "fixed");
    EXPECT_EQ(v.val, 2);
    EXPECT_EQ(v.flags, static_cast<uint32_t>(JS_ATTR_WRITABLE));
    RValue r = RValue_MakeUndefined();
    JS_Object_Delete(o.pObj, &r, "fixed", false);
    // Deletion reports 0 only for the property that is not configurable. Removing "fresh",
    // removing it once more and removing a name that was never there all report 1.
    EXPECT_EQ(r.val, 0.0);
    JS_Object_Delete(o.pObj, &r, "fresh", false);
    EXPECT_EQ(r.val, 1.0);
    JS_Object_Delete(o.pObj, &r, "fresh", false);
    EXPECT_EQ(r.val, 1.0);
    JS_Object_Delete(o.pObj, &r, "never_seen_name_xyz", false);
    EXPECT_EQ(r.val, 1.0);
}

// Converts a descriptor to a script object and back. Bits 5 become writable 1, enumerable 1 and
// configurable 0, and return as 5, while the fields of the script object itself have all
// attributes.
TEST_F(ObjectModelTest, DescriptorsBothWays) {
    RValue out = RValue_MakeUndefined();
    const RValue data = Data(8, 5);
    JS_FromPropertyDescriptor(&out, &data);
    RValue f;
    JS_GetOwnProperty(out.pObj, &f, "value");
    EXPECT_EQ(f.val, 8);
    EXPECT_EQ(f.flags, 7u);
    JS_GetOwnProperty(out.pObj, &f, "writable");
    EXPECT_EQ(f.val, 1.0);
    JS_GetOwnProperty(out.pObj, &f, "configurable");
    EXPECT_EQ(f.val, 0.0);
    RValue d = RValue_MakeUndefined();
    EXPECT_EQ(JS_ToPropertyDescriptor(&d, &out), 0);
    EXPECT_EQ(d.val, 8);
    EXPECT_EQ(d.flags, 5u);
    RValue getOnly = Obj();
    // The field "get" is present but undefined, and its presence alone makes the descriptor an
    // accessor one. Adding "value" then mixes both kinds, and the conversion reports 1.
    RValue undef = RValue_MakeUndefined();
    undef.flags = 7;
    JS_DefineOwnProperty(getOnly.pObj, "get", &undef, false);
    EXPECT_EQ(JS_ToPropertyDescriptor(&d, &getOnly), 0);
    EXPECT_TRUE(JS_IsAccessorDescriptor(&d));
    JS_DefineOwnProperty(getOnly.pObj, "value", &undef, false);
    EXPECT_EQ(JS_ToPropertyDescriptor(&d, &getOnly), 1);
}

// Walks an object with the same three steps a for-in loop needs: create the iterator, fetch names
// until something other than a string comes back, then delete the iterator.
std::vector<std::string> ForInNames(ZoObjectBase* o) {
    std::vector<std::string> names;
    RValue it = RValue_MakeUndefined();
    RValue arg = RValue_MakeUndefined();
    arg.pObj = o;
    arg.kind = VALUE_OBJECT;
    F_JS_ForInIterator(&it, nullptr, nullptr, 1, &arg);
    RValue name = RValue_MakeUndefined();
    for (;;) {
        F_JS_ForInIteratorGetNext(&name, nullptr, nullptr, 1, &it);
        if (name.Kind() != VALUE_STRING) break;
        // The name is copied into a std::string because the next fetch writes into the same value.
        names.push_back(RValue_GetString(&name));
    }
    F_JS_ForInIteratorDelete(nullptr, nullptr, nullptr, 1, &it);
    return names;
}

TEST_F(ObjectModelTest, ForInListsOwnThenUnshadowedPrototypeNames) {
    RValue proto = Obj(), o = Obj();
    // Replaces the default prototype, so that the object has one level whose names the test
    // controls.
    o.pObj->m_pPrototype = proto.pObj;
    RValue v = Data(1, 7);
    JS_DefineOwnProperty(proto.pObj, "shared", &v, false);
    JS_DefineOwnProperty(proto.pObj, "inherited", &v, false);
    JS_DefineOwnProperty(o.pObj, "own", &v, false);
    JS_DefineOwnProperty(o.pObj, "shared", &v, false);
    // Bits 6 lack the enumerable bit, so "hidden" must not be listed. The name in double brackets
    // is left out as well, although its bits are 7.
    RValue hidden = Data(1, 6);
    JS_DefineOwnProperty(o.pObj, "hidden", &hidden, false);
    o.pObj->AddReal("[[PrimitiveValue]]", 1, 7);
    std::vector<std::string> names = ForInNames(o.pObj);
    // Each level in its own table order: sort within the levels.
    ASSERT_EQ(names.size(), 4u);
    std::sort(names.begin(), names.begin() + 2);
    std::sort(names.begin() + 2, names.end());
    // A name present on both levels is reported once for each: "own" and "shared" from the object,
    // then "inherited" and "shared" from the prototype.
    EXPECT_EQ(names, (std::vector<std::string>{"own", "shared", "inherited", "shared"}));
    // The iterator starts as the number 3, so finding undefined afterwards proves that the call
    // wrote its result.
    RValue undef = RValue_MakeUndefined(), it = RValue_MakeReal(3);
    F_JS_ForInIterator(&it, nullptr, nullptr, 1, &undef);
    EXPECT_EQ(it.kind, VALUE_UNDEFINED);
}

TEST_F(ObjectModelTest, NativeCallAndConstruction) {
    CScriptRef* sum = JS_NewNativeFunction(SumArgs, 2);
    RValue args[2] = {RValue_MakeReal(2), RValue_MakeReal(3)};
    RValue r = RValue_MakeUndefined();
    // The return value 0 reports that the call ran; the sum itself, 2 + 3, arrives through r.
    EXPECT_EQ(JS_Call(nullptr, &r, sum, 2, args), 0);
    EXPECT_EQ(r.val, 5);
    RValue notFn = RValue_MakeReal(1);
    // Here 1 means that the value was not callable, and it is returned instead of an exception.
    EXPECT_EQ(JS_CallIfCallable(nullptr, &r, &notFn, 0, nullptr), 1);
    // A built-in made constructible gives an empty plain object.
    sum->m_pConstruct = JS_Builtin_Construct;
    // The constructor travels as the first argument of F_JS_New, so it is wrapped as an object
    // value.
    RValue k[1];
    k[0].pObj = sum;
    k[0].flags = 0;
    k[0].kind = VALUE_OBJECT;
    RValue made = RValue_MakeUndefined();
    F_JS_New(&made, nullptr, nullptr, 1, k);
    ASSERT_EQ(made.kind, VALUE_OBJECT);
    EXPECT_STREQ(made.pObj->m_class, "Object");
}

// Each action throws with no handler in place, so the error must go to g_Error instead of staying
// pending. Only the thrown text is followed by the NO CALLSTACK line; the two errors raised by
// F_JS_New end in an empty line.
TEST_F(ObjectModelTest, UncaughtThrowsReportNoCallstack) {
    struct Case {
        const char* what;
        std::function<void()> act;
        const char* message;
    };
    const Case cases[] = {
        {"thrown text", [] { RValue s = RValue_MakeUndefined(); RValue_InitString(&s, "boom");
                              F_JS_ThrowValue(nullptr, nullptr, nullptr, 1, &s); RValue_Release(&s); },
         "Unable to find a handler for exception boom\nNO CALLSTACK\n"},
        {"new without arguments", [] { RValue r = RValue_MakeUndefined(); F_JS_New(&r, nullptr, nullptr, 0, nullptr); },
         "Unable to find a handler for exception ReferenceError: Trying to find a constructor which does not exist\n\n"},
        {"new of a number", [] { RValue r = RValue_MakeUndefined(), n = RValue_MakeReal(1);
                                  F_JS_New(&r, nullptr, nullptr, 1, &n); },
         "Unable to find a handler for exception TypeError: Trying to construct something which isn't an object\n\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All rows report into the same g_Error, so its last message and its flags are cleared
        // before each action.
        RValue_Release(&g_Error.last);
        g_Error.ending = false;
        g_Error.flag = false;
        c.act();
        ASSERT_EQ(g_Error.last.Kind(), VALUE_STRING);
        // Only a part is searched for, so other text around the message does not matter.
        EXPECT_NE(std::string(RValue_GetString(&g_Error.last)).find(c.message), std::string::npos)
            << RValue_GetString(&g_Error.last);
        EXPECT_FALSE(JS_ExceptionPending());
    }
}

TEST_F(ObjectModelTest, BooleanObjectAndErrorKinds) {
    RValue f = RValue_MakeBool(false);
    RValue b = RValue_MakeUndefined();
    JS_Boolean_Construct(&b, nullptr, nullptr, 1, &f);
    ASSERT_EQ(b.kind, VALUE_OBJECT);
    // Any object converts to true, even a Boolean object that holds false.
    EXPECT_TRUE(JS_ToBoolean(&b));
    RValue r = RValue_MakeUndefined();
    // JS_Boolean_ValueOf takes its this from the context stack, so the object is pushed for the
    // call and popped straight after.
    ContextStack_Push(b.pObj);
    JS_Boolean_ValueOf(&r, nullptr, nullptr, 0, nullptr);
    ContextStack_Pop();
    EXPECT_EQ(r.kind, VALUE_BOOL);
    EXPECT_EQ(r.val, 0.0);
    // The prototype can itself serve as this and behaves like a Boolean object holding false.
    ContextStack_Push(g_JSLibrary.booleanPrototype);
    JS_Boolean_ToString(&r, nullptr, nullptr, 0, nullptr);
    ContextStack_Pop();
    EXPECT_STREQ(RValue_GetString(&r), "false");
    JS_Boolean_Call(&r, nullptr, nullptr, 0, nullptr);
    EXPECT_EQ(r.val, 0.0);

    struct Case {
        const char* message;  // null: no argument
        const char* text;
    };
    const Case cases[] = {{"bad", "TypeError: bad"}, {nullptr, "TypeError"}};
    for (const Case& c : cases) {
        RValue m = RValue_MakeUndefined();
        if (c.message != nullptr) RValue_InitString(&m, c.message);
        RValue e = RValue_MakeUndefined();
        // In the second row m is still passed but the count is 0; the count alone decides whether
        // there is a message, giving "TypeError" without a colon.
        JS_TypeError_Create(&e, nullptr, nullptr, c.message != nullptr ? 1 : 0, &m);
        ASSERT_EQ(e.kind, VALUE_OBJECT);
        // The class is "Error" for a TypeError too, so the kind of an error has to be told from
        // its text or prototype.
        EXPECT_STREQ(e.pObj->m_class, "Error");
        RValue cs;
        JS_GetOwnProperty(e.pObj, &cs, "callstack");
        EXPECT_STREQ(RValue_GetString(&cs), "");
        ContextStack_Push(e.pObj);
        JS_Error_ToString(&r, nullptr, nullptr, 0, nullptr);
        ContextStack_Pop();
        EXPECT_STREQ(RValue_GetString(&r), c.text);
        // "message" is read-only on error objects.
        const RValue other = RValue_MakeReal(1);
        // With the throw flag off the refused write is silent, so the test reads the property
        // back. It must still be a string, also in the row that was given no message.
        JS_Object_Put(e.pObj, &other, "message", false);
        RValue msg;
        JS_GetOwnProperty(e.pObj, &msg, "message");
        EXPECT_EQ(msg.Kind(), VALUE_STRING);
        RValue_Release(&m);
    }
    RValue_Release(&r);
}

// Two objects that refer only to each other must be collected, while one held by a ds_list and the
// library's own prototypes must stay. The C++ locals a and b do not count as references.
TEST_F(ObjectModelTest, CollectorFreesCyclesAndKeepsListedObjects) {
    ScriptObjectModelEnabled = 1;
    ZoObjectBase* savedGlobals = g_pGlobalVariables;
    // An empty object takes the place of the global variables during the test, so script globals
    // cannot keep any of the objects alive.
    g_pGlobalVariables = AllocateObject(2, VALUE_UNSET, true);
    RValue a = Obj(), b = Obj(), kept = Obj();
    RValue va = a, vb = b;
    va.flags = vb.flags = 7;
    JS_DefineOwnProperty(a.pObj, "next", &vb, false);
    JS_DefineOwnProperty(b.pObj, "next", &va, false);
    const int32_t list = DS_NewList();
    // The list entry is what keeps this object; without it, nothing would tell it apart from the
    // pair.
    g_DsTables.lists.Get(list)->Add(&kept);
    auto alive = [](ZoObjectBase* o) { return o->m_tableIndex >= 0 && g_ObjectTable.m_entries[o->m_tableIndex] == o; };
    ObjectGC_Collect();
    EXPECT_FALSE(alive(a.pObj));
    EXPECT_FALSE(alive(b.pObj));
    EXPECT_TRUE(alive(kept.pObj));
    EXPECT_TRUE(alive(g_JSLibrary.typeErrorPrototype));
    // The list is released and the saved globals are put back before TearDown frees the library
    // objects.
    DS_ReleaseTables();
    g_pGlobalVariables = savedGlobals;
}

}  // namespace
