// Recorded geometry of a 3-D model: triangles, lines and points in the
// 36-byte layout (position, normal, colour, texture coordinate), replayed at
// a position. Strips and fans are stored as lists.
#pragma once
#include <cstdint>
#include <vector>

struct GPUTexture;

struct RecordedVertex {
    float x, y, z;
    float nx, ny, nz;
    uint32_t colour;
    float u, v;
};
static_assert(sizeof(RecordedVertex) == 36, "the 36-byte layout");

struct RecordedList {
    RecordedVertex* vertices = nullptr;
    int32_t count = 0;
    int32_t capacity = 0;
};

struct GraphicsRecorder {
    uint32_t colour = 1;                 // bit 0 set: no single colour
    GPUTexture* texture = nullptr;
    RecordedList triangles, lines, points;
    std::vector<uint32_t> bufferNames;   // GL buffers holding the triangles
    std::vector<int32_t> bufferCounts;
};

// Room for n more vertices (capacity n when empty, then doubled until it
// fits); n = -1 shrinks the list to its count.
void RecordedList_Grow(RecordedList& list, int32_t n);
void GraphicsRecorder_Add(GraphicsRecorder* recorder, int32_t kind, int32_t n, const RecordedVertex* vertices);
void GraphicsRecorder_Draw(GraphicsRecorder* recorder, float x, float y, float z);
void GraphicsRecorder_Recolour(GraphicsRecorder* recorder, uint32_t colour);
void GraphicsRecorder_FreeBuffers(GraphicsRecorder* recorder);
void GraphicsRecorder_Free(GraphicsRecorder* recorder);
