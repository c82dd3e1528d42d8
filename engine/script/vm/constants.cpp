// The named constant table: additions, lookups and the asset-name lookup.
#include "script/vm/context_stack.h"
#include "script/vm/constants.h"

#include <cstdio>
#include <cstring>

#include "base/memory_manager.h"
#include "script/vm/host.h"
#include "script/vm/runtime_error.h"

// Stores names and values in two parallel arrays under one count, so index i of one belongs to
// index i of the other. Additions append without looking for duplicates, and both lookups walk
// back from the end: one ignores case, the other matches exactly, and only after the host's asset
// finders have found nothing. A pointer to a stored value holds only until an addition enlarges
// the arrays or the table is freed.
ConstantTable g_Constants = {nullptr, nullptr, 0};

namespace constants_detail {

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsNoCase(const char* a, const char* b) {
    for (; *a != '\0' && *b != '\0'; ++a, ++b) {
        if (Lower(*a) != Lower(*b)) return false;
    }
    // Both texts must end together: for "abc" and "ab" the loop stops with 'c' against the
    // terminator, which is unequal.
    return *a == *b;
}

// Slots allocated in the table's arrays: they grow by half again, since the
// built-in families add about two thousand names one at a time at start-up.
int32_t g_capacity = 0;

// Copies a value into a table or out slot with ordinary value ownership.
void StoreValue(RValue* slot, const RValue* value) {
    // While the script-object model is on, the null entry makes the context top null for the
    // length of the copy; the pop brings back the previous top.
    ContextStack_Push(nullptr);
    copy_value(slot, value);
    ContextStack_Pop();
}

}  // namespace constants_detail

// The value must not point into this table, because growing may move the array before the value is
// read.
void Constant_Add(const char* name, const RValue* value) {
    ConstantTable& t = g_Constants;
    const int32_t n = t.m_count + 1;
    int32_t& capacity = constants_detail::g_capacity;
    if (t.m_pNames == nullptr) capacity = 0;
    if (n > capacity) {
        // The first block has 64 slots; the 65th entry enlarges it to 65 + 32 = 97, and the 98th
        // to 98 + 49 = 147.
        capacity = n < 64 ? 64 : n + n / 2;
        t.m_pNames = static_cast<char**>(MemReAlloc(t.m_pNames, sizeof(char*) * capacity));
        t.m_pValues = static_cast<RValue*>(MemReAlloc(t.m_pValues, sizeof(RValue) * capacity));
    }
    t.m_count = n;
    char*& slotName = t.m_pNames[n - 1];
    RValue& slotValue = t.m_pValues[n - 1];
    // Fresh memory may not be zero-filled when a block is reused: start clean.
    slotName = nullptr;
    slotValue = RValue_MakeReal(0.0);
    slotName = String_Duplicate(name != nullptr ? name : "");
    constants_detail::StoreValue(&slotValue, value);
}

void Constant_AddReal(const char* name, double value) {
    RValue v = RValue_MakeReal(value);
    Constant_Add(name, &v);
}

void Constant_AddString(const char* name, const char* text) {
    RValue v = RValue_MakeUndefined();
    RValue_SetString(&v, text);
    Constant_Add(name, &v);
    RValue_Release(&v);
}

RValue* Constant_Find(const char* name) {
    if (name == nullptr) return nullptr;
    for (int32_t i = g_Constants.m_count - 1; i >= 0; --i) {
        if (constants_detail::EqualsNoCase(g_Constants.m_pNames[i], name)) return &g_Constants.m_pValues[i];
    }
    return nullptr;
}

bool Constant_IsValidName(const char* text) {
    using namespace constants_detail;
    if (text == nullptr || (!IsLetter(text[0]) && text[0] != '_')) return false;
    for (const char* p = text + 1; *p != '\0'; ++p) {
        if (!IsLetter(*p) && !IsDigit(*p) && *p != '_') return false;
    }
    return true;
}

bool Constant_AddFromExtension(const char* text) {
    if (text == nullptr) text = "";
    const char* start = text;
    while (*start != '\0' && static_cast<unsigned char>(*start) <= 32) ++start;
    // Measured from the first non-blank, so a text of blanks gives length 0 and an empty name,
    // which the name check rejects.
    size_t length = std::strlen(start);
    while (length > 0 && static_cast<unsigned char>(start[length - 1]) <= 32) --length;
    char* name = static_cast<char*>(MemAlloc(length + 1));
    std::memcpy(name, start, length);
    name[length] = '\0';
    bool ok = Constant_IsValidName(name);
    if (ok) {
        Constant_AddReal(name, 0.0);
    } else {
        char message[1024];
        std::snprintf(message, sizeof(message), "Constant name %s  is not valid.", name);
        Error_ShowWindow(message, 0);
    }
    // Constant_Add keeps its own duplicate of the name, so this copy is released whether or not
    // the name was accepted.
    MemFree(name);
    return ok;
}

bool Asset_FindIndex(const char* name, RValue* out) {
    // Written before the null check so that each failing return leaves -1 in out.
    RValue_SetReal(out, -1.0);
    if (name == nullptr) return false;
    // The finders are asked in array order and the first index of 0 or more ends the search, so an
    // asset hides a constant of the same name.
    for (auto find : g_ScriptHost.assetFind) {
        const int32_t index = find(name);
        if (index >= 0) {
            RValue_SetReal(out, index);
            return true;
        }
    }
    for (int32_t i = g_Constants.m_count - 1; i >= 0; --i) {
        if (std::strcmp(g_Constants.m_pNames[i], name) == 0) {
            constants_detail::StoreValue(out, &g_Constants.m_pValues[i]);
            return true;
        }
    }
    return false;
}

void Constant_Free() {
    ConstantTable& t = g_Constants;
    for (int32_t i = 0; i < t.m_count; ++i) {
        MemFree(t.m_pNames[i]);
        RValue_Release(&t.m_pValues[i]);
    }
    MemFree(t.m_pNames);
    MemFree(t.m_pValues);
    t = {nullptr, nullptr, 0};
    constants_detail::g_capacity = 0;
}
