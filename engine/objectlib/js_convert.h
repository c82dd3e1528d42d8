// Conversions of values with the script-object rules (to string, number,
// integer, unsigned 32-bit, primitive, object, boolean), the callable test,
// typeof and instanceof, and the relational and equality comparisons.
// Conversions that may run script code answer a status: 0 done, 1 failed
// (the caller reports it), 2 an exception is pending (return 2 at once).
#pragma once
#include <cstdint>

#include "script/value/script_object.h"

int32_t F_JS_ToString(RValue* out, const RValue* v);
int32_t F_JS_ToNumber(RValue* out, const RValue* v);
int32_t F_JS_ToInteger(RValue* out, const RValue* v);
int32_t F_JS_ToUint32(RValue* out, const RValue* v);
double F_JS_ToIntegerReal(const RValue* v);
// hint is a value kind: 0/7/10 Number, 1 String, anything else none.
int32_t F_JS_ToPrimitive(RValue* out, const RValue* v, int32_t hint);
int32_t JS_Object_DefaultValue(ZoObjectBase* object, RValue* out, int32_t hint);
int32_t F_JS_ToObject(RValue* out, const RValue* v);
bool JS_ToBoolean(const RValue* v);
bool JS_IsCallable(const RValue* v);
bool JS_IsFunctionObject(const ZoObjectBase* object);
bool JS_IsNonFinite(double d);

// The number a text stands for (NaN when none).
double JS_StringToNumber(const char* text);
// The text of a number ("NaN", "-Infinity", "1e+21", "0.1", "-0" for -0):
// ndigits 0 gives the shortest text that reads back as the same number, a
// positive ndigits at most that many significant digits, correctly rounded.
// Plain notation reaches up to 20 places past the last digit. Answers the
// terminating NUL in buffer, or null when the text does not fit in size bytes.
char* JS_FormatNumber(char* buffer, double number, int32_t ndigits, int32_t size);
// Lays out the digits [digits, digitsEnd) (value 0.digits x 10^n) as above.
char* JS_FormatDigits(char* buffer, const char* digits, const char* digitsEnd, int32_t n, bool negative,
                      int32_t size);

// out becomes the real 1 (true), 0 (false) or undefined.
int32_t JS_LessThan(RValue* out, const RValue* x, const RValue* y, bool leftFirst);
// out becomes 1 (equal) or 0.
int32_t JS_AbstractEquals(double* out, const RValue* x, const RValue* y);
bool JS_StrictEquals(const RValue* x, const RValue* y);
// The HasInstance answer of a function for a value: 1 yes, 0 no, 2 the
// function has no prototype object.
int32_t JS_HasInstance(ZoObjectBase* function, const RValue* v);
// The hook form stored in function objects: the function is on top of the
// context stack, args[0] the value; result gets the answer as a real.
void JS_HasInstanceHook(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);

// Wrapper objects of primitive values.
void JS_NewBooleanObject(RValue* out, bool value);
void JS_NewNumberObject(RValue* out, double value);
void JS_NewStringObject(RValue* out, const RValue* text);

// Operator built-ins.
void F_JS_Typeof(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_JS_Instanceof(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
