// Drawing a sprite's frames: frame choice (wrapped), origin, culling against
// the view, and the texture drawing family underneath. Angles are degrees,
// colours 0xBBGGRR, alpha 0..1. Vector and skeleton sprites have no renderer
// yet: these draw bitmap frames only. A refusal of the texture layer is
// reported as "Error attempting to draw sprite %s\n" on the debug console.
#pragma once
#include <cstdint>

#include "graphics/sprite_frames.h"

void GR_Sprite_Draw(const SpriteFrames& s, int32_t frame, uint32_t colour, float x, float y, float xScale,
                    float yScale, float angle, float alpha);
// At (x - origin, y - origin) unscaled, in white with the draw alpha.
void GR_Sprite_DrawSimple(const SpriteFrames& s, int32_t frame, float x, float y);
// Free corners 1..4 (top-left, top-right, bottom-right, bottom-left); page
// entries only, no culling.
void GR_Sprite_DrawPos(const SpriteFrames& s, int32_t frame, uint32_t colour, float x1, float y1, float x2, float y2,
                       float x3, float y3, float x4, float y4, float alpha);
// The frame's top-left on (x, y), stretched to width x height; no culling.
void GR_Sprite_DrawStretched(const SpriteFrames& s, int32_t frame, uint32_t colour, float x, float y, float width,
                             float height, float alpha);
void GR_Sprite_DrawPart(const SpriteFrames& s, int32_t frame, uint32_t colour, float left, float top, float width,
                        float height, float x, float y, float xScale, float yScale, float alpha);
// Corner colours top-left, top-right, bottom-right, bottom-left.
void GR_Sprite_DrawGeneral(const SpriteFrames& s, int32_t frame, const uint32_t colours[4], float left, float top,
                           float width, float height, float x, float y, float xScale, float yScale, float angle,
                           float alpha);
// Tiles over the area (left, top, width, height) on the tiled axes.
void GR_Sprite_DrawTiled(const SpriteFrames& s, int32_t frame, bool tileX, bool tileY, uint32_t colour, float x,
                         float y, float xScale, float yScale, float areaLeft, float areaTop, float areaWidth,
                         float areaHeight, float alpha);

// True when a circle of radius r about (x, y) lies wholly outside the cull
// rectangle and may be skipped: never in 3-D mode, under a projection set by
// the transform built-ins, or (layer-era data) through a perspective camera.
bool GR_Sprite_OffView(float x, float y, float r);
