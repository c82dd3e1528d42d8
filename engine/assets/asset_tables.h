// The sprite table (read by the built-in variables, the collision tests and
// the asset-name lookup), with the background and font tables beside it.
#pragma once
#include <cstdint>

#include "assets/background_table.h"
#include "assets/font_table.h"
#include "assets/sprite_record.h"

// The SPRT reader: fills the table from the chunk; false, with the game data
// error set, for a chunk or entry that does not fit the file.
bool Sprite_Load(const uint8_t* data, uint32_t size, const uint8_t* base);
void Sprite_RegisterChunkReader();
// Empties the table (deleting every sprite) and the name map.
void Sprite_Init();
void Sprite_Free();

int32_t Sprite_Count();
bool Sprite_Exists(int32_t index);
CSprite* Sprite_Data(int32_t index);
// "<undefined>" for an empty or out-of-range slot.
const char* Sprite_GetName(int32_t index);
int32_t Sprite_Find(const char* name);

// Appends a copy of a record under a name (copied); answers its index.
int32_t Sprite_AddRecord(const char* name, const CSprite& sprite);
// Run-time slots (named "__newsprite<index>"): a new empty sprite; a record
// for an in-range empty slot (null out of range); the record's index and
// name fields set again from its slot; a slot emptied (false when it was
// empty; the table never shrinks); the last slot dropped (a failed addition).
int32_t Sprite_AddEmpty();
CSprite* Sprite_EnsureRecord(int32_t index);
void Sprite_SetIndexAndName(int32_t index);
bool Sprite_DeleteSlot(int32_t index);
void Sprite_DropLast();

// Empties the sprite and background tables.
void Assets_ClearTables();
