// The vertex builder as compiled code calls it: buffer ids and native
// numbers, no argument records.
#include "graphics/vertex_buffer.h"
#include "script/vm/runtime_error.h"

// A null result from the builder means success, so only a real error text is raised.
// VertexDirect_End follows the same rule.
void VertexDirect_Begin(int32_t id, int32_t format) {
    if (const char* e = VertexBuffer_Begin(id, format)) Error_ShowRuntime(e, true);
}

void VertexDirect_End(int32_t id) {
    if (const char* e = VertexBuffer_End(id)) Error_ShowRuntime(e, true);
}

void VertexDirect_Position(int32_t id, float x, float y) {
    const float v[2] = {x, y};
    VertexBuffer_WriteFast(id, v, sizeof v);
}

void VertexDirect_Position3D(int32_t id, float x, float y, float z) {
    const float v[3] = {x, y, z};
    VertexBuffer_WriteFast(id, v, sizeof v);
}

// Colour and alpha are folded into one 32-bit value first, so a colour takes four bytes of the
// vertex, as much as a single float.
void VertexDirect_Colour(int32_t id, uint32_t colour, double alpha) {
    const uint32_t c = VertexBuffer_Colour(colour, alpha);
    VertexBuffer_WriteFast(id, &c, sizeof c);
}

void VertexDirect_ARGB(int32_t id, uint32_t argb) {
    const uint32_t c = VertexBuffer_ARGB(argb);
    VertexBuffer_WriteFast(id, &c, sizeof c);
}

// These writers share the position writers because they append the same run of raw floats. The
// buffer's format, not the call, decides what those bytes mean.
void VertexDirect_Texcoord(int32_t id, float u, float v) { VertexDirect_Position(id, u, v); }
void VertexDirect_Normal(int32_t id, float nx, float ny, float nz) { VertexDirect_Position3D(id, nx, ny, nz); }
void VertexDirect_Float1(int32_t id, float a) { VertexBuffer_WriteFast(id, &a, sizeof a); }
void VertexDirect_Float2(int32_t id, float a, float b) { VertexDirect_Position(id, a, b); }
void VertexDirect_Float3(int32_t id, float a, float b, float c) { VertexDirect_Position3D(id, a, b, c); }

void VertexDirect_Float4(int32_t id, float a, float b, float c, float d) {
    const float v[4] = {a, b, c, d};
    VertexBuffer_WriteFast(id, v, sizeof v);
}

void VertexDirect_Ubyte4(int32_t id, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    // Each value keeps its low 8 bits, so 256 is stored as 0 and 511 as 255. The byte array fixes
    // the memory order as a, b, c, d on any processor.
    const uint8_t v[4] = {uint8_t(a & 0xFF), uint8_t(b & 0xFF), uint8_t(c & 0xFF), uint8_t(d & 0xFF)};
    VertexBuffer_WriteFast(id, v, sizeof v);
}
