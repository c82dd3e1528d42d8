// Fonts from TrueType (and other FreeType-readable) files: every character
// of the face's Unicode map is known from the start, each rendered into the
// glyph cache when text first needs it.
#pragma once
#include <cstdint>

class CFontLW;

// Starting side of a glyph-cache texture (`font_set_dynamic_texture_size`,
// the built-in variable `font_texture_page_size`).
extern int32_t FontDynamicTextureSize;
// `font_add_enable_aa`: TrueType fonts made later render anti-aliased.
extern int32_t FontAddAntialias;

// Starts the FreeType library once; false (with a console line) on failure.
bool Font_InitFreeType();
void Font_FreeFreeType();

// A new font from the file (save area first, then the game folder). A file
// that cannot be read or opened leaves a font without glyphs.
CFontLW* Font_CreateTrueType(const char* fileName, int32_t size, bool bold, bool italic, int32_t first,
                             int32_t last);
// Side of a glyph-cache texture: the starting side, halved while it would
// hold more than four times the wanted cells of (advance + 4) x (height + 4).
int32_t FontCache_Side(int32_t startSide, int32_t maxAdvance, int32_t lineHeight, int32_t wanted);

// The loading steps on a font whose face name, size and range are set.
bool Font_LoadTrueType(CFontLW* font);
