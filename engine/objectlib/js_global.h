// The global object's values ("undefined", "NaN", "Infinity"), the global
// functions, "global" and the built-ins object "lw".
#pragma once
#include <cstdint>

#include "script/value/script_object.h"

// Builds them on the library's global object (nothing without one).
void JS_Global_Init();
// The body of every method the library registers without implementing it.
void JS_Unimplemented(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_Global_IsNaN(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_Global_IsFinite(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_Global_ParseInt(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_Global_ParseFloat(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
