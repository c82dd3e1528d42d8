// Array.prototype methods: conversion, stack, slicing and sorting (join,
// concat, push, pop, splice, slice, sort ...) and the callback methods
// (every, some, forEach, map, filter, reduce, reduceRight).
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "js_fixture.h"
#include "objectlib/js_array_methods.h"
#include "objectlib/js_property_queries.h"
#include "script/vm/builtin_functions.h"
#include "script/vm/vm_assembler.h"
#include "script/vm/vm_exec.h"

namespace {

using js_test::JsFixture;

// Runs the Array.prototype methods on small arrays and compares both the returned value and the
// array left behind, written as short text by Show and ShowValue. Callbacks reach C++ through one
// native function object: the library calls Trampoline, which forwards to whatever g_body holds at
// that moment, so a test changes the callback by assigning g_body before it calls the method.
// Errors are read back as text through Thrown. The last test goes through the interpreter instead,
// to show that a throwing comparison lands in a catch handler.
std::function<RValue(int32_t, RValue*)> g_body;
// The this object of each callback call, in call order; null where the callback ran without one.
std::vector<ZoObjectBase*> g_thisSeen;
// Stands in for a script callback. The top of the context stack is the callback's this, so it is
// recorded before the body runs, since a body could call back into the library.
void Trampoline(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    g_thisSeen.push_back(ContextStack_Top());
    // The slot may already hold a value, which has to be released before the next line overwrites
    // it.
    RValue_Release(result);
    *result = g_body(argc, args);
}

// Adds to the common fixture a callable object, short constructors for values, and the two text
// forms used in the tables.
class ArrayMethodsTest : public JsFixture {
protected:
    void SetUp() override {
        JsFixture::SetUp();
        fn = JS_NewNativeFunction(Trampoline, 2);
        g_thisSeen.clear();
        // Bodies set by earlier tests capture locals by reference, and those locals are gone by
        // now. Resetting the body keeps a stray callback from reaching them.
        g_body = [](int32_t, RValue*) { return RValue_MakeUndefined(); };
    }
    // An array literal; a value of kind absent makes a hole.
    static RValue Make(std::vector<RValue> values) {
        RValue a = RValue_MakeUndefined();
        F_JS_NewArray(&a, nullptr, nullptr, static_cast<int32_t>(values.size()), values.data());
        // The values passed in are given up to this function: the array keeps its own references,
        // so the ones held here are released after it is built.
        for (RValue& v : values) RValue_Release(&v);
        return a;
    }
    static RValue N(double d) { return RValue_MakeReal(d); }
    static RValue Hole() { return JS_Absent(); }
    // Elements as text: numbers, 'strings', u (undefined), n (null), _ (hole).
    static std::string Show(const RValue& a) {
        // The marker makes a wrong result type fail as a readable text difference instead of
        // reading an element store that does not exist.
        if (a.Kind() != VALUE_OBJECT || JS_ArrayStore(a.pObj) == nullptr) return "<not an array>";
        std::string out;
        for (uint32_t i = 0; i < Length(a); ++i) {
            if (i > 0) out += ",";
            const RValue e = Element(a, i);
            char text[32];
            // An element that is itself an array has no case of its own and shows as "?", which is
            // why the nested join row expects "?,3" afterwards.
            switch (e.Kind()) {
                case VALUE_REAL: std::snprintf(text, sizeof text, "%g", e.val); out += text; break;
                case VALUE_STRING: out += "'" + Text(e) + "'"; break;
                case VALUE_UNDEFINED: out += "u"; break;
                case VALUE_NULL: out += "n"; break;
                case VALUE_UNSET: out += "_"; break;
                default: out += "?"; break;
            }
        }
        return out;
    }
    // Adds to Show what a single result needs: brackets around arrays and quotes around strings,
    // so that [], '4' and 4 stay distinct. Kinds not named here are printed through their numeric
    // field.
    static std::string ShowValue(const RValue& v) {
        if (v.Kind() == VALUE_OBJECT && JS_ArrayStore(v.pObj) != nullptr) return "[" + Show(v) + "]";
        if (v.Kind() == VALUE_STRING) return "'" + Text(v) + "'";
        if (v.Kind() == VALUE_UNDEFINED) return "u";
        if (v.Kind() == VALUE_BOOL) return v.val != 0 ? "true" : "false";
        char text[32];
        std::snprintf(text, sizeof text, "%g", v.val);
        return text;
    }
    RValue Fn() { return Obj(fn); }
    CScriptRef* fn = nullptr;
};

// Table of calls without callbacks. Arrays and arguments are built by functions, not stored as
// values, because many of these methods change the array and Make consumes its inputs.
TEST_F(ArrayMethodsTest, ConversionStackSlicingAndSorting) {
    struct Case {
        const char* what;
        std::function<RValue()> array;
        const char* method;
        std::function<std::vector<RValue>()> args;
        const char* result;  // ShowValue of the result
        const char* after;   // Show of the array afterwards
    };
    using V = std::vector<RValue>;
    auto abc = [] { return Make({N(1), N(2), N(3)}); };
    auto five = [] { return Make({N(1), N(2), N(3), N(4), N(5)}); };
    // Several rows fix results that are easy to get wrong. join(undefined) uses the word as
    // separator, concat turns the plain number 2 into the string '2' but copies the elements of an
    // array argument unchanged, and concat also drops holes. splice(1) without a count removes
    // nothing. slice(-2) on five elements starts at 5 - 2 = 3 and gives [4,5]. sort() compares
    // texts, so 10 comes before 9, and undefined goes last.
    const Case cases[] = {
        {"join()", abc, "join", [] { return V{}; }, "'1,2,3'", "1,2,3"},
        {"join(undefined)", abc, "join", [] { return V{RValue_MakeUndefined()}; }, "'1undefined2undefined3'", "1,2,3"},
        {"join over a hole", [] { return Make({N(1), Hole(), N(3)}); }, "join", [] { return V{}; }, "'1,3'", "1,_,3"},
        {"join of null and undefined", [] { RValue n = RValue_MakeUndefined(); n.kind = VALUE_NULL;
                                             // Null and undefined both join as empty text, so
                                             // null, undefined and 1 give ',,1'.
                                             return Make({n, RValue_MakeUndefined(), N(1)}); },
         "join", [] { return V{}; }, "',,1'", "n,u,1"},
        {"join of a nested array", [] { return Make({Make({N(1), N(2)}), N(3)}); }, "join",
         [] { return V{Str("-")}; }, "'1,2-3'", "?,3"},
        {"toString", abc, "toString", [] { return V{}; }, "'1,2,3'", "1,2,3"},
        {"concat", [] { return Make({N(1)}); }, "concat", [] { return V{N(2), Make({N(3), N(4)})}; },
         "[1,'2',3,4]", "1"},
        {"concat drops holes", [] { return Make({N(1), Hole(), N(3)}); }, "concat", [] { return V{}; }, "[1,3]",
         "1,_,3"},
        {"push(x)", abc, "push", [] { return V{N(4)}; }, "4", "1,2,3,4"},
        {"push()", abc, "push", [] { return V{}; }, "3", "1,2,3"},
        {"push(x, y)", abc, "push", [] { return V{N(4), N(5)}; }, "5", "1,2,3,4,5"},
        {"pop", abc, "pop", [] { return V{}; }, "3", "1,2"},
        {"pop of an empty array", [] { return Make({}); }, "pop", [] { return V{}; }, "u", ""},
        {"reverse", abc, "reverse", [] { return V{}; }, "[3,2,1]", "3,2,1"},
        {"shift", abc, "shift", [] { return V{}; }, "1", "2,3"},
        {"unshift", abc, "unshift", [] { return V{N(0)}; }, "4", "0,1,2,3"},
        {"slice(-2)", five, "slice", [] { return V{N(-2)}; }, "[4,5]", "1,2,3,4,5"},
        {"slice(1, 3)", five, "slice", [] { return V{N(1), N(3)}; }, "[2,3]", "1,2,3,4,5"},
        {"splice(1)", five, "splice", [] { return V{N(1)}; }, "[]", "1,2,3,4,5"},
        {"splice(1, 2, a, b, c)", five, "splice", [] { return V{N(1), N(2), Str("a"), Str("b"), Str("c")}; },
         "[2,3]", "1,'a','b','c',4,5"},
        {"splice(0, 3)", five, "splice", [] { return V{N(0), N(3)}; }, "[1,2,3]", "4,5"},
        {"sort()", [] { return Make({Str("b"), RValue_MakeUndefined(), Str("a")}); }, "sort", [] { return V{}; },
         "['a','b',u]", "'a','b',u"},
        {"sort() of numbers as texts", [] { return Make({N(10), N(9), N(1)}); }, "sort", [] { return V{}; },
         "[1,10,9]", "1,10,9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RValue a = c.array();
        // The array is shown only after the call, so the same row proves the result and, for slice
        // or join, that the array was left alone.
        RValue r = Method(a.pObj, c.method, c.args());
        EXPECT_EQ(Thrown(), "");
        EXPECT_EQ(ShowValue(r), c.result);
        EXPECT_EQ(Show(a), c.after);
    }
}

// Starts from 2,1,3 in every row. The rows with a constant answer ignore the values, so their
// outcome depends purely on which exchanges the algorithm makes: answers of 0.5 and -0.5 end as
// 1,2,3, and -1 ends as 2,3,1. Replacing the sorting algorithm would therefore break these rows
// even if it sorted correctly.
TEST_F(ArrayMethodsTest, SortWithAComparisonFunction) {
    struct Case {
        const char* what;
        double answer;  // NaN: descending by value
        const char* after;
    };
    const Case cases[] = {
        {"descending", NAN, "3,2,1"},
        {"0.5 counts as equal", 0.5, "1,2,3"},
        {"-0.5 counts as equal", -0.5, "1,2,3"},
        {"-1 moves every element before the pivot", -1, "2,3,1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Copied so that the lambda does not refer to the table row after the loop has ended.
        const double answer = c.answer;
        g_body = [answer](int32_t, RValue* args) {
            // NaN selects second minus first: comparing 1 with 3 gives 2, a positive answer, so
            // the 3 goes in front.
            return RValue_MakeReal(std::isnan(answer) ? args[1].val - args[0].val : answer);
        };
        RValue a = Make({N(2), N(1), N(3)});
        Method(a.pObj, "sort", {Fn()});
        EXPECT_EQ(Show(a), c.after);
    }
    RValue a = Make({N(2), N(1)});
    // Passing undefined is not the same as passing nothing: without an argument sort compares
    // texts, but an explicit undefined is refused as a comparison.
    Method(a.pObj, "sort", {RValue_MakeUndefined()});
    EXPECT_EQ(Thrown(), "TypeError: Could not call comparison function from Array.prototype.sort");
    RValue plain;
    JS_StandardObject(&plain);
    // Looks the method up on the Array prototype but calls it with a plain object as this, which
    // has no element store.
    Invoke(plain.pObj, g_JSLibrary.arrayPrototype, "sort", {});
    EXPECT_EQ(Thrown(), "TypeError: Array.prototype.sort called on an object that is not an Array");
}

// The comparison sets the length to 0 while sort is still at work. Sort must notice that the
// elements it was about to exchange are gone: it may neither touch the old store nor write
// elements back, so the length stays 0 and the same array is returned.
TEST_F(ArrayMethodsTest, SortSurvivesAComparisonThatEmptiesTheArray) {
    RValue a = Make({N(5), N(4), N(3), N(2), N(1), N(0)});
    ZoObjectBase* target = a.pObj;
    g_body = [target](int32_t, RValue* args) {
        const RValue zero = RValue_MakeReal(0);
        JS_Object_Put(target, &zero, "length", false);
        // The answer is still a usable ordering, so sort has a reason to go on exchanging after
        // the array was emptied.
        return RValue_MakeReal(args[0].val - args[1].val);
    };
    RValue r = Method(a.pObj, "sort", {Fn()});
    EXPECT_EQ(Length(a), 0u);
    EXPECT_EQ(r.pObj, a.pObj);
}

// An explicit undefined end is not treated as a missing one. It is reported as a runtime error in
// g_Error, not as a script exception, so Thrown is not consulted here.
TEST_F(ArrayMethodsTest, SliceWithAnUndefinedEndIsARuntimeError) {
    RValue a = Make({N(1), N(2), N(3)});
    // Clears the last error so that the text checked below can come only from this call.
    RValue_Release(&g_Error.last);
    g_Error.ending = false;
    Method(a.pObj, "slice", {N(1), RValue_MakeUndefined()});
    ASSERT_EQ(g_Error.last.Kind(), VALUE_STRING);
    EXPECT_NE(Text(g_Error.last).find("expecting a Number"), std::string::npos) << Text(g_Error.last);
}

// Counts the callback calls as well as checking the result, because the count is what shows early
// stopping, skipped holes and the handling of the initial value.
TEST_F(ArrayMethodsTest, CallbackMethods) {
    struct Case {
        const char* what;
        std::function<RValue()> array;
        const char* method;
        std::function<RValue(int32_t, RValue*)> body;
        bool withInitial;
        const char* result;
        int32_t calls;
    };
    auto abc = [] { return Make({N(1), N(2), N(3)}); };
    auto holed = [] { return Make({N(1), Hole(), N(3)}); };
    auto truthy = [](int32_t, RValue*) { return RValue_MakeReal(1); };
    // The second callback argument is the index, so the answers are 0, 1, 2: some gets a zero
    // first and stops at the second call.
    auto index = [](int32_t, RValue* args) { return RValue_MakeReal(args[1].val); };
    // For reduce the first argument is the running value and the second the element. Without an
    // initial value 1 is the start, so two calls give 3 and then 6; starting from 10 takes three
    // calls and ends at 16.
    auto sum = [](int32_t, RValue* args) { return RValue_MakeReal(args[0].val + args[1].val); };
    const Case cases[] = {
        {"[].every", [] { return Make({}); }, "every", truthy, false, "true", 0},
        {"[].some", [] { return Make({}); }, "some", truthy, false, "false", 0},
        {"every stops at a 0", abc, "every", [](int32_t, RValue* a) { return RValue_MakeReal(a[1].val == 1 ? 0 : 1); },
         false, "false", 2},
        {"some stops at a true", abc, "some", index, false, "true", 2},
        {"forEach skips holes", holed, "forEach", index, false, "u", 2},
        {"map keeps holes", holed, "map", [](int32_t, RValue* a) { return RValue_MakeReal(a[0].val * 10); }, false,
         "[10,_,30]", 2},
        {"filter keeps odd values", abc, "filter",
         [](int32_t, RValue* a) { return RValue_MakeBool(static_cast<int>(a[0].val) % 2 == 1); }, false, "[1,3]", 3},
        {"reduce", abc, "reduce", sum, false, "6", 2},
        {"reduce with an initial value", abc, "reduce", sum, true, "16", 3},
        {"reduceRight", [] { return Make({Str("a"), Str("b"), Str("c")}); }, "reduceRight",
         [](int32_t, RValue* a) {
             // Starts from the last element: 'c' with 'b' gives 'cb', and that with 'a' gives
             // 'cba', in two calls.
             RValue s = RValue_MakeUndefined();
             RValue_InitString(&s, (Text(a[0]) + Text(a[1])).c_str());
             return s;
         },
         false, "'cba'", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int32_t calls = 0;
        const auto body = c.body;
        // The counter belongs to this loop pass and is captured by reference. That holds because
        // the next pass installs a new body before it calls anything.
        g_body = [&calls, body](int32_t argc, RValue* args) {
            ++calls;
            return body(argc, args);
        };
        RValue a = c.array();
        std::vector<RValue> args{Fn()};
        if (c.withInitial) args.push_back(N(10));
        RValue r = Method(a.pObj, c.method, args);
        EXPECT_EQ(Thrown(), "");
        EXPECT_EQ(ShowValue(r), c.result);
        EXPECT_EQ(calls, c.calls);
    }
}

// Covers what the callback receives, which this it sees, and which calls are refused before a
// callback can run.
TEST_F(ArrayMethodsTest, CallbackArgumentsThisAndRefusals) {
    RValue a = Make({N(1), N(2)});
    ZoObjectBase* self = a.pObj;
    std::vector<int32_t> counts;
    bool sawSelf = false;
    g_body = [&](int32_t argc, RValue* args) {
        counts.push_back(argc);
        // reduce passes four arguments: running value, element, index and the array itself, which
        // must be the same object and not a copy.
        sawSelf = argc == 4 && args[3].Kind() == VALUE_OBJECT && args[3].pObj == self;
        return RValue_MakeReal(0);
    };
    Method(a.pObj, "reduce", {Fn()});
    // Two elements without an initial value lead to a single call.
    EXPECT_EQ(counts, std::vector<int32_t>{4});
    EXPECT_TRUE(sawSelf);
    // The reduce above also went through Trampoline and left an entry, so the list is cleared
    // before the count of two is checked.
    g_thisSeen.clear();
    Method(a.pObj, "forEach", {Fn(), N(5)});
    ASSERT_EQ(g_thisSeen.size(), 2u);
    EXPECT_EQ(g_thisSeen[0], nullptr) << "a this argument that is no object gives none";
    // Refusals: no callback, an empty array without an initial value, a this that is no Array.
    for (const char* method : {"every", "some", "forEach", "map", "filter", "reduce", "reduceRight"}) {
        Method(a.pObj, method, {});
        // All seven methods share the wording about a comparison function, even though only sort
        // really compares.
        EXPECT_EQ(Thrown(), std::string("TypeError: Could not call comparison function from Array.prototype.") + method);
        RValue plain;
        JS_StandardObject(&plain);
        Invoke(plain.pObj, g_JSLibrary.arrayPrototype, method, {Fn()});
        EXPECT_EQ(Thrown(), std::string("TypeError: Array.prototype.") + method + " called on an object that is not an Array");
    }
    RValue empty = Make({});
    for (const char* method : {"reduce", "reduceRight"}) {
        // A valid callback is passed here, so the error can come only from having no first element
        // and no initial value to start from.
        Method(empty.pObj, method, {Fn()});
        EXPECT_EQ(Thrown(), "TypeError: Reduce of empty array with no initial value") << method;
    }
}

// Sorts the array in g_sortTarget with the comparison in g_comparison (the interpreter runs this).
RValue g_sortTarget = RValue_MakeUndefined();
// Not owned: it points at the fixture's callback object and is valid only while that test runs.
ZoObjectBase* g_comparison = nullptr;
// Lets bytecode call sort without pushing arguments: array and comparison come from the two
// globals. The array has to be on top of the context stack during the call, because that is where
// sort finds its this, and it is popped again afterwards to keep the stack balanced.
void SortTarget(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    RValue fn = RValue_MakeUndefined();
    fn.pObj = g_comparison;
    fn.kind = VALUE_OBJECT;
    ContextStack_Push(g_sortTarget.pObj);
    JS_ArrayProto_Sort(result, nullptr, nullptr, 1, &fn);
    ContextStack_Pop();
}

// Builds a small program that installs a catch handler and then calls sort with a comparison that
// throws. Sort must give up after the first call, and the interpreter must continue at the
// handler.
TEST_F(ArrayMethodsTest, AComparisonThatThrowsEndsSortAndTheHandlerTakesTheException) {
    VM_Init();
    int32_t id = -1;
    // The function table may already hold these entries from earlier in the same run, so they are
    // added only when the lookup fails.
    if (!Function_Find("@@try_hook@@", &id)) JS_RegisterOperators();
    if (!Function_Find("test_sort_target", &id)) Function_Add("test_sort_target", SortTarget, 0, 0);
    auto idOf = [](const char* name) {
        int32_t found = -1;
        Function_Find(name, &found);
        return found;
    };
    int32_t calls = 0;
    // Sorting five elements would need several comparisons, so a count of one proves that sort
    // stopped at the throw.
    g_body = [&calls](int32_t, RValue*) {
        ++calls;
        JSThrowTypeError("comparison failed");
        return RValue_MakeUndefined();
    };
    g_comparison = fn;
    g_sortTarget = Make({N(5), N(4), N(3), N(2), N(1)});
    CCode* code = nullptr;
    int32_t handler = 0;
    // The handler's position is needed before the code in front of it has been assembled. The
    // first pass uses 0 and serves just to find the position; the second assembles the same
    // instructions with the real value. This relies on PushInt taking the same space for both
    // numbers.
    for (int pass = 0; pass < 2; ++pass) {
        vm_test::Asm a;
        // A catch handler: no finally target (pushed first), then the catch target.
        a.PushInt(-1).Conv(VM_T_INT32, VM_T_VARIABLE);
        a.PushInt(handler).Conv(VM_T_INT32, VM_T_VARIABLE);
        a.Call(idOf("@@try_hook@@"), 2).PopNull(VM_T_VARIABLE);
        a.Call(idOf("test_sort_target"), 0).PopNull(VM_T_VARIABLE);
        // The way out if nothing is thrown: it returns 0 and never reaches the handler.
        a.PushD(0).Ret(VM_T_DOUBLE);
        handler = a.Here();
        // The handler first removes the hook, then ends the catch. Both results are dropped, so
        // the value returned below is one that was already on the stack when the handler was
        // entered.
        a.Call(idOf("@@try_unhook@@"), 0).PopNull(VM_T_VARIABLE);
        a.Call(idOf("@@finish_catch@@"), 0).PopNull(VM_T_VARIABLE);
        a.Ret(VM_T_VARIABLE);
        // The first pass has a wrong handler position, so only the second is turned into code.
        if (pass == 1) code = a.Build("sort_with_handler");
    }
    RValue result = RValue_MakeUndefined();
    VM::Exec(code, nullptr, nullptr, &result, nullptr, 0, nullptr, nullptr);
    EXPECT_EQ(calls, 1) << "the first throw ends the sort";
    EXPECT_EQ(Thrown(), "TypeError: comparison failed");
    EXPECT_FALSE(JS_ExceptionPending());
    RValue_Release(&result);
    // Build hands the code object to the test, which deletes it after the run.
    delete code;
}

}  // namespace
