// Buffers made from and filled with the bytes of script vertex buffers.
// Vertex buffers belong to graphics, which sits above this folder: it fills
// the hook table at start-up; until then no vertex buffer exists.
#pragma once
#include <cstdint>

// What the buffer operations read of a vertex buffer.
struct BufferVertexSource {
    const uint8_t* bytes = nullptr;
    uint32_t vertexCount = 0;
    uint32_t vertexSize = 0;  // of its format
    bool frozen = false;
    bool hasFormat = false;
};

struct BufferVertexHooks {
    // False when no vertex buffer has that id; else fills the source.
    bool (*find)(int32_t vertexBuffer, BufferVertexSource* out);
};

extern BufferVertexHooks g_BufferVertexHooks;

// A new buffer (kind, alignment) holding the vertices from start, count of
// them (-1: all; the count is limited to the vertices after the start).
// Answers null with the new id in *id, or the error text (without the
// built-in's name) with *id = -1. `ext` selects the checks of the _ext form
// (vertex count and start).
const char* Buffer_CreateFromVertexBuffer(int32_t vertexBuffer, int32_t kind, int32_t alignment, int32_t start,
                                          int32_t count, bool ext, int32_t* id);
// Copies count vertices from start into the buffer at the offset, growing a
// grow (or empty) buffer and wrapping in a wrap buffer. Null when done, else
// the error text (without the built-in's name).
const char* Buffer_CopyFromVertexBuffer(int32_t vertexBuffer, int32_t start, int32_t count, int32_t buffer,
                                        int32_t offset);
