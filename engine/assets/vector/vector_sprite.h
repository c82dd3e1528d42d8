// The vector part of a sprite: its data, the textures made for its gradient
// and bitmap fills, and the drawing of frames and single shapes.
#pragma once
#include <cstdint>
#include <vector>

#include "assets/vector/vector_data.h"
#include "assets/vector/vector_paint.h"

struct CSprite;

namespace vector_sprite {

struct VectorSprite {
    VectorData data;
    // Gradient and bitmap textures are made on first draw (the data can be
    // loaded before the graphics back end runs) and freed with the sprite.
    bool texturesMade = false;
    std::vector<int32_t> ownedTextures;
    VectorSprite() = default;
    VectorSprite(const VectorSprite&) = delete;
    VectorSprite& operator=(const VectorSprite&) = delete;
    ~VectorSprite();
    void MakeTextures();
};

// Embedded bitmap pixels (RGBA bytes) of an item; false when the kind is
// unknown or the data does not decode.
bool DecodeBitmap(const Item& item, const std::vector<uint8_t>& tables, std::vector<uint8_t>& rgba, int32_t& width,
                  int32_t& height);

// Anti-alias settings of vector drawing.
struct VectorAA {
    bool enabled = false;
    float level = 1.0f;
};

void DrawFrame(const CSprite& sprite, VectorSprite& vs, int32_t frame, uint32_t colour, float x, float y, float xScale,
               float yScale, float angle, float alpha, const VectorAA& aa);

// Queues the triangles of one shape item placed by `m`; answers how many
// were queued.
int32_t DrawShape(VectorSprite& vs, const ShapePages& pages, const Item& shape, const Affine& m,
                  const ShapeColours& colours, bool withFringe, float fringeWidth);

// The fringe width in shape units for a placement: two screen pixels (under
// the current matrices and viewport) times the anti-alias level.
float FringeWidth(const Affine& m, float level);

// Stencil codes of the render-state cache.
constexpr uint32_t kStencilAlways = 8, kStencilEqual = 3;
constexpr uint32_t kStencilKeep = 1, kStencilIncrement = 7, kStencilDecrement = 8;

// draw_shape. Mode -1 begins a pass (saves the stencil and write states),
// mode -2 ends it (ends the open clip layers, puts the states back).
// Otherwise a shape id placed by scale, angle and position: a clip depth of
// 1 or more makes it a clip layer, counted into the stencil and recorded
// (at most kMaxImmediateClips open at once); any other shape is drawn inside
// the open clip layers. A shape deeper than a clip layer's clip depth ends
// that layer first.
constexpr size_t kMaxImmediateClips = 64;
void DrawShapeImmediate(const CSprite& sprite, int32_t idOrMode, int32_t depth, int32_t clipDepth, uint32_t colour,
                        uint32_t colour2, float x, float y, float angle, float xScale, float yScale, float alpha,
                        const VectorAA& aa);
// How many clip layers draw_shape has open.
size_t ImmediateClipCount();

}  // namespace vector_sprite
