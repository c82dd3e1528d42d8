// Reading built-in arguments as machine types, converting single values to
// numbers, and printing values as text.
//
// Argument texts: ZoGetString returns a text the built-in BORROWS in every
// case. For a string argument it is the string's own text; for a number it is
// printed into a scratch text that the engine frees when the built-in call
// returns (Function_CallByIndex / Function_CallRecord). Callers never free it;
// copy it (String_Duplicate) to keep it beyond the call. Code that reads
// arguments outside a built-in call opens an ArgumentTextScope.
#pragma once
#include <cstdint>

#include "script/value/rvalue.h"

// Argument accessors: (argument array, index). The index is not checked.
int32_t ZoGetInt32(const RValue* args, int32_t index);
uint32_t ZoGetUint32(const RValue* args, int32_t index);
int64_t ZoGetInt64(const RValue* args, int32_t index);
double ZoGetReal(const RValue* args, int32_t index);
float ZoGetFloat(const RValue* args, int32_t index);
bool ZoGetBool(const RValue* args, int32_t index);
int64_t ZoGetPtrOrInt(const RValue* args, int32_t index);
void* ZoGetPtr(const RValue* args, int32_t index);
const char* ZoGetString(const RValue* args, int32_t index);

// Scratch texts made by ZoGetString: freed back to a mark when a scope ends.
int32_t ArgumentText_Mark();
void ArgumentText_ReleaseTo(int32_t mark);
struct ArgumentTextScope {
    int32_t m_mark;
    ArgumentTextScope() : m_mark(ArgumentText_Mark()) {}
    ~ArgumentTextScope() { ArgumentText_ReleaseTo(m_mark); }
    ArgumentTextScope(const ArgumentTextScope&) = delete;
    ArgumentTextScope& operator=(const ArgumentTextScope&) = delete;
};

// Value conversions (arrays stand for their first element; a missing element reads as 0).
double RValue_ToReal(const RValue* v);
int32_t RValue_ToInt32(const RValue* v);
int64_t RValue_ToInt64(const RValue* v);
int64_t RValue_ToPtr(const RValue* v);
bool RValue_ToBool(const RValue* v);
uint32_t RValue_ToHash(const RValue* v);

// Name of the value's kind ("number", "string", ... "method"/"object", "unknown").
const char* RValue_KindName(const RValue* v);

// Appends the value's text to a memory-manager buffer that it grows:
// *writePos points at the terminating zero of what was printed so far.
void RValue_PrintToBuffer(char** writePos, char** buffer, int32_t* capacity, const RValue* v);
// The value's text as a new memory-manager text (caller frees with MemFree).
char* RValue_PrintToNewText(const RValue* v);
