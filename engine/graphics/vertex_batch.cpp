// The vertex batch: reservation, strip joining and flushing.
#include "graphics/vertex_batch.h"

#include <cstring>
#include <vector>

#include "base/console.h"
#include "graphics/render_state.h"
#include "graphics/shader_program.h"
#include "graphics/surfaces.h"
#include "graphics/vertex_format.h"

VertexBatch g_VertexBatch;
BatchStatistics g_BatchStatistics;
int32_t g_BatchTextureStage = 0;
BatchTextureHook g_pBatchTextureHook = nullptr;

namespace vertex_batch_detail {

alignas(16) uint8_t g_buffer[BATCH_MAX_BYTES];

// Full triangle-list batches waiting to be drawn in one call with the batch
// that followed them: a batch that fills up while nothing about the drawing
// changes joins this chain instead of drawing by itself, and the chain draws
// with the batch at the next flush. Every change that would tell the draws
// apart (render state, program, uniforms, matrices, targets, textures)
// flushes first, so one draw of the chain gives what the draws one by one
// gave; a software renderer does much less for one draw than for many.
std::vector<uint8_t> g_chain;
int32_t g_chainCount = 0;  // vertices in the chain
bool g_chaining = false;   // the request comes through AllocVertsChained

void ChainBatch() {
    VertexBatch& b = g_VertexBatch;
    if (b.peakCount < b.count) b.peakCount = b.count;
    const size_t bytes = static_cast<size_t>(b.count) * static_cast<size_t>(b.stride);
    const size_t at = static_cast<size_t>(g_chainCount) * static_cast<size_t>(b.stride);
    if (g_chain.size() < at + bytes) g_chain.resize(at + bytes);
    std::memcpy(g_chain.data() + at, g_buffer, bytes);
    g_chainCount += b.count;
    b.count = 0;
}

uint8_t* Slot(int32_t i) { return g_buffer + static_cast<int64_t>(g_VertexBatch.stride) * i; }

void CopySlot(int32_t to, int32_t from) {
    std::memcpy(Slot(to), Slot(from), static_cast<size_t>(g_VertexBatch.stride));
}

// Fills the seam slots between the earlier strips and the one just written.
void CompleteJoin() {
    VertexBatch& b = g_VertexBatch;
    int32_t j = b.joinPosition;
    if (j == 0) return;
    b.joinPosition = 0;
    CopySlot(j, j - 1);
    if (j & 1) {
        CopySlot(j + 1, j + 3);
        CopySlot(j + 2, j + 3);
    } else {
        CopySlot(j + 1, j + 2);
    }
}

// Slots a strip join adds in front of n new vertices of an open strip batch.
int32_t JoinSlots(const VertexBatch& b) {
    if (b.kind != PR_TRIANGLESTRIP || b.count < 1) return 0;
    return (b.count & 1) ? 3 : 2;
}

// Joining an open batch: the vertex limit counts the request alone (so the
// seam slots of a strip always fit), and the bytes also hold the seam.
bool JoinFits(int32_t count, int32_t seam, int32_t n, int32_t stride) {
    return count + n < BATCH_COUNT_LIMIT && static_cast<int64_t>(count + seam + n) * stride <= BATCH_MAX_BYTES;
}

// A fresh batch holds any request whose vertices and bytes fit the buffer.
bool FreshFits(int32_t n, int32_t stride) {
    return n <= BATCH_MAX_VERTS && static_cast<int64_t>(n) * stride <= BATCH_MAX_BYTES;
}

}  // namespace vertex_batch_detail

int32_t VertexFormat_Stride(uint32_t format) {
    if ((format & VERTEX_FORMAT_CUSTOM_BIT) == 0) return static_cast<int32_t>(format);
    const VertexFormat* record = VertexFormat_Find(format);
    if (record == nullptr) {
        g_pDebugConsole->Output("Invalid vertex format: 0x%x\n", format);
        return 1;
    }
    return static_cast<int32_t>(record->stride);
}

void* AllocVerts(int32_t kind, GPUTexture* texture, uint32_t format, int32_t n) {
    using namespace vertex_batch_detail;
    VertexBatch& b = g_VertexBatch;
    if (n < 0) return nullptr;
    if (texture != nullptr && texture == g_WindowStandInTexture) GR_Surface_StandInSampled();
    bool same = b.kind >= 0 && kind == b.kind && texture == b.texture && format == b.format &&
                kind != PR_LINESTRIP && kind != PR_TRIANGLEFAN;
    // Joining also needs the bytes (and a strip's seam slots) to fit: formats
    // wider than 36 bytes would otherwise run past the buffer.
    if (same && JoinFits(b.count, JoinSlots(b), n, b.stride) && !RenderStateManager::AnyDirty() &&
        !Shader_ProgramChangePending()) {
        if (b.kind == PR_TRIANGLESTRIP) CompleteJoin();
    } else {
        int32_t stride = same ? b.stride : VertexFormat_Stride(format);
        if (!FreshFits(n, stride)) {
            g_pDebugConsole->Output("AllocVerts: %d vertices of %d bytes can never fit the batch\n", n, stride);
            return nullptr;
        }
        // Full, with nothing about the drawing changed: the batch joins the
        // chain and the fresh one goes on with the same settings.
        if (g_chaining && same && b.kind == PR_TRIANGLELIST && b.count > 0 && !RenderStateManager::AnyDirty() &&
            !Shader_ProgramChangePending()) {
            ChainBatch();
            void* result = Slot(0);
            b.count = n;
            return result;
        }
        FlushVerts();
        b.kind = kind;
        b.texture = texture;
        b.format = format;
        b.stride = stride;
    }
    if (b.kind == PR_TRIANGLESTRIP && b.count >= 1) {
        b.joinPosition = b.count;
        b.count += (b.count & 1) ? 3 : 2;
    }
    void* result = Slot(b.count);
    b.count += n;
    return result;
}

void* AllocVertsChained(int32_t kind, GPUTexture* texture, uint32_t format, int32_t n) {
    vertex_batch_detail::g_chaining = true;
    void* result = AllocVerts(kind, texture, format, n);
    vertex_batch_detail::g_chaining = false;
    return result;
}

void ReturnVerts(int32_t n) {
    VertexBatch& b = g_VertexBatch;
    if (n <= 0) return;
    b.count = n > b.count ? 0 : b.count - n;
}

void FlushVerts() {
    using namespace vertex_batch_detail;
    VertexBatch& b = g_VertexBatch;
    if (b.kind >= 0) {
        if (b.peakCount < b.count) b.peakCount = b.count;
        CompleteJoin();
        if (g_BatchTextureStage >= 0 && g_pBatchTextureHook) g_pBatchTextureHook(g_BatchTextureStage, b.texture);
        const uint8_t* data = g_buffer;
        int32_t count = b.count;
        if (g_chainCount > 0) {
            ChainBatch();
            data = g_chain.data();
            count = g_chainCount;
            g_chainCount = 0;
        }
        if (count > 0)
            SubmitVerts(b.kind, count, data, b.format, b.format == 24 && VertexBatch_AllOpaqueWhite(data, count));
        b.kind = -1;
        b.count = 0;
        b.joinPosition = 0;
        ++g_BatchStatistics.drawCalls;
    }
    RenderStateManager::Flush();
    Shader_ApplyProgram();
}

void ResetVerts() {
    vertex_batch_detail::g_chainCount = 0;
    VertexBatch& b = g_VertexBatch;
    b.kind = -1;
    b.count = 0;
    b.joinPosition = 0;
    g_BatchStatistics.vertices = 0;
}

bool VertexBatch_AllOpaqueWhite(const uint8_t* data, int32_t count) {
    // The colour sits after the three position floats.
    for (int32_t i = 0; i < count; ++i) {
        uint32_t colour;
        std::memcpy(&colour, data + static_cast<int64_t>(i) * 24 + 12, 4);
        if (colour != 0xFFFFFFFFu) return false;
    }
    return true;
}

int32_t VertexBatch_ChainedVerts() { return vertex_batch_detail::g_chainCount; }

void VertexBatch_DrawChained() {
    using namespace vertex_batch_detail;
    const VertexBatch& b = g_VertexBatch;
    if (g_chainCount == 0 || b.kind < 0) return;
    if (g_BatchTextureStage >= 0 && g_pBatchTextureHook) g_pBatchTextureHook(g_BatchTextureStage, b.texture);
    const int32_t count = g_chainCount;
    g_chainCount = 0;
    SubmitVerts(b.kind, count, g_chain.data(), b.format,
                b.format == 24 && VertexBatch_AllOpaqueWhite(g_chain.data(), count));
    ++g_BatchStatistics.drawCalls;
}

int32_t GR_MaxBatchVerts() { return BATCH_MAX_VERTS; }
int32_t GR_MaxBatchBytes() { return BATCH_MAX_BYTES; }
bool GR_CanUseVertexBufferObjects(int32_t /*kind*/) { return true; }
uint8_t* GR_BatchBuffer() { return vertex_batch_detail::g_buffer; }
