// The named constant table: the built-in constants (instance designators,
// colours, keys, event kinds ...), then the constants of extensions and of
// the game. Lookups search from the newest entry back, so a later addition of
// a name wins.
#pragma once
#include <cstdint>

#include "script/value/rvalue.h"

struct ConstantTable {
    char** m_pNames;    // owned texts
    RValue* m_pValues;  // same order
    int32_t m_count;
};
extern ConstantTable g_Constants;

void Constant_Add(const char* name, const RValue* value);
void Constant_AddReal(const char* name, double value);
void Constant_AddString(const char* name, const char* text);
// The stored value of a name compared case-blind (ASCII), newest first; null when none.
RValue* Constant_Find(const char* name);
// First character a letter or '_', the others letters, digits or '_'; not empty.
bool Constant_IsValidName(const char* text);
// Trims blanks, checks the name and adds it with the value 0; an invalid name
// is shown in the error window ("Constant name %s  is not valid.") and not added.
bool Constant_AddFromExtension(const char* text);
// Index of a resource of that name as a real, else a constant of exactly that
// name; false (out stays -1) when neither exists.
bool Asset_FindIndex(const char* name, RValue* out);
void Constant_Free();

// The built-in families (constants_table.cpp), in registration order;
// `newFormat` and `externalCalls` pick the conditional entries.
void Constant_AddBuiltInFamilies(bool newFormat, bool externalCalls);
