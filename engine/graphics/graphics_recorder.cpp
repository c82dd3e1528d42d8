/*
 * Stores incoming primitives as plain triangle, line and point lists and replays them at an offset
 * from the current world matrix. GraphicsRecorder_Add unrolls strips and fans, first growing the
 * target list by exactly the number of vertices it will append. GraphicsRecorder_Draw prefers the
 * GL buffers for triangles and sends everything else through the vertex batch. Those buffers copy
 * the vertex data, so recolouring or freeing a recorder also deletes them.
 */
#include "graphics/graphics_recorder.h"

#include <cstdlib>
#include <cstring>

#include "graphics/graphics_state.h"
#include "graphics/matrix_maths.h"
#include "graphics/matrix_state.h"
#include "graphics/render_state.h"
#include "graphics/vertex_batch.h"
#include "graphics/view_area.h"

// The GL side: triangles drawn from buffer objects (false: none usable).
bool GraphicsRecorder_DrawTriangleBuffers(GraphicsRecorder* recorder);
void GraphicsRecorder_DeleteBuffers(GraphicsRecorder* recorder);

namespace graphics_recorder_detail {

// Makes no capacity check: RecordedList_Grow must have made room first.
void Append(RecordedList& list, const RecordedVertex& v) { list.vertices[list.count++] = v; }

// Draws a list through the batch in chunks that fit it (multiples of `unit`).
void DrawList(const RecordedList& list, int32_t kind, int32_t unit, GPUTexture* texture) {
    // A chunk must end on a whole primitive. With a batch of 1002 vertices the limit is 998, and
    // for triangles 998 % 3 = 2 is taken off, giving 996.
    int32_t chunk = GR_MaxBatchVerts() - 4;
    chunk -= chunk % unit;
    for (int32_t done = 0; done < list.count;) {
        int32_t n = list.count - done < chunk ? list.count - done : chunk;
        void* out = AllocVerts(kind, texture, 36, n);
        // Without room in the batch the rest of the list is dropped.
        if (out == nullptr) return;
        std::memcpy(out, list.vertices + done, static_cast<size_t>(n) * sizeof(RecordedVertex));
        done += n;
    }
}

}  // namespace graphics_recorder_detail

// Reallocation may move the array, so a pointer into the vertices must not be kept across a call.
void RecordedList_Grow(RecordedList& list, int32_t n) {
    if (n == -1) {
        // An empty list still asks for one vertex, because realloc to size zero may free the
        // block; the capacity is recorded as 0 all the same.
        list.vertices = static_cast<RecordedVertex*>(
            std::realloc(list.vertices, static_cast<size_t>(list.count > 0 ? list.count : 1) * sizeof(RecordedVertex)));
        list.capacity = list.count;
        return;
    }
    if (n <= 0 || list.count + n <= list.capacity) return;
    // Doubling keeps repeated small additions cheap: capacity 100 holding 90 vertices and asked
    // for 150 more goes to 200, then 400.
    int32_t capacity = list.capacity == 0 ? n : list.capacity;
    while (capacity < list.count + n) capacity *= 2;
    list.vertices =
        static_cast<RecordedVertex*>(std::realloc(list.vertices, static_cast<size_t>(capacity) * sizeof(RecordedVertex)));
    list.capacity = capacity;
}

void GraphicsRecorder_Add(GraphicsRecorder* r, int32_t kind, int32_t n, const RecordedVertex* p) {
    using graphics_recorder_detail::Append;
    if (r == nullptr || p == nullptr || n <= 0) return;
    switch (kind) {
        case PR_LINELIST:
            RecordedList_Grow(r->lines, n);
            for (int32_t i = 0; i < n; ++i) Append(r->lines, p[i]);
            break;
        case PR_LINESTRIP:
            if (n < 2) return;   // no segment
            RecordedList_Grow(r->lines, 2 * n - 2);
            for (int32_t i = 0; i + 1 < n; ++i) {
                Append(r->lines, p[i]);
                Append(r->lines, p[i + 1]);
            }
            break;
        case PR_TRIANGLELIST:
            RecordedList_Grow(r->triangles, n);
            for (int32_t i = 0; i < n; ++i) Append(r->triangles, p[i]);
            break;
        case PR_TRIANGLESTRIP:
            if (n < 3) return;   // no triangle
            RecordedList_Grow(r->triangles, 3 * (n - 2));
            for (int32_t k = 0; k + 2 < n; ++k) {
                // Neighbouring triangles of a strip wind in opposite directions, so odd ones are
                // stored back to front to make the whole list wind one way. Five vertices give 0 1
                // 2, 3 2 1, 2 3 4.
                if (k % 2 == 0) {
                    Append(r->triangles, p[k]), Append(r->triangles, p[k + 1]), Append(r->triangles, p[k + 2]);
                } else {
                    Append(r->triangles, p[k + 2]), Append(r->triangles, p[k + 1]), Append(r->triangles, p[k]);
                }
            }
            break;
        case PR_TRIANGLEFAN:
            if (n < 3) return;
            RecordedList_Grow(r->triangles, 3 * (n - 2));
            for (int32_t i = 1; i + 1 < n; ++i) {
                Append(r->triangles, p[0]), Append(r->triangles, p[i]), Append(r->triangles, p[i + 1]);
            }
            break;
        default:
            RecordedList_Grow(r->points, n);
            for (int32_t i = 0; i < n; ++i) Append(r->points, p[i]);
            break;
    }
}

void GraphicsRecorder_Draw(GraphicsRecorder* r, float x, float y, float z) {
    using namespace graphics_recorder_detail;
    if (r == nullptr) return;
    float saved[16], translation[16], world[16];
    std::memcpy(saved, GR_Matrix_Get(MATRIX_WORLD), sizeof(saved));
    Matrix_Identity(translation);
    translation[12] = x, translation[13] = y, translation[14] = z;
    Matrix_Multiply(world, translation, saved);
    GR_SetMatrices(world, nullptr, nullptr);
    GR_SetWorldMatrixDirty();
    const uint32_t repeat = RenderStateManager::GetSamplerState(0, SS_ADDRESSU);
    for (int32_t s = 0; s < SAMPLER_STAGES; ++s) {
        RenderStateManager::SetSamplerState(s, SS_ADDRESSU, 0);
        RenderStateManager::SetSamplerState(s, SS_ADDRESSV, 0);
    }
    FlushVerts();
    if (!GraphicsRecorder_DrawTriangleBuffers(r)) DrawList(r->triangles, PR_TRIANGLELIST, 3, r->texture);
    DrawList(r->lines, PR_LINELIST, 2, r->texture);
    DrawList(r->points, PR_POINTLIST, 1, r->texture);
    // The lists queued above must leave the batch while the moved world matrix is still set.
    FlushVerts();
    for (int32_t s = 0; s < SAMPLER_STAGES; ++s) {
        RenderStateManager::SetSamplerState(s, SS_ADDRESSU, repeat);
        RenderStateManager::SetSamplerState(s, SS_ADDRESSV, repeat);
    }
    GR_SetMatrices(saved, nullptr, nullptr);
    GR_SetWorldMatrixDirty();
}

// Changes only vertices that hold the recorder's single colour. That colour has bit 0 clear, so
// vertices marked with bit 0 never match and keep their own. The old colour is needed for the
// comparison, so it is replaced last.
void GraphicsRecorder_Recolour(GraphicsRecorder* r, uint32_t colour) {
    if (r == nullptr || (r->colour & 1)) return;
    const uint32_t next = colour & ~1u;
    for (RecordedList* list : {&r->triangles, &r->lines, &r->points})
        for (int32_t i = 0; i < list->count; ++i)
            if (list->vertices[i].colour == r->colour) list->vertices[i].colour = next;
    GraphicsRecorder_FreeBuffers(r);
    r->colour = next;
}

void GraphicsRecorder_FreeBuffers(GraphicsRecorder* r) {
    GraphicsRecorder_DeleteBuffers(r);
}

// Releases the vertex arrays and GL buffers but not the recorder itself or its texture. The lists
// are reset to empty, so the recorder can be filled again.
void GraphicsRecorder_Free(GraphicsRecorder* r) {
    if (r == nullptr) return;
    GraphicsRecorder_FreeBuffers(r);
    for (RecordedList* list : {&r->triangles, &r->lines, &r->points}) {
        std::free(list->vertices);
        *list = RecordedList{};
    }
}
