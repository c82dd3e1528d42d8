// The object model of the script object library: properties with attribute
// bits, the property operations along the prototype chain, property
// descriptors, and the makers of plain objects, function objects and
// accessor pairs.
#pragma once
#include <cstdint>

#include "script/value/script_object.h"

// Attribute bits in a property cell's flags word.
constexpr uint32_t JS_ATTR_ENUMERABLE = 1;
constexpr uint32_t JS_ATTR_CONFIGURABLE = 2;
constexpr uint32_t JS_ATTR_WRITABLE = 4;
constexpr uint32_t JS_ATTR_ALL = 7;

// Status codes of conversions and calls.
constexpr int32_t JS_STATUS_OK = 0;
constexpr int32_t JS_STATUS_FAILED = 1;
constexpr int32_t JS_STATUS_PENDING = 2;

// Results of a definition.
constexpr int32_t JS_DEFINE_REJECTED = 0;
constexpr int32_t JS_DEFINE_DONE = 1;
constexpr int32_t JS_DEFINE_THROW = 2;

// Internal slot ids: a function's prototype object / an accessor's getter,
// and an accessor's setter / an array's element store.
constexpr int32_t JS_SLOT_PROTOTYPE = 0;
constexpr int32_t JS_SLOT_GETTER = 0;
constexpr int32_t JS_SLOT_SETTER = 1;
constexpr int32_t JS_SLOT_ELEMENTS = 1;

// Objects the library keeps for the whole run.
struct JSLibraryState {
    ZoObjectBase* objectPrototype = nullptr;
    ZoObjectBase* functionPrototype = nullptr;
    ZoObjectBase* arrayPrototype = nullptr;
    ZoObjectBase* stringPrototype = nullptr;
    ZoObjectBase* booleanPrototype = nullptr;
    ZoObjectBase* numberPrototype = nullptr;
    ZoObjectBase* datePrototype = nullptr;
    ZoObjectBase* regExpPrototype = nullptr;
    ZoObjectBase* errorPrototype = nullptr;
    ZoObjectBase* evalErrorPrototype = nullptr;
    ZoObjectBase* rangeErrorPrototype = nullptr;
    ZoObjectBase* referenceErrorPrototype = nullptr;
    ZoObjectBase* syntaxErrorPrototype = nullptr;
    ZoObjectBase* typeErrorPrototype = nullptr;
    ZoObjectBase* uriErrorPrototype = nullptr;
    ZoObjectBase* globalObject = nullptr;
    ZoObjectBase* builtinsObject = nullptr;  // "lw": the engine's built-ins as properties
};
extern JSLibraryState g_JSLibrary;

// The library's NaN (also the global "NaN").
RValue JS_NaN();
// An absent value (kind 0xffffff, payload 0).
RValue JS_Absent();
inline bool JS_IsAbsent(const RValue* v) { return v->Kind() == VALUE_UNSET; }

// Keeps slot ids 0 and 1 of the instance-variable name table apart from
// named properties by giving them internal names, when the table is still empty.
void JS_ReserveInternalSlots();

// ---- Property operations (values written out are lent) ----
void JS_GetOwnProperty(ZoObjectBase* object, RValue* out, const char* name);
void JS_GetProperty(ZoObjectBase* object, RValue* out, const char* name);
bool JS_HasProperty(ZoObjectBase* object, const char* name);
void JS_Object_Get(ZoObjectBase* object, RValue* out, const char* name);
// As JS_Object_Get, but out is the caller's own copy (released first; absent when none).
void JS_Object_GetCopy(ZoObjectBase* object, RValue* out, const char* name);
bool JS_Object_CanPut(ZoObjectBase* object, const char* name);
void JS_Object_Put(ZoObjectBase* object, const RValue* value, const char* name, bool throwFlag);
int32_t JS_DefineOwnProperty(ZoObjectBase* object, const char* name, RValue* descriptor, bool throwFlag);
// The default hooks.
bool JS_Object_GetOwnProperty(ZoObjectBase* object, RValue* out, const char* name);
void JS_Object_Delete(ZoObjectBase* object, RValue* result, const char* name, bool strict);
int32_t JS_Object_DefineOwnProperty(ZoObjectBase* object, const char* name, RValue* descriptor, bool throwFlag);
// Deletes through the hook the object inherits (default: JS_Object_Delete).
void JS_DeleteProperty(ZoObjectBase* object, RValue* result, const char* name, bool strict);

bool JS_SameValue(const RValue* a, const RValue* b);
bool JS_IsAccessorDescriptor(const RValue* v);
bool JS_IsDataDescriptor(const RValue* v);
bool JS_IsGenericDescriptor(const RValue* v);
// 0 done, 1 not a valid descriptor object.
int32_t JS_ToPropertyDescriptor(RValue* descriptor, const RValue* object);
void JS_FromPropertyDescriptor(RValue* out, const RValue* descriptor);

// ---- Object makers ----
// Kind 6 with a new plain object (Object.prototype, "Object", default hooks).
void JS_StandardObject(RValue* out);
// Kind 6 with a new function object (Function.prototype, "Function").
void JS_StandardFunction(RValue* out);
// A new accessor pair: two slots, no prototype, class kind 2.
ZoObjectBase* JS_NewAccessorPair();
typedef bool (*TVariableCallback)(CInstance* self, uint32_t arrayIndex, RValue* value);
ZoObjectBase* JS_NewVariableAccessor(TVariableCallback getter, TVariableCallback setter);
ZoObjectBase* JS_NewFunctionAccessor(TNativeFunction getter, TNativeFunction setter);
CScriptRef* JS_NewBuiltinFunction(TVariableCallback callback, int32_t length);
// A function object with a native function and "length" (the library's methods).
CScriptRef* JS_NewNativeFunction(TNativeFunction native, int32_t length);
bool JS_IsGlobalBuiltinVariable(const char* name);

// Operator built-ins of this file.
void F_JS_NewObject(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_JS_NewProperty(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);

// Name of a slot id of an object (instance or global name table), or null.
const char* JS_SlotName(ZoObjectBase* object, int32_t id);
// A memory-manager text listing each enumerable name " = " value; the caller frees it.
char* JS_DumpObject(ZoObjectBase* object);
