// Fonts as drawing sees them: `CFontLW`, a table of glyph rectangles with
// the advance and offset that place each one on a line, drawn from a texture
// page entry, from an own texture (the glyph cache of a TrueType font) or
// from the frames of a sprite. The font table (assets/font_table.h) owns the
// fonts; the text layer (text_state.h) draws lines with them.
#pragma once
#include <cstdint>
#include <vector>

struct ZoTPageEntry;

struct FontKerningPair {
    uint16_t previous;
    int16_t amount;
};

// 16 bytes followed by `kerningCount` kerning pairs: the form the FONT chunk
// stores, used in place.
struct FontGlyph {
    uint16_t ch;        // UTF-16 code unit
    uint16_t x, y;      // on the page entry's source rectangle or the own texture
    uint16_t width;     // sprite fonts: the frame that draws the character
    uint16_t height;
    int16_t shift;      // pen advance after the glyph
    int16_t offset;     // pen to the glyph's left edge
    uint16_t kerningCount;
};
static_assert(sizeof(FontGlyph) == 16, "glyph records are read in place");

// x and y of a TrueType glyph that is not in the glyph cache.
constexpr uint16_t kGlyphNotCached = 0xFFFF;

struct FontGlyphCache;
struct FontCacheCell;

// Sprite fonts draw through the sprite layer above graphics; its calls come
// through this table (filled at start-up; the defaults draw nothing).
struct FontSpriteHooks {
    bool (*exists)(int32_t sprite) = nullptr;
    // Frame of the sprite at (x, y), scaled, rotated (degrees), coloured.
    void (*draw)(int32_t sprite, int32_t frame, float x, float y, float xScale, float yScale, float angle,
                 uint32_t colour, float alpha) = nullptr;
    // The whole frame as a part (0, 0, sprite width, sprite height) with four
    // corner colours (top-left, top-right, bottom-right, bottom-left).
    void (*drawGeneral)(int32_t sprite, int32_t frame, float x, float y, float xScale, float yScale, float angle,
                        const uint32_t colours[4], float alpha) = nullptr;
};
extern FontSpriteHooks g_FontSpriteHooks;

class CFontLW {
public:
    CFontLW() = default;
    CFontLW(const CFontLW&) = delete;
    CFontLW& operator=(const CFontLW&) = delete;
    virtual ~CFontLW();

    // Frees what the font owns and resets it (charset and antialias stay).
    void Clear();
    void FreeTexture();

    // The glyph of a character, else the U+25AF glyph, else null. A TrueType
    // glyph is rendered into the cache first when it is not there.
    FontGlyph* FindGlyph(uint32_t c);
    int32_t GlyphAdvance(uint32_t c);
    // Sum of the advances of a zero-terminated UTF-16 line.
    int32_t TextWidth(const uint16_t* text);
    int32_t LineHeight() const { return m_lineHeight; }
    // The page entry's address when there is one, else the own texture id.
    int64_t GetTexture() const;

    // One line at (x, y) with the draw colour word and alpha (0..1).
    void Draw(const uint16_t* text, uint32_t colour, float x, float y, float alpha);
    void DrawTransformed(const uint16_t* text, uint32_t colour, float x, float y, float xScale, float yScale,
                         float angle, float alpha);
    // Corner colours c1 top-left, c2 top-right, c3 bottom-right, c4 bottom-left,
    // spread as a gradient across the whole line.
    void DrawColour(const uint16_t* text, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, float x, float y,
                    float alpha);
    void DrawTransformedColour(const uint16_t* text, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, float x,
                               float y, float xScale, float yScale, float angle, float alpha);

    bool IsTrueType() const { return m_cache != nullptr; }
    bool IsSpriteFont() const { return m_sprite >= 0; }

    char* m_faceName = nullptr;         // owned
    int32_t m_size = 12;
    uint8_t m_bold = 0, m_italic = 0;
    uint32_t m_charset = 0;
    uint32_t m_antialias = 0;
    uint32_t m_first = 32, m_last = 128;
    int32_t m_sprite = -1;
    uint32_t m_pageWidth = 0, m_pageHeight = 0;
    int32_t m_lineHeight = 0;
    int32_t m_ownTexture = -1;
    ZoTPageEntry* m_pageEntry = nullptr;
    bool m_ownsPageEntry = false;       // the built-in font's entry
    int32_t m_glyphCount = 0;
    FontGlyph** m_glyphs = nullptr;     // sorted by character; owned array
    bool m_ownsGlyphRecords = false;    // records made here, not read in place
    float m_xScale = 1.0f, m_yScale = 1.0f;
    float m_quadMargin = 0.0f;

    // TrueType state: the file bytes the face reads, the glyph cache and the
    // cell holding each glyph (parallel to m_glyphs).
    uint8_t* m_fileBytes = nullptr;
    int32_t m_fileSize = 0;
    FontGlyphCache* m_cache = nullptr;
    std::vector<FontCacheCell*> m_cells;

private:
    int32_t Search(uint32_t c) const;   // index of the glyph, -1 when none
    void GradientCorners(uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, int64_t p, int32_t shift,
                         int32_t width, uint32_t out[4]) const;
};

// The built-in font (face "debug", characters 32 to 136) on texture id
// `textureId`, which holds the built-in 256 x 128 font image.
CFontLW* Font_CreateBuiltIn(int32_t textureId);

// The current frame number the glyph cache compares cell use against;
// advanced once per drawn frame.
extern uint32_t g_FontCacheFrame;
