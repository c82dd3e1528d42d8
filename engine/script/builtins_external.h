// The external-call built-ins: external_define, external_call, external_free
// and their numbered forms external_define0..8 / external_call0..8, thin
// wrappers over DLL_Define / DLL_Call / DLL_Free (base/extension_calls.h).
#pragma once
#include <cstdint>

#include "script/value/rvalue.h"

struct CInstance;

// Registers the 21 built-ins, in their fixed order, with flag 1. The misc
// family calls it only when external calls are available (not for the Steam
// platform, nor for a launched game).
void ExternalCall_RegisterBuiltins();

void F_ExternalDefine(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_ExternalCall(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_ExternalFree(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
