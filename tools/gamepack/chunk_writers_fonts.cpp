// FONT: the slot table, one 44-byte entry per font followed by its glyph
// offsets, the glyph records with their kerning pairs, the character codes.
#include "gamepack/chunk_writers_fonts.h"

#include <algorithm>
#include <stdexcept>

namespace gamepack {

// Builds the FONT chunk in two passes: the first gives every present font's entry and glyph
// records a body position, the second writes them in the same order, so both must agree on every
// record size. Empty slots keep their index and get offset 0. A font with a page entry needs TPAG
// in the writer already, because its offset is worked out from that chunk's leading count; if the
// entry is not there the call throws, with FONT already added.
void WriteFonts(GameFileWriter& w, const std::vector<std::optional<FontSource>>& fonts,
                const std::array<uint16_t, 256>* charCodes) {
    ChunkBuilder* tpag = w.Find("TPAG");
    ChunkBuilder& c = w.AddChunk("FONT");
    const uint32_t n = static_cast<uint32_t>(fonts.size());
    const uint32_t tpagCount = tpag != nullptr && tpag->Size() >= 4 ? *reinterpret_cast<const uint32_t*>(tpag->At(0)) : 0;
    // Lay out every entry, then every glyph, so all offsets are known first.
    std::vector<uint32_t> entryAt(n, 0);
    std::vector<std::vector<uint32_t>> glyphAt(n);
    // Two fonts with one glyph each and no kerning give entries at 12 and 60 and glyphs at 108 and
    // 124.
    uint32_t pos = 4 + 4 * n;
    for (uint32_t i = 0; i < n; ++i) {
        if (!fonts[i]) continue;
        entryAt[i] = pos;
        pos += 44 + 4 * static_cast<uint32_t>(fonts[i]->glyphs.size());
    }
    for (uint32_t i = 0; i < n; ++i) {
        if (!fonts[i]) continue;
        for (const FontGlyphSource& g : fonts[i]->glyphs) {
            glyphAt[i].push_back(pos);
            pos += 16 + 4 * static_cast<uint32_t>(g.kerning.size());
        }
    }
    c.U32(n);
    for (uint32_t i = 0; i < n; ++i) {
        if (fonts[i])
            c.LocalOffset(entryAt[i]);
        else
            c.U32(0);
    }
    for (uint32_t i = 0; i < n; ++i) {
        if (!fonts[i]) continue;
        const FontSource& f = *fonts[i];
        c.Text(f.name);
        if (f.faceName)
            c.Text(*f.faceName);
        else
            c.NoText();
        c.U32(f.size);
        c.U32(f.bold ? 1 : 0);
        c.U32(f.italic ? 1 : 0);
        // Packs three values into one word: first = 32, charset = 0 and antialias = 1 give
        // 0x02000020.
        c.U32((f.first & 0xFFFF) | (f.charset & 0xFF) << 16 | (f.antialias != 0 ? ((f.antialias + 1) & 0xFF) << 24 : 0));
        c.U32(f.last);
        if (f.pageEntry >= 0) {
            if (tpag == nullptr || static_cast<uint32_t>(f.pageEntry) >= tpagCount)
                throw std::invalid_argument("font \"" + f.name + "\" names a page entry the TPAG chunk does not hold");
            // Skips TPAG's count and offset table, then counts in 22-byte records, so it relies on
            // those lying back to back in index order. Entry 2 of 3 is at 4 + 12 + 44 = 60.
            c.OffsetIn(*tpag, 4 + 4 * tpagCount + 22 * static_cast<uint32_t>(f.pageEntry));
        } else {
            c.U32(0);
        }
        c.F32(f.xScale);
        c.F32(f.yScale);
        c.U32(static_cast<uint32_t>(f.glyphs.size()));
        for (uint32_t at : glyphAt[i]) c.LocalOffset(at);
    }
    for (uint32_t i = 0; i < n; ++i) {
        if (!fonts[i]) continue;
        for (const FontGlyphSource& g : fonts[i]->glyphs) {
            // Eight 16-bit fields make up the 16 bytes reserved per glyph; each kerning pair adds
            // 4.
            c.U16(g.ch);
            c.U16(g.x);
            c.U16(g.y);
            c.U16(g.width);
            c.U16(g.height);
            c.I16(g.shift);
            c.I16(g.offset);
            c.U16(static_cast<uint16_t>(g.kerning.size()));
            for (const auto& k : g.kerning) {
                c.U16(k.first);
                c.I16(k.second);
            }
        }
    }
    for (uint32_t i = 0; i < 256; ++i) c.U16(charCodes != nullptr ? (*charCodes)[i] : static_cast<uint16_t>(i));
}

}  // namespace gamepack
