// How the FONT chunk reader fills the font table: n empty slots, then one
// font (with its asset name copied) per used slot.
#pragma once
#include <cstdint>

class CFontLW;

void Font_TableReset(int32_t slots);
void Font_TableSet(int32_t id, CFontLW* font, const char* name);
