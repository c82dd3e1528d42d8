// The math family of built-ins: type tests, random numbers, math, conversions,
// and the string and array built-ins that register with them in one table.
// The wrappers are thin: they read arguments, call the typed functions of
// math_functions.h, string_functions.h and array_functions.h, and store the result.
#pragma once
#include <cstdint>

#include "script/vm/builtin_functions.h"

// Registers the 117 names of the math family in their fixed order.
void InitMathFunctions();
// Registers the Windows 8 names, all to one stub that logs and answers 0.
void InitWin8Functions();
// Registers the date built-ins (part of the misc family).
void InitDateFunctions();

// Shared by the string wrappers: result (released first) takes over a
// memory-manager text, or becomes "" for null.
void Builtin_SetOwnedText(RValue* result, char* text);

// String built-ins (builtins_string.cpp).
#define ZIVUZO_DECLARE_BUILTIN(name) void name(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args)
ZIVUZO_DECLARE_BUILTIN(F_Chr);
ZIVUZO_DECLARE_BUILTIN(F_AnsiChar);
ZIVUZO_DECLARE_BUILTIN(F_Ord);
ZIVUZO_DECLARE_BUILTIN(F_StringLength);
ZIVUZO_DECLARE_BUILTIN(F_StringPos);
ZIVUZO_DECLARE_BUILTIN(F_StringCopy);
ZIVUZO_DECLARE_BUILTIN(F_StringCharAt);
ZIVUZO_DECLARE_BUILTIN(F_StringOrdAt);
ZIVUZO_DECLARE_BUILTIN(F_StringByteLength);
ZIVUZO_DECLARE_BUILTIN(F_StringByteAt);
ZIVUZO_DECLARE_BUILTIN(F_StringSetByteAt);
ZIVUZO_DECLARE_BUILTIN(F_StringDelete);
ZIVUZO_DECLARE_BUILTIN(F_StringInsert);
ZIVUZO_DECLARE_BUILTIN(F_StringLower);
ZIVUZO_DECLARE_BUILTIN(F_StringUpper);
ZIVUZO_DECLARE_BUILTIN(F_StringRepeat);
ZIVUZO_DECLARE_BUILTIN(F_StringLetters);
ZIVUZO_DECLARE_BUILTIN(F_StringDigits);
ZIVUZO_DECLARE_BUILTIN(F_StringLettersDigits);
ZIVUZO_DECLARE_BUILTIN(F_StringReplace);
ZIVUZO_DECLARE_BUILTIN(F_StringReplaceAll);
ZIVUZO_DECLARE_BUILTIN(F_StringCount);
ZIVUZO_DECLARE_BUILTIN(F_StringHashToNewline);

// Array built-ins (builtins_array.cpp).
ZIVUZO_DECLARE_BUILTIN(F_ArrayLength1D);
ZIVUZO_DECLARE_BUILTIN(F_ArrayLength2D);
ZIVUZO_DECLARE_BUILTIN(F_ArrayHeight2D);
ZIVUZO_DECLARE_BUILTIN(F_ArrayGet);
ZIVUZO_DECLARE_BUILTIN(F_ArraySet);
ZIVUZO_DECLARE_BUILTIN(F_ArraySetPre);
ZIVUZO_DECLARE_BUILTIN(F_ArraySetPost);
ZIVUZO_DECLARE_BUILTIN(F_ArrayGet2D);
ZIVUZO_DECLARE_BUILTIN(F_ArraySet2D);
ZIVUZO_DECLARE_BUILTIN(F_ArraySet2DPre);
ZIVUZO_DECLARE_BUILTIN(F_ArraySet2DPost);
ZIVUZO_DECLARE_BUILTIN(F_ArrayEquals);
ZIVUZO_DECLARE_BUILTIN(F_ArrayCreate);
ZIVUZO_DECLARE_BUILTIN(F_ArrayCopy);
#undef ZIVUZO_DECLARE_BUILTIN
