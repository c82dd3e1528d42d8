// Base64 and the MD5 and SHA-1 digests of texts and files, as lowercase
// hexadecimal (32 and 40 digits).
#pragma once
#include <cstddef>
#include <string>

std::string Text_Base64Encode(const char* text);
// The decoded bytes read as a text: it ends at the first 0 byte among them.
std::string Text_Base64Decode(const char* text);

std::string Digest_MD5Hex(const void* bytes, size_t length);
std::string Digest_SHA1Hex(const void* bytes, size_t length);
// The text's characters as 16-bit units, little-endian, two bytes each.
std::string Digest_UTF16Units(const char* text);
// Digest of a file found in the save area, else in the game folder; the
// empty text when it is in neither or cannot be read.
std::string Digest_MD5File(const char* name);
std::string Digest_SHA1File(const char* name);
