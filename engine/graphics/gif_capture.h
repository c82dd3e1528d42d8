// GIF capture of surfaces (Gif_Open, Gif_AddSurface, Gif_Save): built-in
// shaped, not registered as built-ins. Until surfaces can be read back, no
// writer is ever opened, so each answers -1. The 3-3-2 palette that recordings
// use is here already. Until the subsystem is built, null/gif_capture.cpp
// stands in.
#pragma once
#include <cstdint>

#include "script/value/rvalue.h"

struct CInstance;

void Gif_Open(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void Gif_AddSurface(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void Gif_Save(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);

// Palette index of an 8-bit colour: red and green in 3 bits, blue in 2.
uint8_t Gif_PaletteIndex(uint8_t red, uint8_t green, uint8_t blue);
// The colour of palette entry i.
void Gif_PaletteEntry(uint8_t index, uint8_t* red, uint8_t* green, uint8_t* blue);
