// The interpreter's member (scope -9) and element (scope -10) reads and
// writes through the library's [[Get]] and [[Put]]: getters and setters run,
// an Array's elements and "length" answer, hooked properties (a String
// object's characters) are found. Installed in the interpreter's hook table
// while the library is built.
#pragma once
#include <cstdint>

#include "script/value/rvalue.h"

struct ZoObjectBase;

// Reads a member into out (a value of the caller's; unset when absent).
// False for objects that keep plain slots (game instances, the global
// variables) and hold no accessor there: the interpreter reads the slot.
bool JS_Member_Get(ZoObjectBase* object, int32_t slot, const char* name, RValue* out);
// Reads the element of a key: an Array's element, else the property named
// by the key's text. False as for JS_Member_Get.
bool JS_Member_GetElement(ZoObjectBase* object, const RValue* key, RValue* out);
// Writes a member (slot -1: found by name). False as for JS_Member_Get.
bool JS_Member_Put(ZoObjectBase* object, int32_t slot, const char* name, const RValue* value);
// A number, string or bool as its wrapper object.
int32_t JS_Member_ToObject(RValue* out, const RValue* v);
