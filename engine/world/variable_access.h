// Variable access by id: a variable of one instance, or of a target
// designated as scripts designate instances (self, other, all, noone, an
// object kind or an instance id). Globals and the scope chain are in
// script/vm/global_variables.h.
#pragma once
#include <cstdint>

#include "script/vm/global_variables.h"

struct RValue;
struct CInstance;

// One instance. `arrayIndex` is a flat element index, or 0x80000000 for none.
bool Variable_GetValue(CInstance* self, int32_t id, uint32_t arrayIndex, RValue* out);
bool Variable_SetValue(CInstance* self, int32_t id, uint32_t arrayIndex, RValue* value);

// Through a target.
bool Variable_GetValueOnTarget(int32_t target, int32_t id, uint32_t arrayIndex, RValue* out);
bool Variable_SetValueOnTarget(int32_t target, int32_t id, uint32_t arrayIndex, RValue* value);
bool Variable_GetSlotOnTarget(int32_t target, int32_t slot, uint32_t arrayIndex, RValue* out);
bool Variable_SetSlotOnTarget(int32_t target, int32_t slot, uint32_t arrayIndex, RValue* value);
bool Variable_GetValueOnObject(int32_t objectIndex, int32_t id, uint32_t arrayIndex, RValue* out);
bool Variable_GetSlotOnObject(int32_t objectIndex, int32_t slot, uint32_t arrayIndex, RValue* out);
const char* Variable_GetTargetObjectName(int32_t target);
