// The table of built-in functions: registered by name at start-up, found by
// name at link time, called by index from compiled code.
//
// Callable identifiers: 0 .. count-1 built-in, 100000 + n script n,
// 499999 script_execute (interpreted-only games), 500000 + n extension function n.
#pragma once
#include <cstdint>

#include "script/value/rvalue.h"

struct CInstance;

// The built-in shape: the answer goes into result; args holds argc values
// that the built-in borrows (copy one with RValue::CopyFrom to keep it).
typedef void (*TBuiltinFunction)(RValue* result, CInstance* self, CInstance* other, int32_t argc,
                                 RValue* args);

// Room for the longest registered name (64 characters:
// "switch_irsensor_moment_config_set_preprocess_intensity_threshold") and
// its terminating zero; a longer name would be cut and never found.
constexpr int32_t BUILTIN_NAME_LENGTH = 80;
constexpr int32_t FUNCTION_ID_SCRIPT = 100000;
constexpr int32_t FUNCTION_ID_SCRIPT_EXECUTE = 499999;
constexpr int32_t FUNCTION_ID_EXTENSION = 500000;

struct BuiltinFunction {
    char name[BUILTIN_NAME_LENGTH];
    TBuiltinFunction function;
    int32_t argCount;  // -1: any number
    uint8_t flag;      // stored for Function_GetInfo only
    int32_t index;     // -1
};

// One row of a family's registration table.
struct BuiltinRegistration {
    const char* name;
    TBuiltinFunction function;
    int32_t argCount;
    uint8_t flag;
};

void Function_Add(const char* name, TBuiltinFunction function, int32_t argCount, uint8_t flag);
// Registers every row of a family table.
void Function_AddTable(const BuiltinRegistration* rows, int32_t count);
// As Function_AddTable, and each name holding "colour" once more with "color".
void Function_AddTableWithColorSpelling(const BuiltinRegistration* rows, int32_t count);
void Function_Replace(const char* name, TBuiltinFunction function);
bool Function_Find(const char* name, int32_t* id);
void Function_GetInfo(int32_t index, BuiltinFunction** record, TBuiltinFunction* function,
                      int32_t* argCount, uint8_t* flag);
int32_t Function_GetArgCount(int32_t id);
void Function_Free();
int32_t Function_Count();
int32_t Function_Capacity();

// Calls built-in `index` for compiled code with the values args[0..argc-1]
// point to; result is released (left undefined) before the call.
RValue* Function_CallByIndex(CInstance* self, CInstance* other, RValue* result, int32_t argc,
                             int32_t index, RValue** args);
// Calls a built-in record with contiguous arguments, keeping the running
// built-in record and the argument-text scratch correct around the call
// (the interpreter's call uses this).
void Function_CallRecord(BuiltinFunction* record, RValue* result, CInstance* self, CInstance* other,
                         int32_t argc, RValue* args);
// Calls compiled script `scriptIndex` with the built-in calling shape.
RValue* ScriptCall_ByIndex(CInstance* self, CInstance* other, RValue* result, int32_t argc,
                           int32_t scriptIndex, RValue** args);

// The record of the built-in that is running (null when none); argument
// errors name it.
extern BuiltinFunction* g_pRunningBuiltin;
