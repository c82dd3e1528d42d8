// Fixture of the interpreter tests: the small world of the variable tests,
// a string table, scripts by index, test built-ins, and helpers that run
// assembled code and read the errors it reported.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "world/instance.h"
#include "script/value/script_object.h"
#include "script/vm/builtin_functions.h"
#include "script/vm/code.h"
#include "script/vm/global_variables.h"
#include "world/variable_access.h"
#include "world/vm_world_host.h"
#include "script/vm/vm_debug.h"
#include "script/vm/vm_exec.h"
#include "script/vm/vm_host.h"
#include "script/test_game/world_fixture.h"
#include "script/vm/vm_assembler.h"

namespace vm_test {

// The string table the tests' code pushes from.
inline const char* const kStrings[] = {"ab", "cd", "", "12abc", "true", "True", "2", "3"};
constexpr int32_t kStringCount = 8;
enum : int32_t { kAb, kCd, kEmpty, k12abc, kTrueText, kTrueCapital, kTwoText, kThreeText };

// Scripts the code calls, by index (owned by the fixture).
inline std::vector<CCode*>& Scripts() {
    static std::vector<CCode*> scripts;
    return scripts;
}

// Instance ids that the recording built-in saw as self, in order.
inline std::vector<int32_t>& Visits() {
    static std::vector<int32_t> visits;
    return visits;
}

inline void RecordSelf(RValue* result, CInstance* self, CInstance*, int32_t, RValue*) {
    Visits().push_back(self != nullptr ? self->i_id : 0);
    RValue_SetReal(result, 1.0);
}

inline void AddTwo(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    RValue_SetReal(result, args[0].val - args[1].val);  // argument 0 nearest the top
}

inline void Seven(RValue* result, CInstance*, CInstance*, int32_t, RValue*) { RValue_SetReal(result, 7.0); }

// Finds a test built-in by name, registering it the first time.
inline int32_t TestBuiltin(const char* name, TBuiltinFunction fn, int32_t argc) {
    int32_t id = -1;
    if (!Function_Find(name, &id)) {
        Function_Add(name, fn, argc, 0);
        Function_Find(name, &id);
    }
    return id;
}

}  // namespace vm_test

class VMTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        VM_Init();
        VMHost_Reset();
        VMObjectHooks_Reset();
        World_InstallVMHost();
        g_VMHost.stringAt = [](int32_t i) -> const char* {
            return i >= 0 && i < vm_test::kStringCount ? vm_test::kStrings[i] : nullptr;
        };
        g_VMHost.stringCount = [] { return vm_test::kStringCount; };
        g_VMHost.findScript = [](int32_t i, CCode** code, const char** name) {
            auto& s = vm_test::Scripts();
            if (i < 0 || i >= static_cast<int32_t>(s.size())) return false;
            *code = s[i];
            *name = s[i] != nullptr ? s[i]->m_pName : "compiled_only";
            return true;
        };
        vm_test::Visits().clear();
        m_savedGlobals = g_pGlobalVariables;
        Variable_CreateGlobalObject(8, 8);
    }
    void TearDown() override {
        for (CCode* c : vm_test::Scripts()) delete c;
        vm_test::Scripts().clear();
        m_codes.clear();
        Debug_ResetBreakpoints();
        FreeObject(g_pGlobalVariables);
        g_pGlobalVariables = m_savedGlobals;
        g_pScopeHead = m_savedGlobals;
        VMHost_Reset();
        WorldTest::TearDown();
    }
    // Keeps a code object alive for the test.
    CCode* Keep(CCode* code) {
        m_codes.emplace_back(code);
        return code;
    }
    // Runs code; the value it leaves (undefined when none).
    Val Run(CCode* code, CInstance* self = nullptr, CInstance* other = nullptr, std::vector<Val> args = {}) {
        Val result;
        std::vector<RValue> raw;
        for (Val& a : args) raw.push_back(a.raw());
        VM::Exec(code, self, other, &result, nullptr, static_cast<int32_t>(raw.size()), raw.data(), nullptr);
        return result;
    }
    Val Run(vm_test::Asm& a, CInstance* self = nullptr, CInstance* other = nullptr) { return Run(Keep(a.Build()), self, other); }
    // True when the last error report holds the text; clears the error state.
    bool ErrorHas(const std::string& text) {
        std::string report = TakeError();
        const bool found = report.find(text) != std::string::npos;
        if (!found) ADD_FAILURE() << "report \"" << report << "\" lacks \"" << text << "\"";
        return found;
    }

    std::vector<std::unique_ptr<CCode>> m_codes;
    ZoObjectBase* m_savedGlobals = nullptr;
};
