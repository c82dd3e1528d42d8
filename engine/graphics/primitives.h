// Untextured shapes written into the vertex batch (points, lines,
// rectangles, triangles, ellipses, circles, script-built primitives), the
// current draw colour and alpha, the circle table and draw_clear. Shapes use
// the back end's white texture so the textured programs show vertex colours.
#pragma once
#include <cstdint>

// Colour: red in the low byte, alpha in the top byte of the packed colour.
uint32_t MakeColour(int32_t r, int32_t g, int32_t b);
void GR_SetDrawColour(uint32_t colour);
void GR_SetDrawAlpha(float alpha);
void GR_SetDrawColourRGB(int32_t c0, int32_t c1, int32_t c2);
void GR_SetDrawColourRGBA(int32_t c0, int32_t c1, int32_t c2, float alpha);
uint32_t GR_GetDrawColour();
uint32_t GR_GetDrawAlphaByte();
int32_t GR_GetDrawRed();
int32_t GR_GetDrawGreen();
int32_t GR_GetDrawBlue();
// An explicit colour argument with the draw alpha on top.
uint32_t GR_ColourWithDrawAlpha(uint32_t colour);

// Circle table (precision: a multiple of 4 in 4..64, 24 at start-up).
void GR_InitCircleTable();
void GR_SetCirclePrecision(int32_t n);
int32_t GR_GetCirclePrecision();

void GR_DrawPoint(float x, float y);
void GR_DrawPointColour(uint32_t colour, float x, float y);
void GR_DrawLine(float x1, float y1, float x2, float y2);
void GR_DrawLineColour(uint32_t c1, uint32_t c2, float x1, float y1, float x2, float y2);
void GR_DrawLineWidth(float x1, float y1, float x2, float y2, float width);
void GR_DrawLineWidthColour(uint32_t c1, uint32_t c2, float x1, float y1, float x2, float y2, float width);
void GR_DrawRectangle(bool outline, float x1, float y1, float x2, float y2);
// Off, a filled rectangle of four colours is drawn as a five-corner fan of
// its own; on, as the same two triangles in the batch's triangle list (tests
// compare the two).
extern bool g_FilledRectanglesAsLists;
void GR_DrawRectangleColour(uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, bool outline, float x1, float y1,
                            float x2, float y2);
void GR_DrawTriangle(bool outline, float x1, float y1, float x2, float y2, float x3, float y3);
void GR_DrawTriangleColour(uint32_t c1, uint32_t c2, uint32_t c3, bool outline, float x1, float y1, float x2,
                           float y2, float x3, float y3);
void GR_DrawEllipseTwoColour(uint32_t centre, uint32_t edge, bool outline, float x1, float y1, float x2, float y2);
void GR_DrawEllipse(bool outline, float x1, float y1, float x2, float y2);
void GR_DrawEllipseColour(uint32_t c1, uint32_t c2, bool outline, float x1, float y1, float x2, float y2);
void GR_DrawCircle(bool outline, float x, float y, float r);
void GR_DrawCircleColour(uint32_t c1, uint32_t c2, bool outline, float x, float y, float r);
void GR_DrawArrow(float x1, float y1, float x2, float y2, float size);

// Script-built primitives (at most 1001 vertices). Begin answers false and
// raises "Illegal texture supplied." for a texture that names nothing.
bool GR_PrimitiveBegin(int32_t kind, int32_t texture);
void GR_PrimitiveVertex(float x, float y);
void GR_PrimitiveVertexColour(uint32_t colour, float x, float y, float alpha);
void GR_PrimitiveVertexTexture(float x, float y, float u, float v);
void GR_PrimitiveVertexTextureColour(uint32_t colour, float x, float y, float u, float v, float alpha);
void GR_PrimitiveEnd();

// Clears the current target in the colour (alpha in the top byte).
void GR_DrawClear(uint32_t colour);
void GR_DrawClearAlpha(uint32_t colour, float alpha);

// Registers the draw colour, shape, primitive and pixel built-ins.
void InitDrawFunctions();
// Colour arithmetic, blend modes, write mask and alpha test (builtins_colour.cpp).
void InitColourFunctions();
