// The built-in variable table: every built-in variable is a row with a name,
// a getter and an optional setter, registered once at start-up. A row's number
// is the variable's id. `NameMap` maps a name text to a signed 32-bit number
// and also serves the variable name tables and the sprite table.
#pragma once
#include <cstdint>

struct RValue;
struct CInstance;

// Getter: writes the variable's value for the instance into `out`.
typedef bool (*PFN_GetVariable)(CInstance* self, uint32_t arrayIndex, RValue* out);
// Setter: assigns `value`; answers whether the assignment was carried out.
typedef bool (*PFN_SetVariable)(CInstance* self, uint32_t arrayIndex, RValue* value);

// Ids from this value up are user variables (slot = id - USER_VARIABLE_BASE).
constexpr int32_t USER_VARIABLE_BASE = 100000;
// Ids at or below this value (taken as unsigned) are built-in variables.
constexpr uint32_t BUILTIN_VARIABLE_LAST_ID = 9999;
constexpr int32_t BUILTIN_VARIABLE_MAX = 500;

// MurmurHash3 (x86, 32-bit, seed 0) over the bytes of a text.
uint32_t MurmurHash3_32(const char* text);

struct NameMapSlot {
    const char* key;  // not owned
    int32_t value;
    uint32_t hash;  // 0 marks an empty slot
};

struct NameMap {
    uint32_t capacity;
    int32_t count;
    uint32_t mask;
    int32_t growThreshold;
    NameMapSlot* slots;
};

NameMap* NameMap_Create(uint32_t capacity);
void NameMap_Delete(NameMap* map);
// Inserts or, for the same key pointer, replaces.
void NameMap_Insert(NameMap* map, const char* key, int32_t value);
void NameMap_Grow(NameMap* map);
// Finds a name by hash and text; -1 when absent.
int32_t NameMap_Find(const NameMap* map, const char* name);
// Finds the key of an entry holding `value`; null when none does.
const char* NameMap_FindKeyByValue(const NameMap* map, int32_t value);

struct BuiltinVariable {
    char* name;  // owned copy
    PFN_GetVariable getter;
    PFN_SetVariable setter;
    uint8_t writable;
};

struct VariableTable {
    BuiltinVariable rows[BUILTIN_VARIABLE_MAX];
    int32_t count;
    int32_t globalStart;  // row count when the global built-ins began registering
    NameMap* names;
};

extern VariableTable g_VariableTable;

void BuiltInVariable_Add(const char* name, PFN_GetVariable getter, PFN_SetVariable setter, bool canSet);
int32_t BuiltInVariable_Find(const char* name);
const char* BuiltInVariable_GetName(int32_t id);
void BuiltInVariable_Free();
void BuiltInVariable_DumpNames();

