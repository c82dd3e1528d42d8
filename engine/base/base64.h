// Base64 (RFC 4648 alphabet, '=' padding, no line breaks) over caller-owned
// memory. Allocates nothing.
#pragma once
#include <cstdint>

// Writes the encoding of count bytes and a terminating 0 byte. The output
// must hold 4 * ceil(count / 3) + 1 bytes. A count of 0 or less gives "".
void Base64_Encode(const void* bytes, int32_t count, char* output);
// Decodes text into output, writing at most capacity - 1 bytes; decoding
// stops at '=', at the end of the text and at any character outside the
// alphabet. When terminate is set a 0 byte follows the decoded bytes
// (there is always room for it). Answers the number of bytes decoded.
int32_t Base64_Decode(const char* text, int32_t capacity, void* output, bool terminate);
// Replaces every '"' of text by a space, in place; answers text.
char* Text_QuotesToSpaces(char* text);
