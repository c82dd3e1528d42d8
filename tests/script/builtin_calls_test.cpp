// Registering built-ins and calling them the way compiled code does.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "script/vm/arguments.h"
#include "script/vm/builtin_functions.h"
#include "script/script_test_support.h"

namespace {

// Typed functions and their thin built-in wrappers, as a family would write them.
double TestAdd(double a, double b) { return a + b; }
int32_t TestClamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : (v > hi ? hi : v); }

void F_TestAdd(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    RValue_SetReal(result, TestAdd(ZoGetReal(args, 0), ZoGetReal(args, 1)));
}
void F_TestClamp(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    RValue_SetInt32(result, TestClamp(ZoGetInt32(args, 0), ZoGetInt32(args, 1), ZoGetInt32(args, 2)));
}
void F_TestJoin(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    std::string joined;
    // Each argument's text is added to joined at once, because printed texts last only until the
    // call returns.
    for (int32_t i = 0; i < argc; ++i) joined += ZoGetString(args, i);
    RValue_SetString(result, joined.c_str());
}
// Leaves the result as the caller prepared it, and reports what it saw.
uint32_t g_seenResultKind = 0;
const BuiltinFunction* g_seenRunning = nullptr;
void F_TestPeek(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    g_seenResultKind = result->kind;
    g_seenRunning = g_pRunningBuiltin;
}

// The order fixes the indices 0 to 3, which the tests below use as plain numbers, and the next
// function added gets 4. An argument count of -1 stands for any number. A new entry also needs the
// count passed to Function_AddTable raised.
const BuiltinRegistration kFamily[] = {
    {"test_add", F_TestAdd, 2, 0},
    {"test_clamp", F_TestClamp, 3, 0},
    {"test_join", F_TestJoin, -1, 1},
    {"test_peek", F_TestPeek, 0, 0},
};

// Gives each test a table holding the family alone, so that its indices start at 0. Call then does
// what a compiled call site does: it finds the index by name and passes pointers to the arguments,
// not copies of them.
class BuiltinCalls : public ScriptErrorTest {
protected:
    void SetUp() override {
        ScriptErrorTest::SetUp();
        Function_Free();
        Function_AddTable(kFamily, 4);
    }
    void TearDown() override {
        Function_Free();
        ScriptErrorTest::TearDown();
    }
    // A compiled-code call: a table of pointers to the argument values.
    static void Call(const char* name, std::vector<Val>& args, Val& result) {
        int32_t id = -1;
        // A failed ASSERT leaves this helper only, not the test that called it; the result then
        // stays as it was.
        ASSERT_TRUE(Function_Find(name, &id)) << name;
        std::vector<RValue*> pointers;
        // The pointers lead into the caller's vector, so it must not be resized before the call
        // returns.
        for (Val& v : args) pointers.push_back(&v);
        Function_CallByIndex(nullptr, nullptr, &result, static_cast<int32_t>(args.size()), id, pointers.data());
    }
};

TEST_F(BuiltinCalls, CallsByIndexWithConvertedArguments) {
    struct Case {
        const char* name;
        std::vector<Val> args;
        uint32_t kind;
        double number;
        const char* text;
    };
    std::vector<Case> cases;
    cases.push_back({"test_add", {Val(1.5), Val(2.0)}, VALUE_REAL, 3.5, nullptr});
    // Text is read as a number, hexadecimal included: 16 + 2 = 18.
    cases.push_back({"test_add", {Val("0x10"), Val(RValue_MakeInt32(2))}, VALUE_REAL, 18, nullptr});
    cases.push_back({"test_add", {Val(RValue_MakeInt64(40)), Val(RValue_MakeBool(true))}, VALUE_REAL, 41, nullptr});
    cases.push_back({"test_clamp", {Val(-1.7), Val(0.0), Val(10.0)}, VALUE_INT32, 0, nullptr});
    cases.push_back({"test_clamp", {Val(" 12 "), Val(0.0), Val(10.0)}, VALUE_INT32, 10, nullptr});
    // 4294967301.5 loses its fraction and keeps its low 32 bits, 4294967301 - 4294967296 = 5. A
    // conversion that stopped at the largest int32 would be clamped to 10 instead.
    cases.push_back({"test_clamp", {Val(4294967296.5 + 5), Val(0.0), Val(10.0)}, VALUE_INT32, 5, nullptr});
    // A real with a fraction prints with two decimals, a whole one with none, and true as 1: a,
    // 2.50, -3, 3, 1.
    cases.push_back({"test_join", {Val("a"), Val(2.5), Val(RValue_MakeInt32(-3)), Val(3.0), Val(RValue_MakeBool(true))},
                     VALUE_STRING, 0, "a2.50-331"});
    cases.push_back({"test_join", {}, VALUE_STRING, 0, ""});
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The result starts as text, so a call that failed to set it would show in the kind.
        Val result("previous result");
        Call(c.name, c.args, result);
        EXPECT_EQ(TakeError(), "");
        ASSERT_EQ(result.kind(), c.kind);
        if (c.kind == VALUE_STRING) EXPECT_EQ(result.text(), c.text);
        else if (c.kind == VALUE_INT32) EXPECT_EQ(result.raw().v32, c.number);
        else EXPECT_EQ(result.raw().val, c.number);
    }
    // The printed argument texts were freed when the calls returned.
    EXPECT_EQ(ArgumentText_Mark(), 0);
}

TEST_F(BuiltinCalls, ResultIsReleasedAndRunningRecordRestored) {
    Val held("shared text");
    Val result = held;  // the result shares the record
    RefString* rec = held.raw().pRefString;
    ASSERT_EQ(rec->m_refCount, 2);
    std::vector<Val> none;
    BuiltinFunction outer{};
    // Plays the part of a built-in that is already running, as when one calls another; the call
    // has to put this record back, not null.
    g_pRunningBuiltin = &outer;
    Call("test_peek", none, result);
    // F_TestPeek does not touch the result, so it was the call itself that dropped the reference
    // and set undefined before running it.
    EXPECT_EQ(rec->m_refCount, 1);
    EXPECT_EQ(g_seenResultKind, VALUE_UNDEFINED);
    ASSERT_NE(g_seenRunning, nullptr);
    EXPECT_STREQ(g_seenRunning->name, "test_peek");
    EXPECT_EQ(g_pRunningBuiltin, &outer);
    // The record is a local variable, so the global pointer must not outlive this test.
    g_pRunningBuiltin = nullptr;
}

TEST_F(BuiltinCalls, TableLookupAndInfo) {
    // Starts at a value no failed lookup gives, so the -1 below must have been written by
    // Function_Find.
    int32_t id = 7;
    EXPECT_FALSE(Function_Find("", &id));
    EXPECT_EQ(id, -1);
    EXPECT_FALSE(Function_Find(nullptr, &id));
    EXPECT_FALSE(Function_Find("no_such_function", &id));
    EXPECT_EQ(id, -1);

    ASSERT_TRUE(Function_Find("test_join", &id));
    EXPECT_EQ(id, 2);
    EXPECT_EQ(Function_GetArgCount(id), -1);
    EXPECT_EQ(Function_GetArgCount(1), 3);
    // Two answers exist for an index outside the table: -1 for 100005, the same as for a variable
    // count, and -100 for a negative index or the first unused one.
    EXPECT_EQ(Function_GetArgCount(100000 + 5), -1);
    EXPECT_EQ(Function_GetArgCount(-3), -100);
    EXPECT_EQ(Function_GetArgCount(4), -100);

    BuiltinFunction* rec = nullptr;
    TBuiltinFunction fn = nullptr;
    int32_t argc = 0;
    uint8_t flag = 0;
    Function_GetInfo(2, &rec, &fn, &argc, &flag);
    EXPECT_STREQ(rec->name, "test_join");
    EXPECT_EQ(fn, &F_TestJoin);
    EXPECT_EQ(argc, -1);
    EXPECT_EQ(flag, 1);
    // Cleared so that the record fetched for index 2 cannot pass for an answer to index 99.
    rec = nullptr;
    Function_GetInfo(99, &rec, &fn, &argc, &flag);
    EXPECT_EQ(rec, nullptr);

    // A second registration of a name is found second; Replace changes the first.
    Function_Add("test_add", F_TestPeek, 0, 0);
    ASSERT_TRUE(Function_Find("test_add", &id));
    EXPECT_EQ(id, 0);
    Function_Replace("test_add", F_TestClamp);
    Function_Replace("not_registered", F_TestClamp);
    // Outputs that are not wanted may be passed as null.
    Function_GetInfo(0, nullptr, &fn, nullptr, nullptr);
    EXPECT_EQ(fn, &F_TestClamp);
    // Index 4 is the second test_add; it keeps its function because Replace stops at the first
    // match.
    Function_GetInfo(4, nullptr, &fn, nullptr, nullptr);
    EXPECT_EQ(fn, &F_TestPeek);

    // Names longer than the record are cut, not overflowed.
    std::string longName(100, 'n');
    Function_Add(longName.c_str(), F_TestPeek, 0, 0);
    // One character of the record is kept for the terminator, so the stored name has
    // BUILTIN_NAME_LENGTH - 1 letters.
    ASSERT_TRUE(Function_Find(longName.substr(0, BUILTIN_NAME_LENGTH - 1).c_str(), &id));
    EXPECT_EQ(id, 5);
}

TEST_F(BuiltinCalls, TableGrowsBy500) {
    // Without the family's four entries the number in each name equals its index, and 500 names
    // fill the first block exactly.
    Function_Free();
    char name[32];
    // One more than the first block holds: i = 499 fills it and i = 500 makes the table grow.
    for (int i = 0; i < 501; ++i) {
        std::snprintf(name, sizeof name, "f%d", i);
        Function_Add(name, F_TestPeek, 0, 0);
        if (i == 499) {
            EXPECT_EQ(Function_Capacity(), 500);
            // Looked up before the table moves to its larger block.
            int32_t early = -1;
            ASSERT_TRUE(Function_Find("f10", &early));
            EXPECT_EQ(early, 10);
        }
    }
    EXPECT_EQ(Function_Capacity(), 1000);
    int32_t id = -1;
    ASSERT_TRUE(Function_Find("f500", &id));
    EXPECT_EQ(id, 500);
    // The same lookup as before the growth: whatever the first one kept must not lead into the old
    // block.
    ASSERT_TRUE(Function_Find("f10", &id));
    EXPECT_EQ(id, 10);
    // A freed table finds none of its names; a new one finds its own.
    Function_Free();
    EXPECT_FALSE(Function_Find("f10", &id));
    Function_Add("g0", F_TestPeek, 0, 0);
    // g0 now sits at index 0, where f0 was, so a lookup that remembered the old index would
    // wrongly succeed.
    EXPECT_FALSE(Function_Find("f0", &id));
    ASSERT_TRUE(Function_Find("g0", &id));
    EXPECT_EQ(id, 0);
}

TEST_F(BuiltinCalls, ScriptCallWithoutScriptGivesZero) {
    Val result("old");
    // No arguments are passed, so the pointer table may be null. The old text in the result shows
    // that the zero is written by the call.
    ScriptCall_ByIndex(nullptr, nullptr, &result, 0, 3, nullptr);
    EXPECT_EQ(result.kind(), VALUE_REAL);
    EXPECT_EQ(result.raw().val, 0.0);
}

}  // namespace
