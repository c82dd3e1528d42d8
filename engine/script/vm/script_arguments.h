// The argument list of the running script, read by the argument built-in
// variables.
#pragma once
#include <cstdint>

struct RValue;

// The running script's argument list: the first argument and the count. The
// code that runs a script sets them for the call (ScriptArgumentScope).
extern RValue* g_ArgumentList;
extern int32_t g_ArgumentCount;

// Makes an argument list current for the lifetime of the scope.
struct ScriptArgumentScope {
    RValue* m_savedList;
    int32_t m_savedCount;
    ScriptArgumentScope(RValue* list, int32_t count) : m_savedList(g_ArgumentList), m_savedCount(g_ArgumentCount) {
        g_ArgumentList = list;
        g_ArgumentCount = count;
    }
    ~ScriptArgumentScope() {
        g_ArgumentList = m_savedList;
        g_ArgumentCount = m_savedCount;
    }
    ScriptArgumentScope(const ScriptArgumentScope&) = delete;
    ScriptArgumentScope& operator=(const ScriptArgumentScope&) = delete;
};
