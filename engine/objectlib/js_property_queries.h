// Small queries other initialisers register: hasOwnProperty, isPrototypeOf
// and propertyIsEnumerable of Object.prototype, the Number constructor's
// call, and the operators that build array literals ("@@NewArray@@" makes an
// Array object, "@@NewLWLArray@@" an engine array).
#pragma once
#include <cstdint>

#include "script/value/script_object.h"

void JS_Object_HasOwnProperty(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_Object_IsPrototypeOf(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_Object_PropertyIsEnumerable(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_Number_Call(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_JS_NewArray(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_JS_NewLWLArray(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
