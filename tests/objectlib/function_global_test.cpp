// Function objects (toString, apply, call, bind, the constructor) and the
// global object's functions and values.
#include <algorithm>
#include <cmath>
#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "js_fixture.h"
#include "objectlib/js_call.h"
#include "objectlib/js_function.h"
#include "objectlib/js_global.h"
#include "script/vm/builtin_functions.h"
#include "script/vm/host.h"
#include "script/vm/vm_assembler.h"
#include "script/vm/vm_exec.h"

namespace {

using js_test::JsFixture;

// Records its this object and arguments.
ZoObjectBase* g_seenThis = nullptr;
// Written only when Record runs, so a test can plant a value here and see from its survival that
// the function was not called.
std::vector<double> g_seenArgs;
// Takes this from the top of the context stack, so it must be read while the call is running.
// Arguments that are not real numbers are stored as -1. The returned argument count lets a caller
// check how many values arrived even through the interpreter.
void Record(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    g_seenThis = ContextStack_Top();
    g_seenArgs.clear();
    for (int32_t i = 0; i < argc; ++i) g_seenArgs.push_back(args[i].Kind() == VALUE_REAL ? args[i].val : -1.0);
    RValue_SetReal(result, argc);
}

class FunctionTest : public JsFixture {
protected:
    void SetUp() override {
        JsFixture::SetUp();
        // The declared length of 3 is what the bind tests count down from. The recorded state is
        // cleared afterwards so that nothing carries over from an earlier test.
        f = JS_NewNativeFunction(Record, 3);
        g_seenThis = nullptr;
        g_seenArgs.clear();
    }
    ZoObjectBase* FunctionPrototype() { return g_JSLibrary.functionPrototype; }
    CScriptRef* f = nullptr;
};

TEST_F(FunctionTest, GlobalObjectHoldsItselfTheValuesAndTheConstructors) {
    EXPECT_EQ(GetObject(global, "global"), global);
    EXPECT_EQ(global->m_pPrototype, g_JSLibrary.objectPrototype);
    EXPECT_TRUE(std::isnan(GetReal(global, "NaN")));
    EXPECT_EQ(GetReal(global, "Infinity"), INFINITY);
    RValue u = Get(global, "undefined");
    EXPECT_EQ(u.Kind(), VALUE_UNDEFINED);
    // A sample of constructors, plain functions and the built-ins object; each must be an object
    // reachable by name from the global object.
    for (const char* name : {"Function", "Object", "Array", "Boolean", "TypeError", "isNaN", "parseInt", "lw"}) {
        EXPECT_NE(GetObject(global, name), nullptr) << name;
    }
    // The built-ins object follows the global object on the scope chain.
    EXPECT_EQ(global->m_pNextScope, g_JSLibrary.builtinsObject);
    EXPECT_EQ(g_JSLibrary.builtinsObject->m_pNextScope, nullptr);
    EXPECT_EQ(g_JSLibrary.builtinsObject->m_pPrototype, g_JSLibrary.objectPrototype);
    EXPECT_EQ(FunctionPrototype()->m_pPrototype, g_JSLibrary.objectPrototype);
}

TEST_F(FunctionTest, KeysOfTheGlobalObjectNameItsProperties) {
    // A name no table knows yet lands in the global object's slot map, where the walk finds it.
    const RValue one = RValue_MakeReal(1);
    JS_Object_Put(global, &one, "fresh_global_name_for_keys", false);
    ZoObjectBase* object = GetObject(global, "Object");
    RValue keys = Invoke(object, object, "keys", {Obj(global)});
    std::vector<std::string> names;
    // Each key is turned into text before searching, because two things are checked: the new name
    // is listed, and no entry carries the placeholder for a variable without a name.
    for (uint32_t i = 0; i < Length(keys); ++i) names.push_back(Text(Element(keys, i)));
    EXPECT_NE(std::find(names.begin(), names.end(), "fresh_global_name_for_keys"), names.end());
    EXPECT_EQ(std::find(names.begin(), names.end(), "<unknown variable>"), names.end());
}

TEST_F(FunctionTest, IsNaNIsFiniteParseIntAndParseFloat) {
    struct Case {
        const char* function;
        std::vector<RValue> args;
        double expected;  // NaN: the result is NaN
    };
    // parseInt keeps the low 32 bits as a signed value: 4294967297 is 2^32 + 1 and gives 1, while
    // 2147483648 gives -2^31. A radix of 1, 37 or -16 gives NaN. Leading spaces are skipped but a
    // vertical tab is not. parseFloat accepts "inf" and hexadecimal text, yet gives NaN for the
    // overflowing "1e999".
    const Case cases[] = {
        {"isNaN", {}, 1},
        {"isNaN", {RValue_MakeUndefined()}, 1},
        {"isNaN", {Str("12")}, 0},
        {"isFinite", {Str("1e400")}, 0},
        {"isFinite", {RValue_MakeReal(3)}, 1},
        {"parseInt", {Str("  -0x1A")}, -26},
        {"parseInt", {Str("12px")}, 12},
        {"parseInt", {Str("px")}, NAN},
        {"parseInt", {Str("10"), RValue_MakeReal(37)}, NAN},
        {"parseInt", {Str("10"), RValue_MakeReal(1)}, NAN},
        {"parseInt", {Str("z"), RValue_MakeReal(36)}, 35},
        {"parseInt", {Str("4294967297")}, 1},
        {"parseInt", {Str("2147483648")}, -2147483648.0},
        {"parseInt", {Str("10"), RValue_MakeReal(-16)}, NAN},
        {"parseInt", {Str("\v5")}, NAN},
        {"parseInt", {}, NAN},
        {"parseFloat", {Str("3.5e2xyz")}, 350},
        {"parseFloat", {Str("Infinity")}, INFINITY},
        {"parseFloat", {Str("inf")}, INFINITY},
        {"parseFloat", {Str("1e999")}, NAN},
        {"parseFloat", {Str("0x10")}, 16},
        {"parseFloat", {Str("")}, NAN},
        {"parseFloat", {Str(".")}, NAN},
    };
    for (const Case& c : cases) {
        RValue r = Invoke(global, global, c.function, c.args);
        SCOPED_TRACE(std::string(c.function) + " expecting " + std::to_string(c.expected));
        if (std::isnan(c.expected)) {
            // The kind is asserted first, since val means a number only when the value is a real.
            ASSERT_EQ(r.Kind(), VALUE_REAL);
            EXPECT_TRUE(std::isnan(r.val));
        } else {
            EXPECT_EQ(r.val, c.expected);
        }
        // rfind with position 0 tests for a prefix, which picks out isNaN and isFinite. Comparing
        // val alone would also accept the number 1 where a boolean is due.
        if (std::string(c.function).rfind("is", 0) == 0) {
            EXPECT_EQ(r.Kind(), VALUE_BOOL);
        }
        // The table is const, so a copy of each argument is handed to RValue_Release. The row must
        // not be used after this.
        for (RValue a : c.args) RValue_Release(&a);
    }
}

TEST_F(FunctionTest, UriFunctionsAreUnimplemented) {
    Invoke(global, global, "encodeURI", {Str("a b")});
    EXPECT_EQ(Thrown(), "ReferenceError: unimplemented function");
}

TEST_F(FunctionTest, BuiltinsObjectListsFunctionsConstantsAndLengths) {
    ZoObjectBase* lw = g_JSLibrary.builtinsObject;
    // Walks the whole function table, so built-ins registered later are covered without changing
    // the test. Records without a name or function are passed over.
    for (int32_t i = 0; i < Function_Count(); ++i) {
        BuiltinFunction* record = nullptr;
        TBuiltinFunction fn = nullptr;
        int32_t argc = 0;
        uint8_t flag = 0;
        Function_GetInfo(i, &record, &fn, &argc, &flag);
        if (record == nullptr || fn == nullptr) continue;
        ZoObjectBase* method = GetObject(lw, record->name);
        // An assertion rather than an expectation, because the lines below dereference the method.
        ASSERT_NE(method, nullptr) << record->name;
        EXPECT_EQ(GetReal(method, "length"), argc) << record->name;
        EXPECT_EQ(static_cast<CScriptRef*>(method)->m_pNative, fn);
    }
}

TEST_F(FunctionTest, ToStringGivesAFixedFormWithoutAddresses) {
    // Invoke takes the this object first and then the object on which the name is looked up. Here
    // f is this, and the method comes from the function prototype.
    RValue text = Invoke(f, FunctionPrototype(), "toString");
    const std::string s = Text(text);
    EXPECT_EQ(s.rfind("function ", 0), 0u) << s;
    EXPECT_EQ(s.find("0x"), std::string::npos) << s;
    // The last five characters must be the empty parameter list and body, whatever name stands
    // before them.
    EXPECT_EQ(s.substr(s.size() - 5), "() {}");
    RValue_Release(&text);
    // With the prototype itself as this, toString throws instead of giving text.
    Invoke(FunctionPrototype(), FunctionPrototype(), "toString");
    EXPECT_EQ(Thrown(), "TypeError: NoMessage");
}

TEST_F(FunctionTest, ApplyConvertsThisAndReadsTheArgumentList) {
    ZoObjectBase* o = nullptr;
    {
        RValue v;
        JS_StandardObject(&v);
        o = v.pObj;
    }
    // A missing argument list and an undefined one both mean a call without arguments.
    RValue r = Invoke(f, FunctionPrototype(), "apply", {Obj(o)});
    EXPECT_EQ(g_seenThis, o);
    EXPECT_TRUE(g_seenArgs.empty());
    Invoke(f, FunctionPrototype(), "apply", {Obj(o), RValue_MakeUndefined()});
    EXPECT_TRUE(g_seenArgs.empty());
    // An array-like object: length 2.7 passes two of its three values.
    RValue likeValue;
    JS_StandardObject(&likeValue);
    ZoObjectBase* like = likeValue.pObj;
    // The length is cut to a whole number, 2.7 to 2, so the element "2" exists but must not be
    // passed on.
    like->AddReal("length", 2.7, 7);
    like->AddReal("0", 10, 7);
    like->AddReal("1", 11, 7);
    like->AddReal("2", 12, 7);
    r = Invoke(f, FunctionPrototype(), "apply", {Obj(o), likeValue});
    EXPECT_EQ(g_seenArgs, (std::vector<double>{10, 11}));
    // this: undefined gives the global object, a number a Number wrapper.
    Invoke(f, FunctionPrototype(), "apply", {RValue_MakeUndefined(), likeValue});
    EXPECT_EQ(g_seenThis, global);
    // The first argument becomes this, wrapped in an object, and only the remaining ones reach the
    // function; hence the recorded list is {4}.
    Invoke(f, FunctionPrototype(), "call", {RValue_MakeReal(3), RValue_MakeReal(4)});
    ASSERT_NE(g_seenThis, nullptr);
    EXPECT_STREQ(g_seenThis->m_class, "Number");
    EXPECT_EQ(g_seenArgs, (std::vector<double>{4}));
    // The two throws have different causes: here the argument list is a primitive, and in the next
    // call this is an object that is not a function.
    Invoke(f, FunctionPrototype(), "apply", {Obj(o), RValue_MakeReal(5)});
    EXPECT_EQ(Thrown(), "TypeError: Second argument to Function.prototype.apply is not an object");
    Invoke(o, FunctionPrototype(), "call", {});
    EXPECT_EQ(Thrown(), "TypeError: Using Function.prototype.call on a non-callable object");
}

TEST_F(FunctionTest, ApplyRefusesAHugeClaimedLength) {
    RValue likeValue;
    JS_StandardObject(&likeValue);
    // The length is whatever the object claims, with no elements behind it. The smallest claim,
    // 65536, must already be refused, as must values too large for any 32-bit count.
    for (double claimed : {4294967295.0, 1e300, 65536.0}) {
        likeValue.pObj->AddReal("length", claimed, 7);
        // Record clears this list whenever it runs, so finding -7 afterwards proves that the
        // refusal came before the call.
        g_seenArgs.assign(1, -7);
        Invoke(f, FunctionPrototype(), "apply", {RValue_MakeUndefined(), likeValue});
        EXPECT_EQ(Thrown(), "RangeError: Too many arguments for Function.prototype.apply") << claimed;
        EXPECT_EQ(g_seenArgs, std::vector<double>{-7}) << "the function must not run";
    }
}

TEST_F(FunctionTest, BindKeepsThisBoundArgumentsAndLength) {
    RValue seven = RValue_MakeReal(7);
    RValue o;
    JS_StandardObject(&o);
    RValue g = Invoke(f, FunctionPrototype(), "bind", {o, seven});
    ASSERT_EQ(g.Kind(), VALUE_OBJECT);
    // One bound argument is taken off the declared length: 3 - 1 = 2.
    EXPECT_EQ(GetReal(g.pObj, "length"), 2);
    RValue bound = Get(g.pObj, "[[BoundArgs]]");
    ASSERT_EQ(Length(bound), 1u);
    EXPECT_EQ(Element(bound, 0).val, 7);
    // Calling the bound function runs the target with the bound this first.
    RValue eight = RValue_MakeReal(8);
    RValue r = RValue_MakeUndefined();
    // The global object is passed as this, but the bound one takes its place. The bound 7 comes
    // before the 8 given here.
    JS_Call(global, &r, g.pObj, 1, &eight);
    EXPECT_EQ(g_seenThis, o.pObj);
    EXPECT_EQ(g_seenArgs, (std::vector<double>{7, 8}));
    // Reading caller throws; bind() keeps the length and binds the global object.
    Get(g.pObj, "caller");
    EXPECT_EQ(Thrown(), "TypeError: NoMessage");
    // Without arguments nothing is taken off the length, and the list of bound arguments still
    // exists but is empty.
    RValue plain = Invoke(f, FunctionPrototype(), "bind");
    EXPECT_EQ(GetReal(plain.pObj, "length"), 3);
    EXPECT_EQ(static_cast<CScriptRef*>(plain.pObj)->m_boundSelf.pObj, global);
    EXPECT_EQ(Length(Get(plain.pObj, "[[BoundArgs]]")), 0u);
    // The length never goes below 0.
    RValue many = Invoke(f, FunctionPrototype(), "bind", {o, seven, seven, seven, seven});
    // Four bound arguments against a length of 3 would make -1, which is held at 0.
    EXPECT_EQ(GetReal(many.pObj, "length"), 0);
}

TEST_F(FunctionTest, TheFunctionConstructorCompilesNothing) {
    ZoObjectBase* ctor = GetObject(global, "Function");
    ASSERT_NE(ctor, nullptr);
    EXPECT_EQ(GetObject(FunctionPrototype(), "constructor"), ctor);
    // The 5 is a marker: calling the constructor with source text must leave the result as it was,
    // neither a function object nor undefined.
    RValue r = RValue_MakeReal(5);
    RValue source = Str("return 1");
    JS_Call(global, &r, ctor, 1, &source);
    EXPECT_EQ(r.Kind(), VALUE_REAL);
    EXPECT_EQ(r.val, 5);
    RValue_Release(&source);
}

TEST_F(FunctionTest, BoundFunctionRunsWhenTheInterpreterCallsIt) {
    VM_Init();
    int32_t nullId = -1;
    // The operators are registered only if they are not yet in the function table, as an earlier
    // test may have done it. The second lookup then fetches the id, and the assertion keeps -1
    // from being assembled into the code.
    if (!Function_Find("@@Null@@", &nullId)) JS_RegisterOperators();
    ASSERT_TRUE(Function_Find("@@Null@@", &nullId));
    RValue o;
    JS_StandardObject(&o);
    RValue seven = RValue_MakeReal(7);
    RValue g = Invoke(f, FunctionPrototype(), "bind", {o, seven});
    ASSERT_EQ(g.Kind(), VALUE_OBJECT);
    // The bound function is stored in a global variable so that the assembled code can reach it by
    // slot.
    const int32_t slot = Variable_FindOrAddSlot(global, "testBoundFunction");
    RValue* cell = global->SlotCell(slot);
    *cell = g;
    // g(8): the argument, this (null), then the callee on top.
    vm_test::Asm a;
    a.PushD(8).Conv(VM_T_DOUBLE, VM_T_VARIABLE);
    a.Call(nullId, 0);
    // Global variables are addressed as 100000 plus their slot.
    a.PushGlobal(100000 + slot);
    // The count of 1 covers only the argument 8; this and the callee lie on the stack as well but
    // are not counted.
    a.Raw(vm_test::Word(VM_OP_CALL, VM_T_VARIABLE, 0, 1));
    a.Ret(VM_T_VARIABLE);
    CCode* code = a.Build("bound_call");
    RValue result = RValue_MakeUndefined();
    VM::Exec(code, nullptr, nullptr, &result, nullptr, 0, nullptr, nullptr);
    // Record returns its argument count, so 2 shows that the bound 7 and the passed 8 both arrived
    // through the interpreter's own call path.
    EXPECT_EQ(result.val, 2);
    EXPECT_EQ(g_seenThis, o.pObj);
    EXPECT_EQ(g_seenArgs, (std::vector<double>{7, 8}));
    *cell = RValue_MakeUndefined();
    delete code;
}

// A script reference names script (number - 100000) of a table of three,
// worked out without passing the int range: an index outside it, or no
// number at all, names no script and is answered as any other missing
// script (the result stays as it was), and the table is asked about no
// index but the number's own. Extra arguments change nothing.
std::vector<int32_t> g_askedScripts;
// Notes the index before checking it, so questions about missing scripts are recorded too. The
// returned pointers are only distinct addresses inside a small array; they can be compared but
// must never be used as scripts.
CScript* ThreeScripts(int32_t index) {
    static char scripts[3];
    g_askedScripts.push_back(index);
    return index >= 0 && index < 3 ? reinterpret_cast<CScript*>(&scripts[index]) : nullptr;
}

TEST_F(FunctionTest, AScriptReferenceOutsideTheIntRangeNamesNoScript) {
    const double inf = INFINITY;
    // The fraction is dropped after the subtraction: 100001.75 leaves 1.75 and asks for 1. An
    // index that fits an int is asked about even if no script has it, such as -1 for 99999. The
    // edge rows lie at INT32_MAX and INT32_MIN, which are still asked about; one above INT32_MAX
    // is not.
    const struct {
        double number;
        int32_t script;                // -1: missing
        std::vector<int32_t> asked;    // the table's indices asked about
    } cases[] = {
        {100000, 0, {0}},
        {100002, 2, {2}},
        {100001.75, 1, {1}},
        {100003, -1, {3}},
        {99999, -1, {-1}},
        {-5, -1, {-100005}},
        {2147483648.0, -1, {2147383648}},  // its own index, past the table
        {-2147483648.0, -1, {}},
        {2147483647.0 + 100000, -1, {INT32_MAX}},
        {-2147483648.0 + 100000, -1, {INT32_MIN}},
        {2147483648.0 + 100000, -1, {}},
        {4294967296.0 + 100000, -1, {}},  // its low 32 bits would name script 0
        {1e300, -1, {}},
        {-1e300, -1, {}},
        {inf, -1, {}},
        {-inf, -1, {}},
        {std::nan(""), -1, {}},
    };
    // The hook is global and is put back after the loop. The loop therefore uses expectations and
    // ADD_FAILURE only, because a failed assertion would leave the test early with the replacement
    // still installed.
    const auto saved = g_ScriptHost.scriptGet;
    g_ScriptHost.scriptGet = ThreeScripts;
    for (const auto& c : cases) {
        for (int32_t argc : {1, 3}) {
            char label[64];
            std::snprintf(label, sizeof(label), "%.17g with %d arguments", c.number, argc);
            SCOPED_TRACE(label);
            g_askedScripts.clear();
            RValue args[3] = {RValue_MakeReal(c.number), RValue_MakeReal(7), Str("more")};
            // The marker -42 tells an untouched result from one that was written.
            RValue result = RValue_MakeReal(-42);
            F_JS_ScriptRef(&result, nullptr, nullptr, argc, args);
            // This has to come before the pointer check below, which calls ThreeScripts again and
            // so adds another index to the list.
            EXPECT_EQ(g_askedScripts, c.asked);
            if (c.script < 0) {
                EXPECT_TRUE(result.Kind() == VALUE_REAL && result.val == -42) << "a function object was made";
            } else if (result.Kind() == VALUE_OBJECT && JS_IsFunctionObject(result.pObj)) {
                EXPECT_EQ(static_cast<CScriptRef*>(result.pObj)->m_pScript, ThreeScripts(c.script));
            } else {
                ADD_FAILURE() << "no function object";
            }
            // A reference to a missing script is passed over silently, without an exception.
            EXPECT_EQ(Thrown(), "");
            RValue_Release(&result);
            RValue_Release(&args[2]);
        }
    }
    g_ScriptHost.scriptGet = saved;
}

}  // namespace
