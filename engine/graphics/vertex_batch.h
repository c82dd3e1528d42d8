// The vertex batch: one client-memory buffer into which drawing routines
// write their vertices. Compatible requests grow the open batch; anything
// else draws it first (one glDrawArrays) and opens a new one. Drawing the
// batch is also when the render-state cache reaches OpenGL.
#pragma once
#include <cstdint>

struct GPUTexture;

enum PrimitiveKind : int32_t {
    PR_POINTLIST = 1,
    PR_LINELIST = 2,
    PR_LINESTRIP = 3,
    PR_TRIANGLELIST = 4,
    PR_TRIANGLESTRIP = 5,
    PR_TRIANGLEFAN = 6,
};

constexpr int32_t BATCH_MAX_VERTS = 16384;
constexpr int32_t BATCH_MAX_BYTES = 589824;
constexpr int32_t BATCH_COUNT_LIMIT = 16382;   // joining: count + n must stay below this
constexpr uint32_t VERTEX_FORMAT_CUSTOM_BIT = 0x1000000u;

struct VertexBatch {
    int32_t kind = -1;               // -1: no batch open
    GPUTexture* texture = nullptr;
    uint32_t format = 0;
    int32_t stride = 0;
    int32_t count = 0;
    int32_t joinPosition = 0;        // 0: no strip join pending
    int32_t peakCount = 0;
};

struct BatchStatistics {
    int64_t drawCalls = 0;
    int64_t vertices = 0;            // points and triangles; reset every frame
};

extern VertexBatch g_VertexBatch;
extern BatchStatistics g_BatchStatistics;
// The sampler stage the batch texture is bound to; -1 binds none.
extern int32_t g_BatchTextureStage;

// The texture layer binds a batch texture at a stage through this hook (null
// texture: unbind); the default binds nothing.
using BatchTextureHook = void (*)(int32_t stage, GPUTexture* texture);
extern BatchTextureHook g_pBatchTextureHook;

// Room for n vertices of the kind, texture and format; the caller fills all n
// before the next batch call. A request joins the open batch only while
// count + n stays below 16382 and its bytes (a strip's seam included) fit;
// otherwise it starts a fresh batch, which holds up to 16384 vertices and
// 589,824 bytes. Null when the request can never fit a fresh batch.
void* AllocVerts(int32_t kind, GPUTexture* texture, uint32_t format, int32_t n);
// The same for the quads of the texture and sprite drawing: a triangle-list
// batch that such a request fills while nothing about the drawing changed is
// kept, and drawn in one call with the batches after it at the next flush.
void* AllocVertsChained(int32_t kind, GPUTexture* texture, uint32_t format, int32_t n);
void ReturnVerts(int32_t n);
void FlushVerts();
void ResetVerts();
// Vertices of full batches kept to be drawn with the open one, and drawing
// them alone (before their texture goes).
int32_t VertexBatch_ChainedVerts();
void VertexBatch_DrawChained();
int32_t GR_MaxBatchVerts();
int32_t GR_MaxBatchBytes();
bool GR_CanUseVertexBufferObjects(int32_t kind);
// The batch's buffer (read by the back end and by tests).
uint8_t* GR_BatchBuffer();
// Byte size of one vertex of a format: the id for built-in formats, the
// record's stride for a custom one (1, with a console line, when unknown).
int32_t VertexFormat_Stride(uint32_t format);

// Back end: sets the attribute pointers for the format and draws count
// vertices from data (client memory, or offsets into a bound buffer object).
// `opaqueWhite`: every vertex colour is 0xFFFFFFFF (the batch checks its own
// 24-byte vertices), so the built-in program may skip the colour.
void SubmitVerts(int32_t kind, int32_t count, const void* data, uint32_t format, bool opaqueWhite = false);
// Whether all `count` 24-byte vertices at `data` carry the colour 0xFFFFFFFF.
bool VertexBatch_AllOpaqueWhite(const uint8_t* data, int32_t count);
