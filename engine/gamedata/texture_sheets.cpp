// Texture sheets, the texture-page remap and the global-initialisation list.
#include "gamedata/texture_sheets.h"

#include "base/console.h"
#include "gamedata/game_file.h"
#include "gamedata/general_info.h"

// Checks the texture chunks of the game data, keeps their positions and patches the texture-page
// entries inside the loaded file, so that they name texture ids instead of sheet indices.
// GameData_ReadTexturePages has to run before GameData_ReadTextures, which finds the entries
// through g_GameData.tpagOffset and relies on their bounds having been checked there.
// GameData_SheetImages walks the chunks by itself and needs neither of them. The g_TextureFromPage
// hook affects the ids only if it is set before TXTR is read.
TextureFromPageFn g_TextureFromPage = nullptr;

namespace texture_sheets_detail {

// A u32 count followed by that many u32s must fit in the chunk.
bool CheckList(const ChunkView& v, const char* tag, uint32_t& count) {
    // The product is taken in 64 bits: a count of 0x40000001 times 4 would wrap to 4 in 32 bits
    // and pass as a tiny list.
    if (!v.ReadU32(0, count) || !v.Has(4, 4ull * count)) {
        GameData_Fail("the %s chunk lists %u entries but holds only %u bytes", tag, v.Has(0, 4) ? count : 0,
                      v.size);
        return false;
    }
    return true;
}

// The first field of an entry that no frame can have: a negative source
// place or size, crop size or untrimmed size (nullptr when none). Zero sizes
// (an empty frame) and places or sizes past the sheet are left to the draws,
// which only ever sample inside the sheet's texture.
const char* DamagedField(const uint8_t* e, int16_t& value) {
    static const char* const kNames[] = {"source x", "source y", "source width", "source height", nullptr, nullptr,
                                         "crop width", "crop height", "untrimmed width", "untrimmed height"};
    // Field k is the little-endian 16-bit word at byte 2 * k, and the two null names skip bytes 8
    // to 11. The bytes FF FF give 0xFFFF, which the cast turns into -1. The caller may use value
    // only when a name comes back.
    for (int k = 0; k < 10; ++k) {
        if (kNames[k] == nullptr) continue;
        value = static_cast<int16_t>(e[2 * k] | e[2 * k + 1] << 8);
        if (value < 0) return kNames[k];
    }
    return nullptr;
}

}  // namespace texture_sheets_detail

bool GameData_ReadTexturePages(const uint8_t* data, uint32_t size, const uint8_t* base) {
    ChunkView v{data, size};
    uint32_t count = 0;
    if (!texture_sheets_detail::CheckList(v, "TPAG", count)) return false;
    for (uint32_t k = 0; k < count; ++k) {
        uint32_t entry = v.U32(4 + 4 * k);
        // The bounds test has to come first, since DamagedField reads 20 bytes from the entry
        // without knowing the file size.
        if (entry != 0 && !GameData_InFile(entry, kTexturePageEntryMinSize)) {
            GameData_Fail("texture-page entry %u lies outside the file (offset %u)", k, entry);
            return false;
        }
        int16_t value = 0;
        const char* field = entry != 0 ? texture_sheets_detail::DamagedField(base + entry, value) : nullptr;
        if (field != nullptr) {
            GameData_Fail("texture-page entry %u is damaged: its %s is %d", k, field, value);
            return false;
        }
    }
    // Kept only once the whole list has passed, because GameData_ReadTextures later rewrites bytes
    // 20 and 21 of the entries without a bounds check of its own.
    g_GameData.tpagOffset = static_cast<uint32_t>(data - base);
    g_GameData.tpagSize = size;
    return true;
}

bool GameData_ReadTextures(const uint8_t* data, uint32_t size, const uint8_t* base) {
    ChunkView v{data, size};
    uint32_t count = 0;
    if (!texture_sheets_detail::CheckList(v, "TXTR", count)) return false;
    const bool newFormat = g_GeneralInfo.newFormat;
    // A new-format record is three words: flags, option, image offset. The other format has no
    // option word, so its image offset sits at byte 4.
    const uint32_t entrySize = newFormat ? 12 : 8;
    // After an early failure the sheets not yet reached hold -1 rather than an id from before.
    g_GameData.textureIds.assign(count, -1);
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t entry = v.U32(4 + 4 * i);
        if (!GameData_InFile(entry, entrySize)) {
            GameData_Fail("texture sheet %u's record lies outside the file (offset %u)", i, entry);
            return false;
        }
        const uint8_t* e = base + entry;
        uint32_t flags = ReadLE32(e);
        uint32_t option = newFormat ? ReadLE32(e + 4) : 0;
        uint32_t image = ReadLE32(e + (newFormat ? 8 : 4));
        if (image != 0 && !GameData_InFile(image, 1)) {
            GameData_Fail("texture sheet %u's image lies outside the file (offset %u)", i, image);
            return false;
        }
        const uint8_t* imageAddress = image ? base + image : nullptr;
        // The image may run to the end of the file, no further.
        const uint32_t bound = base == g_GameData.base && g_GameData.size > image ? g_GameData.size - image : size;
        // For a file of 1000 bytes and an image at 400 the bound is 600.
        g_GameData.textureIds[i] = g_TextureFromPage ? g_TextureFromPage(imageAddress, bound, (flags & 1) != 0, option)
                                                     : static_cast<int32_t>(i);
    }

    if (g_GameData.tpagOffset == 0) {
        g_pTraceConsole->Output("TXTR before TPAG: texture-page entries are not remapped\n");
        return true;
    }
    ChunkView pages{base + g_GameData.tpagOffset, g_GameData.tpagSize};
    uint32_t pageCount = pages.U32(0);
    for (uint32_t k = 0; k < pageCount; ++k) {
        uint32_t entry = pages.U32(4 + 4 * k);
        if (entry == 0) continue;
        // Written through g_GameData.base because the base parameter is const. The old index is
        // overwritten, so a second run over the same bytes would take texture ids for sheet
        // numbers.
        uint8_t* field = g_GameData.base + entry + 20;
        int16_t sheet = static_cast<int16_t>(field[0] | field[1] << 8);
        if (sheet < 0 || static_cast<uint32_t>(sheet) >= count) {
            g_pReleaseConsole->Output("what!!!!\n");
            continue;
        }
        // Stored low byte first: id 258 (0x0102) becomes the bytes 02 01.
        uint16_t id = static_cast<uint16_t>(g_GameData.textureIds[static_cast<uint32_t>(sheet)]);
        field[0] = static_cast<uint8_t>(id);
        field[1] = static_cast<uint8_t>(id >> 8);
    }
    return true;
}

std::vector<SheetImage> GameData_SheetImages() {
    std::vector<SheetImage> out;
    const uint8_t* base = g_GameData.base;
    const uint32_t total = g_GameData.size;
    if (base == nullptr || total < 8) return out;
    // g_GeneralInfo must be filled in before this call, as the format decides where the image
    // offset is read.
    const uint32_t entrySize = g_GeneralInfo.newFormat ? 12 : 8;
    // The walk starts at byte 8, where the first chunk header lies. A 64-bit pos keeps pos + 8
    // from wrapping when the file size is close to 4 GiB.
    for (uint64_t pos = 8; pos + 8 <= total;) {
        const uint32_t tag = ReadLE32(base + pos);
        const uint32_t size = ReadLE32(base + pos + 4);
        // The loop condition guarantees that the subtraction does not go below zero. A chunk
        // claiming more than the rest of the file ends the walk.
        if (size > total - pos - 8) break;
        if (tag == ChunkTag("TXTR")) {
            ChunkView v{base + pos + 8, size};
            uint32_t count = 0;
            if (!v.ReadU32(0, count) || !v.Has(4, 4ull * count)) break;
            for (uint32_t i = 0; i < count; ++i) {
                const uint32_t entry = v.U32(4 + 4 * i);
                // A bad record is passed over here instead of failing the load, so a position in
                // the result is not a sheet index: if sheet 1 of three has no image, sheet 2 lands
                // at position 1.
                if (!GameData_InFile(entry, entrySize)) continue;
                const uint32_t image = ReadLE32(base + entry + (entrySize == 12 ? 8 : 4));
                if (image == 0 || !GameData_InFile(image, 1)) continue;
                out.push_back({base + image, total - image});
            }
            break;
        }
        pos += 8 + static_cast<uint64_t>(size);
    }
    return out;
}

bool GameData_ReadGlobalInit(const uint8_t* data, uint32_t size, const uint8_t* base) {
    ChunkView v{data, size};
    uint32_t count = 0;
    if (!texture_sheets_detail::CheckList(v, "GLOB", count)) return false;
    g_GameData.globCount = count;
    // The 4 steps past the count, so the offset points at the first list element.
    g_GameData.globOffset = static_cast<uint32_t>(data + 4 - base);
    return true;
}
