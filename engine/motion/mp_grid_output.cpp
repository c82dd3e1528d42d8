// What a motion-planning grid shows: its cells drawn as rectangles, and its
// values copied into a ds_grid.
#include <cstdint>

#include "data/ds_grid.h"
#include "data/ds_pools.h"
#include "graphics/vertex_batch.h"
#include "motion/mp_grid.h"
#include "script/value/rvalue.h"
#include "script/vm/runtime_error.h"

namespace mp_grid_output_detail {

// Three floats and a packed colour make 16 bytes, which must match the vertex size MPGrid_Draw
// passes to AllocVerts.
struct ColourVertex {
    float x, y, z;
    uint32_t colour;
};

// The low byte is red and the next one green, so 32768 (0x8000) is a green of 128. The top byte
// stays zero for the alpha to be ORed in.
constexpr uint32_t kBlocked = 255;   // red
constexpr uint32_t kFree = 32768;    // green

}  // namespace mp_grid_output_detail

int32_t MPGrid_Draw(int32_t id, float alpha, float depth) {
    using namespace mp_grid_output_detail;
    const CGrid* g = MPGrid_Get(id);
    if (g == nullptr) return 0;
    const float a = alpha < 0.0f ? 0.0f : (alpha > 1.0f ? 1.0f : alpha);
    // Adding 0.5 rounds to the nearest byte: an alpha of 0.5 gives 127.5 + 0.5 = 128. The clamp
    // above keeps the result within 0 to 255.
    const uint32_t alphaByte = static_cast<uint32_t>(a * 255.0f + 0.5f) << 24;
    int32_t written = 0;
    for (int32_t h = 0; h < g->m_columns; ++h) {
        for (int32_t v = 0; v < g->m_rows; ++v) {
            auto* q = static_cast<ColourVertex*>(AllocVerts(PR_TRIANGLELIST, nullptr, 16, 6));
            // When the batch gives no room, drawing stops and the count covers just the cells
            // written so far.
            if (q == nullptr) return written;
            const uint32_t colour = (g->m_pCells[h * g->m_rows + v] < 0 ? kBlocked : kFree) | alphaByte;
            // Edges are worked out in integers from the cell index, so a cell's right edge equals
            // its neighbour's left edge and no gaps appear.
            const float x1 = static_cast<float>(g->m_left + g->m_cellWidth * h);
            const float y1 = static_cast<float>(g->m_top + g->m_cellHeight * v);
            const float x2 = static_cast<float>(g->m_left + g->m_cellWidth * (h + 1));
            const float y2 = static_cast<float>(g->m_top + g->m_cellHeight * (v + 1));
            q[0] = {x1, y1, depth, colour};
            q[1] = {x2, y1, depth, colour};
            q[2] = {x2, y2, depth, colour};
            q[3] = {x2, y2, depth, colour};
            q[4] = {x1, y2, depth, colour};
            q[5] = {x1, y1, depth, colour};
            written += 6;
        }
    }
    return written;
}

void MPGrid_ToDSGrid(int32_t id, int32_t dsGrid) {
    int32_t dsCount = 0;
    CDS_Grid** pool = DS_GetGridPool(&dsCount);
    // The index checks come before pool[dsGrid] is read, as || stops at the first true test.
    if (id < 0 || dsGrid < 0 || MPGrid_Get(id) == nullptr || dsGrid >= dsCount || pool[dsGrid] == nullptr) {
        Error_ShowRuntime("Invalid source or destination grid", false);
        return;
    }
    const CGrid* g = MPGrid_Get(id);
    CDS_Grid* target = pool[dsGrid];
    // Sizes must match exactly, since the loops below use the source's size to index the target.
    if (g->m_columns != target->Width() || g->m_rows != target->Height()) {
        Error_ShowRuntime("Error, grid sizes do not match (mp_grid_to_ds_grid) ", false);
        return;
    }
    for (int32_t v = 0; v < g->m_rows; ++v) {
        for (int32_t h = 0; h < g->m_columns; ++h) {
            RValue* cell = target->Cell(h, v);
            RValue_SetReal(cell, static_cast<double>(g->m_pCells[h * g->m_rows + v]));
        }
    }
}
