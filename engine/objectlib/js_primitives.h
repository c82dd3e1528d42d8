// The script object library's answers about objects that the value layer
// asks for through its host table: function objects, property reads through
// the prototype chain, calls and conversion to a primitive value.
#pragma once
#include <cstdint>

#include "script/value/rvalue.h"

// True when the object is a function object (class kind 3).
bool JS_IsFunctionObject(const ZoObjectBase* object);
bool JS_IsCallable(const RValue* v);
// Reads a property through the prototype chain; out is unset when absent.
void JS_GetProperty(ZoObjectBase* object, RValue* out, const char* name);
// Calls fn on self when it is callable; answers 1 without a call otherwise.
int32_t JS_CallIfCallable(ZoObjectBase* self, RValue* result, const RValue* fn, int32_t argc, RValue* args);
// Primitive value of a value (hint 0 default, 1 number, 2 string); conversion answer.
int32_t F_JS_ToPrimitive(RValue* out, const RValue* v, int32_t hint);
