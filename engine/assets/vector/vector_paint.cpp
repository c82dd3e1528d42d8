// Fill styles into colours and texture mappings.
#include "assets/vector/vector_paint.h"

#include "assets/sprite_record.h"
#include "assets/vector/vector_sprite.h"
#include "graphics/render_state.h"
#include "graphics/shader_table.h"
#include "graphics/texture_page_entry.h"
#include "graphics/texture_table.h"

namespace vector_sprite {
namespace {

// Turns one fill style into a Paint: two packed vertex colours, a texture and a matrix from shape
// space to texture coordinates. A caller first gets a ShapePages from ShapePagesOf, then passes it
// to MakePaint for each fill. MakePaint works out the colours itself and leaves texture lookup to
// GradientPaint or BitmapPaint, which use a page entry if the fill or bitmap names one and its own
// texture otherwise. A missing texture returns false before the sampler state is changed.
int32_t Clamp(int32_t v) { return v > 255 ? 255 : (v <= 0 ? 0 : v); }

// Channel 0 lands in the lowest byte. Each value must already be within 0 to 255, since a larger
// or negative one would spill into its neighbours.
uint32_t Pack(const int32_t c[4]) {
    return static_cast<uint32_t>(c[0]) | static_cast<uint32_t>(c[1]) << 8 | static_cast<uint32_t>(c[2]) << 16 |
           static_cast<uint32_t>(c[3]) << 24;
}

// The translation is added after scaling and is not itself scaled.
Affine ScaleThenMove(float sx, float sy, float tx, float ty) {
    Affine a;
    a.m[0] = sx, a.m[3] = sy, a.m[4] = tx, a.m[5] = ty;
    return a;
}

// Changes sampler 0 and leaves it changed; code that needs the old modes has to save them before
// drawing, as DrawShapeImmediate does.
void Address(uint32_t mode) {
    RenderStateManager::SetSamplerState(0, SS_ADDRESSU, mode);
    RenderStateManager::SetSamplerState(0, SS_ADDRESSV, mode);
}

// The texture of a bitmap fill and its mapping; false when it has none.
bool BitmapPaint(const VectorSprite& vs, const ShapePages& pages, const FillStyle& f, Paint& paint) {
    if (f.bitmapIndex < 0 || static_cast<size_t>(f.bitmapIndex) >= vs.data.items.size()) return false;
    const Item& bmp = vs.data.items[static_cast<size_t>(f.bitmapIndex)];
    if (bmp.kind != ITEM_BITMAP) return false;
    if (bmp.pageEntry >= 0) {
        const ZoTPageEntry* e = pages.Entry(bmp.pageEntry);
        PageTexture t;
        // PageEntryTexture rejects a null entry, so this order of tests is what allows *e to be
        // dereferenced in the second call.
        if (!PageEntryTexture(e, t) || !PageBitmapUV(f, *e, t.uScale, t.vScale, paint.uv)) return false;
        paint.texture = t.texture;
        return true;
    }
    const TextureEntry* t = GR_Texture_Entry(bmp.textureId);
    if (t == nullptr || t->texture == nullptr) return false;
    paint.texture = t->texture;
    paint.uv = BitmapUV(f, t->uScale, t->vScale);
    return true;
}

bool GradientPaint(const ShapePages& pages, const FillStyle& f, Paint& paint) {
    if (f.pageEntry >= 0) {
        const ZoTPageEntry* e = pages.Entry(f.pageEntry);
        PageTexture t;
        if (!PageEntryTexture(e, t)) return false;
        paint.texture = t.texture;
        paint.uv = PageGradientUV(f, *e, t.uScale, t.vScale);
        return true;
    }
    const TextureEntry* t = GR_Texture_Entry(f.textureId);
    if (t == nullptr || t->texture == nullptr) return false;
    paint.texture = t->texture;
    paint.uv = GradientUV(f);
    return true;
}

}  // namespace

// Writes to out only on success.
bool PageEntryTexture(const ZoTPageEntry* e, PageTexture& out) {
    if (e == nullptr) return false;
    const TextureEntry* t = GR_Texture_Entry(e->tp);
    if (t == nullptr || t->texture == nullptr) return false;
    out.texture = t->texture;
    out.uScale = t->uScale;
    out.vScale = t->vScale;
    return true;
}

ShapePages ShapePagesOf(const std::vector<ZoTPageEntry*>& entries) {
    ShapePages p;
    // Keeps the address of the caller's vector, not a copy, so the vector must outlive the
    // returned value.
    p.entries = &entries;
    PageTexture t;
    // The shader corner is set only when a shader is wanted and entry 0 has a texture; otherwise
    // solid fills stay without texture coordinates of their own.
    if (Shader_Wanted() != nullptr && !entries.empty() && PageEntryTexture(entries[0], t)) {
        p.shaderUV = true;
        p.shaderTexture = t.texture;
        p.pageU = entries[0]->x * t.uScale;
        p.pageV = entries[0]->y * t.vScale;
    }
    return p;
}

ShapePages ShapePagesOf(const CSprite& sprite) { return ShapePagesOf(sprite.m_frames); }

// Maps -16384 to 0, 0 to 0.5 and 16384 to 1.
Affine UVBase() { return ScaleThenMove(1.0f / 32768.0f, 1.0f / 32768.0f, 0.5f, 0.5f); }

Affine GradientUV(const FillStyle& f) { return Multiply(FromStored(f.matrix), UVBase()); }

Affine PageGradientUV(const FillStyle& f, const ZoTPageEntry& e, float uScale, float vScale) {
    // Scaling by w - 1 makes 0 to 1 run from the entry's first pixel to its last: with x = 10 and
    // w = 256, the ends are pixels 10 and 265.
    return Multiply(GradientUV(f), ScaleThenMove(static_cast<float>(e.w - 1) * uScale,
                                                 static_cast<float>(e.h - 1) * vScale, e.x * uScale, e.y * vScale));
}

Affine BitmapUV(const FillStyle& f, float uScale, float vScale) {
    // The stored matrix gives bitmap pixels, which the texture scales then turn into coordinates.
    return Multiply(FromStored(f.matrix), ScaleThenMove(uScale, vScale, 0, 0));
}

bool PageBitmapUV(const FillStyle& f, const ZoTPageEntry& e, float uScale, float vScale, Affine& out) {
    if (e.w <= 0 || e.h <= 0 || e.ow <= 0 || e.oh <= 0) return false;
    const float rx = static_cast<float>(e.w) / e.ow, ry = static_cast<float>(e.h) / e.oh;
    // The corner is divided by the ratio because the next step multiplies it back. With w = 50, ow
    // = 100 and x = 20, rx is 0.5, so bitmap pixel 10 becomes (10 + 40) * 0.5 = 25, which is 20
    // plus half of 10.
    out = Multiply(Multiply(FromStored(f.matrix), ScaleThenMove(1, 1, e.x / rx, e.y / ry)),
                   ScaleThenMove(rx * uScale, ry * vScale, 0, 0));
    return true;
}

bool MakePaint(const VectorSprite& vs, const ShapePages& pages, const FillStyle& f, const ShapeColours& c,
               Paint& paint) {
    int32_t ci[4], cf[4];
    if (f.type == FILL_SOLID) {
        for (int k = 0; k < 4; ++k) {
            const int32_t v = static_cast<int32_t>((f.colour >> (8 * k)) & 0xFF);
            // Each product is shifted down by 8 since 256 stands for 1.0. A channel of 200 with
            // inner 128, mult 256 and add 20 goes to 100, stays 100 and ends at 120.
            ci[k] = Clamp(((((v * c.inner[k]) >> 8) * c.mult[k]) >> 8) + c.add[k]);
            cf[k] = Clamp(((((v * c.fringe[k]) >> 8) * c.mult[k]) >> 8) + c.fringeAdd[k]);
        }
        paint.inner = Pack(ci), paint.fringe = Pack(cf);
        // Without a shader, texture and uv keep whatever the caller's Paint held.
        if (pages.shaderUV) {
            // Every vertex gets page entry 0's corner, for the shader to read.
            paint.texture = pages.shaderTexture;
            paint.uv = ScaleThenMove(0, 0, pages.pageU, pages.pageV);
        }
        return true;
    }
    // The texture brings the fill's own colour, so the vertices carry only the tint.
    for (int k = 0; k < 4; ++k) {
        ci[k] = Clamp(((c.inner[k] * c.mult[k]) >> 8) + c.add[k]);
        cf[k] = Clamp(((c.mult[k] * c.fringe[k]) >> 8) + c.fringeAdd[k]);
    }
    paint.inner = Pack(ci), paint.fringe = Pack(cf);
    if (f.type == FILL_GRADIENT) {
        if (!GradientPaint(pages, f, paint)) return false;
        Address(1);
        return true;
    }
    if (f.type == FILL_BITMAP) {
        if (!BitmapPaint(vs, pages, f, paint)) return false;
        Address(f.kind == 1 || f.kind == 3 ? 1 : 0);
        return true;
    }
    // FILL_NONE, which ReadFill also assigns to types it does not know, ends here and draws
    // nothing.
    return false;
}

}  // namespace vector_sprite
