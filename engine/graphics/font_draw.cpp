// Drawing one line of a font: glyph quads straight into the vertex batch
// (plain and transformed), or through the general texture drawing with
// corner colours spread across the line (gradient).
#include <cmath>

#include "base/colour.h"
#include "graphics/draw_settings.h"
#include "graphics/font.h"
#include "graphics/texture_draw.h"
#include "graphics/texture_page_entry.h"
#include "graphics/texture_table.h"
#include "graphics/vertex_batch.h"

namespace font_draw_detail {

// One corner as EmitQuad writes it into the batch. Field order and size are what the batch is told
// by the stride of 24 passed to AllocVerts, so a change here must be matched there.
struct Vertex {
    float x, y, z;
    uint32_t colour;
    float u, v;
};
static_assert(sizeof(Vertex) == 24, "the 24-byte layout");

// Angles reach this code in degrees. The sprite hooks are given them unchanged, while sin, cos and
// the general texture drawing get radians.
constexpr float kDegToRad = 0.017453292f;

// The vertex colour word: alpha truncated to a byte over the colour given
// (whose own top byte is kept by the or).
uint32_t ColourWord(uint32_t colour, float alpha) {
    // The product is truncated, not rounded: alpha 0.5 gives 127.5, so 127 (0x7F). The lines below
    // hold the result in 0 to 255, so 1.5 gives 255 and -0.2 gives 0.
    int32_t a = static_cast<int32_t>(alpha * 255.0f);
    if (alpha * 255.0f >= 256.0f || a > 255) a = 255;
    if (alpha < 0.0f || a < 0) a = 0;
    return static_cast<uint32_t>(a) << 24 | colour;
}

// The index k follows the corner order used throughout: top-left, top-right, bottom-right,
// bottom-left. With corner ids off, all four corners get the same word.
void CornerColours(uint32_t word, uint32_t out[4]) {
    for (int k = 0; k < 4; ++k) out[k] = g_DrawSettings.cornerIds ? GR_TextureColourTag(word, k) : word;
}

// The texture a glyph font draws from: its page entry's page, else its own texture.
TextureEntry* FontTexture(const CFontLW& f) {
    if (f.m_pageEntry != nullptr) return GR_Texture_Entry(f.m_pageEntry->tp);
    return GR_Texture_Entry(f.m_ownTexture);
}

struct GlyphUV {
    float u0, v0, u1, v1;
};

// Texture coordinates of a glyph, from texel positions times the texture's scales. On a page entry
// the glyph's position is relative to the entry's, and the margin widens the source on each side:
// entry x 0, glyph x 10, width 6 and margin 0.5 span texels 9.5 to 16.5. The callers widen the
// quad by the same margin, so at scale 1 texels and pixels keep their one-to-one size.
GlyphUV UVOf(const CFontLW& f, const FontGlyph& g, const TextureEntry& t) {
    const float m = f.m_quadMargin;
    if (f.m_pageEntry != nullptr) {
        const float sx = static_cast<float>(f.m_pageEntry->x) + g.x, sy = static_cast<float>(f.m_pageEntry->y) + g.y;
        return {(sx - m) * t.uScale, (sy - m) * t.vScale, (sx + g.width + m) * t.uScale,
                (sy + g.height + m) * t.vScale};
    }
    return {g.x * t.uScale, g.y * t.vScale, (g.x + g.width) * t.uScale, (g.y + g.height) * t.vScale};
}

// Writes a quad of corners (x[k], y[k]) top-left, top-right, bottom-right,
// bottom-left; false when the batch cannot take it.
bool EmitQuad(GPUTexture* texture, const float x[4], const float y[4], const uint32_t colours[4],
              const GlyphUV& uv) {
    // Takes room for two triangles. The six vertices must all be filled before anything else can
    // draw the batch, so glyph lookup, which may flush it, has to be finished before this call.
    auto* v = static_cast<Vertex*>(AllocVerts(PR_TRIANGLELIST, texture, 24, 6));
    if (v == nullptr) return false;
    const float z = g_DrawSettings.depth;
    const float u[4] = {uv.u0, uv.u1, uv.u1, uv.u0}, vv[4] = {uv.v0, uv.v0, uv.v1, uv.v1};
    // Corners 0, 1, 2 and 2, 3, 0: two triangles that share the diagonal from top-left to
    // bottom-right.
    static constexpr int kOrder[6] = {0, 1, 2, 2, 3, 0};
    for (int i = 0; i < 6; ++i) {
        const int k = kOrder[i];
        v[i] = Vertex{x[k], y[k], z, colours[k], u[k], vv[k]};
    }
    return true;
}

// The hooks start out null, so a sprite font draws nothing until they are filled and the sprite
// exists.
bool SpritesReady(const CFontLW& f) {
    return g_FontSpriteHooks.exists != nullptr && g_FontSpriteHooks.exists(f.m_sprite);
}

// Unrotated glyph quads with the given scales.
void DrawStraight(CFontLW& f, const uint16_t* text, uint32_t colour, float x, float y, float xs, float ys,
                  float spriteAngle, float alpha) {
    if (f.IsSpriteFont()) {
        if (!SpritesReady(f)) return;
        for (; *text != 0; ++text) {
            FontGlyph* g = f.FindGlyph(*text);
            if (g == nullptr) continue;
            // In a sprite font the record's width is the frame number, not a size. A space draws
            // no frame but still moves the pen below.
            if (*text != ' ' && g_FontSpriteHooks.draw != nullptr)
                g_FontSpriteHooks.draw(f.m_sprite, g->width, x + g->offset * xs, y, xs, ys, spriteAngle, colour,
                                       alpha);
            x += g->shift * xs;
        }
        return;
    }
    uint32_t colours[4];
    CornerColours(ColourWord(colour, alpha), colours);
    const float m = f.m_quadMargin;
    TextureEntry* t = FontTexture(f);
    for (; *text != 0; ++text) {
        FontGlyph* g = f.FindGlyph(*text);
        // A character with neither its own glyph nor the substitute is skipped without moving the
        // pen, in line with TextWidth, which counts it as 0.
        if (g == nullptr) continue;
        // A glyph cache may have made its texture while rendering the glyph.
        if (f.IsTrueType()) t = FontTexture(f);
        if (t == nullptr) return;
        // Offset and width are scaled, the margin is not: with x 100, offset 1, width 6, scale 2
        // and margin 0.5 the quad runs from 101.5 to 114.5.
        const float left = x + g->offset * xs - m, top = y - m;
        const float right = x + g->offset * xs + g->width * xs + m, bottom = y + g->height * ys + m;
        const float qx[4] = {left, right, right, left}, qy[4] = {top, top, bottom, bottom};
        // UVOf has to read the glyph after FindGlyph, which may just have given it a new place in
        // the cache. A refused quad ends the line.
        if (!EmitQuad(t->texture, qx, qy, colours, UVOf(f, *g, *t))) return;
        x += g->shift * xs;
    }
}

}  // namespace font_draw_detail

void CFontLW::Draw(const uint16_t* text, uint32_t colour, float x, float y, float alpha) {
    if (text == nullptr) return;
    font_draw_detail::DrawStraight(*this, text, colour, x, y, m_xScale, m_yScale, 0.0f, alpha);
}

void CFontLW::DrawTransformed(const uint16_t* text, uint32_t colour, float x, float y, float xs, float ys,
                              float angle, float alpha) {
    using namespace font_draw_detail;
    if (text == nullptr) return;
    // An angle this close to 0 takes the unrotated path and saves the trigonometry. Multiples of
    // 360 do not come this way.
    if (std::fabs(angle) < 0.001f) {
        DrawStraight(*this, text, colour, x, y, xs, ys, angle, alpha);
        return;
    }
    const float r = angle * kDegToRad, sn = std::sin(r), cs = std::cos(r);
    if (IsSpriteFont()) {
        if (!SpritesReady(*this)) return;
        for (; *text != 0; ++text) {
            FontGlyph* g = FindGlyph(*text);
            if (g == nullptr) continue;
            if (*text != ' ' && g_FontSpriteHooks.draw != nullptr)
                g_FontSpriteHooks.draw(m_sprite, g->width, x + g->offset * cs * xs, y - g->offset * sn * xs, xs, ys,
                                       angle, colour, alpha);
            // The pen follows the rotated baseline. Since y grows downward, a positive angle turns
            // the line counter-clockwise: at 90 degrees a shift of 10 moves the pen up by 10.
            x += g->shift * cs * xs;
            y -= g->shift * sn * xs;
        }
        return;
    }
    uint32_t colours[4];
    CornerColours(ColourWord(colour, alpha), colours);
    const float m = m_quadMargin;
    for (; *text != 0; ++text) {
        FontGlyph* g = FindGlyph(*text);
        if (g == nullptr) continue;
        TextureEntry* t = FontTexture(*this);
        if (t == nullptr) return;
        const float x0 = x + g->offset * cs * xs, y0 = y - g->offset * sn * xs;
        const float W = g->width * xs, H = g->height * ys;
        // The glyph's width runs along (cos, -sin) and its height along (sin, cos). At 90 degrees,
        // from (100, 100) with W 6, H 10 and no margin, the corners are (100, 100), (100, 94),
        // (110, 94) and (110, 100).
        const float qx[4] = {x0 - m, x0 + W * cs - m, x0 + W * cs + H * sn + m, x0 + H * sn + m};
        const float qy[4] = {y0 - m, y0 - W * sn - m, y0 - W * sn + H * cs + m, y0 + H * cs + m};
        if (!EmitQuad(t->texture, qx, qy, colours, UVOf(*this, *g, *t))) return;
        x += g->shift * cs * xs;
        y -= g->shift * sn * xs;
    }
}

// Colours one glyph's corners by where its advance starts and ends in the line. p is the sum of
// the advances before it, in unscaled units like width: with width 40, p 10 and shift 10, the left
// corners lie at 0.25 and the right ones at 0.5. The next glyph starts at 0.5, so the gradient has
// no step between glyphs.
void CFontLW::GradientCorners(uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, int64_t p, int32_t shift,
                              int32_t width, uint32_t out[4]) const {
    // A line whose advances add up to 0 has no extent to spread over: every
    // glyph takes the left colours.
    const float t0 = width != 0 ? static_cast<float>(p) / static_cast<float>(width) : 0.0f;
    const float t1 = width != 0 ? static_cast<float>(p + shift) / static_cast<float>(width) : 0.0f;
    out[0] = Colour_Merge(c1, c2, t0);
    out[1] = Colour_Merge(c1, c2, t1);
    out[2] = Colour_Merge(c4, c3, t1);
    out[3] = Colour_Merge(c4, c3, t0);
}

void CFontLW::DrawColour(const uint16_t* text, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, float x, float y,
                         float alpha) {
    using namespace font_draw_detail;
    if (text == nullptr) return;
    // The full width is needed before the first glyph can be coloured. In a TrueType font this
    // pass also renders glyphs into the cache, and a long line may push early ones out again, so
    // the loop looks each one up anew.
    const int32_t W = TextWidth(text);
    const bool sprites = IsSpriteFont();
    if (sprites && !SpritesReady(*this)) return;
    // Kept apart from x because x moves by scaled advances, while the gradient compares unscaled
    // ones with W.
    int64_t p = 0;
    for (; *text != 0; ++text) {
        FontGlyph* g = FindGlyph(*text);
        if (g == nullptr) continue;
        uint32_t colours[4];
        GradientCorners(c1, c2, c3, c4, p, g->shift, W, colours);
        if (sprites) {
            if (*text != ' ' && g_FontSpriteHooks.drawGeneral != nullptr)
                g_FontSpriteHooks.drawGeneral(m_sprite, g->width, x + g->offset * m_xScale, y, m_xScale, m_yScale,
                                              0.0f, colours, alpha);
        } else if (m_pageEntry != nullptr) {
            GR_Texture_DrawGeneralTPE(m_pageEntry, colours, g->x, g->y, g->width, g->height, x + g->offset * m_xScale,
                                      y, m_xScale, m_yScale, 0.0f, alpha);
        } else {
            GR_Texture_DrawGeneral(m_ownTexture, colours, g->x, g->y, g->width, g->height, x + g->offset * m_xScale, y,
                                   1.0f, 1.0f, 0.0f, alpha);
        }
        x += g->shift * m_xScale;
        p += g->shift;
    }
}

void CFontLW::DrawTransformedColour(const uint16_t* text, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4,
                                    float x, float y, float xs, float ys, float angle, float alpha) {
    using namespace font_draw_detail;
    if (text == nullptr) return;
    const float r = angle * kDegToRad, sn = std::sin(r), cs = std::cos(r);
    // The pen's step for one unit of advance. Both parts use the horizontal scale, since the pen
    // moves only along the baseline; ys affects just the glyph's height.
    const float cx = cs * xs, sx = sn * xs;
    const int32_t W = TextWidth(text);
    const bool sprites = IsSpriteFont();
    if (sprites && !SpritesReady(*this)) return;
    int64_t p = 0;
    for (; *text != 0; ++text) {
        FontGlyph* g = FindGlyph(*text);
        if (g == nullptr) continue;
        uint32_t colours[4];
        GradientCorners(c1, c2, c3, c4, p, g->shift, W, colours);
        const float gx = x + g->offset * cx, gy = y - g->offset * sx;
        if (sprites) {
            // The sprite hook takes the angle in degrees; the two texture calls below take r, in
            // radians.
            if (*text != ' ' && g_FontSpriteHooks.drawGeneral != nullptr)
                g_FontSpriteHooks.drawGeneral(m_sprite, g->width, gx, gy, xs, ys, angle, colours, alpha);
        } else if (m_pageEntry != nullptr) {
            GR_Texture_DrawGeneralTPE(m_pageEntry, colours, g->x, g->y, g->width, g->height, gx, gy, xs, ys, r, alpha);
        } else {
            GR_Texture_DrawGeneral(m_ownTexture, colours, g->x, g->y, g->width, g->height, gx, gy, xs, ys, r, alpha);
        }
        x += g->shift * cx;
        y -= g->shift * sx;
        // Must grow by the same shift that moved the pen, or the colours would drift from the
        // glyphs.
        p += g->shift;
    }
}
