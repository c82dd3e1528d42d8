// Throws travelling through the interpreter: a handler in an outer
// activation takes an exception thrown by code run from a native call, and a
// finally block passes an exception on to the uncaught report.
#include <gtest/gtest.h>

#include <string>

#include "objectlib/js_primitives.h"
#include "script/vm/builtin_functions.h"
#include "script/vm/runtime_error.h"
#include "script/vm/variable_names.h"
#include "script/vm/vm_assembler.h"
#include "script/vm/vm_exec.h"
#include "script/vm/vm_host.h"

namespace {

using vm_test::Asm;

CCode* g_inner = nullptr;
void ExitHook(int) {}

int32_t Id(const char* name) {
    int32_t id = -1;
    Function_Find(name, &id);
    return id;
}

// A native function that runs the inner code in a new activation.
void RunInner(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    RValue tmp = RValue_MakeUndefined();
    VM::Exec(g_inner, nullptr, nullptr, &tmp, nullptr, 0, nullptr, nullptr);
    RValue_Release(&tmp);
    RValue_SetReal(result, -1);
}

class ExceptionVMTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (g_InstanceNameMap == nullptr) Variable_InitTables(0, 0);
        VM_Init();
        if (Id("@@throw@@") < 0) JS_RegisterOperators();
        if (Id("test_run_inner") < 0) Function_Add("test_run_inner", RunInner, 0, 0);
        JS_InitGlobalObjects(nullptr);
        m_savedExit = g_pVMErrorExitHook;
        g_pVMErrorExitHook = ExitHook;
        g_Error.windowEnabled = false;
        g_Error.headless = true;
        g_Error.ending = false;
        RValue_Release(&g_Error.last);
    }
    void TearDown() override {
        JS_FreeGlobalObjects();
        VMObjectHooks_Reset();
        JS_InstallHooks();
        g_pVMErrorExitHook = m_savedExit;
        g_Error.ending = false;
    }
    // Code that hooks a handler (catch or finally at the label "handler"),
    // calls the inner code through the native, and at the handler runs `tail`.
    CCode* Outer(bool isCatch) {
        int32_t handler = 0;
        for (int pass = 0; pass < 2; ++pass) {
            Asm a;
            a.PushInt(isCatch ? -1 : handler).Conv(VM_T_INT32, VM_T_VARIABLE);
            a.PushInt(isCatch ? handler : -1).Conv(VM_T_INT32, VM_T_VARIABLE);
            a.Call(Id("@@try_hook@@"), 2).PopNull(VM_T_VARIABLE);
            a.Call(Id("test_run_inner"), 0).PopNull(VM_T_VARIABLE);
            a.PushD(0).Ret(VM_T_DOUBLE);
            handler = a.Here();
            // The handler code unhooks its handler before it hands the exception on.
            a.Call(Id("@@try_unhook@@"), 0).PopNull(VM_T_VARIABLE);
            a.Call(Id(isCatch ? "@@finish_catch@@" : "@@finish_finally@@"), 0).PopNull(VM_T_VARIABLE);
            a.Ret(VM_T_VARIABLE);
            if (pass == 1) return a.Build("outer");
        }
        return nullptr;
    }
    TVMErrorExitHook m_savedExit = nullptr;
};

TEST_F(ExceptionVMTest, CatchInAnOuterActivationTakesTheThrownValue) {
    Asm inner;
    inner.PushD(7).Conv(VM_T_DOUBLE, VM_T_VARIABLE).Call(Id("@@throw@@"), 1).PopNull(VM_T_VARIABLE).Exit();
    g_inner = inner.Build("inner");
    CCode* outer = Outer(true);
    RValue result = RValue_MakeUndefined();
    VM::Exec(outer, nullptr, nullptr, &result, nullptr, 0, nullptr, nullptr);
    EXPECT_EQ(result.Kind(), VALUE_REAL);
    EXPECT_EQ(result.val, 7.0);
    EXPECT_FALSE(JS_ExceptionPending());
    EXPECT_FALSE(g_JSException.throwInProgress);
    EXPECT_NE(g_Error.last.Kind(), VALUE_STRING) << RValue_GetString(&g_Error.last);
    delete outer;
    delete g_inner;
}

TEST_F(ExceptionVMTest, FinallyPassesTheExceptionOnToTheUncaughtReport) {
    Asm inner;
    inner.PushD(3).Conv(VM_T_DOUBLE, VM_T_VARIABLE).Call(Id("@@throw@@"), 1).PopNull(VM_T_VARIABLE).Exit();
    g_inner = inner.Build("inner");
    CCode* outer = Outer(false);
    RValue result = RValue_MakeUndefined();
    VM::Exec(outer, nullptr, nullptr, &result, nullptr, 0, nullptr, nullptr);
    ASSERT_EQ(g_Error.last.Kind(), VALUE_STRING);
    EXPECT_NE(std::string(RValue_GetString(&g_Error.last)).find("Unable to find a handler for exception 3\nNO CALLSTACK"),
              std::string::npos)
        << RValue_GetString(&g_Error.last);
    RValue_Release(&result);
    delete outer;
    delete g_inner;
}

}  // namespace
