// The methods of Array.prototype other than indexOf and lastIndexOf: the
// conversion, stack, slicing and sorting methods (generic, by name, except
// unshift and sort) and the callback methods (on the element store).
#pragma once
#include <cstdint>

#include "script/value/script_object.h"

#define JS_ARRAY_METHOD(name) void name(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args)
JS_ARRAY_METHOD(JS_ArrayProto_ToString);
JS_ARRAY_METHOD(JS_ArrayProto_ToLocaleString);
JS_ARRAY_METHOD(JS_ArrayProto_Join);
JS_ARRAY_METHOD(JS_ArrayProto_Concat);
JS_ARRAY_METHOD(JS_ArrayProto_Push);
JS_ARRAY_METHOD(JS_ArrayProto_Pop);
JS_ARRAY_METHOD(JS_ArrayProto_Reverse);
JS_ARRAY_METHOD(JS_ArrayProto_Shift);
JS_ARRAY_METHOD(JS_ArrayProto_Unshift);
JS_ARRAY_METHOD(JS_ArrayProto_Slice);
JS_ARRAY_METHOD(JS_ArrayProto_Splice);
JS_ARRAY_METHOD(JS_ArrayProto_Sort);
JS_ARRAY_METHOD(JS_ArrayProto_Every);
JS_ARRAY_METHOD(JS_ArrayProto_Some);
JS_ARRAY_METHOD(JS_ArrayProto_ForEach);
JS_ARRAY_METHOD(JS_ArrayProto_Map);
JS_ARRAY_METHOD(JS_ArrayProto_Filter);
JS_ARRAY_METHOD(JS_ArrayProto_Reduce);
JS_ARRAY_METHOD(JS_ArrayProto_ReduceRight);
#undef JS_ARRAY_METHOD
