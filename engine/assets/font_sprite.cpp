// Sprite fonts: glyph records built from a character map and the sprite's
// frames, monospaced or proportional.
#include "assets/font_sprite.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "assets/asset_tables.h"
#include "assets/font_table.h"
#include "base/utf8.h"
#include "graphics/font.h"
#include "graphics/texture_page_entry.h"

namespace font_sprite_detail {

int32_t FrameCount(int32_t sprite) {
    const CSprite* s = Sprite_Data(sprite);
    return s != nullptr ? std::max(s->m_frameCount, 0) : 0;
}

// Left and right edge of the drawn part of frame i inside the sprite: the
// trimmed rectangle of a frame on a texture sheet, else the frame's bounds
// (opaque pixels of a run-time frame); the whole width past the last frame.
void FrameEdges(const CSprite& s, int32_t frame, int32_t& left, int32_t& right) {
    left = 0;
    right = s.m_width;
    if (frame < 0 || frame >= s.m_frameCount) return;
    if (s.HasPageEntries() && s.m_type != SPRITE_TYPE_VECTOR) {
        const ZoTPageEntry* e = frame < static_cast<int32_t>(s.m_frames.size()) ? s.m_frames[frame] : nullptr;
        // An empty frame draws nothing: it only advances by the separation.
        left = e != nullptr ? e->xOffset : 0;
        right = e != nullptr ? left + e->cropWidth : 0;
        return;
    }
    int32_t bounds[4];
    s.GetFrameBounds(frame, bounds);
    left = bounds[0];
    right = bounds[2];
}

// A glyph's advance from a sum taken wide (the separation is a script's, the
// width the data file's, each as large as an int holds), held to what a
// glyph record keeps.
int16_t Advance(int64_t v) { return static_cast<int16_t>(std::clamp<int64_t>(v, INT16_MIN, INT16_MAX)); }

std::string MapOf(int32_t sprite, int32_t first, bool codeTable) {
    std::string map;
    const int32_t frames = FrameCount(sprite);
    for (int32_t i = 0; i < frames; ++i) {
        const int64_t at = static_cast<int64_t>(first) + i;
        // Past the 256-entry table (or before any FONT chunk gave one) a frame
        // stands for its own code.
        uint32_t code = static_cast<uint16_t>(at);
        if (codeTable && FontCharCodeTable != nullptr && at >= 0 && at < 256) code = FontCharCodeTable[at];
        char bytes[4] = {};
        char* out = bytes;
        UTF8_EncodeChar(&out, code);
        map.append(bytes, static_cast<size_t>(out - bytes));
    }
    return map;
}

}  // namespace font_sprite_detail

std::string Font_SpriteCodeTableMap(int32_t sprite, int32_t first) {
    return font_sprite_detail::MapOf(sprite, first, true);
}

std::string Font_SpriteConsecutiveMap(int32_t sprite, int32_t first) {
    return font_sprite_detail::MapOf(sprite, first, false);
}

CFontLW* Font_CreateFromSprite(int32_t sprite, const std::string& map, bool proportional, int32_t separation) {
    using namespace font_sprite_detail;
    auto* f = new CFontLW();
    f->Clear();
    const CSprite* s = Sprite_Data(sprite);
    if (s == nullptr) return f;
    f->m_sprite = sprite;
    std::vector<uint16_t> chars;
    const char* p = map.c_str();
    while (*p != 0) chars.push_back(UTF8_DecodeChar(&p));
    const int32_t frames = FrameCount(sprite);
    const int32_t c = std::min(static_cast<int32_t>(chars.size()), frames);
    const bool addSpace = std::find(chars.begin(), chars.end(), 32) == chars.end();
    const int32_t total = c + (addSpace ? 1 : 0);
    f->m_glyphCount = total;
    f->m_glyphs = static_cast<FontGlyph**>(std::calloc(static_cast<size_t>(std::max(total, 1)), sizeof(FontGlyph*)));
    f->m_ownsGlyphRecords = true;
    for (int32_t i = 0; i < total; ++i) {
        auto* g = static_cast<FontGlyph*>(std::calloc(1, sizeof(FontGlyph)));
        g->ch = i < c ? chars[static_cast<size_t>(i)] : 32;
        g->width = static_cast<uint16_t>(i);
        g->height = static_cast<uint16_t>(s->m_height);
        f->m_glyphs[i] = g;
    }
    f->m_lineHeight = total > 0 ? s->m_height : 0;
    for (int32_t i = 0; i < c; ++i) {
        FontGlyph* g = f->m_glyphs[i];
        if (!proportional) {
            g->shift = Advance(int64_t{separation} + s->m_width);
            g->offset = 0;
            continue;
        }
        int32_t left = 0, right = s->m_width;
        if (i < frames) FrameEdges(*s, i, left, right);
        g->shift = Advance(int64_t{right} + separation - left);
        g->offset = static_cast<int16_t>(-left);
    }
    if (addSpace) {
        // The added space advances as far as the widest other glyph.
        int32_t widest = -999;
        for (int32_t i = 0; i < c; ++i)
            if (f->m_glyphs[i]->ch != 32) widest = std::max<int32_t>(widest, f->m_glyphs[i]->shift);
        f->m_glyphs[c]->shift = static_cast<int16_t>(widest);
    }
    std::stable_sort(f->m_glyphs, f->m_glyphs + total, [](const FontGlyph* a, const FontGlyph* b) { return a->ch < b->ch; });
    if (total > 0) {
        f->m_first = f->m_glyphs[0]->ch;
        f->m_last = f->m_first + static_cast<uint32_t>(total);
    }
    return f;
}
