// Object.prototype (toString, toLocaleString, valueOf), the Object
// constructor called and constructed, and the functions on it.
#pragma once
#include <cstdint>

#include "script/value/script_object.h"

void JS_Object_Init();

#define JS_OBJECT_NATIVE(name) void name(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args)
JS_OBJECT_NATIVE(JS_Object_Call);
JS_OBJECT_NATIVE(JS_Object_Construct);
JS_OBJECT_NATIVE(JS_Object_GetPrototypeOf);
JS_OBJECT_NATIVE(JS_Object_GetOwnPropertyDescriptor);
JS_OBJECT_NATIVE(JS_Object_GetOwnPropertyNames);
JS_OBJECT_NATIVE(JS_Object_Create);
JS_OBJECT_NATIVE(JS_Object_DefineProperty);
JS_OBJECT_NATIVE(JS_Object_DefineProperties);
JS_OBJECT_NATIVE(JS_Object_Seal);
JS_OBJECT_NATIVE(JS_Object_Freeze);
JS_OBJECT_NATIVE(JS_Object_PreventExtensions);
JS_OBJECT_NATIVE(JS_Object_IsSealed);
JS_OBJECT_NATIVE(JS_Object_IsFrozen);
JS_OBJECT_NATIVE(JS_Object_IsExtensible);
JS_OBJECT_NATIVE(JS_Object_Keys);
JS_OBJECT_NATIVE(JS_Object_ToString);
JS_OBJECT_NATIVE(JS_Object_ToLocaleString);
JS_OBJECT_NATIVE(JS_Object_ValueOf);
#undef JS_OBJECT_NATIVE
