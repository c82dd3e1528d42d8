// RegExp objects over PCRE: the constructor, exec, test and toString, and
// the searches the string pattern methods share. Matching works on the bytes
// of the UTF-8 text; every offset is a byte offset.
#pragma once
#include <cstdint>
#include <string>

#include "script/value/script_object.h"

// A search gives up after this many backtracking steps (and this nesting
// depth), so a pattern that backtracks catastrophically ends with an error.
constexpr uint32_t JS_REGEXP_MATCH_LIMIT = 1000000;
constexpr uint32_t JS_REGEXP_RECURSION_LIMIT = 2500;

void JS_RegExp_Init();
// Releases a RegExp object's compiled pattern and study data (the collector's hook).
void JS_RegExp_ReleasePattern(void* pattern, void* study);
bool JS_IsRegExpObject(const ZoObjectBase* object);
// One search of a RegExp object's pattern from byte `start`: the number of
// pairs set in vector (0 when the vector was full counts as all it holds),
// -1 for no match, another negative code for an error (reported already:
// the debug console; the match limit also throws a RangeError).
int32_t JS_RegExp_Search(ZoObjectBase* rx, const std::string& subject, int32_t start, int32_t* vector, int32_t size,
                         bool correctSpelling = false);
// The number of capture groups of a RegExp object's pattern (0 without one).
int32_t JS_RegExp_CaptureCount(ZoObjectBase* rx);
bool JS_RegExp_ReadBool(ZoObjectBase* rx, const char* name);
void JS_RegExp_SetLastIndex(ZoObjectBase* rx, double value, bool throwFlag);

void JS_RegExp_Construct(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_RegExp_Exec(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_RegExp_Test(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_RegExp_ToString(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
