// The JSON object (parse and stringify over json-c) and the conversions
// between json-c trees and script values.
#pragma once
#include <cstdint>

#include "script/value/script_object.h"

struct json_object;

// Script objects nested deeper than this are not written: stringify throws.
constexpr int32_t JS_JSON_MAX_DEPTH = 512;

void JS_JSON_Init();

// A new json-c tree (the caller's) of a value holding a script object: its
// own enumerable properties. An object met again inside itself, or nesting
// past JS_JSON_MAX_DEPTH, becomes null and marks the conversion as failed.
json_object* Json_FromScriptObject(const RValue* value);
// The script value of a json-c value (null pointer: undefined).
void Json_ToScriptValue(json_object* node, RValue* out);
// A new plain object with the members of a json-c object.
void Json_ToScriptObject(json_object* node, RValue* out);

// The typed operations behind the built-ins. Both answer the library's
// status (0 done, 2 an exception was thrown). text[length] must be its NUL.
int32_t JS_JSONParse(const char* text, size_t length, RValue* out);
int32_t JS_JSONStringify(const RValue* value, RValue* out);

void JS_JSON_Parse(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_JSON_Stringify(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
