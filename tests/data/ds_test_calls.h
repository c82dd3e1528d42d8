// A fixture for the ds_* and json_* built-ins: registers them, starts every
// test with empty id tables, records runtime errors and the release console,
// and calls built-ins by name as compiled code does.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/ds_builtins.h"
#include "data/ds_pools.h"
#include "script/vm/builtin_functions.h"
#include "script/script_test_support.h"

class DsCallTest : public ScriptErrorTest {
protected:
    void SetUp() override {
        ScriptErrorTest::SetUp();
        m_savedRelease = g_pReleaseConsole;
        m_release = new TErrStreamConsole();
        g_pReleaseConsole = m_release;
        Function_Free();
        InitDSFunctions();
        InitJsonFunctions();
        DS_InstallNestedHooks();  // other suites install stand-in hooks
        DS_ReleaseTables();
    }
    void TearDown() override {
        DS_ReleaseTables();
        Function_Free();
        g_pReleaseConsole = m_savedRelease;
        delete m_release;
        ScriptErrorTest::TearDown();
    }

    // Calls the built-in as the interpreter does, with a result that starts
    // as `start` (so "result left as it was" can be seen).
    static Val CallWith(Val start, const char* name, std::vector<Val> args) {
        int32_t index = -1;
        EXPECT_TRUE(Function_Find(name, &index)) << name;
        if (index < 0) return start;
        BuiltinFunction* record = nullptr;
        Function_GetInfo(index, &record, nullptr, nullptr, nullptr);
        std::vector<RValue> flat;  // borrowed records, as the interpreter passes them
        for (Val& v : args) flat.push_back(v.raw());
        Function_CallRecord(record, &start, nullptr, nullptr, static_cast<int32_t>(flat.size()), flat.data());
        return start;
    }
    static Val Call(const char* name, std::vector<Val> args = {}) { return CallWith(Val(), name, std::move(args)); }
    static double Num(const char* name, std::vector<Val> args = {}) {
        Val r = Call(name, std::move(args));
        EXPECT_EQ(r.kind(), VALUE_REAL) << name;
        return r.raw().val;
    }
    bool TookMissingError() { return TakeError().find(DS_MISSING_MESSAGE) != std::string::npos; }
    std::string ReleaseText() const { return m_release->Text(); }

    TErrStreamConsole* m_release = nullptr;
    tagIConsole* m_savedRelease = nullptr;
};
