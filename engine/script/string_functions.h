// Typed string functions behind the string built-ins. Texts are zero-
// terminated UTF-8 of 16-bit characters (see base/utf8.h); character
// positions count from 1. Null texts are taken as empty. Functions that make
// a text return a new memory-manager text that the caller frees (MemFree).
#pragma once
#include <cstdint>

// Longest text the repeating functions make; longer requests are refused.
constexpr int64_t STRING_MAX_BYTES = int64_t{1} << 29;

// One character: x <= 127 (negative too) gives the byte x & 0x7F, x <= 2047
// two bytes, otherwise the three-byte form of the low 16 bits. 0 gives "".
char* String_Chr(int32_t x);
// The single byte x & 0xFF, unconverted; 0 gives "".
char* String_AnsiChar(int32_t x);
int32_t String_Ord(const char* s);
int32_t String_Length(const char* s);
int32_t String_ByteLength(const char* s);
// 1-based character position of the first match of sub in s; 0 when none or
// either text is empty.
int32_t String_Pos(const char* sub, const char* s);
char* String_Copy(const char* s, int32_t index, int32_t count);
char* String_CharAt(const char* s, int32_t index);
// Code of the character at index; -1 past the end or for an empty text.
int32_t String_OrdAt(const char* s, int32_t index);
// Byte at a 1-based byte position, clamped to the text; 0 for an empty text.
int32_t String_ByteAt(const char* s, int32_t index);
// A copy of s with the byte at index replaced; *ok is false (and the copy
// unchanged) when index lies outside 1 .. byte length.
char* String_SetByteAt(const char* s, int32_t index, int32_t byte, bool* ok);
char* String_Delete(const char* s, int32_t index, int32_t count);
char* String_Insert(const char* sub, const char* s, int32_t index);
// Case mapping through the wide-character functions with a per-thread locale
// object (the environment's, or C.UTF-8 when that one has no UTF-8 mapping),
// so it never changes the process locale.
char* String_Lower(const char* s);
char* String_Upper(const char* s);
// s repeated count times (count <= 0 gives ""); null when the result would
// pass STRING_MAX_BYTES.
char* String_Repeat(const char* s, int64_t count);
char* String_Letters(const char* s);
char* String_Digits(const char* s);
char* String_LettersDigits(const char* s);
// Replaces the first (all == false) or every non-overlapping occurrence of
// pattern, left to right; the inserted text is never searched again.
char* String_Replace(const char* s, const char* pattern, const char* replacement, bool all);
// Occurrences of sub in s, overlapping ones included; an empty sub counts the characters.
int32_t String_Count(const char* sub, const char* s);
// Each '#' becomes CR LF, except one directly after a backslash.
char* String_HashToNewline(const char* s);
// The characters of s whose code is below 128.
char* String_AsciiOnly(const char* s);
