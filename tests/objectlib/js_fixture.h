// A fixture with the library's globals built on a fresh global object, and
// helpers that read properties, call methods and read what was thrown.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "objectlib/js_array.h"
#include "objectlib/js_primitives.h"
#include "script/vm/context_stack.h"
#include "script/vm/global_variables.h"
#include "script/vm/runtime_error.h"
#include "script/vm/variable_names.h"

namespace js_test {

// Returns without doing anything, so an error that reaches the exit hook comes back to the test.
inline void IgnoreExit(int) {}

class JsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The name tables are built only when none exist and TearDown leaves them in place, so
        // names made by one test keep their slots for later tests in the same program.
        if (g_InstanceNameMap == nullptr) Variable_InitTables(0, 0);
        ScriptObjectModelEnabled = 1;
        m_savedGlobal = g_pGlobalVariables;
        m_savedScope = g_pScopeHead;
        // The slots 0 and 1 are named first, as at a game's start, so the
        // global object never starts with no slots at all.
        JS_ReserveInternalSlots();
        Variable_CreateGlobalObject(Variable_GlobalNameCount(), Variable_InstanceNameCount());
        // The new global object is taken from g_pGlobalVariables, so it has to be created before
        // this line and before JS_InitGlobalObjects fills it.
        global = g_pGlobalVariables;
        JS_InitGlobalObjects(global);
        m_savedExit = g_pVMErrorExitHook;
        g_pVMErrorExitHook = IgnoreExit;
        g_Error.windowEnabled = false;
        g_Error.headless = true;
        JS_ResetExceptionState();
    }
    void TearDown() override {
        // Runs before the saved pointers are put back, while the test's own global object is still
        // the current one.
        JS_FreeGlobalObjects();
        g_pGlobalVariables = m_savedGlobal;
        g_pScopeHead = m_savedScope;
        g_pVMErrorExitHook = m_savedExit;
        g_Error.ending = false;
        g_Error.flag = false;
        RValue_Release(&g_Error.last);
        ScriptObjectModelEnabled = 0;
    }

    // A property read through getters; the value is the caller's.
    static RValue Get(ZoObjectBase* o, const char* name) {
        RValue v = RValue_MakeUndefined();
        JS_Object_GetCopy(o, &v, name);
        return v;
    }
    // Null stands for any value that is not an object, so a caller can check a lookup with a
    // single ASSERT_NE.
    static ZoObjectBase* GetObject(ZoObjectBase* o, const char* name) {
        RValue v = Get(o, name);
        return v.Kind() == VALUE_OBJECT ? v.pObj : nullptr;
    }
    static double GetReal(ZoObjectBase* o, const char* name) {
        RValue v = Get(o, name);
        // Nothing is converted here: a string "3" gives the marker -12345.0 just as undefined
        // does, while a bool gives its stored number.
        const double d = v.Kind() == VALUE_REAL || v.Kind() == VALUE_BOOL ? v.val : -12345.0;
        RValue_Release(&v);
        return d;
    }
    // Calls o[name] with self as this; clears what an earlier call threw.
    static RValue Invoke(ZoObjectBase* self, ZoObjectBase* holder, const char* name, std::vector<RValue> args = {}) {
        JS_ResetExceptionState();
        RValue fn = Get(holder, name);
        RValue result = RValue_MakeUndefined();
        EXPECT_TRUE(fn.Kind() == VALUE_OBJECT && fn.pObj != nullptr) << name;
        // EXPECT_TRUE records the failure but lets the function go on, so this return is what
        // keeps JS_Call from getting a null function. The caller then sees undefined.
        if (fn.Kind() != VALUE_OBJECT || fn.pObj == nullptr) return result;
        // The callee gets a pointer into this call's own copy of the vector, so it is valid only
        // until Invoke returns.
        JS_Call(self, &result, fn.pObj, static_cast<int32_t>(args.size()), args.empty() ? nullptr : args.data());
        return result;
    }
    static RValue Method(ZoObjectBase* self, const char* name, std::vector<RValue> args = {}) {
        return Invoke(self, self, name, std::move(args));
    }
    // The text of what the last throw threw ("" when nothing was thrown).
    static std::string Thrown() {
        const RValue& t = g_JSException.thrown;
        // A script that throws undefined looks the same as one that throws nothing.
        if (t.Kind() == VALUE_UNDEFINED || t.Kind() == VALUE_UNSET) return "";
        RValue text = RValue_MakeUndefined();
        // The "?" remains when the thrown value has no text form, which keeps that case apart from
        // "nothing thrown".
        std::string out = "?";
        if (F_JS_ToString(&text, &t) == JS_STATUS_OK && RValue_GetString(&text) != nullptr) out = RValue_GetString(&text);
        RValue_Release(&text);
        return out;
    }
    static RValue Str(const char* s) {
        RValue v = RValue_MakeUndefined();
        RValue_InitString(&v, s);
        return v;
    }
    static RValue Obj(ZoObjectBase* o) {
        RValue v = RValue_MakeUndefined();
        v.pObj = o;
        v.kind = VALUE_OBJECT;
        return v;
    }
    static RValue Null() {
        RValue v = RValue_MakeUndefined();
        v.kind = VALUE_NULL;
        return v;
    }
    static std::string Text(const RValue& v) {
        const char* s = RValue_GetString(&v);
        return s != nullptr ? s : "<not a string>";
    }
    static uint32_t Length(const RValue& array) {
        ZoObjectBase* store = array.Kind() == VALUE_OBJECT ? JS_ArrayStore(array.pObj) : nullptr;
        // The marker is the largest uint32_t, so a value without an array store cannot pass for an
        // empty array of length 0.
        return store != nullptr ? static_cast<uint32_t>(store->m_numSlots) : 0xFFFFFFFFu;
    }
    // Makes no checks: the value must be an array and i must be below Length(array). The result
    // carries the cell's attribute flags along with its value.
    static RValue Element(const RValue& array, uint32_t i) {
        ZoObjectBase* store = JS_ArrayStore(array.pObj);
        return *store->SlotCell(static_cast<int32_t>(i));
    }

    ZoObjectBase* global = nullptr;

private:
    ZoObjectBase* m_savedGlobal = nullptr;
    ZoObjectBase* m_savedScope = nullptr;
    TVMErrorExitHook m_savedExit = nullptr;
};

}  // namespace js_test
