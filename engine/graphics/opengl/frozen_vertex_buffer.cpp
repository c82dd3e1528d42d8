// Frozen vertex buffers: GL buffer objects drawn without the batch.
#include "graphics/frozen_vertex_buffer.h"

#include "base/memory_manager.h"
#include "graphics/renderer_state.h"
#include "graphics/opengl/gl_functions.h"
#include "graphics/vertex_batch.h"

// Returns true only when a GL name was made. On false with a non-null b the description fields are
// still filled in. Release reads b->glName on the way, so that field must be null or hold an
// earlier allocation on entry.
bool FrozenVertexBuffer_Create(FrozenVertexBuffer* b, uint32_t format, uint32_t count, uint32_t flags) {
    if (b == nullptr) return false;
    b->format = format;
    b->stride = static_cast<uint32_t>(VertexFormat_Stride(format));
    b->count = count;
    b->flags = flags;
    if (!g_RendererState.buffersUsable) return false;
    FrozenVertexBuffer_Release(b);
    b->glName = static_cast<uint32_t*>(MemAllocClear(sizeof(uint32_t)));
    g_GL.glGenBuffers(1, b->glName);
    return true;
}

// Replaces the whole contents. Bit 2 of the flags picks the stream hint over the static one, and
// array buffer 0 is left bound afterwards.
void FrozenVertexBuffer_Upload(FrozenVertexBuffer* b, const void* data, uint32_t size) {
    if (b == nullptr || !g_RendererState.buffersUsable || b->glName == nullptr) return;
    g_GL.glBindBuffer(GL_ARRAY_BUFFER, *b->glName);
    g_GL.glBufferData(GL_ARRAY_BUFFER, size, data, (b->flags & 2) ? GL_STREAM_DRAW : GL_STATIC_DRAW);
    g_GL.glBindBuffer(GL_ARRAY_BUFFER, 0);
}

bool FrozenVertexBuffer_IsFrozen(const FrozenVertexBuffer* b) {
    return b != nullptr && g_RendererState.buffersUsable && b->glName != nullptr;
}

void FrozenVertexBuffer_Release(FrozenVertexBuffer* b) {
    if (b == nullptr || b->glName == nullptr) return;
    // The GL name goes first, since glDeleteBuffers reads it from the memory that MemFree then
    // gives back.
    if (g_GL.glDeleteBuffers) g_GL.glDeleteBuffers(1, b->glName);
    MemFree(b->glName);
    b->glName = nullptr;
}

void VertexBuffer_Submit(int32_t kind, int32_t count, const void* /*data*/, uint32_t format, GPUTexture* texture,
                         FrozenVertexBuffer* frozen) {
    if (count < 1 || frozen == nullptr || frozen->glName == nullptr) return;
    // Batched vertices go out before the texture hook and the bind, so they are not drawn with
    // this buffer's state.
    FlushVerts();
    if (g_BatchTextureStage >= 0 && g_pBatchTextureHook) g_pBatchTextureHook(g_BatchTextureStage, texture);
    g_GL.glBindBuffer(GL_ARRAY_BUFFER, *frozen->glName);
    // With an array buffer bound, GL takes attribute pointers as byte offsets, so the null base
    // stands for the buffer's start.
    SubmitVerts(kind, count, nullptr, format);
    g_GL.glBindBuffer(GL_ARRAY_BUFFER, 0);
}
