// String built-ins: thin wrappers over string_functions.h.
#include "base/memory_manager.h"
#include "script/vm/arguments.h"
#include "script/builtins_math.h"
#include "script/math_functions.h"
#include "script/vm/runtime_error.h"
#include "script/string_functions.h"

// Turns script calls into calls of the typed text functions. Each F_ routine picks its arguments
// out of args by position, hands them on and puts the answer in result, ignoring self, other and
// the argument count. Numbers go back through RValue_SetReal; texts go through
// Builtin_SetOwnedText, which releases the old result and then adopts the new text or stores an
// empty string for null. A call's arguments are evaluated first, so the new text is complete
// before result is released. After adoption the text belongs to result, so a wrapper must not free
// it or use it again.
void Builtin_SetOwnedText(RValue* result, char* text) {
    RValue_Release(result);
    if (text == nullptr) {
        RValue_InitString(result, "");
        return;
    }
    result->flags = 0;
    result->kind = VALUE_STRING;
    // String_ByteLength gets only the pointer, so an adopted text has to end in a zero byte.
    result->pRefString = RefString::Adopt(text, String_ByteLength(text));
}

void F_Chr(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    Builtin_SetOwnedText(result, String_Chr(ZoGetInt32(args, 0)));
}

void F_AnsiChar(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    Builtin_SetOwnedText(result, String_AnsiChar(ZoGetInt32(args, 0)));
}

void F_Ord(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    RValue_SetReal(result, String_Ord(ZoGetString(args, 0)));
}

void F_StringLength(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    RValue_SetReal(result, String_Length(ZoGetString(args, 0)));
}

void F_StringByteLength(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    RValue_SetReal(result, String_ByteLength(ZoGetString(args, 0)));
}

// The text sought is argument 0 and the text searched is argument 1. F_StringCount uses the same
// order, while the replace wrappers take the searched text first.
void F_StringPos(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    const char* sub = ZoGetString(args, 0);
    RValue_SetReal(result, String_Pos(sub, ZoGetString(args, 1)));
}

void F_StringCopy(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    const char* s = ZoGetString(args, 0);
    // C++ does not fix the order in which one call's arguments are evaluated. Reading text and
    // index in statements of their own keeps the reads in the order 0, 1, 2.
    int32_t index = ZoGetInt32(args, 1);
    Builtin_SetOwnedText(result, String_Copy(s, index, ZoGetInt32(args, 2)));
}

void F_StringCharAt(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    const char* s = ZoGetString(args, 0);
    Builtin_SetOwnedText(result, String_CharAt(s, ZoGetInt32(args, 1)));
}

void F_StringOrdAt(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    const char* s = ZoGetString(args, 0);
    RValue_SetReal(result, String_OrdAt(s, ZoGetInt32(args, 1)));
}

void F_StringByteAt(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    const char* s = ZoGetString(args, 0);
    RValue_SetReal(result, String_ByteAt(s, ZoGetInt32(args, 1)));
}

void F_StringSetByteAt(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    const char* s = ZoGetString(args, 0);
    int32_t index = ZoGetInt32(args, 1);
    bool ok = true;
    char* text = String_SetByteAt(s, index, ZoGetInt32(args, 2), &ok);
    // Reporting the bad index does not leave the wrapper: if the report returns, whatever
    // String_SetByteAt gave is still stored, a null as an empty string.
    if (!ok) Error_ShowRuntime("string_set_byte_at : index beyond end of string", false);
    Builtin_SetOwnedText(result, text);
}

void F_StringDelete(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    const char* s = ZoGetString(args, 0);
    int32_t index = ZoGetInt32(args, 1);
    Builtin_SetOwnedText(result, String_Delete(s, index, ZoGetInt32(args, 2)));
}

void F_StringInsert(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    const char* sub = ZoGetString(args, 0);
    const char* s = ZoGetString(args, 1);
    Builtin_SetOwnedText(result, String_Insert(sub, s, ZoGetInt32(args, 2)));
}

void F_StringLower(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    Builtin_SetOwnedText(result, String_Lower(ZoGetString(args, 0)));
}

void F_StringUpper(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    Builtin_SetOwnedText(result, String_Upper(ZoGetString(args, 0)));
}

void F_StringRepeat(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    const char* s = ZoGetString(args, 0);
    char* text = String_Repeat(s, ZoGetInt32(args, 1));
    // Null is the sign of a refused size here. If VM_Error returns, Builtin_SetOwnedText turns the
    // null into an empty string, so result still holds a string.
    if (text == nullptr) VM_Error("string_repeat :: result is too large");
    Builtin_SetOwnedText(result, text);
}

void F_StringLetters(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    Builtin_SetOwnedText(result, String_Letters(ZoGetString(args, 0)));
}

void F_StringDigits(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    Builtin_SetOwnedText(result, String_Digits(ZoGetString(args, 0)));
}

void F_StringLettersDigits(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    Builtin_SetOwnedText(result, String_LettersDigits(ZoGetString(args, 0)));
}

void F_StringReplace(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    const char* s = ZoGetString(args, 0);
    const char* pattern = ZoGetString(args, 1);
    // The final flag is the only difference between this wrapper and F_StringReplaceAll.
    Builtin_SetOwnedText(result, String_Replace(s, pattern, ZoGetString(args, 2), false));
}

void F_StringReplaceAll(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    const char* s = ZoGetString(args, 0);
    const char* pattern = ZoGetString(args, 1);
    Builtin_SetOwnedText(result, String_Replace(s, pattern, ZoGetString(args, 2), true));
}

void F_StringCount(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    const char* sub = ZoGetString(args, 0);
    RValue_SetReal(result, String_Count(sub, ZoGetString(args, 1)));
}

void F_StringHashToNewline(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    // Strings give their own text; any other value is printed first.
    const char* own = RValue_GetString(&args[0]);
    if (args[0].Kind() == VALUE_STRING) {
        Builtin_SetOwnedText(result, String_HashToNewline(own));
        return;
    }
    char* printed = Math_ValueToString(&args[0]);
    Builtin_SetOwnedText(result, String_HashToNewline(printed));
    // The printed text belongs to this function and the converted one to result, so only the
    // printed one is freed, and only after the conversion has read it.
    MemFree(printed);
}
