// Embedded images: named pictures of the game data that are neither sprites
// nor backgrounds (the particle shapes, for example), each a texture-page
// entry on one of the texture sheets, read from the EMBI chunk.
#pragma once
#include <cstdint>

#include "graphics/texture_page_entry.h"

struct EmbeddedImage {
    const char* name = nullptr;          // in the loaded game data; null for none
    ZoTPageEntry* pageEntry = nullptr;   // likewise
};

// Reads an EMBI body (version 1, count, then a name offset and a page-entry
// offset per image) into the table, replacing the previous one. False, with
// the table unchanged, for another version; false with a load fault for an
// offset outside the file.
bool EmbeddedImages_Load(const uint8_t* data, uint32_t size, const uint8_t* base);
// The first image whose name equals the text (or, by substring, contains it);
// null for a null text or when none matches.
const EmbeddedImage* EmbeddedImages_Find(const char* name, bool bySubstring);
int32_t EmbeddedImages_Count();
void EmbeddedImages_Clear();
// Registers the EMBI reader with the chunk loop.
void EmbeddedImages_RegisterChunkReader();
