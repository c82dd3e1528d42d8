// Interpreted member (scope -9) and element (scope -10) reads and writes on
// library objects: an Array's length and elements, a getter and a setter, and
// the properties of a string through its wrapper object.
#include <gtest/gtest.h>

#include <string>

#include "js_fixture.h"
#include "objectlib/js_array.h"
#include "script/vm/builtin_functions.h"
#include "script/vm/code.h"
#include "script/vm/vm_assembler.h"
#include "script/vm/vm_exec.h"
#include "script/vm/vm_host.h"

namespace {

using vm_test::Asm;

// The value that the native "test_member_target" hands to the code.
RValue g_target;
double g_setterValue = 0;

RValue g_key;
void Target(RValue* result, CInstance*, CInstance*, int32_t, RValue*) { result->CopyFrom(g_target); }
void Key(RValue* result, CInstance*, CInstance*, int32_t, RValue*) { result->CopyFrom(g_key); }
void Getter(RValue* result, CInstance*, CInstance*, int32_t, RValue*) { RValue_SetReal(result, 42); }
void Setter(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    g_setterValue = argc > 0 && args[0].Kind() == VALUE_REAL ? args[0].val : -1;
}

int32_t FunctionId(const char* name) {
    int32_t id = -1;
    Function_Find(name, &id);
    return id;
}

// The operand id of a member name (an instance-variable slot).
int32_t MemberId(const char* name) { return 100000 + Variable_FindOrAddSlot(nullptr, name); }

class MemberAccessVMTest : public js_test::JsFixture {
protected:
    void SetUp() override {
        JsFixture::SetUp();
        VM_Init();
        if (FunctionId("test_member_target") < 0) Function_Add("test_member_target", Target, 0, 0);
        if (FunctionId("test_member_key") < 0) Function_Add("test_member_key", Key, 0, 0);
        g_target = RValue_MakeUndefined();
        g_key = RValue_MakeUndefined();
        g_setterValue = 0;
        // Member operands name instance-variable slots in the newer bytecode.
        m_savedNewer = g_CodeNewerBytecode;
        g_CodeNewerBytecode = true;
    }
    void TearDown() override {
        g_target = RValue_MakeUndefined();
        g_CodeNewerBytecode = m_savedNewer;
        JsFixture::TearDown();
        VMObjectHooks_Reset();
        JS_InstallHooks();
    }
    // Runs the code and answers its returned value.
    static RValue Run(Asm& a) {
        CCode* code = a.Build("member_access");
        RValue result = RValue_MakeUndefined();
        VM::Exec(code, nullptr, nullptr, &result, nullptr, 0, nullptr, nullptr);
        delete code;
        return result;
    }
    static Asm& PushTarget(Asm& a) { return a.Call(FunctionId("test_member_target"), 0); }
    static Asm& PushNumber(Asm& a, double d) { return a.PushD(d).Conv(VM_T_DOUBLE, VM_T_VARIABLE); }
    // target.name
    static RValue ReadMember(const char* name) {
        Asm a;
        PushTarget(a).PushVar(-9, MemberId(name)).Ret(VM_T_VARIABLE);
        return Run(a);
    }
    // target[key]
    static RValue ReadElement(double key) {
        Asm a;
        PushNumber(a, key);
        PushTarget(a).PushVar(-10, MemberId("key")).Ret(VM_T_VARIABLE);
        return Run(a);
    }
    // target[text]
    static RValue ReadElementNamed(const char* text) {
        RValue_Release(&g_key);
        RValue_InitString(&g_key, text);
        Asm a;
        a.Call(FunctionId("test_member_key"), 0);
        PushTarget(a).PushVar(-10, MemberId("key")).Ret(VM_T_VARIABLE);
        RValue r = Run(a);
        RValue_Release(&g_key);
        g_key = RValue_MakeUndefined();
        return r;
    }
    // target.name = value
    static void WriteMember(const char* name, double value) {
        Asm a;
        PushNumber(a, value);
        PushTarget(a).PopVar(-9, MemberId(name)).PushD(0).Ret(VM_T_DOUBLE);
        RValue r = Run(a);
        RValue_Release(&r);
    }
    // target[key] = value
    static void WriteElement(double key, double value) {
        Asm a;
        PushNumber(a, value);
        PushNumber(a, key);
        PushTarget(a).PopVar(-10, MemberId("key")).PushD(0).Ret(VM_T_DOUBLE);
        RValue r = Run(a);
        RValue_Release(&r);
    }
    static void MakeArray(std::initializer_list<double> values) {
        JS_NewArrayObject(&g_target, 0);
        uint32_t i = 0;
        for (double d : values) {
            RValue v = RValue_MakeReal(d);
            JS_Array_SetElement(JS_ArrayStore(g_target.pObj), i++, &v);
        }
    }

    bool m_savedNewer = false;
};

TEST_F(MemberAccessVMTest, ArrayLengthAndElementsAreReadThroughTheLibrary) {
    MakeArray({10, 20, 30});
    RValue length = ReadMember("length");
    ASSERT_EQ(length.Kind(), VALUE_REAL);
    EXPECT_EQ(length.val, 3);
    const struct {
        double key;
        uint32_t kind;
        double value;
    } cases[] = {{0, VALUE_REAL, 10}, {1, VALUE_REAL, 20}, {2, VALUE_REAL, 30}, {3, VALUE_UNDEFINED, 0}};
    for (const auto& c : cases) {
        RValue v = ReadElement(c.key);
        EXPECT_EQ(v.Kind(), c.kind) << c.key;
        if (c.kind == VALUE_REAL) {
            EXPECT_EQ(v.val, c.value) << c.key;
        }
    }
    // Keys given as text: an index name, and a property name.
    EXPECT_EQ(ReadElementNamed("2").val, 30);
    EXPECT_EQ(ReadElementNamed("length").val, 3);
    EXPECT_EQ(Thrown(), "");
}

TEST_F(MemberAccessVMTest, ArrayWritesGrowTheArrayAndSetTheLength) {
    MakeArray({10, 20, 30});
    WriteElement(4, 7);
    EXPECT_EQ(ReadMember("length").val, 5);
    EXPECT_EQ(ReadElement(4).val, 7);
    EXPECT_EQ(ReadElement(3).Kind(), VALUE_UNDEFINED);
    WriteMember("length", 1);
    EXPECT_EQ(ReadMember("length").val, 1);
    EXPECT_EQ(ReadElement(1).Kind(), VALUE_UNDEFINED);
    EXPECT_EQ(Thrown(), "");
}

TEST_F(MemberAccessVMTest, AGetterRunsOnReadAndASetterOnWrite) {
    JS_StandardObject(&g_target);
    RValue pair = RValue_MakeUndefined();
    pair.pObj = JS_NewFunctionAccessor(Getter, Setter);
    pair.kind = VALUE_OBJECT;
    pair.flags = 6;
    JS_DefineOwnProperty(g_target.pObj, "answer", &pair, false);
    RValue v = ReadMember("answer");
    ASSERT_EQ(v.Kind(), VALUE_REAL);
    EXPECT_EQ(v.val, 42);
    WriteMember("answer", 5);
    EXPECT_EQ(g_setterValue, 5);
    // The setter took the value: the property still holds the accessor.
    EXPECT_EQ(ReadMember("answer").val, 42);
    // A plain property written and read back through the same paths.
    WriteMember("plain", 9);
    EXPECT_EQ(ReadMember("plain").val, 9);
    EXPECT_EQ(Thrown(), "");
}

// An object that keeps plain slots (as a game instance does for its
// built-in variables) still runs an accessor found in one of them.
TEST_F(MemberAccessVMTest, AnAccessorInAPlainSlotRuns) {
    RValue_NewObject(&g_target);
    ASSERT_EQ(g_target.pObj->m_getOwnProperty, nullptr);
    RValue pair = RValue_MakeUndefined();
    pair.pObj = JS_NewFunctionAccessor(Getter, Setter);
    pair.kind = VALUE_OBJECT;
    pair.flags = 1;
    *g_target.pObj->FindOrAllocSlot(MemberId("hp") - 100000) = pair;
    RValue v = ReadMember("hp");
    ASSERT_EQ(v.Kind(), VALUE_REAL);
    EXPECT_EQ(v.val, 42);
    WriteMember("hp", 8);
    EXPECT_EQ(g_setterValue, 8);
    // Other slots are read and written as before.
    WriteMember("mp", 3);
    EXPECT_EQ(ReadMember("mp").val, 3);
    EXPECT_EQ(Thrown(), "");
}

TEST_F(MemberAccessVMTest, AStringIsReadThroughItsWrapperObject) {
    RValue_InitString(&g_target, "ab");
    RValue length = ReadMember("length");
    ASSERT_EQ(length.Kind(), VALUE_REAL) << Thrown();
    EXPECT_EQ(length.val, 2);
    RValue b = ReadElement(1);
    EXPECT_EQ(Text(b), "b");
    RValue_Release(&b);
    RValue_Release(&g_target);
    g_target = RValue_MakeUndefined();
    EXPECT_EQ(Thrown(), "");
}

}  // namespace
