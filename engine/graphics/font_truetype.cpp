// TrueType fonts: the file's bytes, the face, the glyph table from the
// character map and the size of the glyph cache.
#include "graphics/font_truetype.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "base/console.h"
#include "base/file_locations.h"
#include "base/memory_manager.h"
#include "graphics/font.h"
#include "graphics/font_glyph_cache.h"
#include "graphics/texture_table.h"

int32_t FontDynamicTextureSize = 1024;
int32_t FontAddAntialias = 1;

namespace font_truetype_detail {

FT_Library g_library = nullptr;

// Rounds a 26.6 fixed-point length up to whole pixels: 64 (one pixel) gives 127 >> 6 = 1, and 65
// gives 2. A negative value such as -64 becomes 0xFFFF here, and the callers' cast to int16_t
// turns it back into -1.
uint16_t Ceil26(FT_Pos v) { return static_cast<uint16_t>((v + 63) >> 6); }

// Zeroed memory matters: a glyph whose outline fails to load keeps width, height, shift and offset
// 0.
FontGlyph* NewGlyph() { return static_cast<FontGlyph*>(std::calloc(1, sizeof(FontGlyph))); }

}  // namespace font_truetype_detail

bool Font_InitFreeType() {
    using namespace font_truetype_detail;
    if (g_library != nullptr) return true;
    const FT_Error e = FT_Init_FreeType(&g_library);
    if (e != 0) {
        g_pDebugConsole->Output("Error while initialising FreeType %d\n", e);
        // Null again, so that the next call retries instead of taking the library as started.
        g_library = nullptr;
        return false;
    }
    return true;
}

void Font_FreeFreeType() {
    using namespace font_truetype_detail;
    // Closing the library also destroys every face still open on it, so no font may use its face
    // afterwards.
    if (g_library != nullptr) FT_Done_FreeType(g_library);
    g_library = nullptr;
}

// Each step needs the one before it: library, file bytes, face, size, character map, glyph table,
// cache. A false return leaves on the font what was stored up to then.
bool Font_LoadTrueType(CFontLW* font) {
    using namespace font_truetype_detail;
    const char* name = font->m_faceName != nullptr ? font->m_faceName : "";
    if (!Font_InitFreeType()) return false;
    int32_t size = 0;
    char* bytes = nullptr;
    // A save-area file that exists but cannot be read ends the load; the game folder is tried only
    // when there is no such file.
    if (LoadSave_SaveFileExists(name))
        bytes = LoadSave_ReadFile(name, &size);
    else if (LoadSave_BundleFileExists(name))
        bytes = LoadSave_ReadBundleFile(name, &size);
    if (bytes == nullptr) {
        g_pDebugConsole->Output("FreeType :: unable to find font file %s\n", name);
        return false;
    }
    // FreeType reads from this memory for as long as the face is open and makes no copy, so the
    // bytes must outlive the face.
    font->m_fileBytes = reinterpret_cast<uint8_t*>(bytes);
    font->m_fileSize = size;
    FT_Face face = nullptr;
    FT_Error e = FT_New_Memory_Face(g_library, font->m_fileBytes, size, 0, &face);
    if (e != 0) {
        g_pDebugConsole->Output("FreeType :: error = %08x(%d) :: Unable to open font file %s\n", e, e, name);
        return false;
    }
    font->m_cache = new FontGlyphCache();
    font->m_cache->face = face;   // closed by Clear from here on
    // Width 0 means the same as the height. The size is in points at 96 dpi: 12 points are passed
    // as 768 and give 16 pixels per em.
    e = FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(font->m_size) * 64, 96, 96);
    if (e != 0) {
        g_pDebugConsole->Output("FreeType :: error = %08x(%d) :: Unable to set font pixel size\n", e, e);
        return false;
    }
    e = FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    if (e != 0) {
        g_pDebugConsole->Output("FreeType :: error = %08x(%d) :: Unable to select unicode font character map\n", e,
                                e);
        return false;
    }

    // Record 0 is a space of the face's advance; then every mapped character.
    std::vector<FontGlyph*> glyphs;
    FontGlyph* space = NewGlyph();
    space->ch = 32;
    if (FT_Load_Char(face, 32, FT_LOAD_DEFAULT) == 0) space->shift = static_cast<int16_t>(Ceil26(face->glyph->advance.x));
    glyphs.push_back(space);
    const FT_Pos ascender = face->size->metrics.ascender;
    FT_UInt index = 0;
    // FreeType sets the index to 0 after the last mapped character, and at once for an empty map,
    // which leaves only the space.
    for (FT_ULong c = FT_Get_First_Char(face, &index); index != 0; c = FT_Get_Next_Char(face, c, &index)) {
        FontGlyph* g = NewGlyph();
        g->ch = static_cast<uint16_t>(c);
        g->x = g->y = kGlyphNotCached;
        if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) == 0) {
            const FT_Glyph_Metrics& m = face->glyph->metrics;
            g->width = Ceil26(m.width);
            // Measured from the ascender line down to the glyph's bottom, so the gap above the
            // glyph is included: height 640, ascender 1024 and bearing 768 give 896, or 14 pixels.
            g->height = Ceil26(m.height + ascender - m.horiBearingY);
            g->shift = static_cast<int16_t>(Ceil26(face->glyph->advance.x));
            g->offset = static_cast<int16_t>(Ceil26(m.horiBearingX));
        }
        glyphs.push_back(g);
    }
    // Being stable, the sort keeps the space made above ahead of the face's own character 32,
    // which compares equal.
    std::stable_sort(glyphs.begin(), glyphs.end(), [](const FontGlyph* a, const FontGlyph* b) { return a->ch < b->ch; });
    font->m_glyphCount = static_cast<int32_t>(glyphs.size());
    font->m_glyphs = static_cast<FontGlyph**>(std::calloc(glyphs.size(), sizeof(FontGlyph*)));
    std::copy(glyphs.begin(), glyphs.end(), font->m_glyphs);
    font->m_ownsGlyphRecords = true;
    font->m_lineHeight = Ceil26(face->size->metrics.height);

    // Cache size: halve the side while it would hold more than four times
    // the wanted number of cells.
    const int32_t count = font->m_glyphCount;
    // Both ends of the range count, hence the + 1 below: 32 to 127 wants 96 cells, or fewer if the
    // face has fewer glyphs. The range sizes only the cache; the glyph table holds every mapped
    // character.
    const int32_t range = font->m_last > font->m_first ? static_cast<int32_t>(font->m_last - font->m_first) : count;
    const int32_t wanted = std::min(count, range + 1);
    const int32_t side =
        FontCache_Side(FontDynamicTextureSize, Ceil26(face->size->metrics.max_advance), font->m_lineHeight, wanted);
    if (!font->m_cache->Init(side, side, face, wanted)) return false;
    // One entry per glyph record, in the same order of magnitude as m_glyphCount, and null until a
    // cell is assigned.
    font->m_cells.assign(static_cast<size_t>(count), nullptr);
    font->m_ownTexture = font->m_cache->textureId;
    font->m_quadMargin = 0.0f;
    return true;
}

// With a start of 1024, advance 20, line height 28 and 96 wanted, a cell covers 24 x 32 = 768.
// 1024 squared holds 1365 of them, above 384, so the side halves; 512 squared holds 341, and 512
// is returned.
int32_t FontCache_Side(int32_t startSide, int32_t maxAdvance, int32_t lineHeight, int32_t wanted) {
    const int64_t area = static_cast<int64_t>(maxAdvance + 4) * (lineHeight + 4);
    int64_t side = std::max(startSide, 1);
    while (side > 1 && area > 0 && side * side / area > 4ll * wanted) side /= 2;
    return static_cast<int32_t>(side);
}

CFontLW* Font_CreateTrueType(const char* fileName, int32_t size, bool bold, bool italic, int32_t first,
                             int32_t last) {
    auto* f = new CFontLW();
    f->Clear();
    f->m_faceName = strdup(fileName != nullptr ? fileName : "");
    f->m_size = size;
    f->m_bold = bold ? 1 : 0;
    f->m_italic = italic ? 1 : 0;
    f->m_first = static_cast<uint32_t>(std::max(first, 0));
    f->m_last = static_cast<uint32_t>(std::min(last, 255));
    f->m_charset = 0;
    // Read once, at creation: any nonzero setting stores 3, zero stores 0.
    f->m_antialias = 3u * static_cast<uint32_t>(FontAddAntialias != 0 ? 1 : 0);
    // The result is not needed here, because the texture id is set only at the end of a successful
    // load and is tested next.
    Font_LoadTrueType(f);
    if (f->m_ownTexture < 0 && f->m_faceName != nullptr && f->m_faceName[0] != 0) {
        // A font that failed to load still answers a texture: one made from
        // an empty coverage image of its page size.
        f->m_ownTexture = GR_Texture_CreateFromAlpha(static_cast<int32_t>(f->m_pageWidth),
                                                     static_cast<int32_t>(f->m_pageHeight), nullptr);
    }
    return f;
}
