// UTF-8 text routines. A text is zero-terminated UTF-8 whose characters are
// 16-bit codes of one to three bytes; the first byte alone decides the length:
//   below 0x80            1 byte   the byte
//   0x80+, bit 0x20 clear 2 bytes  ((b0 & 0x1F) << 6) | (b1 & 0x3F)
//   0x80+, bit 0x20 set   3 bytes  ((b0 & 0x0F) << 12) | ((b1 & 0x3F) << 6) | (b2 & 0x3F)
// Nothing validates continuation bytes, but no routine reads past the
// terminating zero (or past the end given to the bounded decoder): a
// character cut short by the end is decoded from the bytes present, the
// missing ones counting as 0. Null texts are taken as empty.
#pragma once
#include <cstdint>
#include <string>

// Decodes the character at *text and advances past it. At the terminating
// zero it answers 0 and does not advance.
uint16_t UTF8_DecodeChar(const char** text);
inline uint16_t UTF8_DecodeChar(char** text) { return UTF8_DecodeChar(const_cast<const char**>(text)); }
// Decodes from a byte range that ends at end (exclusive) and advances; a 0
// byte inside the range is an ordinary character. At end it answers 0.
uint16_t UTF8_DecodeCharBounded(const char** text, const char* end);
// Decodes the character at text without advancing.
uint16_t UTF8_PeekChar(const char* text);
// Writes code as one to three bytes at *out and advances; writes no terminator.
void UTF8_EncodeChar(char** out, uint32_t code);
// Appends code (up to U+10FFFF, one to four bytes) to s, as typed text
// arrives from the system; codes past U+10FFFF append nothing.
void UTF8_AppendChar(std::string& s, uint32_t code);
// Bytes that UTF8_EncodeChar writes for code: 1, 2 or 3.
int32_t UTF8_EncodedSize(uint32_t code);
// Number of characters.
int32_t UTF8_Length(const char* text);
// strncmp over at most n decoded characters: 0 when they are equal or both
// texts end together; otherwise code(a) - code(b) at the first difference,
// an ended text giving code 0. n <= 0 gives 0.
int32_t UTF8_Compare(const char* a, const char* b, int32_t n);
int32_t UTF8_CompareAll(const char* a, const char* b);
// Compares codes after the locale's lower-case mapping; at the first
// difference answers the difference of the unmapped codes.
int32_t UTF8_CompareNoCase(const char* a, const char* b);
// First character position of haystack where needle follows; null for an
// empty haystack or no match; an empty needle matches at the start.
const char* UTF8_Find(const char* haystack, const char* needle);
inline char* UTF8_Find(char* haystack, const char* needle) {
    return const_cast<char*>(UTF8_Find(static_cast<const char*>(haystack), needle));
}
// Last character equal to c1 or c2 (for example the two path separators).
const char* UTF8_FindLast(const char* text, char c1, char c2);
inline char* UTF8_FindLast(char* text, char c1, char c2) {
    return const_cast<char*>(UTF8_FindLast(static_cast<const char*>(text), c1, c2));
}
// Replaces *owned (a memory-manager text, may be null) by a new text holding
// count characters of text from character start (0-based): fewer when text
// ends first, empty when start is at or past the end or count <= 0.
// text may be *owned itself.
void UTF8_Substring(char** owned, const char* text, int32_t start, int32_t count);
