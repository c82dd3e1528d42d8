// The vector part of a sprite: its data, the textures made for its gradient
// and bitmap fills, and the drawing of frames and single shapes.
#pragma once
#include <cstdint>
#include <vector>

#include "assets/vector/vector_data.h"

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

// Queues the triangles of one shape item; answers how many were queued.
int32_t DrawShape(VectorSprite& vs, const Item& shape, const Affine& m, const int32_t inner[4],
                  const int32_t fringe[4], const int32_t mult[4], const int32_t add[4], const int32_t fringeAdd[4],
                  bool withFringe, float fringeWidth);

// draw_shape: mode -1 saves the stencil and write states, mode -2 ends the
// clip pass; otherwise a shape id is drawn at once, or, with a clip depth of
// 1 or more, recorded into a bounded clip list (not replayed).
void DrawShapeImmediate(const CSprite& sprite, VectorSprite& vs, int32_t idOrMode, int32_t depth, int32_t clipDepth,
                        uint32_t colour, uint32_t colour2, float x, float y, float angle, float xScale, float yScale,
                        float alpha, const VectorAA& aa);

}  // namespace vector_sprite
