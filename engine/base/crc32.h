// CRC-32 with the reflected polynomial 0xEDB88320. The register is returned
// as it stands, never inverted at the end: from the start value 0xFFFFFFFF it
// is the bitwise complement of the usual CRC-32. It also hashes map keys and
// variable names.
#pragma once
#include <cstdint>

// The table is made at compile time; this call only exists for start-up code
// that asks for it and has nothing left to build.
void CRC32_BuildTable();
// Recomputes each table entry and answers whether all 256 match.
bool CRC32_CheckTable();
// Register over a zero-terminated text from 0xFFFFFFFF (null or empty: 0xFFFFFFFF).
uint32_t CRC32_String(const char* text);
// Register over a zero-terminated text from start (null or empty: start).
uint32_t CRC32_TextFrom(const char* text, uint32_t start);
uint32_t CRC32_Text(const char* text);
// Register over count bytes from start; a count of 0 or less gives start.
uint32_t CRC32_BufferFrom(const void* bytes, int32_t count, uint32_t start);
uint32_t CRC32_Buffer(const void* bytes, int32_t count);
