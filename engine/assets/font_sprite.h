// Fonts whose characters are the frames of a sprite.
#pragma once
#include <cstdint>
#include <string>

class CFontLW;

// A font drawing the n-th character of the UTF-8 map with frame n; a sprite
// that does not exist gives a font without glyphs.
CFontLW* Font_CreateFromSprite(int32_t sprite, const std::string& map, bool proportional, int32_t separation);

// The maps of the two sprite forms: frame i is FontCharCodeTable[first + i]
// (the code first + i itself where that lies outside the table), or simply
// the code first + i (each taken as a 16-bit code).
std::string Font_SpriteCodeTableMap(int32_t sprite, int32_t first);
std::string Font_SpriteConsecutiveMap(int32_t sprite, int32_t first);
