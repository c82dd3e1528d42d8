// Textured quads into the vertex batch, for a whole texture id or for a
// texture-page entry. Every member answers false (drawing nothing) for an
// invalid id or entry. Angles are radians.
#pragma once
#include <cstdint>

struct GPUTexture;
struct ZoTPageEntry;

bool GR_Texture_DrawSimple(int32_t id, float x, float y);
bool GR_Texture_DrawSimpleTPE(ZoTPageEntry* entry, float x, float y);
bool GR_Texture_DrawPosTPE(ZoTPageEntry* entry, uint32_t colour, float x1, float y1, float x2, float y2, float x3,
                           float y3, float x4, float y4, float alpha);
bool GR_Texture_DrawStretched(int32_t id, uint32_t colour, float x, float y, float width, float height, float alpha);
bool GR_Texture_DrawExt(int32_t id, uint32_t colour, float xOrigin, float yOrigin, float x, float y, float xScale,
                        float yScale, float angle, float alpha);
bool GR_Texture_DrawExtTPE(ZoTPageEntry* entry, uint32_t colour, float xOrigin, float yOrigin, float x, float y,
                           float xScale, float yScale, float angle, float alpha);
bool GR_Texture_DrawPart(int32_t id, uint32_t colour, float left, float top, float width, float height, float x,
                         float y, float xScale, float yScale, float angle, float alpha);
bool GR_Texture_DrawPartTPE(ZoTPageEntry* entry, uint32_t colour, float left, float top, float width, float height,
                            float x, float y, float xScale, float yScale, float angle, float alpha);
// Corner colours top-left, top-right, bottom-right, bottom-left.
bool GR_Texture_DrawGeneral(int32_t id, const uint32_t colours[4], float left, float top, float width, float height,
                            float x, float y, float xScale, float yScale, float angle, float alpha);
bool GR_Texture_DrawGeneralTPE(ZoTPageEntry* entry, const uint32_t colours[4], float left, float top, float width,
                               float height, float x, float y, float xScale, float yScale, float angle, float alpha);
bool GR_Texture_DrawTiled(int32_t id, bool tileX, bool tileY, uint32_t colour, float xOrigin, float yOrigin, float x,
                          float y, float xScale, float yScale, float viewX, float viewY, float viewWidth,
                          float viewHeight, float alpha);
bool GR_Texture_DrawTiledTPE(ZoTPageEntry* entry, bool tileX, bool tileY, uint32_t colour, float xOrigin,
                             float yOrigin, float x, float y, float xScale, float yScale, float alpha);
// One quad with free corners (1 top-left, 2 top-right, 3 bottom-right,
// 4 bottom-left), the colours unchanged and the given UV rectangle.
void GR_Texture_DrawQuad(GPUTexture* texture, const uint32_t colours[4], float x1, float y1, float x2, float y2,
                         float x3, float y3, float x4, float y4, float uLeft, float vTop, float uRight, float vBottom);

// The vertex colour word: colour's RGB with alpha (0.0 .. 1.0) cut or rounded.
uint32_t GR_TextureColourTruncating(uint32_t colour, float alpha);
uint32_t GR_TextureColourRounding(uint32_t colour, float alpha);
// A colour with its corner tag (0..3) in the low bits of red and blue.
uint32_t GR_TextureColourTag(uint32_t colour, int32_t tag);
