// Grid storage, sizing, copying and the operations that write cells.
#include "data/ds_grid.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

#include "base/console.h"
#include "base/memory_manager.h"
#include "script/vm/arguments.h"
#include "script/vm/runtime_error.h"

// Keeps a grid as one block of RValues, row by row, with cell (x, y) at x + y * width, and
// implements sizing, copying and cell arithmetic on it. The block exists only when both sizes are
// above zero, and it then holds exactly width * height values; sizing code has to keep the three
// members in step. Region, disk and grid-to-grid operations first clip their area to the grid,
// then pass the cells one at a time to ValueOperation, which alone decides what set, add and
// multiply mean for strings and numbers.
uint8_t g_DSGridBoundsCheck = 1;

namespace ds_grid_detail {

// Longest joined string in bytes, without the closing zero.
constexpr size_t kMaxConcat = 1023;

// Null means either an empty size or one that cannot be had, so callers test for empty sizes
// themselves first.
RValue* NewCells(int32_t width, int32_t height) {
    if (width <= 0 || height <= 0) return nullptr;
    // Widened before multiplying: 70000 x 70000 is 4.9 billion, which 32 bits cannot hold, and the
    // limit check would then see a wrong number.
    uint64_t cells = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    if (cells > static_cast<uint64_t>(DS_MAX_ENTRIES)) return nullptr;
    return static_cast<RValue*>(MemAllocClear(cells * sizeof(RValue)));  // all real 0
}

inline double AsReal(const RValue* v) { return v->kind == VALUE_REAL ? v->val : RValue_ToReal(v); }

}  // namespace ds_grid_detail

// SetSize starts with Destroy, which reads m_cells, so the members need their initial values
// before this body runs.
CDS_Grid::CDS_Grid(int32_t width, int32_t height) { SetSize(width, height); }

CDS_Grid::~CDS_Grid() { Destroy(); }

void CDS_Grid::Destroy() {
    // The values go first, since freeing the block alone would not release the strings they hold.
    // The count depends on the sizes, so those are reset last.
    if (m_cells) ds_storage::ReleaseAll(m_cells, static_cast<int64_t>(m_width) * m_height);
    MemFree(m_cells);
    m_cells = nullptr;
    m_width = m_height = 0;
}

// Drops the old contents; Resize is the one that keeps them.
void CDS_Grid::SetSize(int32_t width, int32_t height) {
    Destroy();
    width = std::max(width, 0);
    height = std::max(height, 0);
    // An empty grid still remembers its sizes: 0 x 5 has no cells but a height of 5.
    if (width == 0 || height == 0) {
        m_width = width;
        m_height = height;
        return;
    }
    m_cells = ds_grid_detail::NewCells(width, height);
    // When the cells cannot be had, the grid stays at the 0 x 0 that Destroy left, so its sizes do
    // not promise missing cells.
    if (m_cells) {
        m_width = width;
        m_height = height;
    }
}

bool DS_GridSizeAllowed(const char* name, int32_t width, int32_t height) {
    if (width <= 0 || height <= 0) return true;
    // The same limit as in NewCells, but checked ahead so that the user gets a message; exactly
    // DS_MAX_ENTRIES cells still pass.
    if (static_cast<int64_t>(width) * height <= DS_MAX_ENTRIES) return true;
    char message[200];
    std::snprintf(message, sizeof message, "%s: a grid of %d x %d cells is larger than the largest grid (%lld cells)",
                  name, width, height, static_cast<long long>(DS_MAX_ENTRIES));
    Error_ShowRuntime(message, false);
    return false;
}

bool CDS_Grid::Resize(int32_t width, int32_t height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    // The new cells are had first: when they cannot be, the grid stays as it was.
    RValue* cells = nullptr;
    if (width > 0 && height > 0) {
        cells = ds_grid_detail::NewCells(width, height);
        if (!cells) return false;
    }
    RValue* oldCells = m_cells;
    int32_t w0 = m_width, h0 = m_height;
    // Only the overlap of old and new area is carried over; added cells keep the 0 from NewCells.
    int32_t w = std::min(w0, width), h = std::min(h0, height);
    if (cells && oldCells) {
        for (int32_t y = 0; y < h; ++y) {
            for (int32_t x = 0; x < w; ++x) {
                // The two blocks have different row lengths, so each index uses its own width:
                // going from 2 x 2 to 3 x 3, cell (1, 1) moves from index 3 to 4.
                copy_value(&cells[x + static_cast<int64_t>(y) * width], &oldCells[x + static_cast<int64_t>(y) * w0]);
            }
        }
    }
    if (oldCells) ds_storage::ReleaseAll(oldCells, static_cast<int64_t>(w0) * h0);
    MemFree(oldCells);
    m_cells = cells;
    m_width = width;
    m_height = height;
    return true;
}

void CDS_Grid::Assign(const CDS_Grid* source) {
    // Assigning a grid to itself must stop here, because SetSize would destroy the source before
    // it is copied.
    if (!source || source == this) return;
    SetSize(source->m_width, source->m_height);
    if (!m_cells) return;
    int64_t n = static_cast<int64_t>(m_width) * m_height;
    for (int64_t i = 0; i < n; ++i) copy_value(&m_cells[i], &source->m_cells[i]);
}

void CDS_Grid::Clear(const RValue* value) {
    if (!m_cells) return;
    // The value may be one of the cells: keep a copy while they are overwritten.
    RValue keep = RValue_MakeUndefined();
    keep.CopyFrom(*value);
    for (int32_t x = 0; x < m_width; ++x) {
        for (int32_t y = 0; y < m_height; ++y) Grid_SetCell(m_cells, m_width, x, y, &keep);
    }
    RValue_Release(&keep);
}

void CDS_Grid::ValueOperation(int32_t op, RValue* cell, const RValue* value) {
    bool cellString = cell->kind == VALUE_STRING;
    bool valueString = value->kind == VALUE_STRING;
    switch (op) {
        case DS_GRID_OP_SET:
            copy_value(cell, value);
            break;
        case DS_GRID_OP_ADD:
            // Two strings are joined, "ab" and "cd" giving "abcd". With just one string among the
            // two, the value replaces the cell; otherwise both count as numbers.
            if (cellString && valueString) {
                const char* a = RValue_GetString(cell);
                const char* b = RValue_GetString(value);
                size_t la = a ? std::strlen(a) : 0, lb = b ? std::strlen(b) : 0;
                size_t ta = std::min(la, ds_grid_detail::kMaxConcat);
                // The value gets only the room the cell's text leaves: 1000 and 100 bytes give
                // 1000 + 23, and the rest is cut.
                size_t tb = std::min(lb, ds_grid_detail::kMaxConcat - ta);
                // Joined in a separate buffer, since `a` points at the text of the cell that is
                // about to be overwritten.
                char text[ds_grid_detail::kMaxConcat + 1];
                if (ta) std::memcpy(text, a, ta);
                if (tb) std::memcpy(text + ta, b, tb);
                text[ta + tb] = 0;
                RValue_SetString(cell, text);
            } else if (cellString || valueString) {
                copy_value(cell, value);
            } else {
                // Computed before the write because cell and value can be the same record, as when
                // GridRegionOperation copies an area onto itself. The result is stored as a real
                // whatever number kinds went in.
                double sum = ds_grid_detail::AsReal(cell) + ds_grid_detail::AsReal(value);
                RValue_SetReal(cell, sum);
            }
            break;
        case DS_GRID_OP_MULTIPLY:
            // A string on either side leaves the cell unchanged.
            if (!cellString && !valueString) {
                double product = ds_grid_detail::AsReal(cell) * ds_grid_detail::AsReal(value);
                RValue_SetReal(cell, product);
            }
            break;
        default:
            break;
    }
}

void CDS_Grid::CellOperation(int32_t gridId, int32_t op, int32_t x, int32_t y, const RValue* value) {
    RValue* cell = Cell(x, y);
    // A position outside the grid only writes a console line; the script goes on.
    if (!cell) {
        g_pReleaseConsole->Output("Grid %d, index out of bounds writing [%d,%d] - size is [%d,%d]\n", gridId, x, y,
                                  m_width, m_height);
        return;
    }
    ValueOperation(op, cell, value);
}

DSGridRange DS_GridRect(const CDS_Grid* grid, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    DSGridRange r{};
    // Corners may come in any order and both ends are included. In a grid 5 wide, 7 and -2 become
    // 0..4, while 6 and 8 become 6..4, an inverted range that has no cells.
    r.xa = std::max(std::min(x1, x2), 0);
    r.xb = std::min(std::max(x1, x2), grid->m_width - 1);
    r.ya = std::max(std::min(y1, y2), 0);
    r.yb = std::min(std::max(y1, y2), grid->m_height - 1);
    r.disk = false;
    return r;
}

DSGridRange DS_GridDisk(const CDS_Grid* grid, double cx, double cy, double radius) {
    DSGridRange r{};
    r.disk = true;
    r.cx = cx;
    r.cy = cy;
    r.r = radius;
    // Rounds outward to a box that holds the whole disk: centre 2.5 with radius 1 gives 1..4.
    // Contains later sorts out the cells in that box.
    double xa = std::floor(cx - radius), xb = std::ceil(cx + radius);
    double ya = std::floor(cy - radius), yb = std::ceil(cy + radius);
    xa = xa > 0 ? xa : 0;
    ya = ya > 0 ? ya : 0;
    // Clipped while still a double, so a radius such as 1e12 is cut to the grid before the
    // conversion to int32_t, which could not hold it.
    xb = xb < grid->m_width - 1 ? xb : grid->m_width - 1;
    yb = yb < grid->m_height - 1 ? yb : grid->m_height - 1;
    // NaN bounds and negative radii fall out here, before any conversion.
    if (!(xa <= xb) || !(ya <= yb)) {
        r.xa = r.ya = 0;
        r.xb = r.yb = -1;
        return r;
    }
    r.xa = static_cast<int32_t>(xa);
    r.xb = static_cast<int32_t>(xb);
    r.ya = static_cast<int32_t>(ya);
    r.yb = static_cast<int32_t>(yb);
    return r;
}

void CDS_Grid::RegionOperation(int32_t op, int32_t x1, int32_t y1, int32_t x2, int32_t y2, const RValue* value) {
    DSGridRange range = DS_GridRect(this, x1, y1, x2, y2);
    if (range.Empty()) return;
    RValue keep = RValue_MakeUndefined();  // the value may be one of the cells
    keep.CopyFrom(*value);
    for (int32_t x = range.xa; x <= range.xb; ++x) {
        // The range is already clipped, so Cell does not return null here.
        for (int32_t y = range.ya; y <= range.yb; ++y) ValueOperation(op, Cell(x, y), &keep);
    }
    RValue_Release(&keep);
}

void CDS_Grid::DiskOperation(int32_t op, const RValue* value, double cx, double cy, double r) {
    DSGridRange range = DS_GridDisk(this, cx, cy, r);
    if (range.Empty()) return;
    // Copied for the same reason as in RegionOperation: the value may lie inside the disk and
    // change midway.
    RValue keep = RValue_MakeUndefined();
    keep.CopyFrom(*value);
    for (int32_t x = range.xa; x <= range.xb; ++x) {
        for (int32_t y = range.ya; y <= range.yb; ++y) {
            if (range.Contains(x, y)) ValueOperation(op, Cell(x, y), &keep);
        }
    }
    RValue_Release(&keep);
}

void CDS_Grid::GridRegionOperation(int32_t op, const CDS_Grid* source, int32_t x1, int32_t y1, int32_t x2,
                                   int32_t y2, int32_t tx, int32_t ty) {
    if (!source) return;
    // The target position belongs to the clipped corner: with x1 = -2 the area starts at column 0,
    // and that column lands on tx.
    DSGridRange s = DS_GridRect(source, x1, y1, x2, y2);
    int64_t sxa = s.xa, sxb = s.xb, sya = s.ya, syb = s.yb;
    int64_t txl = tx, tyl = ty;
    // A target left of the grid skips the source columns that would fall outside: tx = -2 with a
    // start at column 1 begins at column 3 and writes to 0. Rows work the same way below.
    if (txl < 0) {
        sxa -= txl;
        txl = 0;
    }
    if (tyl < 0) {
        sya -= tyl;
        tyl = 0;
    }
    int64_t ox = txl - sxa, oy = tyl - sya;
    // The offset turns the target's last column into a source column: with ox = -3 and a target 4
    // wide, source columns up to 6 still fit.
    sxb = std::min<int64_t>(sxb, m_width - 1 - ox);
    syb = std::min<int64_t>(syb, m_height - 1 - oy);
    if (sxa > sxb || sya > syb) return;
    // Within one grid, walk so that every source cell is read before it is overwritten.
    bool xUp = txl <= sxa, yUp = tyl <= sya;
    int64_t columns = sxb - sxa + 1, rows = syb - sya + 1;
    for (int64_t i = 0; i < columns; ++i) {
        int64_t sx = xUp ? sxa + i : sxb - i;
        for (int64_t j = 0; j < rows; ++j) {
            int64_t sy = yUp ? sya + j : syb - j;
            int64_t dx = sx + ox, dy = sy + oy;
            if (sx < 0 || sy < 0 || sx >= source->m_width || sy >= source->m_height) continue;
            if (dx < 0 || dy < 0 || dx >= m_width || dy >= m_height) continue;
            ValueOperation(op, Cell(static_cast<int32_t>(dx), static_cast<int32_t>(dy)),
                           source->Cell(static_cast<int32_t>(sx), static_cast<int32_t>(sy)));
        }
    }
}

void CDS_Grid::VisitObjects(TDSValueVisitor visit, void* context) {
    int64_t n = static_cast<int64_t>(m_width) * m_height;
    for (int64_t i = 0; m_cells && i < n; ++i) visit(&m_cells[i], context);
}

void CDS_Grid::SwapContents(CDS_Grid& other) {
    // Block and sizes must change hands together, as indexing and release both depend on them. No
    // cell is copied, so pointers to cells stay valid but now belong to the other grid.
    std::swap(m_cells, other.m_cells);
    std::swap(m_width, other.m_width);
    std::swap(m_height, other.m_height);
}
