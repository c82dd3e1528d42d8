// Helpers for the script tests: an owning value, and a fixture that turns
// runtime errors into recorded events instead of ending the test process.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/console.h"
#include "script/value/rvalue.h"
#include "script/vm/builtin_functions.h"
#include "script/vm/runtime_error.h"

// A value that releases itself, as the compiled game's value wrapper does.
class Val {
public:
    Val() : m_v(RValue_MakeUndefined()) {}
    Val(const RValue& raw) : m_v(raw) {}  // takes ownership of raw's reference
    Val(double d) : m_v(RValue_MakeReal(d)) {}
    Val(const char* s) : m_v(RValue_MakeUndefined()) { RValue_SetString(&m_v, s); }
    Val(const Val& o) { m_v.CopyFrom(o.m_v); }
    Val(Val&& o) noexcept : m_v(o.m_v) { o.m_v = RValue_MakeUndefined(); }
    Val& operator=(const Val& o) {
        copy_value(&m_v, &o.m_v);
        return *this;
    }
    ~Val() { RValue_Release(&m_v); }
    RValue* operator&() { return &m_v; }
    RValue& raw() { return m_v; }
    const RValue& raw() const { return m_v; }
    uint32_t kind() const { return m_v.kind; }
    std::string text() const {
        const char* s = RValue_GetString(&m_v);
        return s ? s : "";
    }

private:
    RValue m_v;
};

// Runtime errors are recorded: the exit hook returns instead of exiting, the
// report goes to an in-memory console, no window is shown.
class ScriptErrorTest : public ::testing::Test {
protected:
    static int& ExitCount() {
        static int count = 0;
        return count;
    }
    static void RecordExit(int status) {
        EXPECT_EQ(status, 1);
        ++ExitCount();
    }
    void SetUp() override {
        m_savedConsole = g_pDebugConsole;
        m_console = new TErrStreamConsole();
        g_pDebugConsole = m_console;
        m_savedHook = g_pVMErrorExitHook;
        g_pVMErrorExitHook = RecordExit;
        g_Error.headless = true;
        ResetErrors();
    }
    void TearDown() override {
        ResetErrors();
        Error_FreeAll();
        g_Error.headless = false;
        g_pVMErrorExitHook = m_savedHook;
        g_pDebugConsole = m_savedConsole;
        delete m_console;
    }
    void ResetErrors() {
        ExitCount() = 0;
        g_Error.quietMode = false;
        g_Error.occurred = false;
        Error_ResetForRelaunch();
    }
    // The last error report ("" when none), and a fresh start for the next one.
    std::string TakeError() {
        std::string text = RValue_GetString(&g_Error.last) ? RValue_GetString(&g_Error.last) : "";
        RValue_Release(&g_Error.last);
        ResetErrors();
        return text;
    }

    TErrStreamConsole* m_console = nullptr;
    tagIConsole* m_savedConsole = nullptr;
    TVMErrorExitHook m_savedHook = nullptr;
};

// A built-in call as compiled code makes it: found by name, called by index
// with a table of pointers to the argument values. An unknown name fails the
// test and answers undefined.
inline Val CallBuiltin(const char* name, std::vector<Val> args, CInstance* self = nullptr,
                       CInstance* other = nullptr) {
    int32_t id = -1;
    EXPECT_TRUE(Function_Find(name, &id)) << name;
    Val result;
    if (id < 0) return result;
    std::vector<RValue*> pointers;
    for (Val& v : args) pointers.push_back(&v);
    Function_CallByIndex(self, other, &result, static_cast<int32_t>(args.size()), id, pointers.data());
    return result;
}
