// GIF capture stand-in: every operation answers -1 (no writer, no surface).
#include "graphics/gif_capture.h"

#include <cmath>

// Answers the script calls without reading their arguments, while the palette pair does real work:
// one packs a colour into a byte, the other gives the middle of that byte's colour cell.
void Gif_Open(RValue* result, CInstance*, CInstance*, int32_t, RValue*) { RValue_SetReal(result, -1.0); }

void Gif_AddSurface(RValue* result, CInstance*, CInstance*, int32_t, RValue*) { RValue_SetReal(result, -1.0); }

void Gif_Save(RValue* result, CInstance*, CInstance*, int32_t, RValue*) { RValue_SetReal(result, -1.0); }

uint8_t Gif_PaletteIndex(uint8_t red, uint8_t green, uint8_t blue) {
    // (255, 128, 64) packs to 224 + 16 + 1 = 241, which Gif_PaletteEntry expands to (239, 143,
    // 95).
    return static_cast<uint8_t>((red / 32) * 32 + (green / 32) * 4 + blue / 64);
}

void Gif_PaletteEntry(uint8_t index, uint8_t* red, uint8_t* green, uint8_t* blue) {
    static const uint8_t kBlue[4] = {31, 95, 159, 223};
    *red = static_cast<uint8_t>(std::floor(((index / 32) + 0.5) * 31.875));
    *green = static_cast<uint8_t>(std::floor((((index / 4) % 8) + 0.5) * 31.875));
    *blue = kBlue[index % 4];
}
