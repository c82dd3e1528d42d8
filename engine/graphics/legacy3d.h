// Immediate-mode 3-D: one primitive at a time is built vertex by vertex in a
// fixed store of 36-byte lit vertices and handed to the vertex batch, or to
// the active graphics recorder while a model is being built or drawn. The
// textured shapes (block, cylinder, cone, ellipsoid, wall, floor) are built
// through the same store.
#pragma once
#include <cstdint>

#include "graphics/graphics_recorder.h"

constexpr int32_t LEGACY3D_STORE = 1000;

// Where finished primitives go instead of the batch; null: the batch.
extern GraphicsRecorder* g_pLegacy3DRecorder;

// Starts a primitive of kind 1..6 with a texture id, a checked page-entry
// handle or -1. A kind outside 1..6 ("d3d_primitive_begin() - illegal
// primitive kind") or a texture that names nothing ("Illegal texture
// supplied.") is a runtime error; the primitive then takes no vertices.
bool Legacy3D_Begin(int32_t kind, int32_t texture);
void Legacy3D_End();
// Colour: 0x00BBGGRR; alpha 0..1. Vertices without a colour take the draw
// colour with bit 0 clear, those with one get bit 0 set (recorders recolour
// only the former).
void Legacy3D_Vertex(float x, float y, float z);
void Legacy3D_VertexColour(float x, float y, float z, uint32_t colour, float alpha);
void Legacy3D_VertexTexture(float x, float y, float z, float u, float v);
void Legacy3D_VertexTextureColour(float x, float y, float z, float u, float v, uint32_t colour, float alpha);
void Legacy3D_VertexNormal(float x, float y, float z, float nx, float ny, float nz);
void Legacy3D_VertexNormalColour(float x, float y, float z, float nx, float ny, float nz, uint32_t colour, float alpha);
void Legacy3D_VertexNormalTexture(float x, float y, float z, float nx, float ny, float nz, float u, float v);
void Legacy3D_VertexNormalTextureColour(float x, float y, float z, float nx, float ny, float nz, float u, float v,
                                        uint32_t colour, float alpha);

// Shapes between the corners (x1, y1, z1) and (x2, y2, z2); h and v repeat the texture.
struct Legacy3DBox {
    float x1, y1, z1, x2, y2, z2;
    float h, v;
};
void Legacy3D_DrawBlock(int32_t texture, const Legacy3DBox& box);
void Legacy3D_DrawCylinder(int32_t texture, const Legacy3DBox& box, bool closed, int32_t steps);
void Legacy3D_DrawCone(int32_t texture, const Legacy3DBox& box, bool closed, int32_t steps);
void Legacy3D_DrawEllipsoid(int32_t texture, const Legacy3DBox& box, int32_t steps);
void Legacy3D_DrawWall(int32_t texture, const Legacy3DBox& box);
void Legacy3D_DrawFloor(int32_t texture, const Legacy3DBox& box);

// The primitive under construction (tests).
int32_t Legacy3D_Count();
const RecordedVertex* Legacy3D_Store();
