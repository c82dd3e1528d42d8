// Texture sheets (TXTR) and the texture-page entries (TPAG) that they remap,
// plus the global-initialisation list (GLOB): chunk readers that only keep
// positions or rewrite a field in place.
#pragma once
#include <cstdint>
#include <vector>

// Makes a texture from a sheet image (null for none), with the bytes from the
// image to the end of the file as the length bound, bit 0 of the sheet flags
// and its option word (0 when none). Answers the texture id. Installed by the
// graphics layer; without it each sheet's id is its own index.
using TextureFromPageFn = int32_t (*)(const uint8_t* image, uint32_t lengthBound, bool flag0, uint32_t optionWord);
extern TextureFromPageFn g_TextureFromPage;

// Keeps the position of the TPAG data (entries are read in place by the
// sprite, background and font readers). Checks the entry list, and refuses
// an entry with a negative source place or size, crop or untrimmed size.
bool GameData_ReadTexturePages(const uint8_t* data, uint32_t size, const uint8_t* base);

// Creates one texture per sheet and rewrites the sheet index (byte 20) of
// every texture-page entry to the low 16 bits of its texture id. Without a
// TPAG chunk before it the remapping is skipped; zero offsets are skipped.
bool GameData_ReadTextures(const uint8_t* data, uint32_t size, const uint8_t* base);

// Keeps the count and position of the global-initialisation code list.
bool GameData_ReadGlobalInit(const uint8_t* data, uint32_t size, const uint8_t* base);

// Size of a texture-page entry as far as the runner core reads it.
constexpr uint32_t kTexturePageEntryMinSize = 22;

// The image of each texture sheet of the file the first pass read, with the
// length bound the TXTR reader gives it, in sheet order (sheets without an
// image, or whose record or image lies outside the file, are left out).
// Reads only the TXTR chunk and changes nothing: for work ahead of the
// second pass. Empty without a TXTR chunk.
struct SheetImage {
    const uint8_t* data = nullptr;
    uint32_t bound = 0;
};
std::vector<SheetImage> GameData_SheetImages();
