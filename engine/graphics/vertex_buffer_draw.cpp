// Submitting, freezing and making vertex buffers from byte buffers.
#include <algorithm>
#include <cstring>

#include "data/buffer.h"
#include "data/buffer_table.h"
#include "graphics/frozen_vertex_buffer.h"
#include "graphics/primitives_page_handles.h"
#include "graphics/texture_page_entry.h"
#include "graphics/texture_table.h"
#include "graphics/vertex_batch.h"
#include "graphics/vertex_buffer.h"
#include "graphics/vertex_format.h"

namespace vertex_buffer_draw_detail {

// Copies the buffer's vertices into a batch reservation of n vertices: never
// more than the block holds, the rest of the reservation zeroed.
void CopyInto(uint8_t* out, const VertexBuffer& b, uint64_t from, uint64_t bytes) {
    // The written size is capped by the block, so nothing past either is read. With 100 bytes
    // written, a request for 40 bytes from 80 copies 20 and zeroes the other 20.
    uint64_t have = std::min<uint64_t>(b.writeOffset, b.capacity);
    uint64_t copy = from < have ? std::min(bytes, have - from) : 0;
    if (copy > 0) std::memcpy(out, b.data + from, static_cast<size_t>(copy));
    if (copy < bytes) std::memset(out + copy, 0, static_cast<size_t>(bytes - copy));
}

// Takes the stride from the caller's format record. A buffer that fits one batch reservation goes
// in whole; a longer one is cut into chunks, which works only for lists, where each primitive has
// its own vertices.
void DrawPlain(const VertexBuffer& b, int32_t kind, GPUTexture* texture, uint32_t stride) {
    const uint32_t format = static_cast<uint32_t>(b.lastFormat);
    const int64_t count = b.vertexCount;
    if (count <= 0 || b.data == nullptr) return;
    if (count < BATCH_MAX_VERTS && count * stride < BATCH_MAX_BYTES) {
        auto* out = static_cast<uint8_t*>(AllocVerts(kind, texture, format, static_cast<int32_t>(count)));
        // The reservation covers every counted vertex even if fewer bytes were written, so
        // CopyInto has to fill the remainder.
        if (out != nullptr) CopyInto(out, b, 0, static_cast<uint64_t>(count) * stride);
        return;
    }
    // Vertices per primitive. Chunks are kept to a multiple of it so that no line or triangle is
    // cut in two.
    int32_t unit = 0;
    switch (kind) {
        case PR_POINTLIST: unit = 1; break;
        case PR_LINELIST: unit = 2; break;
        case PR_TRIANGLELIST: unit = 3; break;
        default: return;   // strips and fans this long cannot be split
    }
    // The largest count within both the vertex and the byte limit, then rounded down to whole
    // primitives: a limit of 1000 vertices gives triangle chunks of 999.
    int64_t chunk = std::min<int64_t>(BATCH_MAX_VERTS, BATCH_MAX_BYTES / stride);
    chunk -= chunk % unit;
    if (chunk <= 0) return;
    for (int64_t done = 0; done < count;) {
        int64_t n = std::min(chunk, count - done);
        auto* out = static_cast<uint8_t*>(AllocVerts(kind, texture, format, static_cast<int32_t>(n)));
        // Chunks reserved before a failed allocation stay in the batch; only the rest of the
        // buffer is dropped.
        if (out == nullptr) return;
        CopyInto(out, b, static_cast<uint64_t>(done) * stride, static_cast<uint64_t>(n) * stride);
        done += n;
    }
}

// Bytes of a byte buffer from an offset into a block; a wrap buffer wraps,
// any other reads 0 outside its bytes.
void CopyFromBuffer(uint8_t* out, const IBuffer& src, int64_t offset, uint64_t bytes) {
    // A null block or a size of zero or less counts as empty. This has to be settled before the
    // wrap branch, which divides by the size.
    const int64_t size = src.m_pData != nullptr && src.m_size > 0 ? src.m_size : 0;
    if (size == 0) {
        std::memset(out, 0, static_cast<size_t>(bytes));
        return;
    }
    if (src.m_kind == BUFFER_WRAP) {
        // The remainder keeps the sign of the offset, so a negative one is moved up by a full
        // size: offset -3 in 10 bytes starts at 7.
        int64_t at = offset % size;
        if (at < 0) at += size;
        for (uint64_t done = 0; done < bytes;) {
            uint64_t n = std::min<uint64_t>(bytes - done, static_cast<uint64_t>(size - at));
            std::memcpy(out + done, src.m_pData + at, static_cast<size_t>(n));
            done += n;
            // After the first piece each copy starts at the front again. For 15 bytes from
            // position 7 of a 10-byte buffer the pieces are 3, 10 and 2.
            at = 0;
        }
        return;
    }
    std::memset(out, 0, static_cast<size_t>(bytes));
    // Only the overlap of the request and the source is copied, at its own place in the output.
    // Offset -4 with 10 bytes over a 4-byte source leaves 4 zeros, copies 4 bytes, and leaves 2
    // zeros.
    int64_t start = std::max<int64_t>(offset, 0);
    int64_t end = std::min<int64_t>(offset + static_cast<int64_t>(bytes), size);
    if (start < end) std::memcpy(out + (start - offset), src.m_pData + start, static_cast<size_t>(end - start));
}

// A new buffer of capacity bytes made ready to submit with the format.
int32_t MakeEnded(uint32_t capacity, const VertexFormat& record, uint32_t bytes, uint32_t vertices) {
    // Sets the fields directly instead of running a build, so the buffer counts as written before
    // it holds any data. The caller must copy the vertices in afterwards. Answers -1 if no buffer
    // could be made.
    int32_t id = VertexBuffer_Create(capacity);
    VertexBuffer* b = GetVertexBuffer(id);
    if (b == nullptr) return -1;
    b->writeOffset = bytes;
    b->vertexCount = vertices;
    b->elementCount = static_cast<uint32_t>(record.elementCount);
    b->stride = record.stride;
    // VertexBuffer_Draw goes by lastFormat, so setting it is what lets the new buffer be
    // submitted.
    b->lastFormat = static_cast<int32_t>(record.id);
    return id;
}

}  // namespace vertex_buffer_draw_detail

GPUTexture* VertexBuffer_TextureOf(int64_t texture) {
    // The range check comes before the narrowing cast, so a large 64-bit value cannot turn into
    // some other valid id. -1 stands for no texture.
    if (texture == -1 || texture < INT32_MIN || texture > INT32_MAX) return nullptr;
    const int32_t id = static_cast<int32_t>(texture);
    if (GR_Texture_Exists(id)) return GR_Texture_Get(id);
    // An id that is no texture may be a page handle, whose entry names the texture in tp.
    const ZoTPageEntry* e = GR_PageHandle_Find(id);
    return e != nullptr ? GR_Texture_Get(e->tp) : nullptr;
}

bool VertexBuffer_MakeFrozen(VertexBuffer* b) {
    if (b == nullptr || b->data == nullptr) return false;
    // An existing object is reused, which is the case when VertexBuffer_Draw rebuilds a lost one.
    if (b->frozenBuffer == nullptr) b->frozenBuffer = new FrozenVertexBuffer();
    if (!FrozenVertexBuffer_Create(b->frozenBuffer, static_cast<uint32_t>(b->lastFormat), b->vertexCount, 0)) {
        // After a failed creation the object is released, freed and its pointer cleared, so a
        // later attempt starts with a new one. The frozen flag is not touched on this path.
        FrozenVertexBuffer_Release(b->frozenBuffer);
        delete b->frozenBuffer;
        b->frozenBuffer = nullptr;
        return false;
    }
    // The upload is limited to bytes that were both written and lie inside the block.
    FrozenVertexBuffer_Upload(b->frozenBuffer, b->data, std::min(b->writeOffset, b->capacity));
    // The block is kept: a lost GL object is rebuilt from it.
    b->frozen = true;
    return true;
}

// Null means no error, not that something was drawn: an unknown id, a buffer with no ended format
// and a failed rebuild all return null quietly. A frozen buffer is submitted from its own object,
// any other is copied into the batch.
const char* VertexBuffer_Draw(int32_t id, int32_t kind, GPUTexture* texture) {
    VertexBuffer* b = GetVertexBuffer(id);
    if (b == nullptr || b->lastFormat == -1) return nullptr;
    if (b->frozen) {
        // The frozen flag outlives the graphics object. When the object is gone, what is left of
        // it is released and MakeFrozen builds it again from the kept block.
        if (!FrozenVertexBuffer_IsFrozen(b->frozenBuffer)) {
            if (b->frozenBuffer != nullptr) FrozenVertexBuffer_Release(b->frozenBuffer);
            if (!VertexBuffer_MakeFrozen(b)) return nullptr;
        }
        VertexBuffer_Submit(kind, static_cast<int32_t>(b->vertexCount), nullptr, static_cast<uint32_t>(b->lastFormat),
                            texture, b->frozenBuffer);
        return nullptr;
    }
    // The format is looked up at each draw because it can have been deleted since the build.
    // DrawPlain divides by the stride, so zero is refused here.
    const VertexFormat* record = VertexFormat_Find(static_cast<uint32_t>(b->lastFormat));
    if (record == nullptr || record->stride == 0) return "vertex_submit: vertex format invalid";
    vertex_buffer_draw_detail::DrawPlain(*b, kind, texture, record->stride);
    return nullptr;
}

// Takes the used bytes of the source from its start. The vertex count covers whole vertices only,
// while the write offset keeps every byte: 100 used bytes at stride 24 give 4 vertices and an
// offset of 100.
int32_t VertexBuffer_FromBuffer(int32_t buffer, int32_t format, VertexFromBufferError* error) {
    *error = VFB_OK;
    IBuffer* src = Buffer_Get(buffer);
    // The assignment binds tighter than the comma, so the error is stored first and -1 is what is
    // returned. The later failure returns work the same way.
    if (src == nullptr) return *error = VFB_NO_BUFFER, -1;
    const VertexFormat* record = VertexFormat_Find(static_cast<uint32_t>(format));
    if (record == nullptr) return *error = VFB_NO_FORMAT, -1;
    const uint32_t used = src->m_pData != nullptr && src->m_usedSize > 0
                              ? static_cast<uint32_t>(std::min(src->m_usedSize, src->m_size))
                              : 0;
    const uint32_t vertices = record->stride > 0 ? used / record->stride : 0;
    // The minimum size keeps the block from being empty when the source has no used bytes.
    int32_t id = vertex_buffer_draw_detail::MakeEnded(std::max(VERTEX_BUFFER_MIN_SIZE, used), *record, used, vertices);
    if (id < 0) return *error = VFB_NOT_CREATED, -1;
    if (used > 0) std::memcpy(GetVertexBuffer(id)->data, src->m_pData, used);
    return id;
}

int32_t VertexBuffer_FromBufferExt(int32_t buffer, int32_t format, int32_t offset, int32_t count,
                                   VertexFromBufferError* error) {
    *error = VFB_OK;
    IBuffer* src = Buffer_Get(buffer);
    if (src == nullptr) return *error = VFB_NO_BUFFER, -1;
    const VertexFormat* record = VertexFormat_Find(static_cast<uint32_t>(format));
    if (record == nullptr) return *error = VFB_NO_FORMAT, -1;
    // The product is taken in 64 bits so that an oversize request can be seen: stride 36 times
    // 200000000 vertices is 7200000000, which would wrap in 32 bits.
    const uint64_t bytes = static_cast<uint64_t>(record->stride) * static_cast<uint64_t>(count < 0 ? 0 : count);
    // Beyond a 32-bit size (or a negative count) no buffer can be made.
    if (count < 0 || bytes > UINT32_MAX) return *error = VFB_NOT_CREATED, -1;
    // All bytes are marked as written because CopyFromBuffer fills every one of them, with zeros
    // where the source has none.
    int32_t id = vertex_buffer_draw_detail::MakeEnded(static_cast<uint32_t>(bytes), *record, static_cast<uint32_t>(bytes), static_cast<uint32_t>(count));
    if (id < 0) return *error = VFB_NOT_CREATED, -1;
    if (bytes > 0) vertex_buffer_draw_detail::CopyFromBuffer(GetVertexBuffer(id)->data, *src, offset, bytes);
    return id;
}
