// Function objects: Function.prototype with toString, apply, call and bind,
// the Function constructor, and the wrapping of native functions.
#pragma once
#include <cstdint>

#include "script/value/script_object.h"

// apply passes at most this many arguments; a longer claimed length is a RangeError.
constexpr int32_t JS_APPLY_MAX_ARGUMENTS = 65535;

void JS_Function_Init();
// A function object over a native function with the given "length"; a
// constructor flag gives it the built-in construct behaviour.
CScriptRef* JS_NewFunctionObject(TNativeFunction native, int32_t length, bool isConstructor);
// The this object of apply, call and bind: objects stay, primitives become
// wrapper objects, undefined, null and the engine's other kinds the global object.
ZoObjectBase* JS_ConvertThis(const RValue* thisArg);
// Calls a bound function (made by bind): its target with the bound
// arguments first. 1 when the function is not a bound function.
int32_t JS_CallBound(ZoObjectBase* self, RValue* result, ZoObjectBase* function, int32_t argc, RValue* args);

void JS_FunctionPrototype_Call(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_FunctionConstructor(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_Function_ToString(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_Function_Apply(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_Function_CallMethod(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_Function_Bind(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_ThrowTypeErrorFunction(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
