// GIF capture of surfaces (Gif_Open, Gif_AddSurface, Gif_Save): built-in
// shaped, not registered as built-ins. A capture is an animated GIF written
// through giflib into a grow buffer, each added surface one frame (looping,
// with its delay in hundredths of a second) in the 3-3-2 palette; saving
// writes the bytes as a file in the save area.
#pragma once
#include <cstdint>

#include "script/value/rvalue.h"

struct CInstance;

// (width, height) → the capture's slot, or -1 (a side outside 1..8192, or no
// writer could be made).
void Gif_Open(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
// (slot, surface, delay) → 0 when a frame was added; -1 for a slot with no
// writer or a missing surface. The frame has the capture's size: a smaller
// surface is padded with palette entry 0.
void Gif_AddSurface(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
// (slot, file name) → 0 when the file was written; the slot is free after.
void Gif_Save(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
// Closes every open capture without writing it (the runner's end).
void Gif_FreeAll();

// Palette index of an 8-bit colour: red and green in 3 bits, blue in 2.
uint8_t Gif_PaletteIndex(uint8_t red, uint8_t green, uint8_t blue);
// The colour of palette entry i.
void Gif_PaletteEntry(uint8_t index, uint8_t* red, uint8_t* green, uint8_t* blue);
