// Array objects: the element store in slot 1 (its slot count is the length,
// its allocated-slot count the capacity), the "length" accessor, element
// reads and writes by index, the Array constructor and Array.isArray.
#pragma once
#include <cstdint>

#include "script/value/script_object.h"

// Element stores never grow past this many cells (16 bytes each): a larger
// length or index is a RangeError instead of a huge allocation.
constexpr uint32_t JS_ARRAY_MAX_DENSE = 1u << 24;

void JS_Array_Init();
// A new Array with n absent elements in result; false (result untouched)
// when n is past the dense limit.
bool JS_NewArrayObject(RValue* result, uint32_t n);
// The element store of an Array (class "Array", slot 1 an object), else null.
ZoObjectBase* JS_ArrayStore(ZoObjectBase* object);
bool JS_IsArrayObject(const ZoObjectBase* object);
// True when it answered (see the reads by key of arrays and other objects).
bool JS_Array_GetElement(const RValue* object, const RValue* key, RValue* result);
// Stores a copy of value as element index (attributes 6), growing the store;
// false when nothing was stored (index past the dense limit, no memory).
bool JS_Array_SetElement(ZoObjectBase* store, uint32_t index, const RValue* value);
// Element index of an index name (all ASCII digits, the empty name counts);
// false for other names and for indexes past 2147483647.
bool JS_ArrayIndexName(const char* name, uint32_t* index);
// Puts of Arrays and arguments objects (JS_Object_Put calls them for existing properties).
void JS_Array_PutProperty(ZoObjectBase* object, const RValue* value, const char* name);
void JS_Arguments_PutProperty(ZoObjectBase* object, const RValue* value, const char* name);

// Hooks of Array objects.
bool JS_Array_GetOwnProperty(ZoObjectBase* object, RValue* out, const char* name);
int32_t JS_Array_DefineOwnProperty(ZoObjectBase* object, const char* name, RValue* descriptor, bool throwFlag);

// Native functions.
void JS_Array_SetLength(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_Array_GetLength(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_Array_Construct(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_Array_isArray(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_Array_IndexOf(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_Array_LastIndexOf(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
