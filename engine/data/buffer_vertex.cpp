// Buffers from vertex buffers. See buffer_vertex.h.
#include "data/buffer_vertex.h"

#include "data/buffer.h"
#include "data/buffer_table.h"

namespace buffer_vertex_detail {

// With this default in place, every lookup fails and both functions below answer their "doesn't
// exist" or "Illegal" text.
bool NoVertexBuffer(int32_t, BufferVertexSource*) { return false; }

}  // namespace buffer_vertex_detail

BufferVertexHooks g_BufferVertexHooks{buffer_vertex_detail::NoVertexBuffer};

// Answers null on success, else a fixed error text. The id stays -1 on each failure, and the order
// of the checks decides which text is given when several apply.
const char* Buffer_CreateFromVertexBuffer(int32_t vertexBuffer, int32_t kind, int32_t alignment, int32_t start,
                                          int32_t count, bool ext, int32_t* id) {
    *id = -1;
    BufferVertexSource v;
    if (!g_BufferVertexHooks.find(vertexBuffer, &v)) return "Specified vertex buffer doesn't exist.";
    if (v.frozen) return "Can't create buffer from frozen vertex buffer.";
    if (v.vertexCount == 0 || !v.hasFormat || v.vertexSize == 0 || v.bytes == nullptr)
        return "Can't create buffer from empty vertex buffer.";
    if (alignment < 1 || alignment > 1024) return "Illegal alignment size";
    // Without ext the caller's start and count are ignored and the whole vertex buffer is taken.
    if (!ext) {
        start = 0;
        count = static_cast<int32_t>(v.vertexCount);
    } else {
        if (count < 1) return "Specified number of verts invalid.";
        // The sign is tested first, because a negative start would turn into a huge unsigned
        // number in the cast.
        if (start < 0 || static_cast<uint32_t>(start) >= v.vertexCount) return "Specified start vertex out of range.";
    }
    const uint32_t left = v.vertexCount - static_cast<uint32_t>(start);
    // A count that is too large is cut, not refused: 10 vertices with start 7 and count 5 give 3.
    // Start is below vertexCount, so at least one vertex is left.
    const uint64_t vertices = static_cast<uint32_t>(count) < left ? static_cast<uint32_t>(count) : left;
    const uint64_t size = vertices * v.vertexSize;
    const uint64_t total = static_cast<uint64_t>(v.vertexCount) * v.vertexSize;
    // The products are 64-bit, so they can be compared before narrowing. The limit on total also
    // covers the start offset cast below, which is smaller than total.
    if (size > 0x7FFFFFFF - BUFFER_MAX_ALIGNMENT || total > 0x7FFFFFFF) return "Error occurred created buffer";
    const int32_t made = Buffer_Create(static_cast<int32_t>(size), kind, alignment);
    // Buffer_Create answers -1 for an unknown kind or a full table that cannot grow; Buffer_Get
    // turns that into null, so one test covers both.
    IBuffer* b = Buffer_Get(made);
    if (b == nullptr) return "Error occurred created buffer";
    // The new buffer was created with exactly this size, so both the grow and the wrap argument
    // are false.
    b->CopyMemory(v.bytes, static_cast<int32_t>(total), static_cast<int32_t>(static_cast<uint64_t>(start) * v.vertexSize),
                  static_cast<int32_t>(size), 0, false, false, false);
    *id = made;
    return nullptr;
}

const char* Buffer_CopyFromVertexBuffer(int32_t vertexBuffer, int32_t start, int32_t count, int32_t buffer,
                                        int32_t offset) {
    BufferVertexSource v;
    if (!g_BufferVertexHooks.find(vertexBuffer, &v)) return "Illegal Vertex Buffer Index";
    if (v.frozen) return "Can't copy from frozen vertex buffer.";
    if (v.vertexCount == 0 || v.bytes == nullptr) return "Can't copy from empty vertex buffer.";
    if (count < 1) return "Specified number of verts invalid.";
    if (start < 0 || static_cast<uint32_t>(start) >= v.vertexCount) return "Specified start vertex out of range.";
    if (!v.hasFormat || v.vertexSize == 0) return "vertex format is invalid.";
    // The destination is looked up after the source checks, so a bad source is reported first when
    // both are wrong.
    IBuffer* b = Buffer_Get(buffer);
    if (b == nullptr) return "Illegal Destination Buffer Index";
    const uint32_t left = v.vertexCount - static_cast<uint32_t>(start);
    const uint64_t vertices = static_cast<uint32_t>(count) < left ? static_cast<uint32_t>(count) : left;
    const uint64_t total = static_cast<uint64_t>(v.vertexCount) * v.vertexSize;
    // The bytes to copy and the start offset are both bounded by total, so this one test lets all
    // three casts below keep their values.
    if (total > 0x7FFFFFFF) return "Specified number of verts invalid.";
    // Here the destination already exists, so its kind decides the flags, as in IBuffer::Load. The
    // whole vertex block is passed as the source, with start turned into a byte offset: start 7 at
    // 20 bytes per vertex is 140.
    b->CopyMemory(v.bytes, static_cast<int32_t>(total), static_cast<int32_t>(static_cast<uint64_t>(start) * v.vertexSize),
                  static_cast<int32_t>(vertices * v.vertexSize), offset, b->m_kind == BUFFER_GROW || b->m_size == 0,
                  b->m_kind == BUFFER_WRAP, false);
    return nullptr;
}
