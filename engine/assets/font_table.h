// The font table: every font by id, from the FONT chunk of the game data
// file, from TrueType files and from sprites, with its asset name. Slots of
// deleted fonts stay empty; ids never move. The fonts themselves are
// `CFontLW` (graphics/font.h).
#pragma once
#include <cstdint>

class CFontLW;

int32_t Font_Count();
// Slots the table has room for before it grows (by five).
int32_t Font_Capacity();
bool Font_Exists(int32_t id);
CFontLW* Font_Data(int32_t id);
// The asset name; "<undefined>" for a bad id, an empty slot or a slot
// filled by a replace operation (which has no name).
const char* Font_GetName(int32_t id);
// The first used, named slot with exactly this name; -1 when none.
int32_t Font_Find(const char* name);

// Appended fonts, named "__newfont<id>"; each answers the new id.
int32_t Font_AddTrueType(const char* fileName, int32_t size, bool bold, bool italic, int32_t first, int32_t last);
// As Font_AddTrueType, but a file that gives no glyphs (missing, or not a
// font FreeType can read) takes no slot and answers -1.
int32_t Font_AddTrueTypeChecked(const char* fileName, int32_t size, bool bold, bool italic, int32_t first,
                                int32_t last);
// Frame i of the sprite stands for character FontCharCodeTable[first + i]
// (the code first + i itself past the table's 256 entries).
int32_t Font_AddSprite(int32_t sprite, int32_t first, bool proportional, int32_t separation);
// Frame n stands for the n-th character of the UTF-8 map.
int32_t Font_AddSpriteExt(int32_t sprite, const char* map, bool proportional, int32_t separation);

// Replace the font of a slot inside the table (an empty slot too; the slot
// keeps its name). False for an id outside the table.
bool Font_ReplaceTrueType(int32_t id, const char* fileName, int32_t size, bool bold, bool italic, int32_t first,
                          int32_t last);
// Frames stand for the characters first, first + 1, ...
bool Font_ReplaceSprite(int32_t id, int32_t sprite, int32_t first, bool proportional, int32_t separation);
bool Font_ReplaceSpriteExt(int32_t id, int32_t sprite, const char* map, bool proportional, int32_t separation);
// False for a bad id or an empty slot.
bool Font_Delete(int32_t id);

// The FONT chunk reader: (body, size, file start). Fonts point into the
// loaded file, which outlives them. False (with the load's reason) when an
// offset or count lies outside the file.
bool Font_Load(const uint8_t* body, uint32_t size, const uint8_t* base);
// Starts FreeType and empties the table (before the chunks are read).
void Font_Init();
// Runner shutdown: frees every font.
void Font_FreeAll();
// Graphics start-up: no font kind here carries a coverage image to turn
// into a texture, so this makes nothing.
void Font_InitTextures();
// Registers the FONT chunk reader and the table's reset with the chunk loop.
void Font_RegisterChunkReader();

// The 256 character codes kept from the end of the FONT chunk (null before one is read).
extern const uint16_t* FontCharCodeTable;
// The TrueType cache texture's starting side (same integer as
// `font_texture_page_size`).
extern int32_t& g_FontTexturePageSize;
