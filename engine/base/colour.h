// Colour words and hue-saturation-value conversion.
//   colour word: red bits 0-7, green 8-15, blue 16-23 (bits 24-31 ignored)
//   RGB word:    red bits 16-23, green 8-15, blue 0-7 (0xRRGGBB)
//   HSV word:    hue bits 0-7, saturation 8-15, value 16-23; its bytes in
//                memory order form an HSV triple. Hue 255 means 360 degrees.
// All arithmetic is single precision.
#pragma once
#include <cstdint>

// (red & 0xFF) | ((green & 0xFF) << 8) | (blue << 16); blue is not masked.
uint32_t Colour_MakeRGB(int32_t red, int32_t green, int32_t blue);
// (a << 16) | ((b & 0xFF) << 8) | (c & 0xFF); a is not masked.
uint32_t Colour_PackHighFirst(int32_t a, int32_t b, int32_t c);
// p[2] | (p[1] << 8) | (p[0] << 16).
uint32_t Colour_FromBytesHighFirst(const uint8_t* p);
// Bytes 0 and 2 exchanged, byte 1 copied into byte 3.
uint32_t Colour_SwapRedBlue(const uint32_t* colour);
uint32_t Colour_ToHSV(uint32_t colour);
uint32_t Colour_RGBToHSV(uint32_t rgb);
// HSV triple (hue, saturation, value bytes) -> colour word (24 bits).
uint32_t Colour_FromHSV(const uint8_t* hsv);
// HSV triple -> RGB word.
uint32_t Colour_HSVToRGB(const uint8_t* hsv);
// Per channel round(a * (1 - t) + b * t), ties to even, low 8 bits kept.
uint32_t Colour_Merge(uint32_t a, uint32_t b, float t);
// As Colour_Merge, but the blue result keeps all its bits.
uint32_t Colour_MergeUnlimited(uint32_t a, uint32_t b, float t);
