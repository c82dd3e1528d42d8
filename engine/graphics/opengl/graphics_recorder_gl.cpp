// A recorder's triangles in GL buffer objects: uploaded once (at most
// 999,999 vertices per buffer) and drawn with one call per buffer.
#include "graphics/graphics_recorder.h"
#include "graphics/opengl/gl_functions.h"
#include "graphics/renderer_state.h"
#include "graphics/vertex_batch.h"

// Uploads a recorder's triangles on the first draw and reuses the buffers afterwards, until
// GraphicsRecorder_DeleteBuffers empties the lists. bufferNames and bufferCounts run in parallel,
// one entry per buffer. False means buffers cannot be used; an empty recording returns true.
bool GraphicsRecorder_DrawTriangleBuffers(GraphicsRecorder* r) {
    if (r == nullptr || !g_RendererState.buffersUsable || g_GL.glGenBuffers == nullptr) return false;
    if (r->bufferNames.empty() && r->triangles.count > 0) {
        RecordedList_Grow(r->triangles, -1);
        // Divisible by three, so no triangle is split between buffers: 1,500,000 vertices make one
        // buffer of 999,999 and one of 500,001.
        constexpr int32_t kPerBuffer = 999999;
        for (int32_t done = 0; done < r->triangles.count; done += kPerBuffer) {
            const int32_t n = r->triangles.count - done < kPerBuffer ? r->triangles.count - done : kPerBuffer;
            GLuint name = 0;
            g_GL.glGenBuffers(1, &name);
            g_GL.glBindBuffer(GL_ARRAY_BUFFER, name);
            g_GL.glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(n) * static_cast<GLsizeiptr>(sizeof(RecordedVertex)),
                              r->triangles.vertices + done, GL_STATIC_DRAW);
            r->bufferNames.push_back(name);
            r->bufferCounts.push_back(n);
        }
        g_GL.glBindBuffer(GL_ARRAY_BUFFER, 0);
    }
    if (r->bufferNames.empty()) return true;
    if (g_BatchTextureStage >= 0 && g_pBatchTextureHook) g_pBatchTextureHook(g_BatchTextureStage, r->texture);
    for (size_t k = 0; k < r->bufferNames.size(); ++k) {
        g_GL.glBindBuffer(GL_ARRAY_BUFFER, r->bufferNames[k]);
        SubmitVerts(PR_TRIANGLELIST, r->bufferCounts[k], nullptr, 36);
    }
    // With a buffer left bound, later vertex pointers to client memory would be taken as offsets
    // into it.
    g_GL.glBindBuffer(GL_ARRAY_BUFFER, 0);
    return true;
}

void GraphicsRecorder_DeleteBuffers(GraphicsRecorder* r) {
    if (r == nullptr) return;
    if (g_RendererState.buffersUsable && g_GL.glDeleteBuffers != nullptr)
        for (uint32_t name : r->bufferNames) g_GL.glDeleteBuffers(1, &name);
    // The names are dropped even when GL can no longer delete them, so the next draw uploads
    // afresh.
    r->bufferNames.clear();
    r->bufferCounts.clear();
}
