// How a fill style colours and maps the triangles of a shape: solid colours,
// gradient and bitmap textures (their own or placed on texture pages), and
// the texture coordinates given to a user shader.
#pragma once
#include <cstdint>
#include <vector>

#include "assets/vector/vector_data.h"

struct CSprite;
struct GPUTexture;
struct ZoTPageEntry;

namespace vector_sprite {

struct VectorSprite;

// A page entry's texture and the scales that turn sheet pixels into texture
// coordinates (1 / the texture's width and height).
struct PageTexture {
    GPUTexture* texture = nullptr;
    float uScale = 0, vScale = 0;
};
// False when the entry is missing or its texture does not exist.
bool PageEntryTexture(const ZoTPageEntry* entry, PageTexture& out);

// What a shape draw takes from its sprite: the page entries holding its
// bitmaps and gradients (format 8 and later) and, while a user shader is
// set, page entry 0's texture and corner as the texture coordinates of
// solid fills.
struct ShapePages {
    const std::vector<ZoTPageEntry*>* entries = nullptr;   // lives as long as this
    bool shaderUV = false;
    GPUTexture* shaderTexture = nullptr;
    float pageU = 0, pageV = 0;
    const ZoTPageEntry* Entry(int32_t index) const {
        return entries != nullptr && index >= 0 && static_cast<size_t>(index) < entries->size()
                   ? (*entries)[static_cast<size_t>(index)]
                   : nullptr;
    }
};
ShapePages ShapePagesOf(const std::vector<ZoTPageEntry*>& entries);
ShapePages ShapePagesOf(const CSprite& sprite);

// Shape space (twips, -16384..16384 across a gradient) to 0..1.
Affine UVBase();
// Texture coordinates of a position in shape space, by fill:
// a gradient's own ramp texture;
Affine GradientUV(const FillStyle& fill);
// a gradient placed on a page: the ramp squeezed into the entry's rectangle;
Affine PageGradientUV(const FillStyle& fill, const ZoTPageEntry& entry, float uScale, float vScale);
// a bitmap with its own texture (scales of that texture);
Affine BitmapUV(const FillStyle& fill, float uScale, float vScale);
// a bitmap placed on a page, its pixels scaled by the entry's source size
// over its untrimmed size; false for an entry without area.
bool PageBitmapUV(const FillStyle& fill, const ZoTPageEntry& entry, float uScale, float vScale, Affine& out);

// The colours and texture mapping of one fill.
struct Paint {
    GPUTexture* texture = nullptr;   // null: untextured
    Affine uv;                       // shape-space position to texture coordinates
    uint32_t inner = 0, fringe = 0;
};
// Colour words of the multiply / add arrays (256 = 1.0) and the fill.
struct ShapeColours {
    const int32_t* inner;
    const int32_t* fringe;
    const int32_t* mult;
    const int32_t* add;
    const int32_t* fringeAdd;
};
// False when the fill draws nothing (no such style, a missing texture or
// page entry). Textured fills set the stage-0 address modes.
bool MakePaint(const VectorSprite& vs, const ShapePages& pages, const FillStyle& fill, const ShapeColours& colours,
               Paint& paint);

}  // namespace vector_sprite
