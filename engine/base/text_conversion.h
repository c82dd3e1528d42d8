// Conversions between 8-bit texts and 16-bit texts, and the error hook of
// the skeletal-animation runtime.
#pragma once
#include <cstdint>

// New 16-bit text (free with MemFree): each byte becomes one unit,
// sign-extended (0x80..0xFF -> 0xFF80..0xFFFF), then a 0 unit.
// A null text gives an empty 16-bit text.
uint16_t* String_ToWide(const char* text);
// New 8-bit text (free with MemFree): the low byte of each unit before the
// first 0 unit, then a 0 byte. A null text gives an empty text.
char* String_FromWide(const uint16_t* text);
// Logs "Spine Error:<message>" on the debug console.
void Spine_ReportError(const char* message);
