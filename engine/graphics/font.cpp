// Font records: reset, glyph lookup, widths, and the built-in font.
#include "graphics/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdlib>
#include <cstring>

#include "base/default_font.h"
#include "base/memory_manager.h"
#include "graphics/font_glyph_cache.h"
#include "graphics/texture_page_entry.h"
#include "graphics/texture_table.h"

FontSpriteHooks g_FontSpriteHooks;
uint32_t g_FontCacheFrame = 0;

namespace font_detail {

constexpr uint32_t kMissingGlyph = 0x25AF;

}  // namespace font_detail

CFontLW::~CFontLW() {
    Clear();
    if (m_cache != nullptr) {
        m_cache->FreeCells();
        delete m_cache;
        m_cache = nullptr;
    }
}

void CFontLW::Clear() {
    std::free(m_faceName);
    m_faceName = nullptr;
    if (m_cache != nullptr && m_cache->face != nullptr) {
        FT_Done_Face(m_cache->face);
        m_cache->face = nullptr;
    }
    MemFree(m_fileBytes);
    m_fileBytes = nullptr;
    m_fileSize = 0;
    if (m_ownsGlyphRecords && m_glyphs != nullptr) {
        for (int32_t i = 0; i < m_glyphCount; ++i) std::free(m_glyphs[i]);
    }
    std::free(m_glyphs);
    m_glyphs = nullptr;
    m_glyphCount = 0;
    m_ownsGlyphRecords = false;
    m_cells.clear();
    if (m_cache != nullptr) {
        // Cells keep pointing at glyph records that are gone: empty them.
        for (FontCacheCell* c = m_cache->first; c != nullptr; c = c->next) c->glyph = nullptr;
    }
    FreeTexture();
    if (m_ownsPageEntry) delete m_pageEntry;
    m_pageEntry = nullptr;
    m_ownsPageEntry = false;
    m_size = 12;
    m_bold = m_italic = 0;
    m_first = 32;
    m_last = 128;
    m_xScale = m_yScale = 1.0f;
    m_quadMargin = 0.0f;
    m_sprite = -1;
    m_lineHeight = 0;
    m_pageWidth = m_pageHeight = 0;
}

void CFontLW::FreeTexture() {
    if (m_ownTexture >= 0) GR_Texture_Free(m_ownTexture);
    m_ownTexture = -1;
    if (m_cache != nullptr) {
        m_cache->textureId = -1;
        m_cache->pixels = nullptr;
    }
}

int32_t CFontLW::Search(uint32_t c) const {
    // Fonts whose characters run without gaps (the built-in font, most
    // bitmap fonts) find a glyph at its offset from the first.
    if (m_glyphCount > 0 && c >= m_glyphs[0]->ch) {
        const uint32_t at = c - m_glyphs[0]->ch;
        if (at < static_cast<uint32_t>(m_glyphCount) && m_glyphs[at]->ch == c) return static_cast<int32_t>(at);
    }
    int32_t lo = 0, hi = m_glyphCount - 1;
    while (lo <= hi) {
        const int32_t mid = lo + (hi - lo) / 2;
        const uint32_t code = m_glyphs[mid]->ch;
        if (code == c) return mid;
        if (code < c)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    return -1;
}

FontGlyph* CFontLW::FindGlyph(uint32_t c) {
    if (m_glyphs == nullptr || m_glyphCount <= 0) return nullptr;
    int32_t i = Search(c);
    if (i < 0 && c != font_detail::kMissingGlyph) i = Search(font_detail::kMissingGlyph);
    if (i < 0) return nullptr;
    FontGlyph* g = m_glyphs[i];
    if (m_cache == nullptr || static_cast<size_t>(i) >= m_cells.size()) return g;
    // TrueType: render the glyph into the cache when it is not there, and
    // mark its cell used in this frame.
    if (g->x == kGlyphNotCached && g->y == kGlyphNotCached) {
        // A glyph that lost its cell is marked not cached, so a stale cell
        // pointer of it is never used: it is rendered again first.
        m_cells[i] = m_cache->RenderGlyph(g, g_FontCacheFrame, m_antialias);
    }
    if (m_cells[i] != nullptr) m_cells[i]->frame = g_FontCacheFrame;
    return g;
}

int32_t CFontLW::GlyphAdvance(uint32_t c) {
    FontGlyph* g = FindGlyph(c);
    return g != nullptr ? g->shift : 0;
}

int32_t CFontLW::TextWidth(const uint16_t* text) {
    if (text == nullptr) return 0;
    // Summed wide: a very long line wraps like 32-bit arithmetic instead of overflowing.
    int64_t w = 0;
    for (; *text != 0; ++text) w += GlyphAdvance(*text);
    return static_cast<int32_t>(w);
}

int64_t CFontLW::GetTexture() const {
    if (m_pageEntry != nullptr) return static_cast<int64_t>(reinterpret_cast<intptr_t>(m_pageEntry));
    return m_ownTexture;
}

CFontLW* Font_CreateBuiltIn(int32_t textureId) {
    auto* f = new CFontLW();
    f->m_faceName = strdup("debug");
    f->m_size = 10;
    f->m_charset = 0;
    f->m_antialias = 3;
    f->m_first = 32;
    f->m_last = 136;
    f->m_quadMargin = 0.5f;
    auto* e = new ZoTPageEntry{0, 0, 256, 128, 0, 0, 256, 128, 256, 128, static_cast<int16_t>(textureId)};
    f->m_pageEntry = e;
    f->m_ownsPageEntry = true;
    f->m_pageWidth = 256;
    f->m_pageHeight = 128;
    f->m_glyphCount = kDefaultFontGlyphCount;
    f->m_glyphs = static_cast<FontGlyph**>(std::calloc(kDefaultFontGlyphCount, sizeof(FontGlyph*)));
    f->m_ownsGlyphRecords = true;
    for (int32_t i = 0; i < kDefaultFontGlyphCount; ++i) {
        const uint8_t* d = DefaultFontGlyphs + 4 * i;
        auto* g = static_cast<FontGlyph*>(std::calloc(1, sizeof(FontGlyph)));
        g->ch = static_cast<uint16_t>(kDefaultFontFirst + i);
        g->x = d[0];
        g->y = d[1];
        g->width = d[2];
        g->height = d[3];
        g->shift = static_cast<int16_t>(d[2]);
        g->offset = 0;
        f->m_glyphs[i] = g;
        if (d[3] > f->m_lineHeight) f->m_lineHeight = d[3];
    }
    return f;
}
