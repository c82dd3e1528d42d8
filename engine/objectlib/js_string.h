// Text in the script object library: UTF-8 strings seen as UTF-16 code
// units, String objects, the String constructor, String.fromCharCode and the
// String.prototype methods (the pattern methods are in js_string_patterns.cpp).
#pragma once
#include <cstdint>
#include <string>

#include "script/value/script_object.h"

// The UTF-16 copy of a UTF-8 text; a pointer value may own it.
struct C_UTF16String : OwnedPtrTarget {
    uint16_t* units = nullptr;
    int32_t length = 0;

    explicit C_UTF16String(const char* utf8);
    ~C_UTF16String() override;
    C_UTF16String(const C_UTF16String&) = delete;
    C_UTF16String& operator=(const C_UTF16String&) = delete;
};

// UTF-8 text of code units (surrogate pairs joined, lone halves kept as their
// own code points, a unit 0 ending the text).
std::string JS_UnitsToUTF8(const uint16_t* units, int64_t count);
// A new string value in out with the text of units [start, start + count).
void JS_UTF16_ToUTF8String(const C_UTF16String* s, int32_t start, int32_t count, RValue* out);
// The UTF-16 code unit at index i of a UTF-8 text, 0 outside it.
uint32_t JS_UTF8_CharCodeAt(const char* text, int64_t i);

void JS_String_Init();
bool JS_String_GetOwnProperty(ZoObjectBase* object, RValue* out, const char* name);
// The text of `this` for a String method (false: it has thrown or an exception is pending).
bool JS_String_ThisText(std::string* out);

#define JS_STRING_NATIVE(name) void name(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args)
JS_STRING_NATIVE(JS_String_Call);
JS_STRING_NATIVE(JS_String_Construct);
JS_STRING_NATIVE(JS_String_FromCharCode);
JS_STRING_NATIVE(JS_String_ToString);
JS_STRING_NATIVE(JS_String_CharAt);
JS_STRING_NATIVE(JS_String_CharCodeAt);
JS_STRING_NATIVE(JS_String_Concat);
JS_STRING_NATIVE(JS_String_IndexOf);
JS_STRING_NATIVE(JS_String_LastIndexOf);
JS_STRING_NATIVE(JS_String_LocaleCompare);
JS_STRING_NATIVE(JS_String_Slice);
JS_STRING_NATIVE(JS_String_Substring);
JS_STRING_NATIVE(JS_String_ToLowerCase);
JS_STRING_NATIVE(JS_String_ToUpperCase);
JS_STRING_NATIVE(JS_String_Trim);
JS_STRING_NATIVE(JS_String_Match);
JS_STRING_NATIVE(JS_String_Search);
JS_STRING_NATIVE(JS_String_Replace);
JS_STRING_NATIVE(JS_String_Split);
#undef JS_STRING_NATIVE
