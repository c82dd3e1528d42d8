// The ds_* built-ins: one registration table per family (stack, queue, list,
// map, priority, grid, plus ds_set_precision and ds_exists), registered
// together by InitDSFunctions under the runner's "DS" family. The wrappers
// read their arguments, find the structure by id (ds_pools.h) and call the
// container's own operation.
#pragma once
#include <cstdint>

#include "script/vm/builtin_functions.h"

// Registers every ds_* built-in, each with flag 1: ds_set_precision and
// ds_exists, then the stack, queue, list, map, priority and grid families.
void InitDSFunctions();
// Registers json_encode and json_decode.
void InitJsonFunctions();
// load_csv (file family).
void InitCsvFunctions();
// Hands the data-structure and JSON families to the runner's registration
// order. Called once by the start-up, before InitLWLFunctions.
void Data_AddBuiltinFamilies();

// The family tables (rows in registration order) and their row counts.
const BuiltinRegistration* DS_StackBuiltins(int32_t* count);
const BuiltinRegistration* DS_QueueBuiltins(int32_t* count);
const BuiltinRegistration* DS_ListBuiltins(int32_t* count);
const BuiltinRegistration* DS_MapBuiltins(int32_t* count);
const BuiltinRegistration* DS_PriorityBuiltins(int32_t* count);
const BuiltinRegistration* DS_GridBuiltins(int32_t* count);
// The four ds_map_secure_* forms; they register right after the map family.
const BuiltinRegistration* DS_MapSecureBuiltins(int32_t* count);

// Built-ins that engine code runs directly (event maps, builders).
void F_DsMapCreate(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_DsMapDestroy(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_DsMapClear(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_DsMapAdd(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_DsMapAddList(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_DsListCreate(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_DsListDestroy(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_DsListClear(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_DsListAdd(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_DsListSize(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_DsListMarkAsMap(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_DsQueueCreate(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_DsQueueEnqueue(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_DsQueueDequeue(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_DsQueueSize(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_DsQueueClear(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_JsonEncode(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_JsonDecode(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
