// The FONT chunk reader: fonts whose glyph records and page entries are used
// in place in the loaded game data file. Every offset is checked against the
// file before it is followed.
#include <cstdlib>
#include <cstring>

#include "assets/font_table.h"
#include "assets/font_table_fill.h"
#include "gamedata/game_file.h"
#include "graphics/font.h"
#include "graphics/texture_page_entry.h"

// Stays null until Font_Load has accepted a chunk, so readers test it first, as the sprite font
// maps do.
const uint16_t* FontCharCodeTable = nullptr;

namespace font_chunk_detail {

// A copy of the codes rather than a pointer into the file, so the table does not depend on the
// loaded data staying in memory.
uint16_t g_charCodes[256];

// Eleven four-byte fields, the last at offset 40. The list of glyph offsets starts right behind
// them, at 44.
constexpr uint32_t kEntrySize = 44;
constexpr uint32_t kCodeTableSize = 512;

// Does no range check of its own; the caller must have proved that the four bytes lie inside the
// file.
uint32_t U32(const uint8_t* base, uint32_t offset) { return ReadLE32(base + offset); }

float F32(const uint8_t* base, uint32_t offset) {
    // Copied bytewise because the offset need not be aligned for a float.
    float f;
    std::memcpy(&f, base + offset, 4);
    return f;
}

// One font entry at file offset `at` into `f`; false (with the reason) for
// an entry that reaches outside the file.
bool LoadFromChunk(CFontLW* f, uint32_t at, const char** assetName) {
    const uint8_t* base = g_GameData.base;
    if (!GameData_InFile(at, kEntrySize)) {
        GameData_Fail("a FONT entry at %u lies outside the file", at);
        return false;
    }
    // Comes before any field is set, because some fields below are written only under a condition
    // and otherwise keep what Clear left.
    f->Clear();
    const char* faceName = nullptr;
    // Both texts still point into the file here. The face name is duplicated at the end of this
    // function, the asset name by Font_TableSet.
    if (!GameData_TextAt(U32(base, at), *assetName) || !GameData_TextAt(U32(base, at + 4), faceName)) {
        GameData_Fail("a FONT entry at %u names a text outside the file", at);
        return false;
    }
    // Offset 0 means the font has no page entry, which is not an error.
    const uint32_t entryAt = U32(base, at + 28);
    if (entryAt != 0) {
        if (!GameData_InFile(entryAt, sizeof(ZoTPageEntry))) {
            GameData_Fail("a FONT entry at %u points at a page entry outside the file", at);
            return false;
        }
        // The entry is read through a struct pointer straight from the file, so its offset has to
        // be aligned as well as in range.
        if (!PageEntry_OffsetAligned(entryAt)) {
            GameData_Fail("a FONT entry at %u points at a page entry at an odd offset (%u)", at, entryAt);
            return false;
        }
        f->m_pageEntry = reinterpret_cast<ZoTPageEntry*>(g_GameData.base + entryAt);
        f->m_pageWidth = static_cast<uint16_t>(f->m_pageEntry->w);
        f->m_pageHeight = static_cast<uint16_t>(f->m_pageEntry->h);
    }
    f->m_size = static_cast<int32_t>(U32(base, at + 8));
    f->m_bold = U32(base, at + 12) != 0 ? 1 : 0;
    f->m_italic = U32(base, at + 16) != 0 ? 1 : 0;
    // One word packs three values: the first character in the low 16 bits, the charset in the next
    // 8, and the antialias level plus one in the top 8. For example 0x03010020 gives first 32,
    // charset 1 and antialias 2. A zero charset or top byte leaves that field as it was.
    const uint32_t range = U32(base, at + 20);
    f->m_first = range & 0xFFFF;
    if (((range >> 16) & 0xFF) != 0) f->m_charset = (range >> 16) & 0xFF;
    if (range > 0xFFFFFF) f->m_antialias = (range >> 24) - 1;
    f->m_last = U32(base, at + 24);
    f->m_xScale = F32(base, at + 32);
    f->m_yScale = F32(base, at + 36);
    const uint32_t count = U32(base, at + 40);
    // Computed in 64 bits: a count of 0x40000001 times 4 would wrap to 4 in 32 bits and pass the
    // check.
    if (!GameData_InFile(static_cast<uint64_t>(at) + kEntrySize, 4ull * count)) {
        GameData_Fail("a FONT entry at %u lists %u glyphs past the end of the file", at, count);
        return false;
    }
    f->m_glyphs = static_cast<FontGlyph**>(std::calloc(count > 0 ? count : 1, sizeof(FontGlyph*)));
    f->m_glyphCount = static_cast<int32_t>(count);
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t g = U32(base, at + kEntrySize + 4 * i);
        // Records are used in place: 16 bytes and their kerning pairs, aligned.
        if (g == 0 || (g & 1) != 0 || !GameData_InFile(g, sizeof(FontGlyph))) {
            // Cuts the count to the glyphs already stored, so a loop over the half-loaded font
            // meets no null pointer.
            f->m_glyphCount = static_cast<int32_t>(i);
            GameData_Fail("a glyph of the FONT entry at %u lies outside the file", at);
            return false;
        }
        auto* glyph = reinterpret_cast<FontGlyph*>(g_GameData.base + g);
        // The fixed part had to be checked first, since kerningCount is itself read from the
        // record. Only then can the size of the pairs be tested.
        if (!GameData_InFile(static_cast<uint64_t>(g) + sizeof(FontGlyph), 4ull * glyph->kerningCount)) {
            f->m_glyphCount = static_cast<int32_t>(i);
            GameData_Fail("the kerning pairs of a glyph at %u run past the end of the file", g);
            return false;
        }
        f->m_glyphs[i] = glyph;
        // The line height ends up as that of the tallest glyph.
        if (glyph->height > f->m_lineHeight) f->m_lineHeight = glyph->height;
    }
    if (faceName != nullptr) f->m_faceName = strdup(faceName);
    return true;
}

}  // namespace font_chunk_detail

bool Font_Load(const uint8_t* body, uint32_t size, const uint8_t* /*base: the loaded file, g_GameData*/) {
    using namespace font_chunk_detail;
    ChunkView v{body, size};
    uint32_t n = 0;
    // The chunk needs its count, n offsets and the code table: with 3 fonts that is 4 + 12 + 512 =
    // 528 bytes at least. Nothing global changes until this has passed.
    if (!v.ReadU32(0, n) || !v.Has(4, 4ull * n) || size < 4 + 4ull * n + kCodeTableSize) {
        GameData_Fail("the FONT chunk lists %u fonts but holds only %u bytes", n, size);
        return false;
    }
    // The codes are found from the end of the chunk, so whatever lies between the offsets and the
    // table does not matter.
    std::memcpy(g_charCodes, body + size - kCodeTableSize, kCodeTableSize);
    FontCharCodeTable = g_charCodes;
    Font_TableReset(static_cast<int32_t>(n));
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t at = v.U32(4 + 4 * i);
        // An unused slot: it stays empty, and the fonts after it keep their ids.
        if (at == 0) continue;
        auto* f = new CFontLW();
        const char* name = nullptr;
        const bool ok = LoadFromChunk(f, at, &name);
        // Stored before the result is looked at, so the table owns even a font that failed to load
        // and frees it at the next reset.
        Font_TableSet(static_cast<int32_t>(i), f, name);
        if (!ok) return false;
    }
    return true;
}
