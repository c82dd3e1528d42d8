// The Boolean constructor and prototype, and the seven error kinds with
// their constructors, prototypes and error objects.
#pragma once
#include <cstdint>

#include "script/value/script_object.h"

void JS_Boolean_Init();
void JS_Error_Init();
// Builds a kind's prototype and constructor; stores the prototype in *prototypeSlot.
CScriptRef* JS_CreateErrorConstructor(const char* name, TNativeFunction create, ZoObjectBase** prototypeSlot,
                                      ZoObjectBase* parentPrototype);
// A new error object of a kind: argument 0 is the message (none: empty).
void JS_NewErrorObject(const char* name, ZoObjectBase* prototype, RValue* result, int32_t argc, RValue* args);

// Call and construct bodies.
void JS_Boolean_Call(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_Boolean_Construct(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_Boolean_ToString(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_Boolean_ValueOf(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_Error_ToString(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_TypeError_Create(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_ReferenceError_Create(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);

// The object a library method runs on: the top of the context stack.
ZoObjectBase* JS_ThisObject();
// Adds a constructor to the global object (attributes 0) when there is one.
void JS_AddGlobal(const char* name, ZoObjectBase* object);
