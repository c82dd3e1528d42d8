// The data layer's view of script vertex buffers. See vertex_buffer_data_hooks.h.
#include "graphics/vertex_buffer_data_hooks.h"

#include "data/buffer_vertex.h"
#include "graphics/vertex_buffer.h"
#include "graphics/vertex_format.h"

namespace vertex_buffer_data_hooks_detail {

bool Find(int32_t id, BufferVertexSource* out) {
    const VertexBuffer* b = GetVertexBuffer(id);
    if (b == nullptr) return false;
    out->bytes = b->data;
    out->vertexCount = b->vertexCount;
    out->vertexSize = b->stride;
    out->frozen = b->frozen;
    // The format of the last ended build (or of the build under way).
    const int32_t format = b->format >= 0 ? b->format : b->lastFormat;
    out->hasFormat = format >= 0 && b->stride > 0;
    return true;
}

}  // namespace vertex_buffer_data_hooks_detail

void VertexBuffer_InstallBufferHooks() { g_BufferVertexHooks = {vertex_buffer_data_hooks_detail::Find}; }
